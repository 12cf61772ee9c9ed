/*
 * Keeps an in-memory table of services and processes, and records each requested action as text in
 * calls so tests can check what happened and in what order. Public flags and sets such as
 * reachable, listFails, failingStops and unendable choose which calls fail. A stop with
 * stopPendingReads set leaves the service in StopPending until serviceState has been read that
 * many times. listLagsOneRead makes listServices report the state seen at the previous listing.
 */
#include "platform/fakeservicelayer.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
ServiceStatus missing(const QString &what)
{
    return ServiceStatus::failure(ServiceErrorKind::NotFound, what);
}
} // namespace

FakeServiceLayer::Service *FakeServiceLayer::service(const QString &name)
{
    for (Service &item : services)
        if (item.name == name)
            return &item;
    return nullptr;
}

void FakeServiceLayer::addService(const QString &name, int state, const QString &programPath)
{
    Service item;
    item.name = name;
    item.state = state;
    item.programPath = programPath;
    services.push_back(item);
}

qint64 FakeServiceLayer::addProcess(const QString &exeName, qint64 parentPid,
                                    const QStringList &arguments, const QString &workingDirectory)
{
    // Pids start at 100, and each new one is one past the highest listed, so ending the newest
    // process lets its pid be handed out again.
    qint64 pid = 100;
    for (const ProcessEntry &process : processes)
        pid = std::max(pid, process.pid + 1);
    ProcessEntry process;
    process.pid = pid;
    process.parentPid = parentPid;
    process.exeName = exeName;
    process.exePath = QStringLiteral("/usr/bin/") + exeName;
    // With no arguments the command line is just the full path, for example /usr/bin/tool for
    // tool, and the start time pid*10 rises with the pid.
    process.arguments = arguments.isEmpty() ? QStringList{process.exePath} : arguments;
    process.workingDirectory = workingDirectory;
    process.startTime = quint64(pid) * 10;
    processes.push_back(process);
    return pid;
}

bool FakeServiceLayer::hasProcess(qint64 pid) const
{
    return std::any_of(processes.begin(), processes.end(),
                       [pid](const ProcessEntry &process) { return process.pid == pid; });
}

ServiceStatus FakeServiceLayer::reachManager()
{
    if (!reachable)
        return ServiceStatus::failure(ServiceErrorKind::AccessDenied, QStringLiteral("fake"));
    return ServiceStatus::success();
}

ServiceResult<std::vector<ServiceEntry>> FakeServiceLayer::listServices(ServiceKind kind)
{
    if (kind != ServiceKind::Program)
        return ServiceStatus::failure(ServiceErrorKind::Unsupported, QStringLiteral("drivers"));
    if (listFails)
        return ServiceStatus::failure(ServiceErrorKind::Failed, QStringLiteral("fake"));
    std::vector<ServiceEntry> entries;
    for (const Service &item : services) {
        const auto previous = m_listedStates.find(item.name);
        // With the lag on, a service listed before reports the state stored at its previous
        // listing, while its first listing shows the current state. The current state is stored
        // for the next call either way.
        const int state =
            listLagsOneRead && previous != m_listedStates.end() ? previous->second : item.state;
        m_listedStates[item.name] = item.state;
        entries.push_back({item.name, item.displayName.isEmpty() ? item.name : item.displayName,
                           ServiceKind::Program, state});
    }
    return entries;
}

ServiceResult<QString> FakeServiceLayer::programPath(const QString &name)
{
    const Service *item = service(name);
    if (!item || item->programPath.isEmpty())
        return missing(name);
    return item->programPath;
}

ServiceResult<int> FakeServiceLayer::serviceState(const QString &name)
{
    ++stateQueries;
    Service *item = service(name);
    if (!item)
        return missing(name);
    // With stopPendingReads 2, the first read after the stop counts down to 1 and reports
    // StopPending. The second reaches 0, sets Stopped and reports that.
    auto pending = m_pendingReads.find(name);
    if (pending != m_pendingReads.end() && pending->second > 0) {
        if (--pending->second > 0)
            return ServiceState::StopPending;
        item->state = ServiceState::Stopped;
    }
    return item->state;
}

ServiceStatus FakeServiceLayer::startService(const QString &name)
{
    // The call is logged before the lookup, so unknown and failing names still appear in calls.
    calls << QStringLiteral("start ") + name;
    Service *item = service(name);
    if (!item)
        return missing(name);
    if (failingStarts.contains(name))
        return ServiceStatus::failure(ServiceErrorKind::Failed, QStringLiteral("fake"));
    item->state = ServiceState::Running;
    // Starting drops any countdown left by an earlier stop, so a later read cannot flip the
    // service back to Stopped.
    m_pendingReads.erase(name);
    return ServiceStatus::success();
}

