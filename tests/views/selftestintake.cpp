/*
 * Decodes a receive ring for tests through one Impl that plays two roles: the ReplySink the
 * ReplyIntake reports joined records to, and the AdFrameHooks the FrameProcessor calls back. drain
 * hands ring slots to the intake. Boot records of the two info types are parsed into the
 * DecodedIdentity that identity() returns. AD frames go to the processor, which asks
 * runningSelfTest for the result to fill. Touch frames, application replies and log events are
 * dropped.
 */
#include "selftestintake.h"

#include "link/addatastore.h"
#include "link/devicerecords.h"
#include "link/frameprocessor.h"
#include "link/replyintake.h"

#include <algorithm>

namespace {
constexpr quint8 readInfoReply = 0x10;
constexpr quint8 shipInfoReply = 0x17;
} // namespace

struct SelfTestIntake::Impl : ReplySink, AdFrameHooks
{
    // Members are built in declaration order, so target is moved in before the processor and the
    // intake are handed this as their hooks and sink.
    explicit Impl(std::function<DiagnosticResult *()> target)
        : target(std::move(target)), processor(adDataStore, nullptr, this), intake(this)
    {
    }

    void bootReplyReceived(quint8 type, const quint8 *record, int length) override
    {
        if (type == readInfoReply) {
            const std::optional<DeviceInfoBlock> info = parseDeviceInfo(record, length);
            // A record that fails to parse leaves the identity from earlier replies as it was;
            // record types other than these two are ignored.
            if (!info)
                return;
            identity.deviceInfo = info->bytes;
            identity.infoTexts = deviceInfoTexts(*info);
        } else if (type == shipInfoReply) {
            const std::optional<ShipInfoBlock> ship = parseShipInfo(record, length);
            if (!ship)
                return;
            identity.cpuId = ship->cpuId;
            identity.shipTexts = shipInfoTexts(*ship);
        }
    }
    void appReplyReceived(const quint8 *, int) override {}
    void adFrameReceived(const quint8 *frame, int length) override
    {
        processor.processFrame(frame, length);
    }

    void touchFrameArrived(const TouchPoint *, int) override {}
    // The function is called anew for each frame, so a result set or cleared later is seen by the
    // next frame.
    DiagnosticResult *runningSelfTest() override { return target ? target() : nullptr; }
    LogSwitch logSwitch() override { return LogSwitch::NoView; }
    void logFileOpened(const QString &) override {}
    void logOpenFailed() override {}

    std::function<DiagnosticResult *()> target;
    FrameProcessor processor;
    ReplyIntake intake;
    DecodedIdentity identity;
};

SelfTestIntake::SelfTestIntake(std::function<DiagnosticResult *()> target)
    : d(std::make_unique<Impl>(std::move(target)))
{
}

SelfTestIntake::~SelfTestIntake() = default;

int SelfTestIntake::drain(const quint8 *ring, quint8 inputReportId, int readIndex, int writeIndex)
{
    return d->intake.drain(ring, inputReportId, readIndex, writeIndex);
}

const DecodedIdentity &SelfTestIntake::identity() const
{
    return d->identity;
}
