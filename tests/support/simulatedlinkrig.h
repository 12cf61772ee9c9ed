#pragma once
// The real link over simulated frames on a manual clock, with time moved by hand: each 10 ms
// tick moves the frames' clock, runs the I/O passes, and runs the receive poll (20 ms), the probe
// (50 ms) and the status query (100 ms) as their timers would. The test adds the frames.
// GUI thread.

#include "link/usbcomm.h"
#include "sim/simulatedhidbackend.h"
#include "support/recordinglinkhooks.h"

#include <QCoreApplication>
#include <QEvent>

template <class Hooks = RecordingLinkHooks> struct SimulatedLinkRig
{
    static constexpr int tickMs = 10;

    SimulatedHidBackend backend;
    Hooks hooks;
    usbcommuncation link{&backend, &hooks};
    qint64 elapsedMs = 0;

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
            ioPasses();
            if (elapsedMs % 20 == 0)
                link.dataLink();
            if (!timers)
                continue;
            if (elapsedMs % usbcommuncation::probeIntervalMs == 0 && link.probeRunning())
                link.probeStep();
            if (elapsedMs % usbcommuncation::statusIntervalMs == 0 && link.statusQueryRunning())
                link.getDevStaOnTimer();
        }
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
