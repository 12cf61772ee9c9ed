/*
 * Provides service and process control on Linux through systemctl and the /proc tree. Every
 * service call first checks the unit name with validUnitName, then runs systemctl through the
 * CommandRunner with --no-pager and a time-out, and turns the outcome into a ServiceStatus through
 * statusOf. The static parse helpers turn systemctl output into entries. Process listing reads
 * stat, exe, cmdline, cwd and comm from each numeric folder under m_procRoot. endProcessTree
 * builds a tree from one such snapshot, re-checks each member's start time while holding a pidfd,
 * and only then sends SIGKILL. Installer calls always report Unsupported.
 */
#include "platform/linuxservicelayer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <map>
#include <set>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Used both to build a unit name from a service name and to strip it off again.
const QString serviceSuffix = QStringLiteral(".service");

QString unitOf(const QString &service)
{
    return service + serviceSuffix;
}

// ok tells an unreadable file apart from an empty one; parseStat and readProcess rely on that
// difference.
QByteArray readWhole(const QString &path, bool *ok = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    return file.readAll();
}

// readlink does not add a terminating NUL, so the returned length cuts the buffer. A failure (-1)
// or an empty target gives an empty string, which callers treat as unknown.
QString readLink(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
    if (length <= 0)
        return {};
    target.truncate(int(length));
    return QFile::decodeName(target);
}

QString baseName(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

// Picks the process folders out of /proc; the empty text is rejected so it never reads as a pid.
bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// Called through syscall(). When the headers lack the number it fails with ENOSYS; endProcessTree
// then keeps the entry with pidfd -1 and falls back to kill().
int pidfdOpen(qint64 pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
#else
    errno = ENOSYS;
    return -1;
#endif
}

// No siginfo and no flags: a plain signal, just as kill() would send it.
int pidfdSendSignal(int pidfd, int signal)
{
#ifdef SYS_pidfd_send_signal
    return int(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
#else
    errno = ENOSYS;
    return -1;
#endif
}

// startTimeOf always reads this tree; endProcessTree, its only caller, refuses to run unless
// m_procRoot equals it.
const QString systemProcRoot = QStringLiteral("/proc");
} // namespace

// A null runner gets the ProcessCommandRunner; an empty systemctl path means search for it.
LinuxServiceLayer::LinuxServiceLayer(std::shared_ptr<CommandRunner> runner, QString procRoot,
                                     QString systemctl)
    : m_runner(runner ? std::move(runner) : std::make_shared<ProcessCommandRunner>()),
      m_procRoot(std::move(procRoot)), m_systemctl(std::move(systemctl))
{
    if (m_systemctl.isEmpty()) {
        // Found once, by absolute path: the program's search path is not consulted per call.
        const QStringList folders = {QStringLiteral("/usr/bin"), QStringLiteral("/bin"),
                                     QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
        // With a folder list, findExecutable looks only in those folders. The fixed fallback makes
        // a missing binary show up as a failed start when a command runs.
        m_systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"), folders);
        if (m_systemctl.isEmpty())
            m_systemctl = QStringLiteral("/usr/bin/systemctl");
    }
}

bool LinuxServiceLayer::validUnitName(const QString &name)
{
    // Anchored at the true end: "$" would let a final line break through.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9:_.\\\\@-]+")));
    return name.size() <= 240 && pattern.match(name).hasMatch();
}

// "reloading" still counts as running and "failed" as stopped; any other text, the empty one
// included, is Other.
int LinuxServiceLayer::stateCode(const QString &activeState)
{
    if (activeState == QLatin1String("active") || activeState == QLatin1String("reloading"))
        return ServiceState::Running;
    if (activeState == QLatin1String("activating"))
        return ServiceState::StartPending;
    if (activeState == QLatin1String("deactivating"))
        return ServiceState::StopPending;
    if (activeState == QLatin1String("inactive") || activeState == QLatin1String("failed"))
        return ServiceState::Stopped;
    return ServiceState::Other;
}

// Lines of list-units --plain --no-legend are UNIT LOAD ACTIVE SUB DESCRIPTION. For example,
// "foo.service loaded active running Foo daemon" gives {"foo.service", "active", "Foo daemon"}.
// Lines with fewer than four fields, such as the empty one after the last line break, are skipped.
std::vector<LinuxServiceLayer::UnitLine> LinuxServiceLayer::parseUnitList(const QByteArray &output)
{
    static const QRegularExpression line(
        QStringLiteral("^\\s*(\\S+)\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)\\s*(.*)$"));
    std::vector<UnitLine> units;
    for (const QByteArray &raw : output.split('\n')) {
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(raw));
        if (!match.hasMatch())
            continue;
        units.push_back({match.captured(1), match.captured(3), match.captured(5).trimmed()});
    }
    return units;
}

// Only the first field (the unit) is kept. Blank lines give no fields and are skipped.
QStringList LinuxServiceLayer::parseUnitFiles(const QByteArray &output)
{
    QStringList units;
    for (const QByteArray &raw : output.split('\n')) {
        const QStringList fields =
            QString::fromUtf8(raw).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!fields.isEmpty())
            units << fields.first();
    }
    return units;
}

