#pragma once
// The real link over simulated frames on a manual clock, with time moved by hand: each 10 ms
// tick moves the frames' clock, runs the I/O passes, and runs the receive poll (20 ms), the probe
// (50 ms) and the status query (100 ms) as their timers would. The test adds the frames.
// A read with nothing due returns at once: the clock only moves between passes, so waiting in
// real time could never bring a report. GUI thread.
//
// Windows: support/windowrig.h runs the windows' own timers on the same time.

#include "link/usbcomm.h"
#include "sim/simulatedhidbackend.h"
#include "support/recordinglinkhooks.h"

#include <QCoreApplication>
#include <QEvent>

#include <functional>

template <class Hooks = RecordingLinkHooks> struct SimulatedLinkRig
{
    static constexpr int tickMs = 10;

    // The link reads through `seen` when given (a backend that passes calls on to this rig's
    // backend, to watch them), otherwise straight through the rig's backend.
    explicit SimulatedLinkRig(HidBackend *seen = nullptr) : link(seen ? seen : &backend, &hooks)
    {
        backend.setInstantTimeouts(true);
    }

    SimulatedHidBackend backend;
    Hooks hooks;
    usbcommuncation link;
    qint64 elapsedMs = 0;
    // Off when a window's own timer runs the receive poll (the main window's).
    bool receivePoll = true;
    // The I/O thread held up elsewhere (a write that takes its time): no pass runs, while the
    // window thread goes on.
    bool ioHeld = false;
    // Runs at the end of every tick, after the link's own work (the window rig's timers).
    std::function<void(int milliseconds)> afterTick;

    // The I/O thread's passes until nothing is left to send or read.
    void ioPasses()
    {
        for (int i = 0; i < 512; ++i) {
            const usbcommuncation::PassResult pass = link.runPass();
            if (!pass.received && !pass.wroteChunks && link.queuedReports() == 0)
                break;
        }
    }

    // timers false: the test steps the probe and the query itself.
    void run(int milliseconds, bool timers = true)
    {
        for (int t = 0; t < milliseconds; t += tickMs) {
            backend.advance(tickMs);
            elapsedMs += tickMs;
            if (!ioHeld)
                ioPasses();
            if (receivePoll && elapsedMs % 20 == 0)
                link.dataLink();
            if (timers) {
                if (elapsedMs % usbcommuncation::probeIntervalMs == 0 && link.probeRunning())
                    link.probeStep();
                if (elapsedMs % usbcommuncation::statusIntervalMs == 0 &&
                    link.statusQueryRunning())
                    link.getDevStaOnTimer();
            }
            if (afterTick)
                afterTick(tickMs);
        }
    }

    // Runs tick by tick until the condition holds, at most the time given; true when it held.
    // The time is the rig's, not the machine's: a busy machine gives the same answer.
    template <class Condition> bool runUntil(Condition condition, int milliseconds = 3000)
    {
        for (int t = 0; t < milliseconds && !condition(); t += tickMs)
            run(tickMs);
        return condition();
    }

    // Runs until the status query has finished, at most the time given.
    bool runUntilReady(int milliseconds = 3000)
    {
        for (int t = 0; t < milliseconds; t += tickMs) {
            run(tickMs);
            if (link.deviceReady && !link.probeRunning())
                return true;
        }
        return false;
    }

    // A scan, then the probe and the status query to their ends.
    bool connect()
    {
        link.refreshDevices();
        return runUntilReady();
    }

    // The status query from its first step, stepped as a window that reads the frame itself
    // steps it from its own timer; true when it has finished.
    bool readRecords(int milliseconds = 3000)
    {
        link.statusStep = 0;
        link.deviceReady = 0;
        for (int t = 0; t < milliseconds && !link.deviceReady;
             t += usbcommuncation::statusIntervalMs) {
            link.getDevStaOnTimer();
            run(usbcommuncation::statusIntervalMs, false);
        }
        return link.deviceReady;
    }

    QByteArray currentPath() const
    {
        return link.currentDevice ? link.currentDevice->path : QByteArray();
    }

    void deliverPostedCalls() { QCoreApplication::sendPostedEvents(&link, QEvent::MetaCall); }
};
