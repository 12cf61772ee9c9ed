#pragma once
// The real link over a HID backend (the simulated frame in these tests), connected, with time
// moved by hand: each step moves the frame's clock, runs the link's I/O passes and drains what
// arrived as the link's receive poll will. HIDSendThread points at the link while the rig lives.
// The link's and the simulated frame's headers both declare a report mode type, so this header
// names neither. GUI thread.

#include "platform/hidbackend.h"
#include "selftestintake.h"

#include <functional>
#include <memory>

class usbcommuncation;

class SelfTestRig
{
public:
    // advanceClock moves the backend's clock by the milliseconds given.
    SelfTestRig(HidBackend *backend, std::function<void(int)> advanceClock);
    ~SelfTestRig();

    // The result the frames are evaluated into while a check runs.
    void setTarget(std::function<DiagnosticResult *()> target);
    // Moves time by this many milliseconds in 10 ms steps.
    void run(int milliseconds);
    // Asks the frame for its information and ship records and stores them in the link, as the
    // reply handling does; also sets the board counts the frame reports.
    void readIdentity();
    void setConnected(bool connected);

    const DecodedIdentity &identity() const { return m_intake->identity(); }

private:
    std::function<void(int)> m_advance;
    std::function<DiagnosticResult *()> m_target;
    std::unique_ptr<usbcommuncation> m_link;
    std::unique_ptr<SelfTestIntake> m_intake;
};
