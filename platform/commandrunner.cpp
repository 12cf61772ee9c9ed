/*
 * Runs one program through QProcess with LC_ALL forced to C on top of the inherited environment,
 * waiting first for it to start and then for it to finish, each wait bounded by timeoutMs. Both
 * output channels are kept apart and collected into one CommandOutcome.
 */
#include "platform/commandrunner.h"

#include <QProcess>
#include <QProcessEnvironment>

CommandOutcome ProcessCommandRunner::run(const QString &program, const QStringList &arguments,
                                         int timeoutMs)
{
    CommandOutcome outcome;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    // A failed start returns with started false and exitCode -1, and Qt's error text stands in as
    // errorOutput.
    if (!process.waitForStarted(timeoutMs)) {
        outcome.errorOutput = process.errorString().toUtf8();
        return outcome;
    }
    outcome.started = true;
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        outcome.timedOut = true;
        process.kill();
        process.waitForFinished(1000);
    }
    outcome.output = process.readAllStandardOutput();
    outcome.errorOutput = process.readAllStandardError();
    // After a timeout exitCode stays -1, and a crash also gives -1, so only a normal exit yields
    // the program's own code.
    if (!outcome.timedOut)
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return outcome;
}
