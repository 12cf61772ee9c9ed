#pragma once
// The bridge programs beside the TUIO service: the OSC bridge (flosc) and the UDP-TCP bridge,
// started from the service folder with argument lists, ended by process, and the OSC bridge's
// start-up files removed from the system's autostart folder. Free of widgets.

#include "platform/servicelayer.h"

#include <QString>
#include <QStringList>

#include <functional>

// The names on this system, in one place (the README lists them).
namespace TuioBridgeNames {
inline const QString shell = QStringLiteral("/bin/sh");
inline const QString floscScript = QStringLiteral("tuioIni.sh");
inline const QString udpTcpBridge =
    QStringLiteral("flash_bridges/udp-tcp-bridge-linux/udp-tcp-bridge");
inline const QString javaProcess = QStringLiteral("java");
inline const QString udpTcpBridgeProcess = QStringLiteral("udp-tcp-bridge");
inline const QString floscJar = QStringLiteral("KXFloscV2.jar");
inline const QStringList floscStartupFiles = {QStringLiteral("kxFlosc.bat"), floscJar};
} // namespace TuioBridgeNames

// The shell runs the bridge's script with the service folder as working directory.
ServiceStatus startFlosc(ServiceLayer &layer, const QString &serviceFolder);
// The bridge runs from its own folder.
ServiceStatus startUdpTcpBridge(ServiceLayer &layer, const QString &serviceFolder);

// The ids of the processes whose executable name contains the text (case-sensitive), in
// snapshot order; true when one matched.
bool findProcessIds(ServiceLayer &layer, const QString &text, QList<qint64> &ids);

struct BridgeReport
{
    int found = 0;
    QStringList failures; // what could not be ended or removed
    bool ok() const { return failures.isEmpty(); }
};
// Ends every process whose name contains the text and which the filter accepts, each with its
// children; the id of each goes to the log without a line break.
BridgeReport endProcessesByName(ServiceLayer &layer, const QString &text,
                                const std::function<bool(const ProcessEntry &)> &accept = {});
// A java process belongs to the OSC bridge when its working folder is the service folder (not
// "/"), one of its arguments after the program names a .jar file directly in the service folder
// (relative ones from its working folder), or one names the bridge's archive.
bool belongsToFlosc(const ProcessEntry &process, const QString &serviceFolder);

// Ends the OSC bridge's java processes and removes its start-up files; success only when every
// process found was ended and the files are absent afterwards.
BridgeReport removeFloscAutostart(ServiceLayer &layer, const QString &serviceFolder);
BridgeReport stopUdpTcpBridge(ServiceLayer &layer);
