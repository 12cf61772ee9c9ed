/*
 * Serves the HID backend calls from a list of simulated interfaces. add names and keeps each
 * interface. open maps a fresh handle to a device together with the device's epoch at that moment;
 * read and write pass that epoch on, then forward any presence changes to the callback. pumpAll
 * lets every interface run its due work and is called from advance, from enumerate and, on a real
 * clock, from a ticker thread every 10 ms. One mutex guards the list, the handles and the
 * callback, while pumping, reads, writes and callbacks run outside it.
 */
#include "sim/simulatedhidbackend.h"

#include <QtGlobal>

#include <chrono>

namespace {
constexpr int tickerPeriodMs = 10;
}

SimulatedHidBackend::SimulatedHidBackend(std::shared_ptr<SimClock> clock)
    : m_clock(std::move(clock))
{
    // A manual clock gets no ticker, so its time moves only through advance.
    if (!m_clock->isManual()) {
        m_ticker = std::thread([this] {
            // The destructor sets the flag and joins, so the thread ends within about one period
            // and before any member it uses is destroyed.
            while (!m_stopTicker.load()) {
                pumpAll();
                std::this_thread::sleep_for(std::chrono::milliseconds(tickerPeriodMs));
            }
        });
    }
}

SimulatedHidBackend::~SimulatedHidBackend()
{
    m_stopTicker.store(true);
    if (m_ticker.joinable())
        m_ticker.join();
}

std::shared_ptr<FrameSim> SimulatedHidBackend::add(FrameSim::InterfaceShape shape, quint8 inputId,
                                                   quint8 outputId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray path;
    switch (shape) {
    case FrameSim::InterfaceShape::Frame:
        // Frames keep their own count, so their paths stay sim:frame0, sim:frame1, ... whatever
        // else is added. Other shapes take the current interface count: a keyboard added after two
        // frames is sim:keyboard2.
        path = "sim:frame" + QByteArray::number(m_framesAdded++);
        break;
    case FrameSim::InterfaceShape::SilentFrame:
        path = "sim:silent" + QByteArray::number(int(m_interfaces.size()));
        break;
    case FrameSim::InterfaceShape::Keyboard:
        path = "sim:keyboard" + QByteArray::number(int(m_interfaces.size()));
        break;
    case FrameSim::InterfaceShape::Vendor64:
        path = "sim:vendor64-" + QByteArray::number(int(m_interfaces.size()));
        break;
    }
    auto device = std::make_shared<FrameSim>(m_clock, path, shape, inputId, outputId);
    m_interfaces.push_back(device);
    return device;
}

std::shared_ptr<FrameSim> SimulatedHidBackend::addFrame(quint8 inputId, quint8 outputId)
{
    return add(FrameSim::InterfaceShape::Frame, inputId, outputId);
}

std::shared_ptr<FrameSim> SimulatedHidBackend::addInterface(FrameSim::InterfaceShape shape)
{
    return add(shape, FrameSim::defaultInputId, FrameSim::defaultOutputId);
}

std::shared_ptr<FrameSim> SimulatedHidBackend::interfaceAt(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An index out of range gives null instead of throwing.
    if (index < 0 || index >= int(m_interfaces.size()))
        return nullptr;
    return m_interfaces[size_t(index)];
}

int SimulatedHidBackend::interfaceCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_interfaces.size());
}

void SimulatedHidBackend::setPresenceCallback(PresenceCallback callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_presence = std::move(callback);
}

void SimulatedHidBackend::reportPresence(FrameSim &device)
{
    // The callback is copied under the lock and called after the lock is dropped, so it can call
    // back into the backend.
    const std::vector<int> changes = device.takePresenceChanges();
    if (changes.empty())
        return;
    PresenceCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_presence;
    }
    if (!callback)
        return;
    for (int code : changes)
        callback(code);
}

