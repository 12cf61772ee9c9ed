/*
 * Reads a shared FrameSim for window tests. reportMode turns the sim's mode into text.
 * takeCommands reads the sim's whole list of received reports and returns only those after
 * seenReports, then moves seenReports to the end. takeModeRequests goes through takeCommands, so
 * both share that counter and each consumes reports the other would have returned.
 */
#include "simulatedframe.h"

#include "sim/framesim.h"

SimulatedFrame::SimulatedFrame(std::shared_ptr<FrameSim> frame) : frame(std::move(frame)) {}

SimulatedFrame::~SimulatedFrame() = default;

QString SimulatedFrame::reportMode() const
{
    switch (frame->reportMode()) {
    case FrameSim::ReportMode::Off:
        return QStringLiteral("off");
    case FrameSim::ReportMode::Calibration:
        return QStringLiteral("calibration");
    case FrameSim::ReportMode::Draw:
        return QStringLiteral("draw");
    case FrameSim::ReportMode::AdStream:
        return QStringLiteral("ad");
    }
    // A value outside the four enumerators gives an empty string.
    return QString();
}

QByteArray SimulatedFrame::takeCommands()
{
    const std::vector<FrameSim::ReceivedReport> received = frame->received();
    QByteArray commands;
    for (size_t i = size_t(seenReports); i < received.size(); ++i)
        commands.append(received[i].bytes.size() > 1 ? received[i].bytes.at(1) : '\0');
    seenReports = int(received.size());
    return commands;
}

int SimulatedFrame::takeModeRequests()
{
    return int(takeCommands().count(char(FrameBytes::commandSetMode)));
}
