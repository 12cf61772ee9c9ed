// The Linux service layer: systemctl's argument lists and output seen through a recording command
// runner, /proc read from fixture trees, and real child processes for the process calls.

#include "platform/linuxservicelayer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Lets ServiceErrorKind be a QTest data column.
Q_DECLARE_METATYPE(ServiceErrorKind)

namespace {
// The program path the layer is given; every recorded call is expected to start with it.
const QString systemctlPath = QStringLiteral("/usr/bin/systemctl");

// Answers CommandRunner::run without starting anything: it records each call and returns queued
// outcomes in order, then the outcome in next for every later call.
class RecordingRunner : public CommandRunner
{
public:
    CommandOutcome run(const QString &program, const QStringList &arguments, int timeoutMs) override
    {
        // The program is stored in front of its arguments, so tests compare the whole command
        // line, program included.
        calls << QStringList{program} + arguments;
        timeouts << timeoutMs;
        // Queued outcomes are used up first; once the queue is empty, each call gets a copy of
        // next.
        if (outcomes.isEmpty())
            return next;
        return outcomes.takeFirst();
    }
    // An outcome for a program that started and exited with code; timedOut keeps its default, so
    // tests that need it set it afterwards.
    static CommandOutcome exited(int code, const QByteArray &output = {},
                                 const QByteArray &errorOutput = {})
    {
        CommandOutcome outcome;
        outcome.started = true;
        outcome.exitCode = code;
        outcome.output = output;
        outcome.errorOutput = errorOutput;
        return outcome;
    }
    QList<QStringList> calls;
    QList<int> timeouts;
    QList<CommandOutcome> outcomes;
    // Exit code 0 with no output, so operations whose reply a test does not care about see a clean
    // success.
    CommandOutcome next = exited(0);
};

// runner is declared before layer, so it is built first; the layer's initializer needs it. The
// layer reads the real /proc.
struct Layer
{
    // Shared with the layer, so a test can queue outcomes and read the recorded calls through it.
    std::shared_ptr<RecordingRunner> runner = std::make_shared<RecordingRunner>();
    LinuxServiceLayer layer{runner, QStringLiteral("/proc"), systemctlPath};
};

// Creates the parent folders first; true only if the file opens and every byte is written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Puts name inside parentheses exactly as given, so a name holding ") (" tests how the comm field
// is ended; starttime is the 22nd field.
QByteArray statLine(qint64 pid, const QByteArray &name, char state, qint64 parent,
                    quint64 startTime)
{
    // pid (comm) state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime
    // stime cutime cstime priority nice threads itrealvalue starttime ...
    return QByteArray::number(pid) + " (" + name + ") " + state + ' ' + QByteArray::number(parent) +
           " 1 1 0 -1 4194560 0 0 0 0 0 0 0 0 20 0 1 0 " + QByteArray::number(startTime) +
           " 1000 100 18446744073709551615\n";
}

// Opens a descriptor that refers to this process and no later one with a reused pid; -1 if the
// call fails.
int pidfdOf(qint64 pid)
{
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
}

// Waits (without sleeping) until the process behind the pidfd has ended.
bool endedWithin(int pidfd, int timeoutMs)
{
    pollfd item{pidfd, POLLIN, 0};
    // A pidfd polls readable once its process has ended; true only when poll reports the one
    // descriptor ready, while a timeout (0) or an error (-1) gives false.
    return ::poll(&item, 1, timeoutMs) == 1;
}

// Takes a full snapshot through the layer and returns the first entry with that pid, or nullopt if
// none has it.
std::optional<ProcessEntry> entryOf(LinuxServiceLayer &layer, qint64 pid)
{
    const auto snapshot = layer.processSnapshot();
    for (const ProcessEntry &process : snapshot.value)
        if (process.pid == pid)
            return process;
    return std::nullopt;
}
} // namespace

