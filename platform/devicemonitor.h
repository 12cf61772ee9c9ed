#pragma once
// Notices that the set of HID device nodes changed. The codes are the ones the main window's
// scan debounce understands.

#include <QObject>

enum DeviceChangeCode {
    DeviceNodesChanged = 7,
    DeviceArrived = 0x8000,
    DeviceRemoved = 0x8004,
};

class DeviceMonitor : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~DeviceMonitor() override = default;

    // GUI thread. Returns false when no notices can be had; the program then still scans at start.
    virtual bool start() = 0;
    // Safe from any thread: the stop is carried out on the monitor's own thread.
    virtual void stop() = 0;

signals:
    void deviceChanged(int code);
};
