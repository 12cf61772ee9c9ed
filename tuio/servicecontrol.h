#pragma once
// Starting and stopping the TUIO services, installing and uninstalling them: at most one runs,
// the one started is made automatic and every one stopped manual. Works on the window's list
// (ServiceInfo) and recorded states (ServiceEntry by row); free of widgets.

#include "platform/servicelayer.h"
#include "tuio/servicelist.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct TuioServices
{
    std::vector<ServiceInfo> &list;
    std::vector<ServiceEntry> &entries; // recorded states, by ServiceInfo::row
};

enum class StartOutcome {
    Nothing,         // no such selection
    Declined,        // No to stopping another running service
    OtherStopFailed, // another running service could not be stopped
    AlreadyRunning,  // the recorded state is running
    OpenFailed,      // the service is not known to the manager
    Started,
    StartFailed,
};
// Asks before stopping each other running service, in list order; No ends the start at once.
// selectedStopped: the caller has just read the selected service as stopped (the restart after
// Apply), which is newer than a list that may still show it running: it is neither asked about
// nor taken as already running.
StartOutcome startSelectedService(ServiceLayer &layer, TuioServices services, int selected,
                                  const std::function<bool(const ServiceInfo &)> &confirmStop,
                                  bool selectedStopped = false);

enum class StopOutcome { Nothing, OpenFailed, Stopped, StopFailed };
StopOutcome stopSelectedService(ServiceLayer &layer, TuioServices services, int selected);

// Stops every running service without asking (before an install).
bool stopAllRunning(ServiceLayer &layer, TuioServices services);

inline const QString tuioPackage10 = QStringLiteral("OvexServiceInstallerTUIO1.0.msi");
inline const QString tuioPackage11 = QStringLiteral("OvexServiceInstallerTUIO1.1.msi");
inline const QString tuioUninstallerName = QStringLiteral("uninstall.exe");

enum class InstallOutcome { Unsupported, PackageMissing, Failed, Installed };
// The package from the working directory, by its absolute path; checked before anything stops.
InstallOutcome installPackage(ServiceLayer &layer, TuioServices services, const QString &package,
                              QString *detail = nullptr);

// The product code setting for a service name: "[Tuio] ProductCode10", "ProductCode11" or
// "ProductCodeOther" of the settings file; nothing when it is missing or not a braced GUID.
QString productCodeKey(const QString &serviceName);
std::optional<QString> productCode(const QString &settingsFile, const QString &serviceName);
bool validProductCode(const QString &code);
// The uninstaller of the working directory, else the service folder's; empty when neither has.
QString findUninstaller(const QString &workingDirectory, const QString &serviceFolder);

// Writes a log line when a start type could not be set.
void setStartTypeLogged(ServiceLayer &layer, const QString &service, StartType type);