// ExecStart as shown with --value looks like "{ path=/usr/sbin/sshd ; argv[]=/usr/sbin/sshd -D ;
// ... }", which gives "/usr/sbin/sshd". The path ends at " ;", else at " }", else at the end of
// the text, and only the first path= counts.
QString LinuxServiceLayer::parseExecStartPath(const QByteArray &value)
{
    const QString text = QString::fromUtf8(value);
    const int start = text.indexOf(QLatin1String("path="));
    if (start < 0)
        return {};
    const int from = start + 5;
    int end = text.indexOf(QLatin1String(" ;"), from);
    if (end < 0)
        end = text.indexOf(QLatin1String(" }"), from);
    if (end < 0)
        end = text.size();
    return text.mid(from, end - from).trimmed();
}

// Keyed by name, so duplicates merge and the result comes out sorted by name. Loaded units are
// entered first, so their description and state win over the plain installed entry.
std::vector<ServiceEntry> LinuxServiceLayer::mergeServices(const std::vector<UnitLine> &loaded,
                                                           const QStringList &files)
{
    std::map<QString, ServiceEntry> byName;
    auto nameOf = [](const QString &unit) -> QString {
        // Template units ("x@.service") are no service of their own.
        if (!unit.endsWith(serviceSuffix) || unit.endsWith(QLatin1String("@") + serviceSuffix))
            return {};
        return unit.left(unit.size() - serviceSuffix.size());
    };
    for (const UnitLine &unit : loaded) {
        const QString name = nameOf(unit.unit);
        if (name.isEmpty())
            continue;
        ServiceEntry &entry = byName[name];
        entry.name = name;
        entry.displayName = unit.description.isEmpty() ? name : unit.description;
        entry.state = stateCode(unit.activeState);
    }
    // An installed unit that is not loaded is a stopped service.
    for (const QString &unit : files) {
        const QString name = nameOf(unit);
        if (name.isEmpty() || byName.count(name))
            continue;
        // Aggregate order: name, display name, kind, state.
        byName[name] = ServiceEntry{name, name, ServiceKind::Program, ServiceState::Stopped};
    }
    std::vector<ServiceEntry> services;
    services.reserve(byName.size());
    for (auto &item : byName)
        services.push_back(item.second);
    return services;
}

CommandOutcome LinuxServiceLayer::systemctl(const QStringList &arguments, int timeoutMs)
{
    // --no-pager comes before the caller's arguments so that output is never handed to a pager.
    return m_runner->run(m_systemctl, QStringList{QStringLiteral("--no-pager")} + arguments,
                         timeoutMs);
}

