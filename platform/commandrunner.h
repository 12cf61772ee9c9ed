#pragma once
// Runs one program with an argument list and waits for it. No shell is involved: each argument
// reaches the program as it stands. Injected where a caller runs system tools, so tests see the
// exact argument lists.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct CommandOutcome
{
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errorOutput;
};

class CommandRunner
{
public:
    virtual ~CommandRunner() = default;
    // GUI thread. Blocks for at most timeoutMs; a program still running then is killed.
    virtual CommandOutcome run(const QString &program, const QStringList &arguments,
                               int timeoutMs) = 0;
};

// QProcess with the program and its list, in the C locale so messages read the same everywhere.
class ProcessCommandRunner : public CommandRunner
{
public:
    CommandOutcome run(const QString &program, const QStringList &arguments,
                       int timeoutMs) override;
};
