/*
 * Counts starts, and fire emits deviceChanged only while the monitor is running.
 */
#include "platform/fakedevicemonitor.h"

bool FakeDeviceMonitor::start()
{
    ++m_startCount;
    m_running = true;
    return true;
}

void FakeDeviceMonitor::stop()
{
    m_running = false;
}

void FakeDeviceMonitor::fire(int code)
{
    if (m_running)
        emit deviceChanged(code);
}
