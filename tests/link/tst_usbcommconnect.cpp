// The link finding, probing, connecting and querying frames, end to end over the simulated
// frame. Time is moved by hand: each 10 ms tick moves the frame's clock, runs the I/O passes,
// and runs the receive poll (20 ms), the probe (50 ms) and the status query (100 ms) as their
// timers would.

#include "link/addatastore.h"
#include "link/linkglobals.h"
#include "link/usbcomm.h"
#include "sim/simulatedhidbackend.h"

#include "support/capturedoutput.h"
#include "support/recordinglinkhooks.h"
#include "support/scriptedhidbackend.h"
#include "support/simulatedlinkrig.h"

#include <QtTest>

#include <algorithm>

namespace {

using SimLink = SimulatedLinkRig<>;

// The commands a simulated interface received: command byte, and for the mode command also its
// first payload byte ("21:05").
QStringList commandsOf(const FrameSim &device)
{
    QStringList commands;
    for (const FrameSim::ReceivedReport &report : device.received()) {
        const QByteArray &bytes = report.bytes;
        if (bytes.size() < 3)
            continue;
        QString command = QString::number(quint8(bytes[1]), 16);
        if (quint8(bytes[1]) == APP_CMD_SET_MODE)
            command += QStringLiteral(":%1").arg(quint8(bytes[2]), 2, 16, QLatin1Char('0'));
        commands << command;
    }
    return commands;
}

QByteArray deviceInfoBytes(quint8 bootCode, quint16 hardware, quint16 firmware, quint8 flashState,
                           quint8 flashSize, quint8 runFlags)
{
    QByteArray info(16, '\0');
    info[0] = char(bootCode);
    qToLittleEndian<quint16>(hardware, reinterpret_cast<uchar *>(info.data()) + 8);
    qToLittleEndian<quint16>(firmware, reinterpret_cast<uchar *>(info.data()) + 10);
    info[12] = char(flashState);
    info[13] = char(flashSize);
    info[14] = char(runFlags);
    return info;
}

// A factory record whose continuation report carries `continuationType` as its type byte, and
// whose later bytes would read as device information, ship texts or a complete (empty)
// application reply if that report were taken for a reply of its own.
QByteArray recordWithContinuationType(quint8 continuationType)
{
    QByteArray record(gainRecordSize, 'Z');
    record[0] = char(0x01);
    record[61] = char(FrameSim::defaultInputId); // the continuation's report id, as it arrives
    record[62] = char(continuationType);
    record[65] = char(0xFF); // report byte 4: an application reply's end mark
    record[66] = char(0x00); // report byte 5: the sum of nothing
    return record;
}

// A whole calibration block for the frame's calibration region, kept alive while it is written.
struct CalibrationWrite
{
    explicit CalibrationWrite(const FrameSim &frame)
    {
        header.blockType = BLOCK_CALIBRATION;
        header.flashAddress = frame.regions().calibrationAddress;
    }
    std::optional<usbcommuncation::BulkJob> start(usbcommuncation &link)
    {
        return link.startBulkWrite(1, int(block.size()), block.data(), int(block.size()), &header);
    }
    std::vector<quint8> block = std::vector<quint8>(2048, 0x5A);
    BlockWriteHeader header;
};

// A link over the scripted backend, for the faults the simulated frame does not have (nodes
// that stop opening).
struct ScriptedLink
{
    ScriptedHidBackend backend;
    RecordingLinkHooks hooks;
    usbcommuncation link{&backend, &hooks};

    explicit ScriptedLink(const QList<QByteArray> &paths)
    {
        for (const QByteArray &path : paths)
            backend.interfaces.push_back(frameInterface(path));
    }

    // The device information reply of the current device, through the ring and the poll.
    void answerDeviceInformation()
    {
        std::vector<quint8> reply(64, 0);
        reply[0] = 2; // frameInterface's input report id
        reply[1] = BOOT_CMD_READ_INFO;
        reply[3] = 30; // boot code
        reply[3 + 13] = 4;
        backend.reads.push_back(reply);
        for (int i = 0; i < 4; ++i)
            link.runPass();
        link.dataLink();
    }

    QList<QByteArray> listed() const
    {
        QList<QByteArray> paths;
        for (const HidDevice &device : link.Devices)
            paths << device.path;
        return paths;
    }
};

} // namespace

class tst_usbcommconnect : public QObject
{
    Q_OBJECT
private slots:
    void init() { oldAdMode = 0; }

