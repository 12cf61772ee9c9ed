#pragma once
// An in-memory service layer for tests: services, processes and failures are set by hand, and
// every call that would change the system is recorded in `calls`.

#include "platform/servicelayer.h"

#include <QSet>

#include <map>

class FakeServiceLayer : public ServiceLayer
{
public:
    struct Service
    {
        QString name;
        int state = ServiceState::Stopped;
        QString programPath; // empty: the path query fails
        QString displayName; // the name when empty
        StartType startType = StartType::Manual;
    };
    struct DetachedStart
    {
        QString program;
        QStringList arguments;
        QString workingDirectory;
    };

    ServiceStatus reachManager() override;
    ServiceResult<std::vector<ServiceEntry>> listServices(ServiceKind kind) override;
    ServiceResult<QString> programPath(const QString &service) override;
    ServiceResult<int> serviceState(const QString &service) override;
    ServiceStatus startService(const QString &service) override;
    ServiceStatus stopService(const QString &service) override;
    ServiceStatus setStartType(const QString &service, StartType type) override;

    ServiceResult<std::vector<ProcessEntry>> processSnapshot() override;
    ThreadStopState stoppedThread(qint64 pid) override;
    ServiceStatus endProcessTree(const ProcessEntry &process) override;

    ServiceStatus startDetached(const QString &program, const QStringList &arguments,
                                const QString &workingDirectory) override;
    ServiceStatus showFolder(const QString &folder) override;
    ServiceResult<QString> autostartFolder() override;
    ServiceStatus removeFile(const QString &path) override;

    bool installersSupported() const override { return installersAvailable; }
    ServiceResult<int> runInstaller(const QString &package) override;
    ServiceResult<int> runUninstaller(const QString &program, const QString &productCode) override;

    Service *service(const QString &name);
    void addService(const QString &name, int state, const QString &programPath = {});
    // Adds a process with the next free id; returns it.
    qint64 addProcess(const QString &exeName, qint64 parentPid = 1,
                      const QStringList &arguments = {}, const QString &workingDirectory = {});
    bool hasProcess(qint64 pid) const;

    bool reachable = true;
    bool listFails = false;
    std::vector<Service> services;
    std::vector<ProcessEntry> processes;
    std::map<qint64, ThreadStopState> threadStates; // NotStopped when absent
    QSet<QString> failingStarts, failingStops, failingStartTypes;
    QSet<qint64> unendable;
    QSet<QString> unremovable;
    // A stopped service reads "stop pending" for this many state queries first.
    int stopPendingReads = 0;
    // The list shows each service as its previous call saw it, as a manager still catching up.
    bool listLagsOneRead = false;
    bool installersAvailable = true;
    int installerExitCode = 0;
    int uninstallerExitCode = 0;
    QString autostart;

    QStringList calls; // "start A", "stop A", "automatic A", "manual A", "end 12", ...
    std::vector<DetachedStart> detachedStarts;
    QStringList shownFolders;
    int stateQueries = 0;

private:
    std::map<QString, int> m_pendingReads;
    std::map<QString, int> m_listedStates;
};