// The order of checks matters. Not started means no systemctl at all, and a time-out outranks the
// exit code. The message checks come before exit codes 4 and 5, which map to AccessDenied and
// NotFound even when the message names neither.
ServiceStatus LinuxServiceLayer::statusOf(const CommandOutcome &outcome)
{
    const QString detail = QString::fromUtf8(outcome.errorOutput).trimmed();
    if (!outcome.started)
        return ServiceStatus::failure(ServiceErrorKind::Unavailable, detail);
    if (outcome.timedOut)
        return ServiceStatus::failure(ServiceErrorKind::TimedOut, detail);
    if (outcome.exitCode == 0)
        return ServiceStatus::success();
    if (detail.contains(QLatin1String("Failed to connect to bus")) ||
        detail.contains(QLatin1String("has not been booted with systemd")))
        return ServiceStatus::failure(ServiceErrorKind::Unavailable, detail);
    if (detail.contains(QLatin1String("Access denied")) ||
        detail.contains(QLatin1String("authentication required")) || outcome.exitCode == 4)
        return ServiceStatus::failure(ServiceErrorKind::AccessDenied, detail);
    if (detail.contains(QLatin1String("not found")) || outcome.exitCode == 5)
        return ServiceStatus::failure(ServiceErrorKind::NotFound, detail);
    return ServiceStatus::failure(ServiceErrorKind::Failed, detail);
}

ServiceStatus LinuxServiceLayer::reachManager()
{
    // A small query whose only use is to show whether systemctl can talk to the manager.
    return statusOf(
        systemctl({QStringLiteral("show"), QStringLiteral("--property=Version")}, queryTimeoutMs));
}

ServiceResult<std::vector<ServiceEntry>> LinuxServiceLayer::listServices(ServiceKind kind)
{
    // Only program services are listed; driver services always get Unsupported.
    if (kind != ServiceKind::Program)
        return ServiceStatus::failure(ServiceErrorKind::Unsupported,
                                      QStringLiteral("driver services are not listed here"));
    // --all includes inactive loaded units. The second query then adds unit files that are
    // installed but not loaded, and a failure of either query is returned as is.
    const CommandOutcome units = systemctl(
        {QStringLiteral("--plain"), QStringLiteral("--no-legend"), QStringLiteral("list-units"),
         QStringLiteral("--type=service"), QStringLiteral("--all")},
        queryTimeoutMs);
    ServiceStatus status = statusOf(units);
    if (!status.ok())
        return status;
    const CommandOutcome files =
        systemctl({QStringLiteral("--plain"), QStringLiteral("--no-legend"),
                   QStringLiteral("list-unit-files"), QStringLiteral("--type=service")},
                  queryTimeoutMs);
    status = statusOf(files);
    if (!status.ok())
        return status;
    return mergeServices(parseUnitList(units.output), parseUnitFiles(files.output));
}

ServiceResult<QString> LinuxServiceLayer::programPath(const QString &service)
{
    if (!validUnitName(service))
        return ServiceStatus::failure(ServiceErrorKind::NotFound,
                                      QStringLiteral("not a unit name"));
    // "--" ends the options, so a valid name starting with '-' is still read as a unit.
    const CommandOutcome outcome =
        systemctl({QStringLiteral("show"), QStringLiteral("--property=ExecStart"),
                   QStringLiteral("--value"), QStringLiteral("--"), unitOf(service)},
                  queryTimeoutMs);
    const ServiceStatus status = statusOf(outcome);
    if (!status.ok())
        return status;
    const QString path = parseExecStartPath(outcome.output);
    if (path.isEmpty())
        return ServiceStatus::failure(ServiceErrorKind::NotFound,
                                      QStringLiteral("the unit names no program"));
    return path;
}

ServiceResult<int> LinuxServiceLayer::serviceState(const QString &service)
{
    if (!validUnitName(service))
        return ServiceStatus::failure(ServiceErrorKind::NotFound,
                                      QStringLiteral("not a unit name"));
    const CommandOutcome outcome =
        systemctl({QStringLiteral("show"), QStringLiteral("--property=LoadState"),
                   QStringLiteral("--property=ActiveState"), QStringLiteral("--"), unitOf(service)},
                  queryTimeoutMs);
    const ServiceStatus status = statusOf(outcome);
    if (!status.ok())
        return status;
    QString loadState, activeState;
    for (const QByteArray &raw : outcome.output.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1String("LoadState=")))
            loadState = line.mid(10);
        else if (line.startsWith(QLatin1String("ActiveState=")))
            activeState = line.mid(12);
    }
    // A unit that does not exist still gets "show" output; only LoadState tells it apart. Any
    // other load state falls through to the active state, and an absent ActiveState line gives
    // Other.
    if (loadState == QLatin1String("not-found"))
        return ServiceStatus::failure(ServiceErrorKind::NotFound, unitOf(service));
    return stateCode(activeState);
}

