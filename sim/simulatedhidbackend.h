#pragma once
// The simulated frame under the HID seam: a HidBackend over one or more FrameSim interfaces
// (frames and decoys), so the link's own code runs unchanged without hardware.
//
// A test builds one with the manual clock, adds frames, and moves time itself:
//     SimulatedHidBackend backend;                 // manual clock at 0
//     auto frame = backend.addFrame();             // "sim:frame0", ids 0x02 in / 0x03 out
//     backend.addInterface(FrameSim::InterfaceShape::Keyboard);
//     ... the link writes 0x21 04 31 ...
//     backend.advance(20);                         // streaming output falls due as time moves
//     frame->received(), frame->flash(0x4800, 2048), frame->protocolErrors()
// Advance in steps of about 10-20 ms while the link runs, as the real frame would trickle.
//
// Threads: enumerate, open and close on the GUI thread; read and write on the link's I/O thread;
// advance and the setup calls on the test's thread. The presence callback runs on whichever
// thread noticed the change (the I/O thread, the ticker or the test's thread).

#include "platform/devicemonitor.h"
#include "platform/hidbackend.h"
#include "sim/framesim.h"
#include "sim/simclock.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class SimulatedHidBackend : public HidBackend
{
public:
    using PresenceCallback = std::function<void(int code)>; // DeviceArrived / DeviceRemoved

    // Without a clock: a manual clock. A real clock starts a ticker thread that moves streams and
    // re-enumerations along even while nobody reads.
    explicit SimulatedHidBackend(
        std::shared_ptr<SimClock> clock = std::make_shared<ManualSimClock>());
    ~SimulatedHidBackend() override;
    SimulatedHidBackend(const SimulatedHidBackend &) = delete;
    SimulatedHidBackend &operator=(const SimulatedHidBackend &) = delete;

    // Paths "sim:frame0", "sim:frame1", ... in the order added; enumeration keeps that order.
    std::shared_ptr<FrameSim> addFrame(quint8 inputId = FrameSim::defaultInputId,
                                       quint8 outputId = FrameSim::defaultOutputId);
    std::shared_ptr<FrameSim> addInterface(FrameSim::InterfaceShape shape);
    std::shared_ptr<FrameSim> interfaceAt(int index) const;
    int interfaceCount() const;

    void setPresenceCallback(PresenceCallback callback);
    std::shared_ptr<SimClock> clock() const { return m_clock; }
    // Manual clock only (ignored otherwise): moves time and lets every interface catch up.
    void advance(int milliseconds);
    // Manual clock only (ignored otherwise): a read with nothing due returns a time-out at once
    // instead of waiting for another thread to move the clock. For rigs that run the link's
    // passes and move the clock on one thread, where such a wait could only pass in vain.
    void setInstantTimeouts(bool on) { m_instantTimeouts.store(on); }
    // Runs due work and reports presence changes now.
    void pumpAll();
    // Handles opened and not yet closed, dead ones (their device went) included.
    int openHandleCount() const;

    std::vector<HidInterfaceInfo> enumerate() override;
    HidHandle open(const QByteArray &path, QString *error) override;
    void close(HidHandle handle) override;
    HidIoResult write(HidHandle handle, const quint8 *data, int length, int timeoutMs) override;
    HidIoResult read(HidHandle handle, quint8 *buffer, int capacity, int timeoutMs) override;

private:
    struct OpenHandle
    {
        std::shared_ptr<FrameSim> device;
        int epoch = 0;
    };
    std::shared_ptr<FrameSim> add(FrameSim::InterfaceShape shape, quint8 inputId, quint8 outputId);
    bool lookup(HidHandle handle, OpenHandle *open) const;
    void reportPresence(FrameSim &device);

    const std::shared_ptr<SimClock> m_clock;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<FrameSim>> m_interfaces;
    std::map<HidHandle, OpenHandle> m_handles;
    HidHandle m_nextHandle = 1;
    int m_framesAdded = 0;
    PresenceCallback m_presence;

    std::atomic<bool> m_instantTimeouts{false};
    std::atomic<bool> m_stopTicker{false};
    std::thread m_ticker;
};

// Turns presence codes into the DeviceMonitor signal the main window listens to.
// deviceChanged is emitted on the notifying thread; Qt queues it to receivers elsewhere.
class SimulatedDeviceMonitor : public DeviceMonitor
{
public:
    using DeviceMonitor::DeviceMonitor;
    bool start() override { return true; }
    void stop() override {}
    // Any thread.
    void notify(int code) { emit deviceChanged(code); }
};

// For interactive runs: when TOUCHFRAME_SIMULATOR is "1", a backend on the real clock with one
// healthy frame (default geometry 3 x 120 + 3 x 72 LEDs, 50 frames a second); otherwise null.
std::unique_ptr<SimulatedHidBackend> createSimulatedFrameFromEnvironment();
