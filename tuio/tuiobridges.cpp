/*
 * Starts the two bridge programs from the service folder and ends them by scanning the service
 * layer's process snapshot for executable names containing a given text. Each start first checks
 * that its script or program is a file, failing with NotFound and that path otherwise, then asks
 * the layer for a detached start. Ending filters the snapshot by name and an optional predicate,
 * ends each match with its process tree and gathers what failed into a BridgeReport. Removing the
 * OSC bridge's autostart ends its java processes first, then deletes its start-up files.
 */
#include "tuio/tuiobridges.h"

#include "platform/logline.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Daemons run in the root folder whoever they belong to: as a working folder it tells nothing.
bool telling(const QString &workingFolder)
{
    // cleanPath folds forms such as "/./" or "//" to "/", so those count as not telling too.
    const QString folder = QDir::cleanPath(workingFolder);
    return !folder.isEmpty() && folder != QLatin1String("/");
}

// The folder a path lies directly in, relative paths taken from the working folder; empty when
// a relative path has no telling working folder to start from.
QString parentFolder(const QString &path, const QString &workingFolder)
{
    if (path.isEmpty() || (QDir::isRelativePath(path) && !telling(workingFolder)))
        return {};
    const QString absolute =
        QDir::isRelativePath(path) ? workingFolder + QLatin1Char('/') + path : path;
    // Example: "../svc/a.jar" from working folder "/opt/tmp" joins and cleans to "/opt/svc/a.jar",
    // whose folder is "/opt/svc".
    return QFileInfo(QDir::cleanPath(absolute)).path();
}
} // namespace

ServiceStatus startFlosc(ServiceLayer &layer, const QString &serviceFolder)
{
    const QString script = QDir(serviceFolder).filePath(TuioBridgeNames::floscScript);
    // An empty folder would give a bare relative name that resolves against the program's own
    // working directory, so it is refused even if such a file exists there.
    if (serviceFolder.isEmpty() || !QFileInfo(script).isFile())
        return ServiceStatus::failure(ServiceErrorKind::NotFound, script);
    return layer.startDetached(TuioBridgeNames::shell, {script}, serviceFolder);
}

ServiceStatus startUdpTcpBridge(ServiceLayer &layer, const QString &serviceFolder)
{
    const QString program = QDir(serviceFolder).filePath(TuioBridgeNames::udpTcpBridge);
    if (serviceFolder.isEmpty() || !QFileInfo(program).isFile())
        return ServiceStatus::failure(ServiceErrorKind::NotFound, program);
    // The working directory is the program's own absolute folder, not the service folder.
    return layer.startDetached(program, {}, QFileInfo(program).absolutePath());
}

bool findProcessIds(ServiceLayer &layer, const QString &text, QList<qint64> &ids)
{
    bool found = false;
    const ServiceResult<std::vector<ProcessEntry>> snapshot = layer.processSnapshot();
    for (const ProcessEntry &process : snapshot.value)
        if (process.exeName.contains(text, Qt::CaseSensitive)) {
            // Ids are appended, so whatever the list already held stays in front of them.
            ids << process.pid;
            found = true;
        }
    return found;
}

bool belongsToFlosc(const ProcessEntry &process, const QString &serviceFolder)
{
    const QString folder = QDir::cleanPath(serviceFolder);
    if (telling(process.workingDirectory) && QDir::cleanPath(process.workingDirectory) == folder)
        return true;
    // argv[0] is the runtime, which may well share the service's folder (/usr/bin).
    for (int i = 1; i < process.arguments.size(); ++i) {
        const QString &argument = process.arguments[i];
        // Matches on the archive's file name alone, whatever folder it lies in.
        if (QFileInfo(argument).fileName() == TuioBridgeNames::floscJar)
            return true;
        // With an empty service folder only the archive name can match, as an empty parent never
        // equals it.
        if (!folder.isEmpty() && argument.endsWith(QLatin1String(".jar")) &&
            parentFolder(argument, process.workingDirectory) == folder)
            return true;
    }
    return false;
}

BridgeReport endProcessesByName(ServiceLayer &layer, const QString &text,
                                const std::function<bool(const ProcessEntry &)> &accept)
{
    BridgeReport report;
    const ServiceResult<std::vector<ProcessEntry>> snapshot = layer.processSnapshot();
    if (!snapshot.ok()) {
        // A failed snapshot gives one failure and found stays 0.
        report.failures << errorKindName(snapshot.error) + QStringLiteral(": ") + snapshot.detail;
        return report;
    }
    for (const ProcessEntry &process : snapshot.value) {
        // An empty filter accepts every name match.
        if (!process.exeName.contains(text, Qt::CaseSensitive) || (accept && !accept(process)))
            continue;
        // Counted before the attempt, so found includes processes that could not be ended.
        ++report.found;
        writeLogText(QString::number(process.pid));
        const ServiceStatus status = layer.endProcessTree(process);
        // Gone meanwhile is as good as ended.
        if (!status.ok() && status.error != ServiceErrorKind::NotFound)
            report.failures << QStringLiteral("%1 (%2): %3")
                                   .arg(process.exeName)
                                   .arg(process.pid)
                                   .arg(errorKindName(status.error));
    }
    return report;
}

BridgeReport removeFloscAutostart(ServiceLayer &layer, const QString &serviceFolder)
{
    BridgeReport report =
        endProcessesByName(layer, TuioBridgeNames::javaProcess, [&](const ProcessEntry &process) {
            return belongsToFlosc(process, serviceFolder);
        });
    const ServiceResult<QString> autostart = layer.autostartFolder();
    if (!autostart.ok())
        return report; // no autostart folder: no start-up files either
    for (const QString &name : TuioBridgeNames::floscStartupFiles) {
        const QString path = QDir(autostart.value).filePath(name);
        const ServiceStatus status = layer.removeFile(path);
        // A removal error other than NotFound, or a file still present afterwards, makes that path
        // a failure.
        if ((!status.ok() && status.error != ServiceErrorKind::NotFound) ||
            QFileInfo(path).exists())
            report.failures << path;
    }
    return report;
}

BridgeReport stopUdpTcpBridge(ServiceLayer &layer)
{
    // No filter: every process whose name contains the bridge's name is ended.
    return endProcessesByName(layer, TuioBridgeNames::udpTcpBridgeProcess);
}
