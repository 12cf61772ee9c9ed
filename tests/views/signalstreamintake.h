#pragma once
// The part of the link's receive poll the signal view needs until that poll is wired into the
// link: the reply intake joins the reports in the receive ring and hands each AD frame to the
// frame processor (scan store and AD log). Kept apart from the link's header: both declare the
// reply families. GUI thread.

#include <QtGlobal>

#include <memory>

class FrameProcessor;

class SignalStreamIntake
{
public:
    explicit SignalStreamIntake(FrameProcessor &processor); // must outlive the intake
    ~SignalStreamIntake();

    // Handles ring slots from readIndex up to writeIndex; returns the new read index.
    int drain(const quint8 *ring, quint8 inputReportId, int readIndex, int writeIndex);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
