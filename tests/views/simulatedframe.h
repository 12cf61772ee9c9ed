#pragma once
// One simulated frame behind the HID seam, with a manual clock, seen from a test of a window.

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
    // Moves the frame's clock; a streaming frame queues the reports that fall due.
    void advance(int milliseconds);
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