void SimulatedHidBackend::pumpAll()
{
    // The list is copied under the lock, so pumping and callbacks run without holding it. An
    // interface added during a pump waits for the next pump.
    std::vector<std::shared_ptr<FrameSim>> devices;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        devices = m_interfaces;
    }
    for (const auto &device : devices) {
        device->pump();
        reportPresence(*device);
    }
}

void SimulatedHidBackend::advance(int milliseconds)
{
    // With any other clock no time moves, but the interfaces are still pumped.
    if (auto *manual = dynamic_cast<ManualSimClock *>(m_clock.get()))
        manual->advanceMicroseconds(qint64(milliseconds) * 1000);
    pumpAll();
}

std::vector<HidInterfaceInfo> SimulatedHidBackend::enumerate()
{
    // Pumping first lets presence changes due by now show in the list; only present interfaces are
    // listed.
    pumpAll();
    std::vector<std::shared_ptr<FrameSim>> devices;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        devices = m_interfaces;
    }
    std::vector<HidInterfaceInfo> infos;
    for (const auto &device : devices) {
        if (device->isPresent())
            infos.push_back(device->info());
    }
    return infos;
}

HidHandle SimulatedHidBackend::open(const QByteArray &path, QString *error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto &device : m_interfaces) {
        // The first interface with this path wins, and only if it is present and accepts opens.
        // Handles count up from 1 and this code never reuses one.
        if (device->path() == path && device->isPresent() && !device->opensRefused()) {
            const HidHandle handle = m_nextHandle++;
            // The handle keeps the device's epoch from the moment of opening and passes it to
            // every read and write on that handle.
            m_handles[handle] = OpenHandle{device, device->epoch()};
            return handle;
        }
    }
    if (error)
        *error = QStringLiteral("no simulated device at %1").arg(QString::fromLatin1(path));
    return invalidHidHandle;
}

int SimulatedHidBackend::openHandleCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_handles.size());
}

void SimulatedHidBackend::close(HidHandle handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Closing an unknown handle does nothing.
    m_handles.erase(handle);
}

bool SimulatedHidBackend::lookup(HidHandle handle, OpenHandle *open) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_handles.find(handle);
    if (found == m_handles.end())
        return false;
    *open = found->second;
    return true;
}

HidIoResult SimulatedHidBackend::write(HidHandle handle, const quint8 *data, int length,
                                       int timeoutMs)
{
    Q_UNUSED(timeoutMs); // the simulated frame takes a report at once or fails at once
    OpenHandle open;
    // An unknown handle, a null buffer or a non-positive length gives Error with 0 bytes moved,
    // and the device is never called.
    if (!lookup(handle, &open) || !data || length <= 0)
        return {HidIoStatus::Error, 0};
    const HidIoResult result = open.device->write(open.epoch, data, length);
    reportPresence(*open.device);
    return result;
}

HidIoResult SimulatedHidBackend::read(HidHandle handle, quint8 *buffer, int capacity, int timeoutMs)
{
    OpenHandle open;
    if (!lookup(handle, &open) || !buffer || capacity <= 0)
        return {HidIoStatus::Error, 0};
    // Instant time-outs apply only with a manual clock; the device is then asked with a time-out
    // of 0.
    const bool atOnce = m_instantTimeouts.load() && m_clock->isManual();
    const HidIoResult result =
        open.device->read(open.epoch, buffer, capacity, atOnce ? 0 : timeoutMs);
    reportPresence(*open.device);
    return result;
}

std::unique_ptr<SimulatedHidBackend> createSimulatedFrameFromEnvironment()
{
    // Only the exact value "1" enables the simulator; an unset variable or any other value returns
    // null.
    if (qgetenv("TOUCHFRAME_SIMULATOR") != "1")
        return nullptr;
    // The real clock starts the ticker; the single frame uses the default report ids.
    auto backend = std::make_unique<SimulatedHidBackend>(std::make_shared<RealSimClock>());
    backend->addFrame();
    return backend;
}
