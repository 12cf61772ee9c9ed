#pragma once
// One simulated frame behind the HID seam, for tests that also include the link's headers: the
// simulator's own names stay inside simulatedframe.cpp.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class HidBackend;

class SimulatedFrame
{
public:
    SimulatedFrame(); // manual clock, one healthy frame of the default geometry
    ~SimulatedFrame();

    HidBackend *backend();
    // The report mode the frame is in after the commands it has received: "off",
    // "calibration", "draw" or "ad".
    QString reportMode() const;
    // Report-mode requests (command 0x21) received since the last call.
    int takeModeRequests();
    // Commands received since the last call, one command byte each.
    QByteArray takeCommands();

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
    int seenReports = 0;
};