class tst_linuxservicelayer : public QObject
{
    Q_OBJECT
private slots:
    // The expected arguments after the program path; the unit name gets ".service" and comes after
    // "--", queries use queryTimeoutMs and changes use changeTimeoutMs.
    void systemctlArgumentLists_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("timeoutMs");
        const int query = LinuxServiceLayer::queryTimeoutMs;
        const int change = LinuxServiceLayer::changeTimeoutMs;
        QTest::newRow("reach") << "reach" << QStringList{"--no-pager", "show", "--property=Version"}
                               << query;
        QTest::newRow("path") << "path"
                              << QStringList{"--no-pager", "show", "--property=ExecStart",
                                             "--value",    "--",   "OvexService1.0.service"}
                              << query;
        QTest::newRow("state") << "state"
                               << QStringList{"--no-pager",
                                              "show",
                                              "--property=LoadState",
                                              "--property=ActiveState",
                                              "--",
                                              "OvexService1.0.service"}
                               << query;
        QTest::newRow("start") << "start"
                               << QStringList{"--no-pager", "start", "--no-block", "--",
                                              "OvexService1.0.service"}
                               << change;
        QTest::newRow("stop") << "stop"
                              << QStringList{"--no-pager", "stop", "--no-block", "--",
                                             "OvexService1.0.service"}
                              << change;
        QTest::newRow("automatic")
            << "automatic" << QStringList{"--no-pager", "enable", "--", "OvexService1.0.service"}
            << change;
        QTest::newRow("manual") << "manual"
                                << QStringList{"--no-pager", "disable", "--",
                                               "OvexService1.0.service"}
                                << change;
    }
    void systemctlArgumentLists()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, arguments);
        QFETCH(int, timeoutMs);
        Layer fixture;
        // One reply that holds both an ExecStart-style path= field and an ActiveState line, so
        // every operation in the table can succeed on the same output.
        fixture.runner->next =
            RecordingRunner::exited(0, "{ path=/opt/a ; argv[]=/opt/a ; }\nActiveState=active\n");
        const QString name = QStringLiteral("OvexService1.0");
        ServiceStatus status;
        if (operation == "reach")
            status = fixture.layer.reachManager();
        else if (operation == "path")
            status = fixture.layer.programPath(name);
        else if (operation == "state")
            status = fixture.layer.serviceState(name);
        else if (operation == "start")
            status = fixture.layer.startService(name);
        else if (operation == "stop")
            status = fixture.layer.stopService(name);
        else if (operation == "automatic")
            status = fixture.layer.setStartType(name, StartType::Automatic);
        else
            status = fixture.layer.setStartType(name, StartType::Manual);
        QVERIFY2(status.ok(), qPrintable(status.detail));
        // Exactly one command per operation, compared in full along with the timeout it was given.
        QCOMPARE(fixture.runner->calls.size(), 1);
        QCOMPARE(fixture.runner->calls.first(), QStringList{systemctlPath} + arguments);
        QCOMPARE(fixture.runner->timeouts.first(), timeoutMs);
    }

    // listServices(Program) reads loaded units and then installed unit files, and merges them into
    // one list.
    void listTakesLoadedUnitsAndInstalledFiles()
    {
        Layer fixture;
        // One loaded unit per line: name, load state, active state, sub state and description,
        // which may contain runs of blanks.
        fixture.runner->outcomes << RecordingRunner::exited(
            0, "OvexService1.0.service loaded active running Ovex TUIO service 1.0\n"
               "OvexService1.1.service loaded activating start Ovex   TUIO 1.1\n"
               "cron.service loaded deactivating stop-sigterm Regular background\n"
               "getty@tty1.service loaded failed failed Getty on tty1\n"
               "odd.service loaded maintenance maintenance x\n"
               "sockets.target loaded active active Sockets\n");
        // Unit files with their enablement state; a template unit and a socket are among them.
        fixture.runner->outcomes << RecordingRunner::exited(
            0, "OvexService1.0.service enabled enabled\n"
               "OvexService2.0.service disabled enabled\n"
               "getty@.service enabled enabled\n"
               "ssh.socket enabled enabled\n");
        const auto result = fixture.layer.listServices(ServiceKind::Program);
        QVERIFY(result.ok());
        QCOMPARE(fixture.runner->calls.size(), 2);
        // The lists are asked for plainly and without a legend, so each output line is one unit.
        QCOMPARE(fixture.runner->calls[0],
                 (QStringList{systemctlPath, "--no-pager", "--plain", "--no-legend", "list-units",
                              "--type=service", "--all"}));
        QCOMPARE(fixture.runner->calls[1],
                 (QStringList{systemctlPath, "--no-pager", "--plain", "--no-legend",
                              "list-unit-files", "--type=service"}));
        QStringList seen;
        for (const ServiceEntry &entry : result.value)
            seen << QStringLiteral("%1=%2 [%3]")
                        .arg(entry.name)
                        .arg(entry.state)
                        .arg(entry.displayName);
        // Names lose ".service"; states follow the ActiveState table of stateFromActiveState; the
        // unit found only in the file list gets state 1 with its name as display name and lands by
        // name among the loaded ones; the template, the target and the socket are left out.
        QCOMPARE(seen,
                 (QStringList{"OvexService1.0=4 [Ovex TUIO service 1.0]",
                              "OvexService1.1=2 [Ovex   TUIO 1.1]",
                              "OvexService2.0=1 [OvexService2.0]", "cron=3 [Regular background]",
                              "getty@tty1=1 [Getty on tty1]", "odd=0 [x]"}));
    }

    // The path is the text after "path=" up to " ;", blanks included, taken from the first command
    // only; output without one gives an empty path.
    void programPathIsTheBareExecutable_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("path");
        QTest::newRow("with arguments")
            << QByteArray("{ path=/opt/ovex/OvexService ; argv[]=/opt/ovex/OvexService -c "
                          "\"x y\" ; ignore_errors=no ; start_time=[n/a] ; pid=0 ; code=(null) ; "
                          "status=0/0 }\n")
            << "/opt/ovex/OvexService";
        QTest::newRow("blank in the path")
            << QByteArray("{ path=/opt/Ovex Service/run ; argv[]=/opt/Ovex Service/run ; }")
            << "/opt/Ovex Service/run";
        QTest::newRow("two commands, the first counts")
            << QByteArray("{ path=/bin/a ; argv[]=/bin/a ; } ; { path=/bin/b ; argv[]=/bin/b ; }")
            << "/bin/a";
        QTest::newRow("no program") << QByteArray("\n") << QString();
    }
    void programPathIsTheBareExecutable()
    {
        QFETCH(QByteArray, output);
        QFETCH(QString, path);
        Layer fixture;
        fixture.runner->next = RecordingRunner::exited(0, output);
        const auto result = fixture.layer.programPath(QStringLiteral("OvexService1.0"));
        QCOMPARE(result.value, path);
        // An empty expected path means a failure, and that failure must be NotFound.
        QCOMPARE(result.ok(), !path.isEmpty());
        if (path.isEmpty())
            QCOMPARE(result.error, ServiceErrorKind::NotFound);
    }

    // The ActiveState mapping: active and reloading give 4, activating 2, deactivating 3, inactive
    // and failed 1, maintenance 0; a not-found LoadState gives NotFound whatever ActiveState says.
    // Line order and a missing final line break do not matter.
    void stateFromActiveState_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("state");
        QTest::addColumn<ServiceErrorKind>("error");
        const auto ok = ServiceErrorKind::None;
        QTest::newRow("active") << QByteArray("LoadState=loaded\nActiveState=active\n") << 4 << ok;
        QTest::newRow("reloading")
            << QByteArray("ActiveState=reloading\nLoadState=loaded") << 4 << ok;
        QTest::newRow("activating") << QByteArray("ActiveState=activating\n") << 2 << ok;
        QTest::newRow("deactivating") << QByteArray("ActiveState=deactivating\n") << 3 << ok;
        QTest::newRow("inactive") << QByteArray("ActiveState=inactive\n") << 1 << ok;
        QTest::newRow("failed") << QByteArray("ActiveState=failed\n") << 1 << ok;
        QTest::newRow("maintenance") << QByteArray("ActiveState=maintenance\n") << 0 << ok;
        QTest::newRow("not found") << QByteArray("LoadState=not-found\nActiveState=inactive\n") << 0
                                   << ServiceErrorKind::NotFound;
    }
    void stateFromActiveState()
    {
        QFETCH(QByteArray, output);
        QFETCH(int, state);
        QFETCH(ServiceErrorKind, error);
        Layer fixture;
        fixture.runner->next = RecordingRunner::exited(0, output);
        const auto result = fixture.layer.serviceState(QStringLiteral("OvexService1.0"));
        QCOMPARE(result.error, error);
        // The state is checked only on success; the not-found row has no state to compare.
        if (result.ok())
            QCOMPARE(result.value, state);
    }

    // A program that never started gives Unavailable and a timeout TimedOut; otherwise the error
    // output's text chooses the kind, e.g. "Access denied" and "Interactive authentication
    // required" both give AccessDenied, and any text matched by no row gives Failed.
    void failuresMapToErrorKinds_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("errorOutput");
        QTest::addColumn<ServiceErrorKind>("error");
        QTest::newRow("not run") << false << false << -1 << QByteArray("No such file")
                                 << ServiceErrorKind::Unavailable;
        QTest::newRow("timed out")
            << true << true << -1 << QByteArray() << ServiceErrorKind::TimedOut;
        QTest::newRow("no systemd")
            << true << false << 1
            << QByteArray("System has not been booted with systemd as init system (PID 1). Can't "
                          "operate.\nFailed to connect to bus: Host is down")
            << ServiceErrorKind::Unavailable;
        QTest::newRow("access denied")
            << true << false << 1
            << QByteArray("Failed to start x.service: Access denied\nSee system logs")
            << ServiceErrorKind::AccessDenied;
        QTest::newRow("authentication")
            << true << false << 1
            << QByteArray("Failed to start x.service: Interactive authentication required.")
            << ServiceErrorKind::AccessDenied;
        QTest::newRow("not found") << true << false << 5
                                   << QByteArray("Failed to start x.service: Unit x.service not "
                                                 "found.")
                                   << ServiceErrorKind::NotFound;
        QTest::newRow("job failed")
            << true << false << 1 << QByteArray("Job failed.") << ServiceErrorKind::Failed;
    }
    void failuresMapToErrorKinds()
    {
        QFETCH(bool, started);
        QFETCH(bool, timedOut);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, errorOutput);
        QFETCH(ServiceErrorKind, error);
        Layer fixture;
        CommandOutcome outcome = RecordingRunner::exited(exitCode, {}, errorOutput);
        outcome.started = started;
        outcome.timedOut = timedOut;
        fixture.runner->next = outcome;
        const ServiceStatus status = fixture.layer.startService(QStringLiteral("x"));
        QCOMPARE(status.error, error);
        // The detail is the error output decoded as UTF-8 and trimmed, even when the program never
        // started.
        QCOMPARE(status.detail, QString::fromUtf8(errorOutput).trimmed());
    }

    // The exit code is 0, but this error output still makes setStartType fail, so success is not
    // decided by the exit code alone.
    void staticUnitCannotChangeItsStartType()
    {
        Layer fixture;
        fixture.runner->next = RecordingRunner::exited(
            0, {}, "The unit files have no installation config (WantedBy=, RequiredBy=, ...).");
        QCOMPARE(fixture.layer.setStartType(QStringLiteral("x"), StartType::Automatic).error,
                 ServiceErrorKind::Failed);
    }

    // Each name holds a character outside what a unit name may use, or is empty; every operation
    // must refuse it.
    void unitNamesWithOtherCharactersAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("blank") << "Ovex Service";
        QTest::newRow("semicolon") << "OvexService;reboot";
        QTest::newRow("command substitution") << "$(reboot)";
        QTest::newRow("slash") << "../OvexService";
        QTest::newRow("line break") << "OvexService\nx";
        QTest::newRow("final line break") << "OvexService\n";
        QTest::newRow("quote") << "Ovex\"Service";
        QTest::newRow("empty") << "";
    }
    void unitNamesWithOtherCharactersAreRefused()
    {
        QFETCH(QString, name);
        Layer fixture;
        QVERIFY(!fixture.layer.startService(name).ok());
        QVERIFY(!fixture.layer.stopService(name).ok());
        QVERIFY(!fixture.layer.setStartType(name, StartType::Manual).ok());
        QVERIFY(!fixture.layer.serviceState(name).ok());
        QVERIFY(!fixture.layer.programPath(name).ok());
        // The refusals come before any command runs.
        QCOMPARE(fixture.runner->calls.size(), 0);
        // A leading dash is a name, not an option: it follows "--".
        QVERIFY(fixture.layer.stopService(QStringLiteral("-H")).ok());
        // mid(4) drops the program path, --no-pager, stop and --no-block, leaving "--" and the
        // name with its suffix.
        QCOMPARE(fixture.runner->calls.last().mid(4), (QStringList{"--", "-H.service"}));
    }

    // Installers and driver listing have no meaning on this layer: they report Unsupported, and no
    // command is run for them.
    void nothingWithoutMeaningHereRuns()
    {
        Layer fixture;
        QVERIFY(!fixture.layer.installersSupported());
        QCOMPARE(fixture.layer.runInstaller(QStringLiteral("/tmp/x.msi")).error,
                 ServiceErrorKind::Unsupported);
        QCOMPARE(fixture.layer
                     .runUninstaller(QStringLiteral("/tmp/uninstall.exe"),
                                     QStringLiteral("{00000000-0000-0000-0000-000000000000}"))
                     .error,
                 ServiceErrorKind::Unsupported);
        QCOMPARE(fixture.layer.listServices(ServiceKind::Driver).error,
                 ServiceErrorKind::Unsupported);
        QCOMPARE(fixture.runner->calls.size(), 0);
    }

    // Builds a small /proc-like tree in a temporary folder and reads it through a layer rooted
    // there.
    void processesFromAFixtureTree()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString base = root.path();
        // Executable link, a deleted program, a name with blanks and a closing parenthesis.
        QVERIFY(writeFile(base + "/10/stat", statLine(10, "Ovex) (x", 'S', 1, 5000)));
        // The kernel adds " (deleted)" to the exe link of a program whose file is gone; exePath
        // and exeName are expected without it.
        QVERIFY(QFile::link("/opt/ovex/OvexService1.0 (deleted)", base + "/10/exe"));
        // 27 bytes keep the NUL between the two arguments but not the final one, so the last
        // argument is ended by the end of the file.
        QVERIFY(writeFile(base + "/10/cmdline", QByteArray("/opt/ovex/OvexService1.0\0-d\0", 27)));
        QVERIFY(QFile::link("/opt/ovex", base + "/10/cwd"));
        // No executable link: the command line's first argument.
        QVERIFY(writeFile(base + "/11/stat", statLine(11, "udp-tcp-bridge.", 'S', 10, 6000)));
        // "\000" is written in full so that the following 3s are not read as more octal digits;
        // the 38 bytes hold three NUL-ended arguments.
        QVERIFY(writeFile(base + "/11/cmdline",
                          QByteArray("/opt/b/udp-tcp-bridge.exe\0--port\0003333\0", 38)));
        // Neither: comm, cut at 15 characters by the system.
        QVERIFY(writeFile(base + "/12/stat", statLine(12, "udp-tcp-bridge.", 'S', 11, 7000)));
        QVERIFY(writeFile(base + "/12/cmdline", QByteArray()));
        QVERIFY(writeFile(base + "/12/comm", "udp-tcp-bridge.\n"));
        // Not processes, or gone.
        QVERIFY(QDir().mkpath(base + "/self"));
        QVERIFY(QDir().mkpath(base + "/13"));
        QVERIFY(writeFile(base + "/14/stat", "14 (broken"));

        LinuxServiceLayer layer(std::make_shared<RecordingRunner>(), base, systemctlPath);
        const auto snapshot = layer.processSnapshot();
        QVERIFY(snapshot.ok());
        // Only the three readable processes remain, in pid order.
        QCOMPARE(int(snapshot.value.size()), 3);
        const ProcessEntry &service = snapshot.value[0];
        QCOMPARE(service.pid, 10);
        QCOMPARE(service.parentPid, 1);
        QCOMPARE(service.startTime, quint64(5000));
        QCOMPARE(service.exeName, QStringLiteral("OvexService1.0"));
        QCOMPARE(service.exePath, QStringLiteral("/opt/ovex/OvexService1.0"));
        QCOMPARE(service.arguments, (QStringList{"/opt/ovex/OvexService1.0", "-d"}));
        QCOMPARE(service.workingDirectory, QStringLiteral("/opt/ovex"));
        QCOMPARE(snapshot.value[1].exeName, QStringLiteral("udp-tcp-bridge.exe"));
        QCOMPARE(snapshot.value[1].parentPid, 10);
        QCOMPARE(snapshot.value[1].arguments.size(), 3);
        QCOMPARE(snapshot.value[2].exeName, QStringLiteral("udp-tcp-bridge."));
        QCOMPARE(snapshot.value[2].startTime, quint64(7000));
    }

    // A process counts as stopped when a thread stat under task/ shows 'T' or 't'; 40 lists only a
    // thread other than itself, 50 has no task folder and so cannot be queried, and 60 does not
    // exist.
    void stoppedThreadsFromAFixtureTree()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString base = root.path();
        QVERIFY(writeFile(base + "/20/stat", statLine(20, "a", 'S', 1, 1)));
        QVERIFY(writeFile(base + "/20/task/20/stat", statLine(20, "a", 'S', 1, 1)));
        QVERIFY(writeFile(base + "/20/task/21/stat", statLine(21, "a", 'R', 1, 1)));
        QVERIFY(writeFile(base + "/30/stat", statLine(30, "b", 'S', 1, 1)));
        QVERIFY(writeFile(base + "/30/task/30/stat", statLine(30, "b", 'S', 1, 1)));
        QVERIFY(writeFile(base + "/30/task/31/stat", statLine(31, "b", 'T', 1, 1)));
        QVERIFY(writeFile(base + "/40/stat", statLine(40, "c", 'S', 1, 1)));
        QVERIFY(writeFile(base + "/40/task/41/stat", statLine(41, "c", 't', 1, 1)));
        QVERIFY(writeFile(base + "/50/stat", statLine(50, "d", 'S', 1, 1)));
        LinuxServiceLayer layer(std::make_shared<RecordingRunner>(), base, systemctlPath);
        QCOMPARE(layer.stoppedThread(20), ThreadStopState::NotStopped);
        QCOMPARE(layer.stoppedThread(30), ThreadStopState::Stopped);
        QCOMPARE(layer.stoppedThread(40), ThreadStopState::Stopped);
        QCOMPARE(layer.stoppedThread(50), ThreadStopState::QueryFailed);
        QCOMPARE(layer.stoppedThread(60), ThreadStopState::Gone);
        // Signals never go to ids from a tree that is not the system's.
        ProcessEntry entry;
        // pid and start time match the tree's process 20, so the refusal below comes from the
        // tree's root and not from a mismatch.
        entry.pid = 20;
        entry.startTime = 1;
        QCOMPARE(layer.endProcessTree(entry).error, ServiceErrorKind::Unsupported);
    }

    void realProcessStoppedAndContinued()
    {
        QProcess child;
        child.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        QVERIFY(child.waitForStarted());
        const qint64 pid = child.processId();
        // A default layer, used on the real system for live children.
        LinuxServiceLayer layer;
        QCOMPARE(layer.stoppedThread(pid), ThreadStopState::NotStopped);
        QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        siginfo_t info{};
        // Blocks until the stop is reported; WNOWAIT leaves the event in place, so QProcess can
        // still collect the child later.
        QCOMPARE(::waitid(P_PID, id_t(pid), &info, WSTOPPED | WNOWAIT), 0);
        QCOMPARE(layer.stoppedThread(pid), ThreadStopState::Stopped);
        QCOMPARE(::kill(pid_t(pid), SIGCONT), 0); // wakes the stopped threads before it returns
        QCOMPARE(layer.stoppedThread(pid), ThreadStopState::NotStopped);
        // Ends the child so that no sleeping process outlives the test.
        child.kill();
        QVERIFY(child.waitForFinished());
    }

    void endingATreeEndsEveryProcessInIt()
    {
        QProcess shell;
        // The shell starts a background sleep, prints its pid and waits, so the tree has a parent
        // and a child.
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("sleep 30 & echo $!; wait")});
        QVERIFY(shell.waitForStarted());
        QVERIFY(shell.waitForReadyRead(5000));
        const qint64 sleeper = shell.readLine().trimmed().toLongLong();
        QVERIFY(sleeper > 0);
        // Both descriptors are opened before the tree is ended, so the waits below cannot follow a
        // reused pid.
        const int shellFd = pidfdOf(shell.processId());
        const int sleeperFd = pidfdOf(sleeper);
        QVERIFY(shellFd >= 0 && sleeperFd >= 0);

        LinuxServiceLayer layer;
        // Taken from a snapshot, so the entry carries the real start time that endProcessTree
        // checks.
        const std::optional<ProcessEntry> entry = entryOf(layer, shell.processId());
        QVERIFY(entry);
        const ServiceStatus status = layer.endProcessTree(*entry);
        QVERIFY2(status.ok(), qPrintable(status.detail));
        QVERIFY(endedWithin(shellFd, 5000));
        QVERIFY(endedWithin(sleeperFd, 5000));
        ::close(shellFd);
        ::close(sleeperFd);
        QVERIFY(shell.waitForFinished(5000));
        // The shell was ended by a signal, which QProcess reports as a crash.
        QCOMPARE(shell.exitStatus(), QProcess::CrashExit);
    }

    void aStaleStartTimeIsRefused()
    {
        QProcess child;
        child.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        QVERIFY(child.waitForStarted());
        LinuxServiceLayer layer;
        std::optional<ProcessEntry> entry = entryOf(layer, child.processId());
        QVERIFY(entry);
        // One tick off is enough for endProcessTree to treat the entry as another process and
        // leave the live one alone.
        entry->startTime += 1;
        QCOMPARE(layer.endProcessTree(*entry).error, ServiceErrorKind::NotFound);
        // waitForFinished(0) returns at once; false together with the Running state shows that no
        // signal was sent.
        QVERIFY(!child.waitForFinished(0));
        QCOMPARE(child.state(), QProcess::Running);
        child.kill();
        QVERIFY(child.waitForFinished());
    }

    // The test process, its parent when that is not pid 1, and pid 1 itself must all be refused
    // with AccessDenied.
    void theProgramAndTheFirstProcessAreNeverEnded()
    {
        LinuxServiceLayer layer;
        const std::optional<ProcessEntry> self = entryOf(layer, ::getpid());
        QVERIFY(self);
        QCOMPARE(layer.endProcessTree(*self).error, ServiceErrorKind::AccessDenied);
        const std::optional<ProcessEntry> parent = entryOf(layer, self->parentPid);
        // The parent check is skipped when the parent is pid 1 or missing from the snapshot.
        if (parent && parent->pid > 1)
            QCOMPARE(layer.endProcessTree(*parent).error, ServiceErrorKind::AccessDenied);
        ProcessEntry first;
        first.pid = 1;
        QCOMPARE(layer.endProcessTree(first).error, ServiceErrorKind::AccessDenied);
    }

    // startDetached gives NotFound for a missing program, a relative name and a missing working
    // directory, and succeeds only with an existing absolute program and folder.
    void detachedStartNeedsAnExistingProgram()
    {
        LinuxServiceLayer layer;
        QTemporaryDir dir;
        QCOMPARE(layer.startDetached(dir.filePath("missing"), {}, dir.path()).error,
                 ServiceErrorKind::NotFound);
        QCOMPARE(layer.startDetached(QStringLiteral("sh"), {}, dir.path()).error,
                 ServiceErrorKind::NotFound); // relative: never looked up on the search path
        QCOMPARE(layer.startDetached(QStringLiteral("/bin/true"), {}, dir.filePath("gone")).error,
                 ServiceErrorKind::NotFound);
        QVERIFY(layer.startDetached(QStringLiteral("/bin/true"), {}, dir.path()).ok());
    }

    // The folder is "autostart" under the first XDG_CONFIG_DIRS entry that is absolute after
    // cleaning and whose autostart is not a symbolic link, with /etc/xdg/autostart when none
    // qualifies; e.g. "x/..:./opt:/opt/b" cleans to ".", "opt" and "/opt/b", so the third entry is
    // used.
    void autostartFolderFollowsTheConfigurationDirectories_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("folder");
        QTest::newRow("unset") << QByteArray() << "/etc/xdg/autostart";
        QTest::newRow("first of two") << QByteArray("/opt/a:/opt/b") << "/opt/a/autostart";
        QTest::newRow("relative skipped") << QByteArray("rel:/opt/b") << "/opt/b/autostart";
        QTest::newRow("empty entries") << QByteArray("::") << "/etc/xdg/autostart";
        QTest::newRow("empty entries around one") << QByteArray(":/opt/a:") << "/opt/a/autostart";
        QTest::newRow("climbing entry cleaned")
            << QByteArray("/x/../victim") << "/victim/autostart";
        QTest::newRow("unclean entry") << QByteArray("//opt/./a/") << "/opt/a/autostart";
        QTest::newRow("relative after cleaning")
            << QByteArray("x/..:./opt:/opt/b") << "/opt/b/autostart";
        // "@" is a temporary folder whose "linked/autostart" is a symbolic link.
        QTest::newRow("linked autostart skipped")
            << QByteArray("@/linked:@/plain") << "@/plain/autostart";
        QTest::newRow("only a linked autostart") << QByteArray("@/linked") << "/etc/xdg/autostart";
    }
    void autostartFolderFollowsTheConfigurationDirectories()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("target") && QDir(dir.path()).mkpath("linked"));
        // linked/autostart points at target, giving the rows marked "@" a symbolic link to skip.
        QVERIFY(QFile::link(dir.filePath("target"), dir.filePath("linked/autostart")));
        value.replace('@', QFile::encodeName(dir.path()));
        folder.replace('@', dir.path());
        // The old value is saved and restored before QCOMPARE, since a failing QCOMPARE returns
        // from the function and would leave the variable changed for later tests.
        const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
        const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS");
        if (value.isEmpty())
            qunsetenv("XDG_CONFIG_DIRS");
        else
            qputenv("XDG_CONFIG_DIRS", value);
        LinuxServiceLayer layer;
        const QString result = layer.autostartFolder().value;
        if (wasSet)
            qputenv("XDG_CONFIG_DIRS", saved);
        else
            qunsetenv("XDG_CONFIG_DIRS");
        QCOMPARE(result, folder);
    }

    void removingAFile()
    {
        QTemporaryDir dir;
        LinuxServiceLayer layer;
        const QString path = dir.filePath("kxFlosc.bat");
        QVERIFY(writeFile(path, "x"));
        // The first removal succeeds and the file is gone; removing it again reports NotFound.
        QVERIFY(layer.removeFile(path).ok());
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(layer.removeFile(path).error, ServiceErrorKind::NotFound);
    }
};

// Runs the tests with a QCoreApplication, without a GUI; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(tst_linuxservicelayer)
#include "tst_linuxservicelayer.moc"