ServiceStatus LinuxServiceLayer::unitCommand(const QString &verb, const QString &service,
                                             int timeoutMs, bool noBlock)
{
    if (!validUnitName(service))
        return ServiceStatus::failure(ServiceErrorKind::NotFound,
                                      QStringLiteral("not a unit name"));
    // --no-block makes systemctl queue the job and return, so the time-out covers only the
    // queuing. The resulting state must be read later through serviceState.
    QStringList arguments{verb};
    if (noBlock)
        arguments << QStringLiteral("--no-block");
    arguments << QStringLiteral("--") << unitOf(service);
    return statusOf(systemctl(arguments, timeoutMs));
}

ServiceStatus LinuxServiceLayer::startService(const QString &service)
{
    return unitCommand(QStringLiteral("start"), service, changeTimeoutMs, true);
}

ServiceStatus LinuxServiceLayer::stopService(const QString &service)
{
    return unitCommand(QStringLiteral("stop"), service, changeTimeoutMs, true);
}

ServiceStatus LinuxServiceLayer::setStartType(const QString &service, StartType type)
{
    // Any start type other than Automatic disables the unit.
    const QString verb =
        type == StartType::Automatic ? QStringLiteral("enable") : QStringLiteral("disable");
    if (!validUnitName(service))
        return ServiceStatus::failure(ServiceErrorKind::NotFound,
                                      QStringLiteral("not a unit name"));
    const CommandOutcome outcome =
        systemctl({verb, QStringLiteral("--"), unitOf(service)}, changeTimeoutMs);
    const ServiceStatus status = statusOf(outcome);
    // A static unit cannot be enabled or disabled; systemctl says so but exits 0.
    if (status.ok() && outcome.errorOutput.contains("no installation config"))
        return ServiceStatus::failure(ServiceErrorKind::Failed,
                                      QString::fromUtf8(outcome.errorOutput).trimmed());
    return status;
}

// In /proc stat, the second field is the command name in parentheses and may hold blanks or ')',
// so fields are counted after the last ')'. For example, "42 (a) b) S 1 ..." yields fields[0] =
// "S" and fields[1] = "1". The state must be one character, and the parent and start-time fields
// must parse.
std::optional<LinuxServiceLayer::StatFields> LinuxServiceLayer::parseStat(const QByteArray &stat)
{
    // The name in parentheses may itself hold blanks and ')': the fields follow the last one.
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    // Field 3 (state) is fields[0]; field 22 (start time) is fields[19].
    if (fields.size() < 20 || fields[0].size() != 1)
        return std::nullopt;
    StatFields result;
    bool parentOk = false, startOk = false;
    result.state = fields[0].at(0);
    result.parentPid = fields[1].toLongLong(&parentOk);
    result.startTime = fields[19].toULongLong(&startOk);
    if (!parentOk || !startOk)
        return std::nullopt;
    return result;
}

