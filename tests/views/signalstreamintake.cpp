/*
 * Joins the reports in a receive ring through a ReplyIntake whose sink is Impl. AD frames go on to
 * the FrameProcessor held by reference, and boot and application replies are dropped. drain
 * forwards the ring slots and returns the intake's new read index.
 */
#include "signalstreamintake.h"

#include "link/frameprocessor.h"
#include "link/replyintake.h"

struct SignalStreamIntake::Impl : ReplySink
{
    explicit Impl(FrameProcessor &processor) : processor(processor), intake(this) {}

    void bootReplyReceived(quint8, const quint8 *, int) override {}
    void appReplyReceived(const quint8 *, int) override {}
    void adFrameReceived(const quint8 *frame, int length) override
    {
        processor.processFrame(frame, length);
    }

    FrameProcessor &processor;
    ReplyIntake intake;
};

SignalStreamIntake::SignalStreamIntake(FrameProcessor &processor)
    : d(std::make_unique<Impl>(processor))
{
}

SignalStreamIntake::~SignalStreamIntake() = default;

int SignalStreamIntake::drain(const quint8 *ring, quint8 inputReportId, int readIndex,
                              int writeIndex)
{
    return d->intake.drain(ring, inputReportId, readIndex, writeIndex);
}
