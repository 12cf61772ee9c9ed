#pragma once
// Windows over the real link and simulated frames, all on one hand-moved time: the link rig's
// tick (I/O passes, receive poll, probe, status query) and then the windows' own timers.
//
// Window timers: every window keeps its timers as WindowTimer (windowkit/windowtimer.h) and
// handles them in timerEvent. The rig's ManualWindowClock takes every WindowTimer started while
// the rig lives, and each tick delivers the timer events that fell due, at their periods, in the
// order they fall due; queued calls (QTimer::singleShot(0, ...), queued signals) are delivered
// after them, as the event loop would. Nothing fires by itself, nothing waits, so no result
// depends on how busy the machine is. Build the rig before the windows.
//
//     WindowRig<> rig;
//     rig.backend.addFrame();
//     HIDSendThread = &rig.link;
//     QVERIFY(rig.connect());                       // scan, probe, status query
//     window.show();                                // starts its 100 ms timer
//     QVERIFY(rig.runUntil([&] { return !window.statusPollRunning(); }));
//     rig.run(1000);                                // one second of everything
//
// A window with a QBasicTimer or a QTimer still runs on real time and never fires here: change
// the member to WindowTimer (same start/stop/isActive/timerId; a QTimer's slot becomes a branch
// of timerEvent). Tests that single-step a window by calling its step functions can keep the
// plain SimulatedLinkRig, which leaves window timers alone.
// GUI thread.

#include "support/simulatedlinkrig.h"
#include "windowkit/windowtimer.h"

#include <QCoreApplication>
#include <QEvent>

template <class Hooks = RecordingLinkHooks> struct WindowRig : SimulatedLinkRig<Hooks>
{
    explicit WindowRig(HidBackend *seen = nullptr) : SimulatedLinkRig<Hooks>(seen)
    {
        this->afterTick = [this](int milliseconds) {
            windowClock.advance(milliseconds);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        };
    }

    ManualWindowClock windowClock;
};