// Only stat is required. Any of exe, cmdline and cwd that cannot be read leaves its field empty.
std::optional<ProcessEntry> LinuxServiceLayer::readProcess(const QString &processFolder, qint64 pid)
{
    bool readable = false;
    const QByteArray stat = readWhole(processFolder + QStringLiteral("/stat"), &readable);
    if (!readable)
        return std::nullopt;
    const std::optional<StatFields> fields = parseStat(stat);
    if (!fields)
        return std::nullopt;
    ProcessEntry process;
    process.pid = pid;
    process.parentPid = fields->parentPid;
    process.startTime = fields->startTime;

    // When the executable was replaced or removed, the kernel appends " (deleted)" to the link;
    // that suffix is 10 characters.
    QString exe = readLink(processFolder + QStringLiteral("/exe"));
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10);
    process.exePath = exe;
    // cmdline holds NUL-separated arguments with a final NUL. Chopping it avoids an empty last
    // argument, and an empty cmdline, as kernel threads have, gives no arguments at all.
    QByteArray commandLine = readWhole(processFolder + QStringLiteral("/cmdline"));
    if (commandLine.endsWith('\0'))
        commandLine.chop(1);
    if (!commandLine.isEmpty())
        for (const QByteArray &argument : commandLine.split('\0'))
            process.arguments << QString::fromLocal8Bit(argument);
    process.workingDirectory = readLink(processFolder + QStringLiteral("/cwd"));

    // The executable link needs rights over the process; argv[0] and comm (cut at 15
    // characters) are the fallbacks.
    if (!exe.isEmpty())
        process.exeName = baseName(exe);
    else if (!process.arguments.isEmpty() && !process.arguments.first().isEmpty())
        process.exeName = baseName(process.arguments.first());
    else
        process.exeName =
            QString::fromLocal8Bit(readWhole(processFolder + QStringLiteral("/comm"))).trimmed();
    return process;
}

ServiceResult<std::vector<ProcessEntry>> LinuxServiceLayer::processSnapshot()
{
    QDir root(m_procRoot);
    if (!root.exists())
        return ServiceStatus::failure(ServiceErrorKind::Unavailable, m_procRoot);
    std::vector<ProcessEntry> processes;
    // Entries that are not numeric, such as "self", are skipped below. A process that ends between
    // the listing and the reads yields nullopt and is left out.
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString &entry : entries) {
        if (!allDigits(entry))
            continue;
        const qint64 pid = entry.toLongLong();
        if (std::optional<ProcessEntry> process = readProcess(root.filePath(entry), pid))
            processes.push_back(std::move(*process));
    }
    // Sorted as numbers: listing order, or text order, would put "10" before "9".
    std::sort(processes.begin(), processes.end(),
              [](const ProcessEntry &a, const ProcessEntry &b) { return a.pid < b.pid; });
    return processes;
}

// Stopped means some thread is in 'T' (stopped by a signal) or 't' (stopped under tracing). An
// empty or unreadable task list is QueryFailed while the process folder still exists, and Gone
// once it does not.
ThreadStopState LinuxServiceLayer::stoppedThread(qint64 pid)
{
    const QString folder = m_procRoot + QLatin1Char('/') + QString::number(pid);
    if (!QFileInfo(folder + QStringLiteral("/stat")).exists())
        return ThreadStopState::Gone;
    QDir tasks(folder + QStringLiteral("/task"));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return QFileInfo(folder).exists() ? ThreadStopState::QueryFailed : ThreadStopState::Gone;
    bool anyRead = false;
    for (const QString &thread : threads) {
        bool readable = false;
        const QByteArray stat =
            readWhole(tasks.filePath(thread) + QStringLiteral("/stat"), &readable);
        const std::optional<StatFields> fields = readable ? parseStat(stat) : std::nullopt;
        if (!fields)
            continue; // a thread that ended meanwhile
        anyRead = true;
        if (fields->state == 'T' || fields->state == 't')
            return ThreadStopState::Stopped;
    }
    if (!anyRead)
        return QFileInfo(folder).exists() ? ThreadStopState::QueryFailed : ThreadStopState::Gone;
    return ThreadStopState::NotStopped;
}

// Reads the system's table even when m_procRoot points elsewhere, since only endProcessTree calls
// it, after its own check.
std::optional<quint64> LinuxServiceLayer::startTimeOf(qint64 pid) const
{
    const QByteArray stat = readWhole(systemProcRoot + QLatin1Char('/') + QString::number(pid) +
                                      QStringLiteral("/stat"));
    const std::optional<StatFields> fields = parseStat(stat);
    if (!fields)
        return std::nullopt;
    return fields->startTime;
}

