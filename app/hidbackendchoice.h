#pragma once
// Which HID access the program runs on, and the device-change notices that go with it.

#include <memory>

class DeviceMonitor;
class HidBackend;
class QObject;

class SimulatedHidBackend;

// The simulated frame when TOUCHFRAME_SIMULATOR is "1", the hidraw devices otherwise. On the
// simulated frame the mouse touches it (routeMouseTouches).
std::unique_ptr<HidBackend> createHidBackend();

// Left-button presses and drags on the windows that take touches become touches of the
// backend's first frame.
void routeMouseTouches(SimulatedHidBackend &backend);

// The simulator's own notices for its backend (parentless, never freed: the simulator's thread
// may call it until the process ends); udev's monitor of hidraw nodes, child of `parent`,
// otherwise.
DeviceMonitor *createDeviceMonitor(HidBackend *backend, QObject *parent);
