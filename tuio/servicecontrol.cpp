/*
 * Starts, stops, installs and uninstalls TUIO services through a ServiceLayer, and keeps the
 * window's list and recorded states in step with each result. TuioServices is passed by value but
 * holds references, so every mark or state change made here lands in the caller's vectors. A
 * ServiceInfo's row indexes entries, and validSelection checks both the list index and that row
 * before any lookup. A start first stops each other running service, after confirmation, and sets
 * it to manual; then it starts the selected one and sets it to automatic. Any failure ends the
 * sequence with an outcome that names the step.
 */
#include "tuio/servicecontrol.h"

#include "platform/inifile.h"
#include "platform/logline.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// Uses the same context as the QT_TRANSLATE_NOOP markers, so each marked source text finds its
// translation.
QString translated(const char *source)
{
    return QCoreApplication::translate("subw_tuio", source);
}

// True only when selected indexes the list and that entry's row indexes entries; for example,
// index 2 of a three-item list whose entry has row 7, against five entries, gives false.
bool validSelection(const TuioServices &services, int selected)
{
    if (selected < 0 || selected >= int(services.list.size()))
        return false;
    const int row = services.list[size_t(selected)].row;
    return row >= 0 && row < int(services.entries.size());
}

// Does not check the index: callers pass only entries whose row validSelection or a bounds check
// has already accepted.
ServiceEntry &recorded(TuioServices &services, const ServiceInfo &info)
{
    return services.entries[size_t(info.row)];
}

// The row check lets an entry with row -1 be marked stopped without touching entries.
void markStopped(TuioServices &services, ServiceInfo &info)
{
    info.running = false;
    info.stateText = translated(QT_TRANSLATE_NOOP("subw_tuio", "停止"));
    if (info.row >= 0 && info.row < int(services.entries.size()))
        recorded(services, info).state = ServiceState::Stopped;
}
} // namespace

// A failed start type change is only logged; no caller's outcome depends on it.
void setStartTypeLogged(ServiceLayer &layer, const QString &service, StartType type)
{
    const ServiceStatus status = layer.setStartType(service, type);
    if (!status.ok())
        LOG_LINE(QStringLiteral("start type of %1 not changed (%2): %3")
                     .arg(service, errorKindName(status.error), status.detail));
}

// The copy of services shares the caller's vectors, so marks made here stay after return, even
// when an early outcome is returned.
StartOutcome startSelectedService(ServiceLayer &layer, TuioServices services, int selected,
                                  const std::function<bool(const ServiceInfo &)> &confirmStop,
                                  bool selectedStopped)
{
    if (!validSelection(services, selected))
        return StartOutcome::Nothing;
    ServiceInfo &info = services.list[size_t(selected)];
    // Marking the selection first clears its running flag, so the loop skips it, and sets its
    // recorded state, so the check after the loop cannot answer AlreadyRunning.
    if (selectedStopped)
        markStopped(services, info);
    // Visits every running entry in list order, the selection too unless it was just marked. A No
    // or a failed stop returns at once, and the services stopped before it stay stopped.
    for (ServiceInfo &other : services.list) {
        if (!other.running)
            continue;
        if (!confirmStop(other))
            return StartOutcome::Declined;
        // A failed stop would leave two services running: the start ends here.
        if (!layer.stopService(other.name).ok()) {
            qDebug() << translated(QT_TRANSLATE_NOOP("subw_tuio", "停止服务失败"));
            return StartOutcome::OtherStopFailed;
        }
        // Set to manual and marked only after its stop has succeeded.
        setStartTypeLogged(layer, other.name, StartType::Manual);
        markStopped(services, other);
    }
    // Reached only when every other running entry has been stopped.
    if (recorded(services, info).state == ServiceState::Running)
        return StartOutcome::AlreadyRunning;
    const ServiceStatus status = layer.startService(info.name);
    // NotFound is kept apart from other failures, so the caller can skip its error box for it.
    if (status.error == ServiceErrorKind::NotFound) {
        qDebug() << translated(QT_TRANSLATE_NOOP("subw_tuio", "打开服务失败"));
        return StartOutcome::OpenFailed;
    }
    if (!status.ok()) {
        qDebug() << translated(QT_TRANSLATE_NOOP("subw_tuio", "启动服务失败")) << status.detail;
        return StartOutcome::StartFailed;
    }
    qDebug() << translated(QT_TRANSLATE_NOOP("subw_tuio", "启动服务成功"));
    // The text says starting while the recorded state becomes Running; the running flag keeps its
    // value until the window enumerates again.
    info.stateText = translated(QT_TRANSLATE_NOOP("subw_tuio", "正在启动"));
    recorded(services, info).state = ServiceState::Running;
    setStartTypeLogged(layer, info.name, StartType::Automatic);
    return StartOutcome::Started;
}

