#pragma once
// The TUIO window's service list: the services whose names hold the filter, their states as the
// window shows them, the selection after a refresh, the process marks and the status classes.
// Free of widgets; texts are translated in the context "subw_tuio" through the caller's
// translator.

#include "platform/servicelayer.h"

#include <QString>

#include <vector>

inline const QString tuioServiceFilter = QStringLiteral("OvexService");

struct ServiceInfo
{
    QString name;
    QString stateText; // translated
    QString imagePath; // empty when the path query failed
    bool running = false;
    int row = -1; // row in the last enumeration and in the hidden table
};

// The source text of a state code (context "subw_tuio"); "其他" for unknown codes.
const char *serviceStateSource(int state);
QString serviceStateText(int state);
// Only a start pending and a running service count as running.
bool serviceRunning(int state);

struct ServiceEnumeration
{
    ServiceStatus status;              // of the list request
    std::vector<ServiceEntry> entries; // every service of the kind
    std::vector<ServiceInfo> services; // those whose name holds the filter
    QStringList pathFailures;          // names whose program path could not be had
};
ServiceEnumeration enumerateServices(ServiceLayer &layer, ServiceKind kind);

// The selector index after a rebuild: the first item, then the first running service, then a
// previous index that is neither the first item nor past the end. -1 for an empty list.
int firstRunningIndex(const std::vector<ServiceInfo> &services);
int selectionAfterRefresh(const std::vector<ServiceInfo> &services, int previousIndex);

// The folder of a program path: the text before the last separator, the whole text without one.
QString serviceFolderOf(const QString &imagePath);

// "[name]" per service process name, "*" per such process with a stopped thread or whose query
// failed. The names are returned for the log in snapshot order.
QString scanServiceProcesses(ServiceLayer &layer, QStringList *names = nullptr);

enum class StatusClass { Running, Stopped, Other };
// Compares with the translations of the running and stopped texts, as the buttons follow them.
StatusClass statusClass(const QString &statusText);

// The warning about several running services, or an empty text for fewer than two.
QString severalRunningWarning(const std::vector<ServiceInfo> &services, const QString &suffix);
inline const QString runningSuffixOnShow = QStringLiteral(" Running] ");
inline const QString runningSuffixOnRefresh = QStringLiteral(" Runnig] ");
