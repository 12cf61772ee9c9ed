/*
 * Watches for hidraw devices coming and going and emits deviceChanged with a notice code. start()
 * tries udev's netlink monitor when the source allows it, and otherwise watches the device
 * directory with a QFileSystemWatcher, comparing the set of hidraw* node names before and after
 * each change. Exactly one of the two ends up running: m_udev, m_monitor and m_notifier for udev,
 * or m_watcher and m_nodes for the directory. stopHere() releases whichever was set up, and stop()
 * routes it to the object's own thread.
 */
#include "platform/hidrawdevicemonitor.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QThread>

#include <libudev.h>

#include <cstring>

HidrawDeviceMonitor::HidrawDeviceMonitor(QObject *parent, const QString &devDirectory,
                                         Source source)
    : DeviceMonitor(parent), m_devDirectory(devDirectory), m_source(source)
{
}

HidrawDeviceMonitor::~HidrawDeviceMonitor()
{
    // Releases the udev references and deletes the notifier or watcher on whatever thread destroys
    // the monitor.
    stopHere();
}

int HidrawDeviceMonitor::codeForAction(const char *action)
{
    // The null checks matter because udev_device_get_action may return no action; that case, like
    // any unknown action, falls through to DeviceNodesChanged.
    if (action && std::strcmp(action, "add") == 0)
        return DeviceArrived;
    if (action && std::strcmp(action, "remove") == 0)
        return DeviceRemoved;
    return DeviceNodesChanged;
}

bool HidrawDeviceMonitor::start()
{
    // Already running on either source, so a second start() does not set up a second source.
    if (m_monitor || m_watcher)
        return true;
    // Short-circuit order: udev is tried only for UdevOrDirectory. The watcher is tried when udev
    // fails or is not wanted, so false means both failed.
    return (m_source == Source::UdevOrDirectory && startUdev()) || startWatcher();
}

void HidrawDeviceMonitor::stop()
{
    // stopHere() deletes QObjects that live in this object's thread. From any other thread it is
    // queued instead, so teardown happens later on the owning thread, after stop() has returned.
    if (QThread::currentThread() == thread())
        stopHere();
    else
        QMetaObject::invokeMethod(
            this, [this] { stopHere(); }, Qt::QueuedConnection);
}

bool HidrawDeviceMonitor::startUdev()
{
    // Without the udev daemon (containers) a monitor can be made but never hears anything.
    if (!QFileInfo::exists(QStringLiteral("/run/udev/control")))
        return false;
    m_udev = udev_new();
    if (!m_udev)
        return false;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor ||
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0 || udev_monitor_get_fd(m_monitor) < 0) {
        // Unrefs whatever part of the context was made, so m_monitor is null again, usesUdev()
        // reports false, and start() can fall back to the watcher.
        stopHere();
        return false;
    }
    // The notifier fires whenever the netlink socket has a queued event; each activation receives
    // one device.
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &HidrawDeviceMonitor::readUdev);
    return true;
}

void HidrawDeviceMonitor::readUdev()
{
    udev_device *device = udev_monitor_receive_device(m_monitor);
    if (!device)
        return;
    const int code = codeForAction(udev_device_get_action(device));
    // Only the action code is kept, so the device is released before the signal goes out.
    udev_device_unref(device);
    emit deviceChanged(code);
}

bool HidrawDeviceMonitor::startWatcher()
{
    if (!QDir(m_devDirectory).exists())
        return false;
    m_watcher = new QFileSystemWatcher(this);
    if (!m_watcher->addPath(m_devDirectory)) {
        delete m_watcher;
        m_watcher = nullptr;
        return false;
    }
    // Baseline taken at start, so the first directoryChanged compares against the nodes already
    // present rather than an empty set.
    m_nodes = hidrawNodes();
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &HidrawDeviceMonitor::rescanDirectory);
    return true;
}

QSet<QString> HidrawDeviceMonitor::hidrawNodes() const
{
    // QDir::System is needed because device nodes are special files; with QDir::Files alone, the
    // character devices would not be listed.
    const QStringList names = QDir(m_devDirectory)
                                  .entryList({QStringLiteral("hidraw*")},
                                             QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    return QSet<QString>(names.begin(), names.end());
}

void HidrawDeviceMonitor::rescanDirectory()
{
    // /dev changes for every device of the machine; only a change of the hidraw set counts.
    const QSet<QString> nodes = hidrawNodes();
    if (nodes == m_nodes)
        return;
    m_nodes = nodes;
    emit deviceChanged(DeviceNodesChanged);
}

void HidrawDeviceMonitor::stopHere()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    m_monitor = nullptr;
    if (m_udev)
        udev_unref(m_udev);
    m_udev = nullptr;
    delete m_watcher;
    m_watcher = nullptr;
    // Cleared so that a later start() takes a fresh baseline.
    m_nodes.clear();
}
