/*
 * Chooses the HID access: a simulated frame when the environment yields one, with mouse presses
 * routed into its first frame as touches, and the hidapi backend otherwise. createDeviceMonitor
 * must get this same backend, because it picks the monitor by the backend's dynamic type.
 */
#include "app/hidbackendchoice.h"

#include "platform/hidapibackend.h"
#include "platform/hidrawdevicemonitor.h"
#include "sim/pointertouches.h"
#include "sim/simulatedhidbackend.h"
#include "windowkit/pointertouchinput.h"

std::unique_ptr<HidBackend> createHidBackend()
{
    if (std::unique_ptr<SimulatedHidBackend> simulated = createSimulatedFrameFromEnvironment()) {
        routeMouseTouches(*simulated);
        return simulated;
    }
    return std::make_unique<HidapiBackend>();
}

void routeMouseTouches(SimulatedHidBackend &backend)
{
    const std::shared_ptr<FrameSim> frame = backend.interfaceAt(0);
    // When there is no first frame, the mouse stays an ordinary mouse.
    if (!frame)
        return;
    auto touches = std::make_shared<PointerTouches>();
    routePointerTouches(*frame, touches);
    setPointerTouchTarget(touches);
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