ServiceStatus LinuxServiceLayer::endProcessTree(const ProcessEntry &process)
{
    // Signals reach real processes: a fixture tree's ids mean nothing to the system.
    if (m_procRoot != systemProcRoot)
        return ServiceStatus::failure(ServiceErrorKind::Unsupported,
                                      QStringLiteral("not the system's process table"));
    if (process.pid <= 1)
        return ServiceStatus::failure(ServiceErrorKind::AccessDenied,
                                      QStringLiteral("the first process is never ended"));
    // A fresh snapshot, so the caller's entry is compared against the table as it is now.
    const ServiceResult<std::vector<ProcessEntry>> snapshot = processSnapshot();
    if (!snapshot.ok())
        return snapshot;
    std::map<qint64, const ProcessEntry *> byPid;
    for (const ProcessEntry &entry : snapshot.value)
        byPid[entry.pid] = &entry;

    // This program and its ancestors are never ended, whatever the caller asks.
    std::set<qint64> protectedPids;
    // Walks up from this process through parent ids. It stops at 0, at a pid missing from the
    // snapshot, or at a pid already seen, so a loop in the data cannot spin forever.
    for (qint64 pid = ::getpid(); pid > 0 && !protectedPids.count(pid);) {
        protectedPids.insert(pid);
        const auto found = byPid.find(pid);
        pid = found == byPid.end() ? 0 : found->second->parentPid;
    }
    if (protectedPids.count(process.pid))
        return ServiceStatus::failure(ServiceErrorKind::AccessDenied,
                                      QStringLiteral("this program or one it runs under"));
    const auto target = byPid.find(process.pid);
    if (target == byPid.end())
        return ServiceStatus::failure(ServiceErrorKind::NotFound, QStringLiteral("gone"));
    // The start time tells whether the id still names the process the caller saw, rather than one
    // that reused it.
    if (target->second->startTime != process.startTime)
        return ServiceStatus::failure(ServiceErrorKind::NotFound,
                                      QStringLiteral("the id belongs to another process now"));

    // The tree as the snapshot shows it, the target first.
    std::vector<const ProcessEntry *> tree{target->second};
    // Breadth-first by index, because push_back would invalidate iterators. Protected processes
    // are skipped, and so are their descendants, since children are found only through members
    // already in the tree. The pointers stay valid because the snapshot is never changed.
    for (size_t i = 0; i < tree.size(); ++i)
        for (const ProcessEntry &entry : snapshot.value)
            if (entry.parentPid == tree[i]->pid && !protectedPids.count(entry.pid) &&
                std::none_of(tree.begin(), tree.end(),
                             [&](const ProcessEntry *p) { return p->pid == entry.pid; }))
                tree.push_back(&entry);

    // Each process is held through a pidfd and checked once more before any signal, so an id
    // reused meanwhile is never hit.
    struct Held
    {
        qint64 pid;
        int pidfd;
    };
    std::vector<Held> held;
    QStringList failures;
    bool accessDenied = false;
    for (const ProcessEntry *entry : tree) {
        // The pidfd is opened before the start-time check. If the check passes, the descriptor
        // pins that very process even if it ends and its id is reused later.
        const int pidfd = pidfdOpen(entry->pid);
        if (pidfd < 0 && errno == ESRCH)
            continue; // ended meanwhile
        // Any error other than ESRCH leaves pidfd at -1; the entry may still be held, and is then
        // signalled by pid.
        const std::optional<quint64> startTime = startTimeOf(entry->pid);
        if (!startTime || *startTime != entry->startTime) {
            if (pidfd >= 0)
                ::close(pidfd);
            continue; // gone, or another process under the same id
        }
        held.push_back({entry->pid, pidfd});
    }
    // Signals go out only after every member has been checked, so the whole tree is judged against
    // one state.
    for (const Held &item : held) {
        int result;
        if (item.pidfd >= 0) {
            result = pidfdSendSignal(item.pidfd, SIGKILL);
            ::close(item.pidfd);
        } else {
            result = ::kill(pid_t(item.pid), SIGKILL); // kernels without pidfds, checked above
        }
        if (result != 0 && errno != ESRCH) {
            accessDenied = accessDenied || errno == EPERM;
            failures << QStringLiteral("%1: %2").arg(item.pid).arg(
                QString::fromLocal8Bit(::strerror(errno)));
        }
    }
    // Any failure makes the whole call fail. It is AccessDenied when one failure was EPERM, and
    // every failure is listed as "pid: message", joined by "; ".
    if (failures.isEmpty())
        return ServiceStatus::success();
    return ServiceStatus::failure(accessDenied ? ServiceErrorKind::AccessDenied
                                               : ServiceErrorKind::Failed,
                                  failures.join(QStringLiteral("; ")));
}

