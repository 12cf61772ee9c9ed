#pragma once
// The real link over simulated frames, as the program runs it: the I/O thread, a 20 ms poll of
// the receive ring, one scan at start, and link hooks that reach the device windows. Message
// boxes are recorded and confirmations answered as the test says. The window pointers and
// HIDSendThread are reset when the fixture goes.

#include "simulatedframes.h"

#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "deviceinfo/devicewindowhooks.h"
#include "deviceinfo/subdialog_batchset.h"
#include "deviceinfo/subdialog_gaintable.h"
#include "deviceinfo/subw_productinfo.h"
#include "link/usbcomm.h"
#include "support/recordinglinkhooks.h"

#include <QStringList>
#include <QTimer>

#include <memory>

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
};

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
        poll.stop();
        link.reset(); // ends the I/O thread and closes the device
        setNoticeHandlerForTests({});
        setConfirmHandlerForTests({});
    }

    // Builds the link over the frames added so far and scans once, as the program starts.
    usbcommuncation &start()
    {
        link = std::make_unique<usbcommuncation>(sim.backend(), &hooks);
        HIDSendThread = link.get();
        link->start();
        QObject::connect(&poll, &QTimer::timeout, [this] { link->dataLink(); });
        poll.start(20);
        link->refreshDevices();
        return *link;
    }

    SimulatedFrames sim;
    DeviceWindowLinkHooks hooks;
    std::unique_ptr<usbcommuncation> link;
    QTimer poll;
    QStringList notices;
    QStringList confirmations;
    bool confirmAnswer = true;
};

// Generous: the status query takes eight 100 ms steps after a 50 ms probe.
constexpr int READ_TIMEOUT_MS = 10000;
