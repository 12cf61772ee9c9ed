#pragma once
// What the TUIO service manager needs of the operating system: the services of a kind with their
// states, start and stop, start types, process snapshots, ending a process tree, starting a
// program and showing a folder. Every call reports success or an error kind with a detail text.
// Names and paths travel as single values, never inside a command line.
// GUI thread only; the calls are synchronous with bounded time-outs.

#include <QString>
#include <QStringList>

#include <vector>

enum class ServiceErrorKind {
    None,
    Unavailable,  // the service manager cannot be reached
    AccessDenied, // the caller lacks the rights (or refused the authorisation)
    NotFound,     // no such service, process, file or program
    Unsupported,  // no meaning on this system; nothing was done
    Failed,
    TimedOut,
};

struct ServiceStatus
{
    ServiceErrorKind error = ServiceErrorKind::None;
    QString detail;

    bool ok() const { return error == ServiceErrorKind::None; }
    static ServiceStatus success() { return {}; }
    static ServiceStatus failure(ServiceErrorKind kind, const QString &text)
    {
        return {kind, text};
    }
};

template <typename T> struct ServiceResult : ServiceStatus
{
    T value{};

    ServiceResult() = default;
    ServiceResult(T v) : value(std::move(v)) {} // NOLINT: a value is a success
    ServiceResult(const ServiceStatus &status) : ServiceStatus(status) {} // NOLINT
};

// The kinds the service list can show: programs run as services, or drivers.
enum class ServiceKind { Program, Driver };

// The service state codes the list understands.
namespace ServiceState {
constexpr int Stopped = 1;
constexpr int StartPending = 2;
constexpr int StopPending = 3;
constexpr int Running = 4;
constexpr int ContinuePending = 5;
constexpr int PausePending = 6;
constexpr int Paused = 7;
constexpr int Other = 0;
} // namespace ServiceState

struct ServiceEntry
{
    QString name; // without any system suffix
    QString displayName;
    ServiceKind kind = ServiceKind::Program;
    int state = ServiceState::Other;
};

enum class StartType { Automatic, Manual };

struct ProcessEntry
{
    qint64 pid = 0;
    qint64 parentPid = 0;
    QString exeName; // base name of the executable
    QString exePath;
    QStringList arguments; // the command line, argument 0 included
    QString workingDirectory;
    quint64 startTime = 0; // in the system's clock ticks since boot: tells a reused id apart
};

enum class ThreadStopState { NotStopped, Stopped, QueryFailed, Gone };

class ServiceLayer
{
public:
    virtual ~ServiceLayer() = default;

    virtual ServiceStatus reachManager() = 0;
    // Every installed service of the kind, complete, in a stable order.
    virtual ServiceResult<std::vector<ServiceEntry>> listServices(ServiceKind kind) = 0;
    // The bare executable, without quotes or arguments.
    virtual ServiceResult<QString> programPath(const QString &service) = 0;
    virtual ServiceResult<int> serviceState(const QString &service) = 0;
    // Both return without waiting for the service to reach its new state.
    virtual ServiceStatus startService(const QString &service) = 0;
    virtual ServiceStatus stopService(const QString &service) = 0;
    virtual ServiceStatus setStartType(const QString &service, StartType type) = 0;

    virtual ServiceResult<std::vector<ProcessEntry>> processSnapshot() = 0;
    virtual ThreadStopState stoppedThread(qint64 pid) = 0;
    // Ends the process and all its descendants by force, only while its start time is the one
    // recorded; never the first process, this program or its ancestors.
    virtual ServiceStatus endProcessTree(const ProcessEntry &process) = 0;

    virtual ServiceStatus startDetached(const QString &program, const QStringList &arguments,
                                        const QString &workingDirectory) = 0;
    virtual ServiceStatus showFolder(const QString &folder) = 0;
    // The folder whose entries the desktop starts with the system.
    virtual ServiceResult<QString> autostartFolder() = 0;
    // NotFound for a file that is not there: the caller decides whether that is fine.
    virtual ServiceStatus removeFile(const QString &path) = 0;

    // Whether installer packages and uninstallers can run here: asked before any side effect.
    virtual bool installersSupported() const = 0;
    // Runs an installer package or an uninstaller and waits; the result is its exit code.
    virtual ServiceResult<int> runInstaller(const QString &package) = 0;
    virtual ServiceResult<int> runUninstaller(const QString &program,
                                              const QString &productCode) = 0;
};

// "Unsupported: ..." and the like, for log lines.
QString errorKindName(ServiceErrorKind kind);
