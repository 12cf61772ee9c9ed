#pragma once
// Device-change notices on Linux: udev's monitor of the hidraw subsystem, or, where no monitor
// can be made (containers without netlink), a watch on /dev that notices hidraw nodes coming
// and going.

#include "platform/devicemonitor.h"

#include <QSet>
#include <QString>

class QFileSystemWatcher;
class QSocketNotifier;
struct udev;
struct udev_monitor;

class HidrawDeviceMonitor : public DeviceMonitor
{
    Q_OBJECT
public:
    enum class Source { UdevOrDirectory, DirectoryOnly };

    // devDirectory is watched by the fallback; tests point it at a folder of their own.
    explicit HidrawDeviceMonitor(QObject *parent = nullptr,
                                 const QString &devDirectory = QStringLiteral("/dev"),
                                 Source source = Source::UdevOrDirectory);
    ~HidrawDeviceMonitor() override;

    bool start() override; // GUI thread
    void stop() override;  // any thread
    bool usesUdev() const { return m_monitor != nullptr; }

    // Maps a udev action to the notice code: "add" arrives, "remove" leaves, anything else 7.
    static int codeForAction(const char *action);

private:
    bool startUdev();
    bool startWatcher();
    void stopHere();
    void readUdev();
    void rescanDirectory();
    QSet<QString> hidrawNodes() const;

    QString m_devDirectory;
    Source m_source;
    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    QSet<QString> m_nodes;
};
