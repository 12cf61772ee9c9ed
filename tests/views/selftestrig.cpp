/*
 * Drives the real link against a HID backend in fixed time steps for tests. The constructor opens
 * the first enumerated device and points the HIDSendThread global at the link. Each step of run
 * moves the backend's clock and lets the link send and receive until a pass brings nothing. It
 * then drains the device's receive ring through the intake and releases what was consumed.
 * readIdentity builds on run to fill the link's identity fields from decoded replies.
 */
#include "selftestrig.h"

#include "app/globals.h"
#include "link/usbcomm.h"

namespace {
// run rounds up to whole steps: run(25) steps at elapsed 0, 10 and 20, moving the clock 30 ms, and
// zero or a negative count runs no step.
constexpr int stepMs = 10;
} // namespace

// The intake's lambda reads m_target on every call, so it yields null until setTarget gives a
// function and follows any later change.
SelfTestRig::SelfTestRig(HidBackend *backend, std::function<void(int)> advanceClock)
    : m_advance(std::move(advanceClock)),
      m_link(std::make_unique<usbcommuncation>(backend, nullptr)),
      m_intake(std::make_unique<SelfTestIntake>([this] { return m_target ? m_target() : nullptr; }))
{
    m_link->EnumerateHidDevice();
    if (!m_link->Devices.empty() && m_link->Open_Device(&m_link->Devices.front()))
        m_link->connected = 1;
    HIDSendThread = m_link.get();
}

SelfTestRig::~SelfTestRig()
{
    // Cleared in the body, which runs before the members are destroyed, so the global is reset
    // before the link it points at is freed.
    HIDSendThread = nullptr;
}

void SelfTestRig::setTarget(std::function<DiagnosticResult *()> target)
{
    m_target = std::move(target);
}

void SelfTestRig::setConnected(bool connected)
{
    m_link->connected = connected ? 1 : 0;
}

void SelfTestRig::run(int milliseconds)
{
    for (int elapsed = 0; elapsed < milliseconds; elapsed += stepMs) {
        m_advance(stepMs);
        // Sends what is queued and reads until the frame has nothing more for now.
        while (m_link->runPass().received) {
        }
        HidDevice *device = m_link->currentDevice;
        if (!device)
            continue;
        // Slots from the device's read index up to the link's write index are decoded;
        // releaseReceived then frees those up to the index the intake returns.
        const int written = m_link->receivedWriteIndex();
        const int read = m_intake->drain(device->rxRing[0].data(), device->inputReportId,
                                         device->rxRead, written);
        m_link->releaseReceived(read);
    }
}

void SelfTestRig::readIdentity()
{
    m_link->sendCommand(BOOT_CMD_READ_INFO, nullptr, 0);
    m_link->sendCommand(BOOT_CMD_READ_SHIP_INFO, nullptr, 0);
    run(100);
    // If no reply was decoded, the identity arrays are still their value-initialised zeros and the
    // link gets those.
    m_link->deviceInfo = identity().deviceInfo;
    m_link->cpuId = identity().cpuId;
    // The board counts of the frame's application parameters: 3 X boards of 40, 2 Y of 36.
    m_link->xBoardCount = 3;
    m_link->yBoardCount = 2;
    m_link->xBoardLeds.fill(0);
    m_link->yBoardLeds.fill(0);
    for (size_t board = 0; board < 3; ++board)
        m_link->xBoardLeds[board] = 40;
    for (size_t board = 0; board < 2; ++board)
        m_link->yBoardLeds[board] = 36;
}