ServiceStatus FakeServiceLayer::stopService(const QString &name)
{
    calls << QStringLiteral("stop ") + name;
    Service *item = service(name);
    if (!item)
        return missing(name);
    if (failingStops.contains(name))
        return ServiceStatus::failure(ServiceErrorKind::Failed, QStringLiteral("fake"));
    if (stopPendingReads > 0) {
        item->state = ServiceState::StopPending;
        m_pendingReads[name] = stopPendingReads;
    } else {
        item->state = ServiceState::Stopped;
    }
    return ServiceStatus::success();
}

ServiceStatus FakeServiceLayer::setStartType(const QString &name, StartType type)
{
    calls << (type == StartType::Automatic ? QStringLiteral("automatic ")
                                           : QStringLiteral("manual ")) +
                 name;
    Service *item = service(name);
    if (!item)
        return missing(name);
    if (failingStartTypes.contains(name))
        return ServiceStatus::failure(ServiceErrorKind::Failed, QStringLiteral("fake"));
    item->startType = type;
    return ServiceStatus::success();
}

ServiceResult<std::vector<ProcessEntry>> FakeServiceLayer::processSnapshot()
{
    return processes;
}

ThreadStopState FakeServiceLayer::stoppedThread(qint64 pid)
{
    // A pid that is no longer listed reads as Gone whatever threadStates holds. A listed pid
    // without an entry reads as NotStopped.
    if (!hasProcess(pid))
        return ThreadStopState::Gone;
    const auto found = threadStates.find(pid);
    return found == threadStates.end() ? ThreadStopState::NotStopped : found->second;
}

ServiceStatus FakeServiceLayer::endProcessTree(const ProcessEntry &process)
{
    calls << QStringLiteral("end %1").arg(process.pid);
    // The unendable check comes before the existence check, so an unendable pid that is not listed
    // still reports AccessDenied.
    if (unendable.contains(process.pid))
        return ServiceStatus::failure(ServiceErrorKind::AccessDenied, QStringLiteral("fake"));
    if (!hasProcess(process.pid))
        return missing(QString::number(process.pid));
    // Gathers the pid and all its descendants in repeated passes until one adds nothing, so
    // children listed before their parents are still found. The whole tree is then removed at
    // once.
    QSet<qint64> tree{process.pid};
    for (bool grown = true; grown;) {
        grown = false;
        for (const ProcessEntry &entry : processes)
            if (tree.contains(entry.parentPid) && !tree.contains(entry.pid)) {
                tree.insert(entry.pid);
                grown = true;
            }
    }
    processes.erase(
        std::remove_if(processes.begin(), processes.end(),
                       [&](const ProcessEntry &entry) { return tree.contains(entry.pid); }),
        processes.end());
    return ServiceStatus::success();
}

ServiceStatus FakeServiceLayer::startDetached(const QString &program, const QStringList &arguments,
                                              const QString &workingDirectory)
{
    calls << QStringLiteral("run ") + program;
    // Only an existing regular file counts as startable, and the attempt is logged either way.
    if (!QFileInfo(program).isFile())
        return missing(program);
    detachedStarts.push_back({program, arguments, workingDirectory});
    return ServiceStatus::success();
}

ServiceStatus FakeServiceLayer::showFolder(const QString &folder)
{
    shownFolders << folder;
    return ServiceStatus::success();
}

ServiceResult<QString> FakeServiceLayer::autostartFolder()
{
    if (autostart.isEmpty())
        return missing(QStringLiteral("autostart"));
    return autostart;
}

ServiceStatus FakeServiceLayer::removeFile(const QString &path)
{
    calls << QStringLiteral("remove ") + path;
    // Checks run in order: an unremovable path reports AccessDenied even when absent, a missing
    // file reports NotFound, and otherwise the file is really deleted from disk.
    if (unremovable.contains(path))
        return ServiceStatus::failure(ServiceErrorKind::AccessDenied, path);
    if (!QFileInfo::exists(path))
        return missing(path);
    if (!QFile::remove(path))
        return ServiceStatus::failure(ServiceErrorKind::Failed, path);
    return ServiceStatus::success();
}

ServiceResult<int> FakeServiceLayer::runInstaller(const QString &package)
{
    // When installers are unavailable nothing is logged. Otherwise the configured exit code comes
    // back as a successful result, even when it is nonzero.
    if (!installersAvailable)
        return ServiceStatus::failure(ServiceErrorKind::Unsupported, package);
    calls << QStringLiteral("install ") + package;
    return installerExitCode;
}

ServiceResult<int> FakeServiceLayer::runUninstaller(const QString &program,
                                                    const QString &productCode)
{
    if (!installersAvailable)
        return ServiceStatus::failure(ServiceErrorKind::Unsupported, program);
    calls << QStringLiteral("uninstall ") + program + QLatin1Char(' ') + productCode;
    return uninstallerExitCode;
}