ServiceStatus LinuxServiceLayer::startDetached(const QString &program, const QStringList &arguments,
                                               const QString &workingDirectory)
{
    const QFileInfo info(program);
    // Only an absolute path to an existing file is started, so no search path is consulted. A
    // missing file is NotFound and a file without execute permission is AccessDenied.
    if (!info.isAbsolute() || !info.isFile())
        return ServiceStatus::failure(ServiceErrorKind::NotFound, program);
    if (!info.isExecutable())
        return ServiceStatus::failure(ServiceErrorKind::AccessDenied, program);
    // An empty working directory is passed through to QProcess and is not checked.
    if (!workingDirectory.isEmpty() && !QFileInfo(workingDirectory).isDir())
        return ServiceStatus::failure(ServiceErrorKind::NotFound, workingDirectory);
    if (!QProcess::startDetached(program, arguments, workingDirectory))
        return ServiceStatus::failure(ServiceErrorKind::Failed, program);
    return ServiceStatus::success();
}

ServiceStatus LinuxServiceLayer::showFolder(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return ServiceStatus::failure(ServiceErrorKind::NotFound, folder);
    // Hands the folder to the desktop's handler for local file URLs; false means no handler took
    // it.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        return ServiceStatus::failure(ServiceErrorKind::Failed, folder);
    return ServiceStatus::success();
}

ServiceResult<QString> LinuxServiceLayer::autostartFolder()
{
    // The XDG_CONFIG_DIRS entries are tried in order, with /etc/xdg last. For example,
    // "/opt/cfg::rel" gives "/opt/cfg/autostart" unless that is a link; "rel" is skipped as
    // relative.
    QStringList folders =
        qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    folders << QStringLiteral("/etc/xdg");
    for (const QString &folder : folders) {
        // Cleaned, so what is checked is what is removed from; relative entries are invalid.
        const QString base = QDir::cleanPath(folder);
        if (!QDir::isAbsolutePath(base))
            continue;
        // Whether the folder exists is not checked here; a missing folder is not a link, so it is
        // returned.
        const QString autostart = QDir(base).filePath(QStringLiteral("autostart"));
        // Files are removed in it as root: a link could lead anywhere.
        if (!QFileInfo(autostart).isSymLink())
            return autostart;
    }
    return ServiceStatus::failure(ServiceErrorKind::NotFound, QStringLiteral("autostart"));
}

ServiceStatus LinuxServiceLayer::removeFile(const QString &path)
{
    const QFileInfo info(path);
    // exists() is false for a link whose target is gone, so isSymLink lets such a link be removed
    // as well.
    if (!info.exists() && !info.isSymLink())
        return ServiceStatus::failure(ServiceErrorKind::NotFound, path);
    QFile file(path);
    if (!file.remove())
        return ServiceStatus::failure(ServiceErrorKind::Failed, file.errorString());
    return ServiceStatus::success();
}

ServiceResult<int> LinuxServiceLayer::runInstaller(const QString &)
{
    // Always Unsupported on this system, whatever package is named.
    return ServiceStatus::failure(ServiceErrorKind::Unsupported,
                                  QStringLiteral("installer packages are not run on this system"));
}

ServiceResult<int> LinuxServiceLayer::runUninstaller(const QString &, const QString &)
{
    // Always Unsupported, whatever arguments are given.
    return ServiceStatus::failure(ServiceErrorKind::Unsupported,
                                  QStringLiteral("uninstallers are not run on this system"));
}
