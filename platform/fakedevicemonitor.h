#pragma once
// A device monitor for tests and the simulated frame: notices are fired by hand.

#include "platform/devicemonitor.h"

#include <atomic>

class FakeDeviceMonitor : public DeviceMonitor
{
    Q_OBJECT
public:
    using DeviceMonitor::DeviceMonitor;

    bool start() override; // GUI thread
    void stop() override;  // any thread
    bool running() const { return m_running; }
    int startCount() const { return m_startCount; }

    // GUI thread: sends one notice when started.
    void fire(int code);

private:
    std::atomic<bool> m_running{false};
    int m_startCount = 0;
};
