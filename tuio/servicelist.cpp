/*
 * Builds the TUIO window's service list from a ServiceLayer enumeration and derives from that list
 * what the window shows. enumerateServices keeps every entry of the kind. For each name that holds
 * the filter it also adds a ServiceInfo whose row points back into those entries, with the state
 * code turned into translated text and a running flag. The other functions read that list: the
 * selection after a rebuild, the several-running warning, the process marks and the class of a
 * status text. Texts use the context subw_tuio, so results depend on the translator the caller has
 * loaded.
 */
#include "tuio/servicelist.h"

#include <QCoreApplication>

namespace {
QString translated(const char *source)
{
    return QCoreApplication::translate("subw_tuio", source);
}
} // namespace

// Returns the untranslated source, so a caller can translate it later. Pending states fold into
// the state they lead to: StopPending gives the stopped text and StartPending the running one.
const char *serviceStateSource(int state)
{
    switch (state) {
    case ServiceState::Stopped:
    case ServiceState::StopPending:
        return QT_TRANSLATE_NOOP("subw_tuio", "停止");
    case ServiceState::StartPending:
    case ServiceState::Running:
        return QT_TRANSLATE_NOOP("subw_tuio", "运行");
    case ServiceState::ContinuePending:
        return QT_TRANSLATE_NOOP("subw_tuio", "继续");
    case ServiceState::PausePending:
    case ServiceState::Paused:
        return QT_TRANSLATE_NOOP("subw_tuio", "暂停");
    default:
        return QT_TRANSLATE_NOOP("subw_tuio", "其他");
    }
}

QString serviceStateText(int state)
{
    return translated(serviceStateSource(state));
}

// Follows the same split as serviceStateSource: a pending stop counts as not running.
bool serviceRunning(int state)
{
    return state == ServiceState::StartPending || state == ServiceState::Running;
}

// When the list request fails, only status is set and both vectors stay empty. row is an index
// into the full, unfiltered entries, so entries must be kept alongside services for row to mean
// anything.
ServiceEnumeration enumerateServices(ServiceLayer &layer, ServiceKind kind)
{
    ServiceEnumeration result;
    ServiceResult<std::vector<ServiceEntry>> listed = layer.listServices(kind);
    result.status = listed;
    if (!listed.ok())
        return result;
    result.entries = std::move(listed.value);
    for (int row = 0; row < int(result.entries.size()); ++row) {
        const ServiceEntry &entry = result.entries[size_t(row)];
        // A case-sensitive substring test, so a name that differs from the filter only in case is
        // left out.
        if (!entry.name.contains(tuioServiceFilter, Qt::CaseSensitive))
            continue;
        ServiceInfo info;
        info.name = entry.name;
        info.stateText = serviceStateText(entry.state);
        info.running = serviceRunning(entry.state);
        info.row = row;
        const ServiceResult<QString> path = layer.programPath(entry.name);
        // A failed path query keeps the service listed with an empty imagePath and records its
        // name for the log.
        if (path.ok())
            info.imagePath = path.value;
        else
            result.pathFailures << entry.name;
        result.services.push_back(info);
    }
    return result;
}

int firstRunningIndex(const std::vector<ServiceInfo> &services)
{
    for (size_t i = 0; i < services.size(); ++i)
        if (services[i].running)
            return int(i);
    return -1;
}

// Example with A stopped, B running and C stopped: previous 2 gives 2, previous 0 or 5 gives 1,
// and with none running, previous 0 gives 0.
int selectionAfterRefresh(const std::vector<ServiceInfo> &services, int previousIndex)
{
    const int count = int(services.size());
    if (count == 0)
        return -1;
    int index = 0;
    const int running = firstRunningIndex(services);
    if (running >= 0)
        index = running;
    if (previousIndex > 0 && previousIndex < count)
        index = previousIndex;
    return index;
}

// Only '/' counts as a separator: "C:/svc/x.exe" gives "C:/svc", "/x.exe" gives "/", and a path
// with backslashes alone comes back whole.
QString serviceFolderOf(const QString &imagePath)
{
    const int separator = imagePath.lastIndexOf(QLatin1Char('/'));
    if (separator < 0)
        return imagePath;
    if (separator == 0)
        return QStringLiteral("/"); // a program in the root folder
    return imagePath.left(separator);
}

// Two matching processes of one name, both with a stopped thread, give "[name]**": the name is
// added to the text once and the mark once per process, while names gets every match, duplicates
// included.
QString scanServiceProcesses(ServiceLayer &layer, QStringList *names)
{
    QString text;
    const ServiceResult<std::vector<ProcessEntry>> snapshot = layer.processSnapshot();
    for (const ProcessEntry &process : snapshot.value) {
        if (!process.exeName.contains(tuioServiceFilter, Qt::CaseSensitive))
            continue;
        if (names)
            *names << process.exeName;
        if (!text.contains(process.exeName))
            text += QLatin1Char('[') + process.exeName + QLatin1Char(']');
        const ThreadStopState stopped = layer.stoppedThread(process.pid);
        // A query that failed counts as stopped; a process that is gone has no mark.
        if (stopped == ThreadStopState::Stopped || stopped == ThreadStopState::QueryFailed)
            text += QLatin1Char('*');
    }
    return text;
}

// Each source text of a class is run through the loaded translator before comparing, so a label
// filled in that language still classifies. Any other text, such as the starting text, is Other.
StatusClass statusClass(const QString &statusText)
{
    if (statusText == translated(QT_TRANSLATE_NOOP("subw_tuio", "运行")) ||
        statusText == translated(QT_TRANSLATE_NOOP("subw_tuio", "運行")) ||
        statusText == translated(QT_TRANSLATE_NOOP("subw_tuio", "Run")))
        return StatusClass::Running;
    if (statusText == translated(QT_TRANSLATE_NOOP("subw_tuio", "停止")) ||
        statusText == translated(QT_TRANSLATE_NOOP("subw_tuio", "Stop")))
        return StatusClass::Stopped;
    return StatusClass::Other;
}

// Example with A and B running and the suffix " Running] ": the warning text followed by "[A
// Running] [B Running] ". With zero or one running the result is empty.
QString severalRunningWarning(const std::vector<ServiceInfo> &services, const QString &suffix)
{
    int running = 0;
    QString list;
    for (const ServiceInfo &service : services)
        if (service.running) {
            ++running;
            list += QLatin1Char('[') + service.name + suffix;
        }
    if (running < 2)
        return QString();
    return translated(
               QT_TRANSLATE_NOOP("subw_tuio", "有多个 TUIO 服务正在运行状态！请检查。       ")) +
           list;
}
