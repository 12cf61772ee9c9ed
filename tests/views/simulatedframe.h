#pragma once
// One simulated frame seen from a test of a window: its report mode and the commands it received.

#include <QByteArray>
#include <QString>

#include <memory>

class FrameSim;

class SimulatedFrame
{
public:
    explicit SimulatedFrame(std::shared_ptr<FrameSim> frame);
    ~SimulatedFrame();

    FrameSim &sim() { return *frame; }
    // The report mode the frame is in after the commands it has received: "off",
    // "calibration", "draw" or "ad".
    QString reportMode() const;
    // Report-mode requests (command 0x21) received since the last call.
    int takeModeRequests();
    // Commands received since the last call, one command byte each.
    QByteArray takeCommands();

private:
    std::shared_ptr<FrameSim> frame;
    int seenReports = 0;
};