    void oneFrameIsProbedConnectedAndQueried()
    {
        SimLink s;
        auto frame = s.backend.addFrame();
        frame->setProfile(
            FrameSim::DeviceProfile::bootCode25()); // the flash layout that goes with it
        frame->setDeviceInfo(deviceInfoBytes(0x99, 540, 1234, 1, 2, 0x01));
        FrameSim::ShipInfo ship;
        ship.serial = "SN-0042";
        ship.model = "K7-3.2";
        ship.shipTime = 1700000000u;
        frame->setShipInfo(ship);
        frame->setCpuId(QByteArray::fromHex("00112233445566778899aabb"));

        QVERIFY(!s.link.refreshDevices()); // a new device: the probe decides
        QVERIFY(s.link.probeRunning());
        QCOMPARE(s.link.connected.load(), 0);
        QVERIFY(s.runUntilReady());

        // Probe: mode off and the device information; connect step: draw mode (no draw window);
        // then the query in its order.
        QCOMPARE(commandsOf(*frame),
                 (QStringList{"21:00", "10", "21:05", "10", "17", "16", "18", "19", "22"}));
        const std::vector<FrameSim::ReceivedReport> received = frame->received();
        for (size_t i = 4; i < received.size(); ++i) {
            const qint64 gapMs =
                (received[i].timeMicroseconds - received[i - 1].timeMicroseconds) / 1000;
            QVERIFY2(gapMs >= 90 && gapMs <= 110, qPrintable(QString::number(gapMs)));
        }
        QVERIFY(frame->protocolErrors().isEmpty());

        QCOMPARE(s.link.connected.load(), 1);
        QCOMPARE(s.currentPath(), frame->path());
        QVERIFY(!s.link.statusQueryRunning());
        QCOMPARE(s.link.statusStep, 0);
        QCOMPARE(s.link.linkStatusText, QStringLiteral("PanelConnect"));
        const int boardList = s.hooks.calls.indexOf("buildBoardList");
        QVERIFY(boardList >= 0);
        QCOMPARE(s.hooks.calls.indexOf("setButtonsEnabled 1"), boardList + 1);

        // The records and texts as the frame sent them.
        QCOMPARE(s.link.bootVersionText, QStringLiteral("2.5"));
        QCOMPARE(s.link.hardwareVersionText, QStringLiteral("5.40"));
        QCOMPARE(s.link.firmwareVersionText, QStringLiteral("1.23.4"));
        QCOMPARE(s.link.softwareVersionText, QStringLiteral("2.5 - 1.23.4"));
        QCOMPARE(s.link.flashStateText, QStringLiteral("正常"));
        QCOMPARE(s.link.runStateText, QStringLiteral("正常"));
        QCOMPARE(s.link.runStateOk, 1);
        QCOMPARE(s.link.serialNumberText, QStringLiteral("SN-0042"));
        QCOMPARE(s.link.modelText, QStringLiteral("K7-83.2"));
        QCOMPARE(s.link.shipDateText, QStringLiteral("2023-11-14 22:13:20")); // TZ=UTC
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(s.link.cpuId.data()), 12),
                 QByteArray::fromHex("00112233445566778899aabb"));
        const FrameSim::FlashRegions regions = frame->regions();
        QCOMPARE(s.link.flashMap.factoryParamAddress, regions.factoryAddress);
        QCOMPARE(int(s.link.flashMap.paramBlockSize), regions.parameterSize);
        QCOMPARE(s.link.flashMap.userParamAddress, regions.userAddress);
        QCOMPARE(s.link.flashMap.calibrationAddress, regions.calibrationAddress);
        QCOMPARE(int(s.link.flashMap.calibrationSize), regions.calibrationSize);
        QCOMPARE(int(s.link.xBoardCount), 3);
        QCOMPARE(int(s.link.yBoardCount), 2);
        QCOMPARE(int(s.link.xBoardLeds[2]), 40);
        QCOMPARE(int(s.link.yBoardLeds[1]), 36);
        QCOMPARE(int(s.link.xBoardLeds[3]), 0);
        QByteArray factory = frame->factoryRecord();
        factory[61] = char(FrameSim::defaultInputId);
        QCOMPARE(
            QByteArray(reinterpret_cast<const char *>(s.link.factoryParam.data()), gainRecordSize),
            factory);
        QByteArray user = frame->userRecord();
        user[61] = char(FrameSim::defaultInputId);
        QCOMPARE(
            QByteArray(reinterpret_cast<const char *>(s.link.userParam.data()), gainRecordSize),
            user);
        QCOMPARE(s.hooks.calls.count("ShowParam"), 1);
        QCOMPARE(s.hooks.calls.count("ShowUserParam"), 1);
    }

    void silentDecoyIsDroppedAfterTwoProbeSteps_data()
    {
        QTest::addColumn<bool>("decoyFirst");
        QTest::newRow("decoy listed first") << true;
        QTest::newRow("decoy listed after the frame") << false;
    }
    void silentDecoyIsDroppedAfterTwoProbeSteps()
    {
        QFETCH(bool, decoyFirst);
        SimLink s;
        std::shared_ptr<FrameSim> decoy;
        std::shared_ptr<FrameSim> frame;
        if (decoyFirst) {
            decoy = s.backend.addInterface(FrameSim::InterfaceShape::SilentFrame);
            frame = s.backend.addFrame();
        } else {
            frame = s.backend.addFrame();
            decoy = s.backend.addInterface(FrameSim::InterfaceShape::SilentFrame);
        }
        s.link.refreshDevices();
        QCOMPARE(s.link.Devices.size(), size_t(2));

        const auto listed = [&](const QByteArray &path) {
            return std::any_of(s.link.Devices.begin(), s.link.Devices.end(),
                               [&](const HidDevice &d) { return d.path == path; });
        };
        // Step by step: remember and close, then one device after the other.
        s.link.probeStep();
        for (int device = 0; device < 2; ++device) {
            s.link.probeStep(); // opens the next new device and asks it
            const QByteArray asked = s.currentPath();
            QCOMPARE(asked, (device == 0) == decoyFirst ? decoy->path() : frame->path());
            s.run(SimLink::tickMs * 5, false);
            s.link.probeStep(); // one step of waiting
            s.run(SimLink::tickMs * 5, false);
            QVERIFY(listed(asked));
            s.link.probeStep(); // the second step: no answer, dropped
            QCOMPARE(listed(asked), asked == frame->path());
        }
        QCOMPARE(commandsOf(*decoy), (QStringList{"21:00", "10"}));
        QVERIFY(s.runUntilReady());
        QCOMPARE(s.link.Devices.size(), size_t(1));
        QCOMPARE(s.link.Devices[0].path, frame->path());
        QCOMPARE(s.currentPath(), frame->path());
        QCOMPARE(commandsOf(*decoy), (QStringList{"21:00", "10"})); // never asked again
    }

    void windowsThatReadTheFrameThemselvesStopTheQuery_data()
    {
        QTest::addColumn<bool>("productInfoActive");
        QTest::addColumn<bool>("signalViewActive");
        QTest::addColumn<bool>("queried");
        QTest::newRow("no window active") << false << false << true;
        QTest::newRow("product information active") << true << false << false;
        QTest::newRow("signal view active") << false << true << false;
    }
    void windowsThatReadTheFrameThemselvesStopTheQuery()
    {
        QFETCH(bool, productInfoActive);
        QFETCH(bool, signalViewActive);
        QFETCH(bool, queried);
        SimLink s;
        auto frame = s.backend.addFrame();
        s.hooks.productInfoIsActive = productInfoActive;
        s.hooks.signalViewIsActive = signalViewActive;
        CapturedOutput log;
        s.link.refreshDevices();
        s.run(1500);
        QVERIFY(!s.link.probeRunning());
        QCOMPARE(s.link.connected.load(), 1);
        QCOMPARE(commandsOf(*frame).contains("17"), queried);
        QCOMPARE(s.link.deviceReady.load(), queried ? 1 : 0);
        QCOMPARE(log.text().contains("\n-dc\n"), queried);
        QVERIFY(log.text().contains("\ndc\n"));
    }

    void drawModeOnlyWithoutAnInactiveDrawWindow_data()
    {
        QTest::addColumn<bool>("drawExists");
        QTest::addColumn<bool>("drawActive");
        QTest::addColumn<bool>("drawMode");
        QTest::newRow("no draw window") << false << false << true;
        QTest::newRow("draw window inactive") << true << false << false;
        QTest::newRow("draw window active") << true << true << true;
    }
    void drawModeOnlyWithoutAnInactiveDrawWindow()
    {
        QFETCH(bool, drawExists);
        QFETCH(bool, drawActive);
        QFETCH(bool, drawMode);
        SimLink s;
        auto frame = s.backend.addFrame();
        s.hooks.drawExists = drawExists;
        s.hooks.drawActive = drawActive;
        QVERIFY(s.connect());
        QCOMPARE(commandsOf(*frame).contains("21:05"), drawMode);
        QCOMPARE(frame->reportMode() == FrameSim::ReportMode::Draw, drawMode);
    }

    void interruptedQueryResumesWhereItStopped()
    {
        SimLink s;
        auto frame = s.backend.addFrame();
        QVERIFY(s.connect());
        frame->clearReceived();

        // A window re-reads the frame with its own timer and is closed after three steps.
        s.link.deviceReady = 0;
        for (int i = 0; i < 3; ++i) {
            s.link.getDevStaOnTimer();
            s.run(100);
        }
        QCOMPARE(commandsOf(*frame), (QStringList{"10", "17", "16"}));
        QCOMPARE(s.link.statusStep, 3);

        // The next connect step goes on from there.
        s.hooks.drawExists = true; // keep the mode command out of the list
        s.link.panelConnect();
        QVERIFY(s.runUntilReady());
        QCOMPARE(commandsOf(*frame), (QStringList{"10", "17", "16", "18", "19", "22"}));
        QCOMPARE(s.link.statusStep, 0);
    }

    // The query's progress and its result belong to the frame that answered it: only another
    // frame's device information starts it afresh, not a device that is merely opened.
    void anotherFramesAnswerStartsTheQueryAfresh_data()
    {
        QTest::addColumn<bool>("otherDevice");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("afresh");
        QTest::newRow("the same frame opened again, answering") << false << true << false;
        QTest::newRow("another device opened, not asked") << true << false << false;
        QTest::newRow("another frame answering") << true << true << true;
    }
    void anotherFramesAnswerStartsTheQueryAfresh()
    {
        QFETCH(bool, otherDevice);
        QFETCH(bool, answers);
        QFETCH(bool, afresh);
        SimLink s;
        s.backend.addFrame();
        s.backend.addFrame();
        QVERIFY(s.connect());
        const QByteArray first = s.currentPath();
        s.link.statusStep = 3;
        s.link.Close_Current_Hid();
        auto target =
            std::find_if(s.link.Devices.begin(), s.link.Devices.end(),
                         [&](const HidDevice &d) { return (d.path != first) == otherDevice; });
        QVERIFY(target != s.link.Devices.end());
        QVERIFY(s.link.Open_Device(&*target));
        QCOMPARE(s.link.statusStep, 3);
        QCOMPARE(s.link.deviceReady.load(), 1);
        if (answers) {
            s.link.sendCommand(BOOT_CMD_READ_INFO, nullptr, 0);
            s.run(60, false);
            QCOMPARE(s.link.infoDevicePath, target->path);
        }
        QCOMPARE(s.link.statusStep, afresh ? 0 : 3);
        QCOMPARE(s.link.deviceReady.load(), afresh ? 0 : 1);
    }

    // A silent interface plugged in while the product information window is active (so the
    // connect step leaves the query to that window) is probed and dropped; the frame stays ready.
    void silentInterfaceLeavesTheFrameReady()
    {
        SimLink s;
        auto frame = s.backend.addFrame();
        QVERIFY(s.connect());
        s.hooks.productInfoIsActive = true;
        auto silent = s.backend.addInterface(FrameSim::InterfaceShape::SilentFrame);
        s.link.refreshDevices();
        QVERIFY(s.link.probeRunning());
        s.run(1000);
        QVERIFY(!s.link.probeRunning());
        QCOMPARE(commandsOf(*silent), (QStringList{"21:00", "10"}));
        QCOMPARE(s.link.Devices.size(), size_t(1));
        QCOMPARE(s.currentPath(), frame->path());
        QCOMPARE(s.link.connected.load(), 1);
        QCOMPARE(s.link.deviceReady.load(), 1);
        QCOMPARE(s.link.infoDevicePath, frame->path());
    }

    void recordsBelongToTheFrameKeptAfterAProbe_data()
    {
        QTest::addColumn<bool>("productInfoActive");
        QTest::newRow("the connect step reads the frame again") << false;
        QTest::newRow("the product information window is to read it") << true;
    }
    void recordsBelongToTheFrameKeptAfterAProbe()
    {
        QFETCH(bool, productInfoActive);
        SimLink s;
        auto first = s.backend.addFrame();
        const QByteArray firstInfo = deviceInfoBytes(30, 505, 2000, 1, 4, 0x01);
        first->setDeviceInfo(firstInfo);
        QVERIFY(s.connect());

        // A second frame answers the probe with its own device information; the first is kept.
        auto second = s.backend.addFrame();
        second->setDeviceInfo(deviceInfoBytes(85, 540, 3000, 2, 4, 0x01));
        s.hooks.productInfoIsActive = productInfoActive;
        s.link.refreshDevices();
        s.run(1000);
        QVERIFY(!s.link.probeRunning());
        QCOMPARE(s.currentPath(), first->path());
        QCOMPARE(commandsOf(*second).mid(0, 2), (QStringList{"21:00", "10"}));
        // Flash is written only with the map of the frame that is current.
        std::vector<quint8> block(64, 0x5A);
        BlockWriteHeader header;
        header.blockType = BLOCK_CALIBRATION;
        header.flashAddress = first->regions().calibrationAddress;
        QCOMPARE(s.link.startBulkWrite(1, 64, block.data(), 64, &header).has_value(),
                 !productInfoActive);
        if (productInfoActive) {
            // What the link holds came partly from the other frame: not ready until read again.
            QCOMPARE(s.link.deviceReady.load(), 0);
            QCOMPARE(s.link.statusStep, 0);
            return;
        }
        QCOMPARE(s.link.deviceReady.load(), 1);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(s.link.deviceInfo.data()), 16),
                 firstInfo);
        QCOMPARE(s.link.hardwareVersionText, QStringLiteral("5.5"));
    }

    void rememberedDeviceGoneFallsBackToTheFirstThatOpens()
    {
        SimLink s;
        auto first = s.backend.addFrame();
        QVERIFY(s.connect());
        QCOMPARE(s.currentPath(), first->path());

        // A second frame and a decoy arrive; while they are probed the first frame goes.
        auto second = s.backend.addFrame();
        auto decoy = s.backend.addInterface(FrameSim::InterfaceShape::SilentFrame);
        s.link.refreshDevices();
        QVERIFY(s.link.probeRunning());
        s.link.probeStep();                    // remembers the first frame
        for (int step = 0; step < 5; ++step) { // the second frame asked and kept, the decoy asked
            s.link.probeStep();
            s.run(20, false);
        }
        QCOMPARE(s.currentPath(), decoy->path());
        first->unplug();
        s.link.refreshDevices(); // drops the first frame, listed before the decoy
        s.link.probeStep();      // the decoy's second step: it goes, found by its path
        QCOMPARE(s.link.Devices.size(), size_t(1));
        QCOMPARE(s.link.Devices[0].path, second->path());

        QVERIFY(s.runUntilReady());
        QCOMPARE(s.currentPath(), second->path());
        QCOMPARE(s.link.connected.load(), 1);
    }

    void emptyListGivesNoConnectionAtOnce()
    {
        ScriptedLink s({});
        QVERIFY(!s.link.refreshDevices());
        QVERIFY(!s.link.probeRunning());
        QCOMPARE(s.link.connected.load(), 0);
    }

    void nothingOpensForgetsEveryDeviceForTheNextProbe()
    {
        ScriptedLink s({"/dev/hidraw1", "/dev/hidraw2"});
        s.link.EnumerateHidDevice();
        for (HidDevice &device : s.link.Devices)
            device.isNew = false; // probed before
        s.backend.refuseOpen = {"/dev/hidraw1", "/dev/hidraw2"};
        QVERIFY(!s.link.refreshDevices());
        QVERIFY(s.link.Devices.empty());
        QCOMPARE(s.link.connected.load(), 0);
        QVERIFY(!s.link.probeRunning());

        // The next scan finds them new again and probes them.
        s.backend.refuseOpen.clear();
        QVERIFY(!s.link.refreshDevices());
        QCOMPARE(s.listed(), (QList<QByteArray>{"/dev/hidraw1", "/dev/hidraw2"}));
        QVERIFY(std::all_of(s.link.Devices.begin(), s.link.Devices.end(),
                            [](const HidDevice &d) { return d.isNew; }));
        QVERIFY(s.link.probeRunning());
    }

    void vanishedCurrentDeviceIsClosedAndTheNextOpened()
    {
        ScriptedLink s({"/dev/hidraw1", "/dev/hidraw2"});
        s.link.EnumerateHidDevice();
        for (HidDevice &device : s.link.Devices)
            device.isNew = false;
        QVERIFY(s.link.Open_Device(&s.link.Devices.front()));
        const HidHandle first = s.link.currentDevice->handle;
        s.backend.interfaces.erase(s.backend.interfaces.begin());
        CapturedOutput log;
        QVERIFY(s.link.refreshDevices());
        QVERIFY(log.text().contains("Devices.erase:/dev/hidraw1\n"));
        QVERIFY(!s.backend.openHandles.count(first));
        QCOMPARE(s.link.currentDevice->path, QByteArray("/dev/hidraw2"));
        QCOMPARE(s.listed(), QList<QByteArray>{"/dev/hidraw2"});
        QCOMPARE(s.link.connected.load(), 1);
    }

    // The frame worked with is unplugged and back before the scan that its notices bring: the
    // handle opened before is dead although the node is listed again. The scan opens the frame
    // anew, as one between would have, and what is sent reaches it; nothing owed to it before
    // follows it.
    void framePluggedBackBeforeTheScanIsOpenedAnew()
    {
        SimLink s;
        auto frame = s.backend.addFrame();
        QVERIFY(s.connect());
        const quint64 attachment = s.link.currentDevice->attachment;
        frame->unplug();
        s.run(100);
        frame->plugIn();
        s.link.refreshDevices();
        QVERIFY(s.runUntilReady());
        QCOMPARE(s.currentPath(), frame->path());
        QVERIFY(s.link.currentDevice->attachment != attachment);
        QCOMPARE(s.link.connected.load(), 1);

        frame->clearReceived();
        const quint8 payload[2] = {0xA5, 1};
        s.link.sendCommand(BOOT_CMD_READ_INFO, payload, 2);
        s.run(100);
        QVERIFY(commandsOf(*frame).contains(QString::number(BOOT_CMD_READ_INFO, 16)));
        QCOMPARE(s.backend.openHandleCount(), 1);
    }

    void scanDuringTheProbeKeepsUntriedDevicesNew()
    {
        ScriptedLink s({"/dev/hidraw1", "/dev/hidraw2", "/dev/hidraw3"});
        s.link.refreshDevices();
        s.link.probeStep();
        s.link.probeStep(); // asks hidraw1
        QCOMPARE(s.link.currentDevice->path, QByteArray("/dev/hidraw1"));
        s.backend.interfaces.push_back(frameInterface("/dev/hidraw4")); // plugged in meanwhile
        s.link.refreshDevices();
        QVERIFY(s.link.probeRunning());
        QCOMPARE(s.link.currentDevice->path, QByteArray("/dev/hidraw1")); // the probe's device
        QCOMPARE(s.link.connected.load(), 1); // its answer can still be asked for
        QCOMPARE(s.listed().size(), 4);
        QVERIFY(!s.link.Devices[0].isNew);
        QVERIFY(s.link.Devices[1].isNew);
        QVERIFY(s.link.Devices[2].isNew);
        QVERIFY(s.link.Devices[3].isNew);
    }

    void probeKeepsTryingWhileNothingOpens()
    {
        ScriptedLink s({"/dev/hidraw1"});
        s.link.refreshDevices();
        s.link.probeStep();
        s.link.probeStep(); // asks
        s.answerDeviceInformation();
        s.link.probeStep();
        s.link.probeStep(); // answered: kept
        QCOMPARE(s.listed(), QList<QByteArray>{"/dev/hidraw1"});
        s.backend.refuseOpen = {"/dev/hidraw1"};
        s.link.probeStep(); // no device left to ask
        for (int tick = 0; tick < 4; ++tick) {
            s.link.probeStep();
            QVERIFY(s.link.probeRunning());
            QVERIFY(!s.link.currentDevice);
            QCOMPARE(s.link.connected.load(), 0);
        }
        s.backend.refuseOpen.clear();
        s.link.probeStep();
        QVERIFY(!s.link.probeRunning());
        QCOMPARE(s.link.probeState, 0);
        QCOMPARE(s.link.currentDevice->path, QByteArray("/dev/hidraw1"));
        QCOMPARE(s.link.connected.load(), 1);
        QCOMPARE(s.link.linkStatusText, QStringLiteral("PanelConnect"));
        QVERIFY(s.link.statusQueryRunning());
    }

    void blockWritesOnlyToAFrameThatAnswered()
    {
        SimLink s;
        auto frame = s.backend.addFrame();
        std::vector<quint8> block(64, 0x5A);
        BlockWriteHeader header;
        header.blockType = BLOCK_CALIBRATION;
        header.flashAddress = frame->regions().calibrationAddress;

        // Opened by hand before it has said anything.
        s.link.EnumerateHidDevice();
        QVERIFY(s.link.Open_Device(&s.link.Devices.front()));
        s.link.connected = 1;
        QVERIFY(!s.link.startBulkWrite(1, 64, block.data(), 64, &header));
        s.link.Close_Current_Hid();
        s.link.Devices.clear();

        QVERIFY(s.connect());
        // A second interface arrives: during its probe nothing is written.
        s.backend.addInterface(FrameSim::InterfaceShape::SilentFrame);
        s.link.refreshDevices();
        for (int step = 0; step < 3; ++step) {
            QVERIFY(!s.link.startBulkWrite(1, 64, block.data(), 64, &header));
            s.link.probeStep();
        }
        QVERIFY(s.runUntilReady());
        QCOMPARE(s.currentPath(), frame->path());
        frame->clearReceived();
        QVERIFY(s.link.startBulkWrite(1, 64, block.data(), 64, &header));
        s.run(100);
        QCOMPARE(s.link.bulkSent.load(), 64);
        const QStringList commands = commandsOf(*frame);
        QVERIFY(!commands.isEmpty());
        QCOMPARE(commands.first(), QString::number(BLOCK_CALIBRATION, 16));
    }

    // A block accepted for one frame goes to no other. The I/O thread had not reached it when
    // the frame was unplugged and the scan opened the next frame: that frame gets no chunk and
    // no reboot, and the job ends as given up.
    void blockGoesOnlyToTheFrameItWasAcceptedFor()
    {
        SimLink s;
        auto first = s.backend.addFrame();
        auto second = s.backend.addFrame();
        QVERIFY(s.connect());
        QCOMPARE(s.currentPath(), first->path());
        second->clearReceived();
        const int secondReboots = second->rebootCount();
        CalibrationWrite write(*first);
        const std::optional<usbcommuncation::BulkJob> job = write.start(s.link);
        QVERIFY(job);

        first->unplug();
        s.link.refreshDevices();
        QCOMPARE(s.currentPath(), second->path());
        QCOMPARE(s.link.connected.load(), 1);
        s.run(500);

        QVERIFY(s.link.bulkJobOutcome(*job) == usbcommuncation::BulkState::Abandoned);
        QCOMPARE(s.link.bulkSent.load(), 0);
        QVERIFY(second->blockEvents().empty());
        QVERIFY(!commandsOf(*second).contains(QString::number(BLOCK_CALIBRATION, 16)));
        QCOMPARE(second->rebootCount(), secondReboots);
    }

    // A probe of a frame plugged in between a block's end and its reboots closes the frame that
    // took the block and opens it again afterwards: the reboots it is owed wait and then reach
    // it, the link's two and the two the calibration download sends at its end, wherever that
    // end falls; the probed frame gets none. Until they have gone out a switch to another
    // frame waits for them.
    void rebootsOwedToAFrameOutlastAProbe_data()
    {
        QTest::addColumn<bool>("rebootsQueued"); // before the scan
        QTest::addColumn<bool>("writerOwes");
        QTest::addColumn<int>("writerEndsAtMs"); // after the scan
        QTest::newRow("gain download") << false << false << 0;
        QTest::newRow("gain download, its reboots queued") << true << false << 0;
        QTest::newRow("calibration download, its end seen before the probe's first step")
            << false << true << 10;
        QTest::newRow("calibration download, its end seen while the new frame is asked")
            << false << true << 120;
        QTest::newRow("calibration download, its end seen after the probe")
            << false << true << 1000;
    }
    void rebootsOwedToAFrameOutlastAProbe()
    {
        QFETCH(bool, rebootsQueued);
        QFETCH(bool, writerOwes);
        QFETCH(int, writerEndsAtMs);
        SimLink s;
        auto first = s.backend.addFrame();
        QVERIFY(s.connect());
        const int firstReboots = first->rebootCount();
        CalibrationWrite write(*first);
        const std::optional<usbcommuncation::BulkJob> job = write.start(s.link);
        QVERIFY(job);
        if (writerOwes)
            s.link.expectRebootAfterDownload(*job);
        s.link.runPass(); // the whole block; its reboots are queued on the next pass
        QVERIFY(s.link.bulkState == usbcommuncation::BulkState::Finished);
        if (rebootsQueued) {
            s.link.runPass();
            QCOMPARE(s.link.queuedReports(), 2);
            QCOMPARE(s.link.bulkIdle.load(), 1);
        }

        auto second = s.backend.addFrame();
        s.link.refreshDevices();
        QVERIFY(s.link.probeRunning());
        QVERIFY(s.link.frameOwed());
        for (int t = 10; t <= 1500; t += 10) {
            s.run(10);
            if (t == 120) {
                QCOMPARE(s.currentPath(), second->path()); // asked
                QVERIFY(s.link.frameOwed());
            }
            if (writerOwes && t == writerEndsAtMs) {
                QVERIFY(s.link.bulkJobOutcome(*job) == usbcommuncation::BulkState::Finished);
                s.link.rebootAfterDownload(*job);
            }
        }
        QVERIFY(!s.link.probeRunning());
        QCOMPARE(s.currentPath(), first->path());
        QVERIFY(commandsOf(*second).contains(QStringLiteral("10"))); // it was asked
        QCOMPARE(first->rebootCount() - firstReboots, writerOwes ? 4 : 2);
        QCOMPARE(second->rebootCount(), 0);
        QCOMPARE(s.link.heldReboots(), 0);
        QVERIFY(!s.link.frameOwed());
    }

    void gainRecordContinuationIsNotTakenForAReply_data()
    {
        QTest::addColumn<int>("continuationType");
        QTest::newRow("device information type") << int(BOOT_CMD_READ_INFO);
        QTest::newRow("ship information type") << int(BOOT_CMD_READ_SHIP_INFO);
        QTest::newRow("application reply type") << int(APP_CMD_READ_PARAM);
        QTest::newRow("application piece type") << int(APP_CMD_SET_MODE);
    }
    void gainRecordContinuationIsNotTakenForAReply()
    {
        QFETCH(int, continuationType);
        SimLink s;
        auto frame = s.backend.addFrame();
        const QByteArray record = recordWithContinuationType(quint8(continuationType));
        frame->setFactoryRecord(record);
        QVERIFY(s.connect());
        QCOMPARE(
            QByteArray(reinterpret_cast<const char *>(s.link.factoryParam.data()), gainRecordSize),
            record);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(s.link.deviceInfo.data()), 16),
                 FrameSim::DeviceProfile::standard().deviceInfo);
        QCOMPARE(s.link.serialNumberText, QString::fromLatin1(FrameSim::ShipInfo().serial));
        QCOMPARE(s.link.modelText, QString::fromLatin1(FrameSim::ShipInfo().model));
        QCOMPARE(s.hooks.calls.count("ShowParam"), 1);
        s.deliverPostedCalls();
        QVERIFY(s.hooks.calls.filter("notice").isEmpty());
    }

    void boxesAreShownAfterTheReplyHandling_data()
    {
        QTest::addColumn<bool>("absentFactoryRecord");
        QTest::addColumn<bool>("shortAppBlock");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no factory record")
            << true << false << QStringLiteral("notice InvalidParam");
        QTest::newRow("application block too short")
            << false << true << QStringLiteral("notice 获取数据长度有误，解析失败！       ");
    }
    void boxesAreShownAfterTheReplyHandling()
    {
        QFETCH(bool, absentFactoryRecord);
        QFETCH(bool, shortAppBlock);
        QFETCH(QString, notice);
        SimLink s;
        auto frame = s.backend.addFrame();
        if (absentFactoryRecord) {
            QByteArray record = FrameSim::defaultFactoryRecord();
            record[0] = char(0xFF);
            frame->setFactoryRecord(record);
        }
        if (shortAppBlock)
            frame->setAppParamBlock(FrameSim::defaultAppParamBlock().left(197));
        QVERIFY(s.connect());
        QVERIFY(!s.hooks.calls.contains(notice)); // not inside the poll
        s.deliverPostedCalls();
        QCOMPARE(s.hooks.calls.count(notice), 1);
        QCOMPARE(s.hooks.calls.count("ShowParam"), absentFactoryRecord ? 0 : 1);
        QCOMPARE(int(s.link.xBoardCount), shortAppBlock ? 0 : 3);
    }

    void pollFromInsideAHandlerDoesNothing()
    {
        // A handler that runs a nested event loop lets the 20 ms poll fire inside it.
        struct NestingHooks : RecordingLinkHooks
        {
            usbcommuncation *link = nullptr;
            void gainTableShowParam(const quint8 *record, int length) override
            {
                RecordingLinkHooks::gainTableShowParam(record, length);
                link->dataLink();
            }
        };
        SimulatedLinkRig<NestingHooks> s;
        s.hooks.link = &s.link;
        s.backend.addFrame();
        QVERIFY(s.connect());
        QCOMPARE(s.hooks.calls.count("ShowParam"), 1);
        QCOMPARE(s.hooks.calls.count("ShowUserParam"), 1); // the report after it handled once
        QCOMPARE(int(s.link.xBoardCount), 3);
    }

    void receivePollLogsDriftOnce_data()
    {
        QTest::addColumn<int>("keptBefore"); // reports the I/O thread counted earlier
        QTest::addColumn<bool>("logged");
        QTest::newRow("within 10") << 9 << false;
        QTest::newRow("more than 10 ahead") << 25 << true;
    }
    void receivePollLogsDriftOnce()
    {
        QFETCH(int, keptBefore);
        QFETCH(bool, logged);
        ScriptedLink s({"/dev/hidraw1"});
        s.link.dataLink(); // no device yet: nothing happens
        s.link.EnumerateHidDevice();
        QVERIFY(s.link.Open_Device(&s.link.Devices.front()));
        s.link.connected = 1;
        s.link.usbRev = keptBefore;
        CapturedOutput log;
        s.answerDeviceInformation(); // one report kept and handled
        QCOMPARE(s.link.infoReceived, 1);
        const QString line = QStringLiteral("usbRev:%1  usbPrc:1").arg(keptBefore + 1);
        QCOMPARE(log.text().count(line), logged ? 1 : 0);
        QCOMPARE(s.link.usbRev.load(), logged ? 0 : keptBefore + 1);
        s.link.dataLink();
        QCOMPARE(log.text().count("usbRev:"), logged ? 1 : 0);
    }

    void deviceTextsInTheCurrentLanguage()
    {
        SimLink s;
        auto frame = s.backend.addFrame();
        frame->setDeviceInfo(deviceInfoBytes(30, 505, 2000, 1, 4, 0x05));
        s.hooks.translation = QStringLiteral(DEVICE_TEXTS_EN_QM);
        QVERIFY(s.connect());
        QCOMPARE(s.link.flashStateText, QStringLiteral("Normal"));
        QCOMPARE(s.link.runStateText, QStringLiteral("Error 1"));
        QCOMPARE(s.link.runStateOk, 0);
        // Only for the decoding: the program's texts are back in their own language.
        QCOMPARE(QCoreApplication::translate("QThread", "正常"), QStringLiteral("正常"));
    }

    void adRecordingFollowsTheSignalViewSwitch_data()
    {
        QTest::addColumn<bool>("folderBlocked");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file created") << false << QString() << QStringLiteral("showLogFileName");
        QTest::newRow("cannot create")
            << true << QString() << QStringLiteral("notice log creat error!       ");
        QTest::newRow("cannot create, translated")
            << true << QStringLiteral(DEVICE_TEXTS_EN_QM)
            << QStringLiteral("notice Cannot create the log file!       ");
    }
    void adRecordingFollowsTheSignalViewSwitch()
    {
        QFETCH(bool, folderBlocked);
        QFETCH(QString, translation);
        QFETCH(QString, expected);
        QTemporaryDir workDir;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(workDir.path()));
        if (folderBlocked) {
            QFile blocker(workDir.filePath("data")); // a file where the folder should be
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        {
            SimLink s;
            s.backend.addFrame();
            s.hooks.translation = translation;
            QVERIFY(s.connect());
            s.hooks.logOn = true;
            s.link.startAdStream();
            s.run(200);
            if (folderBlocked) // the box is posted, not shown inside the poll
                QVERIFY(s.hooks.calls.filter("notice").isEmpty());
            s.deliverPostedCalls();
            QCOMPARE(s.hooks.calls.filter(expected).size(), 1);
            if (!folderBlocked) {
                const QStringList files = QDir(workDir.filePath("data")).entryList(QDir::Files);
                QCOMPARE(files.size(), 1);
                QVERIFY(s.hooks.calls.contains("showLogFileName " + s.link.adLogger.fileName()));
                QVERIFY(QFileInfo(s.link.adLogger.fileName()).size() > 0);
            }
            s.link.adLogger.close();
        }
        QVERIFY(QDir::setCurrent(previous));
    }

    void adStreamFillsTheScanStore()
    {
        SimLink s;
        auto frame = s.backend.addFrame();
        QVERIFY(s.connect());
        AdFrameHeader other; // whatever an earlier stream left: the frame's geometry replaces it
        other.xScanCount = 1;
        other.yScanCount = 1;
        other.xLedCount = 5;
        other.yLedCount = 5;
        QVERIFY(adDataStore.configure(other));
        const quint32 generation = adDataStore.layoutGeneration();
        DiagnosticResult selfTest; // the self-test's check timer runs
        s.hooks.diagnostic = &selfTest;
        s.link.startAdStream();
        s.run(600);
        QVERIFY(frame->framesSent() > 10);
        const FrameSim::AdGeometry geometry = frame->geometry();
        QCOMPARE(adDataStore.xLedCount(), int(geometry.xLedCount));
        QCOMPARE(adDataStore.yLedCount(), int(geometry.yLedCount));
        QCOMPARE(adDataStore.xScanCount(), geometry.xScanCount());
        QCOMPARE(adDataStore.yScanCount(), geometry.yScanCount());
        QCOMPARE(adDataStore.xScanOffset(1), int(geometry.xOffsets[1]));
        QCOMPARE(adDataStore.layoutGeneration(), generation + 1); // configured once, not per frame
        QVERIFY(adDataStore.frameCount() > 0);
        const quint8 *row = adDataStore.signalRow(0);
        QVERIFY(row);
        QVERIFY(std::any_of(row, row + adDataStore.xLedCount(), [](quint8 v) { return v != 0; }));
        QCOMPARE(s.link.frameFamily, 0x10);
        QVERIFY(selfTest.evaluationCount > 0);
        QCOMPARE(int(selfTest.resultsArrived), 1);
        QCOMPARE(int(selfTest.signalPresent), 1);
    }

    // Extended frames whose last scans slant either way: the main rows always reach the store;
    // each extra row holds (last offset + 1) samples, none for a negative last offset.
    void extendedStreamWithSlantedLastScans_data()
    {
        QTest::addColumn<int>("lastOffset");
        QTest::newRow("last offset 0") << 0;
        QTest::newRow("last offset +6") << 6;
        QTest::newRow("last offset -6") << -6;
    }
    void extendedStreamWithSlantedLastScans()
    {
        QFETCH(int, lastOffset);
        SimLink s;
        auto frame = s.backend.addFrame();
        FrameSim::AdGeometry geometry;
        geometry.xLedCount = 40;
        geometry.yLedCount = 24;
        geometry.xOffsets = {0, qint16(-lastOffset), qint16(lastOffset)};
        geometry.yOffsets = {0, qint16(-lastOffset), qint16(lastOffset)};
        frame->setGeometry(geometry);
        frame->setAdFrameType(0x40);
        QVERIFY(s.connect());
        adDataStore.reset();
        CapturedOutput log;
        s.link.startAdStream();
        s.run(400);
        QVERIFY(frame->framesSent() > 5);
        QVERIFY(!log.text().contains("AD frame dropped"));
        QCOMPARE(s.link.frameFamily, 0x40);
        QCOMPARE(adDataStore.xScanOffset(2), lastOffset);
        QVERIFY(adDataStore.frameCount() > 0);
        for (int r : {0, adDataStore.xScanCount()}) { // the straight scans see every LED
            const quint8 *row = adDataStore.signalRow(r);
            QVERIFY(std::all_of(row, row + adDataStore.rowLength(r), [](quint8 v) { return v != 0; }));
        }
        const int extraLength = std::max(0, lastOffset + 1);
        for (int k = 0; k < 2 * AD_EXTRA_ROWS_PER_AXIS; ++k) {
            const int r = adDataStore.scanCount() + k;
            const quint8 *row = adDataStore.signalRow(r);
            for (int i = 0; i < adDataStore.rowLength(r); ++i)
                QCOMPARE(row[i] != 0, i < extraLength);
        }
    }

    void touchFramesReachTheWindows()
    {
        SimLink s;
        auto frame = s.backend.addFrame();
        s.hooks.drawExists = true;
        s.hooks.drawActive = true;
        QVERIFY(s.connect());
        frame->press(1000, 2000, 3, 200);
        s.run(100);
        QVERIFY(s.link.touchPointCount >= 1);
        QCOMPARE(int(s.link.touchPoints[0].x), 1000);
        QCOMPARE(int(s.link.touchPoints[0].y), 2000);
        QCOMPARE(int(s.link.touchPoints[0].id), 3);
        QCOMPARE(s.link.touchPoints[0].status, TOUCH_STATUS_TOUCHING);
        QCOMPARE(s.link.touchPointsNew, quint8(1));
        QVERIFY(s.hooks.calls.contains("repaint"));
        QVERIFY(s.hooks.calls.contains("pushTouchFrame 1"));
    }
};

QTEST_GUILESS_MAIN(tst_usbcommconnect)
#include "tst_usbcommconnect.moc"
