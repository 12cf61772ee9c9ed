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
// of timerEvent). A test that single-steps one window through its step functions (the self-test
// and signal view tests) keeps the plain SimulatedLinkRig instead: there no window timer fires
// at all, so every step is the test's own. Do not mix the two on one window.
//
// Migrating a test that waited on the real clock:
//     QTRY_VERIFY_WITH_TIMEOUT(cond, 10000)   ->  QVERIFY(rig.runUntil([&] { return cond; }, 10000))
//     QTRY_COMPARE_WITH_TIMEOUT(a, b, 10000)  ->  rig.runUntil([&] { return a == b; }, 10000);
//                                                 QCOMPARE(a, b);
//     QTest::qWait(300)                       ->  rig.run(300)
// (the times are the rig's: a busy machine gives the same result, only later).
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
