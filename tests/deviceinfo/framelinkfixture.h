#pragma once
// The real link over simulated frames, as the program runs it but on the window rig's time
// (support/windowrig.h): the I/O passes, the 20 ms poll of the receive ring, the probe, the status
// query and the windows' own timers all move only when the test runs the rig. One scan at start;
// link hooks that reach the device windows. Message boxes are recorded and confirmations
// answered as the test says. The window pointers and HIDSendThread are reset when the fixture
// goes.
//
// Waiting on the real clock (QTRY_*, qWait) moves nothing here; run the rig instead:
//     QTRY_VERIFY_WITH_TIMEOUT(x, READ_TIMEOUT_MS)  ->  QVERIFY(f.runUntil([] { return x; }))

#include "simulatedframes.h"

#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "deviceinfo/devicewindowhooks.h"
#include "deviceinfo/subdialog_batchset.h"
#include "deviceinfo/subdialog_gaintable.h"
#include "deviceinfo/subw_productinfo.h"
#include "link/usbcomm.h"
#include "support/recordinglinkhooks.h"
#include "support/windowrig.h"

#include <QStringList>

// The link reaches the device windows as the application's hooks do; the rest is recorded.
class DeviceWindowLinkHooks : public RecordingLinkHooks
{
public:
    void gainTableShowParam(const quint8 *record, int length) override
    {
        DeviceWindows::showFactoryRecord(record, length);
    }
    void gainTableShowUserParam(const quint8 *record, int length) override
    {
        DeviceWindows::showUserRecord(record, length);
    }
    void gainTableShowNotConnected() override { DeviceWindows::showNotConnected(); }
    bool gainTableExists() const override { return DeviceWindows::gainTableExists(); }
    bool productInfoActive() const override { return DeviceWindows::productInfoActive(); }
    void buildBoardList() override { DeviceWindows::buildBoardList(); }
    void probeEnded() override { DeviceWindows::showLinkDevice(); }
};

// Time the link needs to read a frame after a scan: a 50 ms probe, eight 100 ms status steps and
// the replies. The rig's time, not the machine's; generous, since nothing waits for it.
constexpr int READ_TIME_MS = 3000;

class FrameLinkFixture
{
public:
    explicit FrameLinkFixture(int frames = 1)
    {
        for (int frame = 0; frame < frames; ++frame)
            sim.addFrame();
        setNoticeHandlerForTests([this](QWidget *, const QString &text) { notices << text; });
        setConfirmHandlerForTests([this](QWidget *, const QString &text) {
            confirmations << text;
            return confirmAnswer;
        });
    }

    ~FrameLinkFixture()
    {
        delete batchSetDialog;
        delete gainTableDialog;
        delete productInfoWindow;
        HIDSendThread = nullptr;
        setNoticeHandlerForTests({});
        setConfirmHandlerForTests({});
    }

    // Hands the link to the windows and scans once, as the program starts.
    usbcommuncation &start()
    {
        HIDSendThread = &rig.link;
        rig.link.refreshDevices();
        return rig.link;
    }

    // Runs everything until the condition holds, at most the time given; true when it held.
    template <class Condition> bool runUntil(Condition condition, int milliseconds = READ_TIME_MS)
    {
        return rig.runUntil(condition, milliseconds);
    }
    // Until the link has read the frame after the scan (probe and status query done).
    bool runUntilRead() { return rig.runUntilReady(READ_TIME_MS); }

    WindowRig<DeviceWindowLinkHooks> rig;
    SimulatedFrames sim{rig.backend};
    DeviceWindowLinkHooks &hooks = rig.hooks;
    QStringList notices;
    QStringList confirmations;
    bool confirmAnswer = true;
};
