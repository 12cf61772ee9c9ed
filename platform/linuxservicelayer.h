#pragma once
// The service layer on Linux: systemd units through systemctl, processes through /proc, signals
// for ending a process tree. Installer packages, uninstallers and driver services have no
// meaning here and report Unsupported before doing anything.

#include "platform/commandrunner.h"
#include "platform/servicelayer.h"

#include <QByteArray>

#include <memory>
#include <optional>

class LinuxServiceLayer : public ServiceLayer
{
public:
    // systemctl is called by this absolute path; procRoot is where process entries are read
    // (a fixture tree in tests).
    explicit LinuxServiceLayer(std::shared_ptr<CommandRunner> runner = nullptr,
                               QString procRoot = QStringLiteral("/proc"),
                               QString systemctl = QString());

    static constexpr int queryTimeoutMs = 5000;
    // Start, stop and the start type may wait for the desktop's authorisation dialog.
    static constexpr int changeTimeoutMs = 120000;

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

    bool installersSupported() const override { return false; }
    ServiceResult<int> runInstaller(const QString &package) override;
    ServiceResult<int> runUninstaller(const QString &program, const QString &productCode) override;

    // The parsers of systemctl's output and of /proc files, for tests.
    static bool validUnitName(const QString &name);
    static int stateCode(const QString &activeState);
    // "list-units --plain --no-legend" lines: unit, load, active, sub, description.
    struct UnitLine
    {
        QString unit;
        QString activeState;
        QString description;
    };
    static std::vector<UnitLine> parseUnitList(const QByteArray &output);
    // "list-unit-files --plain --no-legend" lines: the unit names.
    static QStringList parseUnitFiles(const QByteArray &output);
    // The first path= field of an ExecStart value; empty when there is none.
    static QString parseExecStartPath(const QByteArray &value);
    // Merges loaded units and installed unit files into the complete list of services.
    static std::vector<ServiceEntry> mergeServices(const std::vector<UnitLine> &loaded,
                                                   const QStringList &files);
    // Fields of /proc/<pid>/stat after the name: state, parent, start time.
    struct StatFields
    {
        char state = '?';
        qint64 parentPid = 0;
        quint64 startTime = 0;
    };
    static std::optional<StatFields> parseStat(const QByteArray &stat);
    // One process from its /proc folder; nothing when it is gone or not a process folder.
    static std::optional<ProcessEntry> readProcess(const QString &processFolder, qint64 pid);

    QString systemctlPath() const { return m_systemctl; }

private:
    CommandOutcome systemctl(const QStringList &arguments, int timeoutMs);
    ServiceStatus unitCommand(const QString &verb, const QString &service, int timeoutMs,
                              bool noBlock);
    static ServiceStatus statusOf(const CommandOutcome &outcome);
    std::optional<quint64> startTimeOf(qint64 pid) const;

    std::shared_ptr<CommandRunner> m_runner;
    QString m_procRoot;
    QString m_systemctl;
};
