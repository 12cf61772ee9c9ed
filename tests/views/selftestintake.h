#pragma once
// What the link's receive poll does with the ring until that poll is wired into the link: the
// reply intake joins the reports, boot records are decoded, AD frames go through the frame
// processor into the scan store and, while a check runs, into the self-test result.
// Kept apart from the link's header: both declare the reply families. GUI thread.

#include "link/devicerecords.h"
#include "link/diagnosticresult.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <memory>

// The frame's identity as decoded from its boot replies.
struct DecodedIdentity
{
    std::array<quint8, 16> deviceInfo{};
    std::array<quint8, 12> cpuId{};
    DeviceInfoTexts infoTexts;
    ShipInfoTexts shipTexts;
};

class SelfTestIntake
{
public:
    // target: the result to evaluate into, or null while no check runs.
    explicit SelfTestIntake(std::function<DiagnosticResult *()> target);
    ~SelfTestIntake();

    // Handles ring slots from readIndex up to writeIndex; returns the new read index.
    int drain(const quint8 *ring, quint8 inputReportId, int readIndex, int writeIndex);

    const DecodedIdentity &identity() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