// Nothing is asked and only the selection is touched; a recorded state of Stopped returns Nothing
// without calling the layer.
StopOutcome stopSelectedService(ServiceLayer &layer, TuioServices services, int selected)
{
    if (!validSelection(services, selected))
        return StopOutcome::Nothing;
    ServiceInfo &info = services.list[size_t(selected)];
    if (recorded(services, info).state == ServiceState::Stopped)
        return StopOutcome::Nothing;
    const ServiceStatus status = layer.stopService(info.name);
    if (status.error == ServiceErrorKind::NotFound) {
        qDebug() << translated(QT_TRANSLATE_NOOP("subw_tuio", "打开服务失败"));
        return StopOutcome::OpenFailed;
    }
    if (!status.ok()) {
        qDebug() << translated(QT_TRANSLATE_NOOP("subw_tuio", "停止服务失败")) << status.detail;
        return StopOutcome::StopFailed;
    }
    qDebug() << translated(QT_TRANSLATE_NOOP("subw_tuio", "停止服务成功"));
    markStopped(services, info);
    setStartTypeLogged(layer, info.name, StartType::Manual);
    return StopOutcome::Stopped;
}

// Goes on past a failed stop so the rest still stop. The result is false when any stop failed, and
// a failed entry stays marked running.
bool stopAllRunning(ServiceLayer &layer, TuioServices services)
{
    bool all = true;
    for (ServiceInfo &info : services.list) {
        if (!info.running)
            continue;
        if (!layer.stopService(info.name).ok()) {
            all = false;
            continue;
        }
        setStartTypeLogged(layer, info.name, StartType::Manual);
        markStopped(services, info);
    }
    return all;
}

// Outcomes follow the order of the checks: Unsupported before the package is looked at,
// PackageMissing before any service stops, then Failed or Installed from the installer.
InstallOutcome installPackage(ServiceLayer &layer, TuioServices services, const QString &package,
                              QString *detail)
{
    if (!layer.installersSupported())
        return InstallOutcome::Unsupported;
    // Known to exist before any service is stopped for it.
    if (!QFileInfo(package).isAbsolute() || !QFileInfo(package).isFile()) {
        if (detail)
            *detail = package;
        return InstallOutcome::PackageMissing;
    }
    // Its result is not read; the installer runs after the stops either way.
    stopAllRunning(layer, services);
    const ServiceResult<int> result = layer.runInstaller(package);
    // A run that completes still fails on a nonzero exit code; detail is then "exit code N", for
    // example "exit code 2", and otherwise the layer's detail.
    if (!result.ok() || result.value != 0) {
        if (detail)
            *detail =
                result.ok() ? QStringLiteral("exit code %1").arg(result.value) : result.detail;
        // The run itself can also report Unsupported.
        return result.error == ServiceErrorKind::Unsupported ? InstallOutcome::Unsupported
                                                             : InstallOutcome::Failed;
    }
    return InstallOutcome::Installed;
}

// Only an exact, case-sensitive match picks one of the two keys; any other name maps to the Other
// key.
QString productCodeKey(const QString &serviceName)
{
    if (serviceName == QLatin1String("OvexService1.0"))
        return QStringLiteral("Tuio/ProductCode10");
    if (serviceName == QLatin1String("OvexService1.1"))
        return QStringLiteral("Tuio/ProductCode11");
    return QStringLiteral("Tuio/ProductCodeOther");
}

bool validProductCode(const QString &code)
{
    // Compiled once. The anchored pattern must cover the whole text, so a surrounding space or a
    // missing brace rejects it; "{0123ABCD-0000-1111-2222-333344445555}" matches.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("\\{[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}\\}")));
    return pattern.match(code).hasMatch();
}

// Reads the value under the key for the service name as text; anything that fails the pattern
// gives nullopt, so callers get only a well-formed code.
std::optional<QString> productCode(const QString &settingsFile, const QString &serviceName)
{
    const QString code = IniValues::fromFile(settingsFile, IniValues::Codec::Utf8)
                             .value(productCodeKey(serviceName))
                             .toString();
    if (!validProductCode(code))
        return std::nullopt;
    return code;
}

// The working directory comes first, then the service folder; the first file found wins and comes
// back as an absolute path.
QString findUninstaller(const QString &workingDirectory, const QString &serviceFolder)
{
    for (const QString &folder : {workingDirectory, serviceFolder}) {
        // Skipped because a QDir built from an empty path stands for the current directory, which
        // would search the working directory a second time.
        if (folder.isEmpty())
            continue;
        const QFileInfo candidate(QDir(folder).filePath(tuioUninstallerName));
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return QString();
}
