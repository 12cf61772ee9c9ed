#include "app/hidbackendchoice.h"

#include "platform/hidapibackend.h"
#include "platform/hidrawdevicemonitor.h"
#include "sim/simulatedhidbackend.h"

std::unique_ptr<HidBackend> createHidBackend()
{
    if (std::unique_ptr<SimulatedHidBackend> simulated = createSimulatedFrameFromEnvironment())
        return simulated;
    return std::make_unique<HidapiBackend>();
}

DeviceMonitor *createDeviceMonitor(HidBackend *backend, QObject *parent)
{
    if (auto *simulated = dynamic_cast<SimulatedHidBackend *>(backend)) {
        auto *monitor = new SimulatedDeviceMonitor;
        simulated->setPresenceCallback([monitor](int code) { monitor->notify(code); });
        return monitor;
    }
    return new HidrawDeviceMonitor(parent);
}
