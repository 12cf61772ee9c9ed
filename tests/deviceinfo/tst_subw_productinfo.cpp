// The product information window over the real link and simulated frames: what the frame sent
// shows in the fields, devices can be picked, the serial report and the restart reach the frame.
#include "framelinkfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
const QString BLANKS = QStringLiteral("       ");

QString field(const char *name)
{
    return productInfoWindow->findChild<QLineEdit *>(name)->text();
}

template <typename T> T *control(const char *name)
{
    return productInfoWindow->findChild<T *>(name);
}

QByteArray deviceInfoWith(quint16 hardwareVersion, quint8 runFlags)
{
    QByteArray info = SimulatedFrames::standardDeviceInfo();
    info[8] = char(hardwareVersion & 0xFF);
    info[9] = char(hardwareVersion >> 8);
    info[14] = char(runFlags);
    return info;
}

// Shows the window once the link has read the frame and runs until its fields are filled.
bool showFilled(FrameLinkFixture &f)
{
    if (!f.runUntilRead())
        return false;
    if (!productInfoWindow)
        productInfoWindow = new subw_productInfo;
    productInfoWindow->show();
    return f.runUntil([] {
        return !productInfoWindow->statusPollRunning() &&
               !field("lineEdit_productSerial").isEmpty() &&
               field("lineEdit_productSerial") != QLatin1String("N/A");
    });
}

// Picks a frame in the device combo by its path, not by its place in the list.
bool pickDevice(const QString &path)
{
    auto *devices = productInfoWindow->findChild<QComboBox *>("cmbx_devices");
    const int index = devices->findText(path);
    if (index < 0)
        return false;
    devices->setCurrentIndex(index);
    return true;
}

// Waits until the link's I/O thread, running for real, has brought the condition about; the
// limit only ends a test whose thread hangs.
template <class Condition> bool awaitIoThread(Condition condition)
{
    QDeadlineTimer limit(10000);
    while (!condition()) {
        if (limit.hasExpired())
            return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

// With the I/O thread running: the frames' time and the windows' move 10 ms a step, the thread
// sends what is queued before the next step, and the receive poll runs every 20 ms.
template <class Condition> bool stepWithIoThread(FrameLinkFixture &f, Condition condition)
{
    usbcommuncation &link = f.rig.link;
    for (int t = 0; t < READ_TIME_MS && !condition(); t += 10) {
        f.rig.backend.advance(10);
        if (!awaitIoThread([&] { return link.queuedReports() == 0; }))
            return false;
        if (t % 20 == 0)
            link.dataLink();
        f.rig.windowClock.advance(10);
    }
    return condition();
}

// Frame 0 read and shown; then a third frame is plugged in, and the main window's scan starts
// the probe.
bool probeAThirdFrame(FrameLinkFixture &f)
{
    f.start();
    if (!showFilled(f))
        return false;
    f.sim.addFrame();
    f.rig.link.refreshDevices();
    productInfoWindow->refreshDeviceList();
    return f.rig.link.probeRunning();
}

const QStringList TEN_FIELDS = {"lineEdit_xPcbs",        "lineEdit_xPcbLeds",
                                "lineEdit_yPcbs",        "lineEdit_yPcbLeds",
                                "lineEdit_productSize",  "lineEdit_customType",
                                "lineEdit_hardwareInfo", "lineEdit_softwareInfo",
                                "lineEdit_shipDateTime", "lineEdit_productSerial"};
} // namespace

class tst_subw_productinfo : public QObject
{
    Q_OBJECT
private slots:
    void showsWhatTheFrameSent_data()
    {
        QTest::addColumn<QByteArray>("deviceInfo");
        QTest::addColumn<QString>("hardware");
        QTest::addColumn<QString>("software");
        QTest::newRow("transmit-power hardware, running")
            << deviceInfoWith(540, 0x01) << "v5.40 [正常]"
            << "v3.0 - 1.23.4 [正常]";
        QTest::newRow("sample-point hardware, error 1")
            << deviceInfoWith(505, 0x05) << "v5.5 [正常]"
            << "v3.0 - 1.23.4 [错误 1]";
    }
    void showsWhatTheFrameSent()
    {
        QFETCH(QByteArray, deviceInfo);
        QFETCH(QString, hardware);
        QFETCH(QString, software);
        FrameLinkFixture f;
        f.sim.setDeviceInfo(0, deviceInfo);
        f.sim.setShip(0, "SN-4711", "TF-55-R20");
        f.start();
        QVERIFY(showFilled(f));
        QCOMPARE(field("lineEdit_productSerial"), QStringLiteral("SN-4711"));
        QCOMPARE(field("lineEdit_customType"), QStringLiteral("TF-55-R20"));
        QCOMPARE(field("lineEdit_hardwareInfo"), hardware);
        QCOMPARE(field("lineEdit_softwareInfo"), software);
        QCOMPARE(field("lineEdit_shipDateTime"), QStringLiteral("2023-11-14 22:13:20"));
        QCOMPARE(field("lineEdit_xPcbs"), QStringLiteral("3"));
        QCOMPARE(field("lineEdit_yPcbs"), QStringLiteral("2"));
        QCOMPARE(field("lineEdit_xPcbLeds"), QStringLiteral("[120]: 40,40,40,"));
        QCOMPARE(field("lineEdit_yPcbLeds"), QStringLiteral("[72]: 36,36,"));
        QCOMPARE(productInfoWindow->boardsA.size(), 5);
        QCOMPARE(productInfoWindow->boardsA.at(3).axis, BOARD_AXIS_Y);
        QCOMPARE(productInfoWindow->boardsA.at(3).firstLed, quint16(0));
        QVERIFY(!productInfoWindow->statusPollRunning());
    }

    void showsNotAvailableWithoutFrame()
    {
        FrameLinkFixture f(0);
        f.start();
        productInfoWindow = new subw_productInfo;
        productInfoWindow->show();
        for (const QString &name : TEN_FIELDS)
            QCOMPARE(field(name.toLatin1().constData()), QStringLiteral("N/A"));
        QCOMPARE(control<QComboBox>("cmbx_devices")->count(), 0);
        QVERIFY(!productInfoWindow->statusPollRunning());
    }

    void incompleteTextsAreAskedForAgain()
    {
        FrameLinkFixture f;
        f.sim.setShip(0, QByteArray(), "TF-55-R20");
        f.start();
        QVERIFY(f.runUntilRead());
        productInfoWindow = new subw_productInfo;
        productInfoWindow->show();
        QVERIFY(f.runUntil([] { return productInfoWindow->refreshRetryPending(); }));
        QVERIFY(!productInfoWindow->statusPollRunning());
        QCOMPARE(field("lineEdit_productSerial"), QStringLiteral("N/A"));
        QCOMPARE(field("lineEdit_customType"), QStringLiteral("N/A"));
        // The retry reads the frame again, and fills the fields once the texts are there.
        f.sim.setShip(0, "SN-LATE", "TF-55-R20");
        f.runUntil([] { return field("lineEdit_productSerial") == QLatin1String("SN-LATE"); });
        QCOMPARE(field("lineEdit_productSerial"), QStringLiteral("SN-LATE"));
    }

    void secondFrameCanBePicked()
    {
        FrameLinkFixture f(2);
        f.sim.setShip(1, "SN-SECOND", "TF-SECOND");
        f.start();
        QVERIFY(showFilled(f));
        auto *devices = control<QComboBox>("cmbx_devices");
        f.runUntil([&] { return devices->count() >= 2; });
        QCOMPARE(devices->count(), 2);
        QCOMPARE(devices->itemText(0), QStringLiteral("sim:frame0"));
        QCOMPARE(devices->itemText(1), QStringLiteral("sim:frame1"));
        QCOMPARE(field("lineEdit_productSerial"), QStringLiteral("SN20231114001"));

        QVERIFY(pickDevice(QStringLiteral("sim:frame1")));
        QVERIFY(HIDSendThread->currentDevice);
        QCOMPARE(HIDSendThread->currentDevice->path, QByteArray("sim:frame1"));
        f.runUntil([] { return field("lineEdit_productSerial") == QLatin1String("SN-SECOND"); });
        QCOMPARE(field("lineEdit_productSerial"), QStringLiteral("SN-SECOND"));
        QCOMPARE(field("lineEdit_customType"), QStringLiteral("TF-SECOND"));
        QVERIFY(f.notices.isEmpty());
    }

    // Picking another frame while a gain download waits on a slow chunk: the window thread does
    // not wait, the whole block and its reboots reach the first frame, then the chosen frame
    // opens and is read. The I/O thread runs for real; the frames' time moves by hand.
    void switchWaitsForTheBlockWrite()
    {
        FrameLinkFixture f(2);
        f.sim.setShip(1, "SN-SECOND", "TF-SECOND");
        usbcommuncation &link = f.rig.link;
        const std::shared_ptr<SimClock> clock = f.rig.backend.clock();
        link.setClock([clock] { return clock->nowMicroseconds() / 1000; });
        f.start();
        QVERIFY(showFilled(f));
        auto *devices = control<QComboBox>("cmbx_devices");
        f.runUntil([&] { return devices->count() >= 2; });
        QCOMPARE(devices->count(), 2);
        const std::shared_ptr<FrameSim> first = f.rig.backend.interfaceAt(0);
        const int rebootsBefore = f.sim.rebootCount(0);

        first->stallNextWrites(1, 200);
        link.start();
        control<QPushButton>("pushButton_download")->click();
        QCOMPARE(f.confirmations.size(), 1);
        QVERIFY(first->waitForStalledWrite(10000));
        QCOMPARE(link.bulkIdle.load(), 0);

        QVERIFY(pickDevice(QStringLiteral("sim:frame1")));
        QCOMPARE(first->stalledWrites(), 1); // the chunk is still out: nothing waited for it
        QCOMPARE(f.rig.currentPath(), QByteArray("sim:frame0"));
        QVERIFY(productInfoWindow->switchPending());

        // The chunk times out and goes again, the rest follows, then the link's reboots.
        f.rig.backend.advance(200);
        QVERIFY(awaitIoThread([&] { return link.bulkIdle == 1 && link.queuedReports() == 0; }));
        QVERIFY(link.bulkState == usbcommuncation::BulkState::Finished);
        QCOMPARE(link.bulkSent.load(), link.bulkTotal.load());
        const std::vector<SimulatedBlock> blocks = f.sim.blocks(0);
        QCOMPARE(int(blocks.size()), 1);
        QVERIFY2(blocks.front().committed, qPrintable(blocks.front().reason));
        QCOMPARE(blocks.front().address, f.sim.userAddress(0));
        QCOMPARE(blocks.front().image,
                 QByteArray(reinterpret_cast<const char *>(link.downloadImage.data()),
                            link.bulkTotal.load()));
        QCOMPARE(f.sim.rebootCount(0), rebootsBefore + 2);
        QCOMPARE(f.rig.currentPath(), QByteArray("sim:frame0"));

        QVERIFY(stepWithIoThread(f, [] { return !productInfoWindow->switchPending(); }));
        QCOMPARE(f.rig.currentPath(), QByteArray("sim:frame1"));
        QVERIFY(stepWithIoThread(
            f, [] { return field("lineEdit_productSerial") == QLatin1String("SN-SECOND"); }));
        QVERIFY(f.sim.blocks(1).empty());
        QCOMPARE(f.sim.rebootCount(1), 0);
        QCOMPARE(f.sim.rebootCount(0), rebootsBefore + 2);
        QVERIFY(f.notices.isEmpty());
    }

    // A third frame is plugged in and probed; the technician picks frame 1 at one of the probe's
    // steps. The probe returns to frame 0 and the pick follows: the link ends on frame 1, the list
    // names it, and no two frame handles are ever open.
    void pickDuringAProbeIsCarriedOutAfterIt_data()
    {
        QTest::addColumn<int>("step");
        for (int step = 0; step <= 4; ++step)
            QTest::addRow("probe step %d", step) << step;
    }
    void pickDuringAProbeIsCarriedOutAfterIt()
    {
        QFETCH(int, step);
        FrameLinkFixture f(2);
        QVERIFY(probeAThirdFrame(f));
        usbcommuncation &link = f.rig.link;
        auto *devices = control<QComboBox>("cmbx_devices");
        int mostHandles = 0;
        const auto probeAt = [&] {
            mostHandles = std::max(mostHandles, f.rig.backend.openHandleCount());
            return !link.probeRunning() || link.probeState == step;
        };
        QVERIFY(f.runUntil(probeAt, 1000));
        QVERIFY(link.probeRunning());

        QVERIFY(pickDevice(QStringLiteral("sim:frame1")));
        QVERIFY(f.runUntil(
            [&] {
                mostHandles = std::max(mostHandles, f.rig.backend.openHandleCount());
                return !link.probeRunning() && !productInfoWindow->switchPending();
            },
            2000));
        QCOMPARE(f.rig.currentPath(), QByteArray("sim:frame1"));
        QCOMPARE(devices->currentText(), QStringLiteral("sim:frame1"));
        QCOMPARE(devices->count(), 3);
        QCOMPARE(mostHandles, 1);
        QVERIFY(f.notices.isEmpty());
    }

    // The frame worked with is unplugged while the probe asks a new one, and the technician's
    // refresh scans at once; frame 1, listed first now, will not open (another program holds
    // it). The probe ends on frame 2, not the list's first entry, and the list names that one.
    void listNamesTheFrameTheProbeEndsOn()
    {
        FrameLinkFixture f(2);
        QVERIFY(probeAThirdFrame(f));
        usbcommuncation &link = f.rig.link;
        auto *devices = control<QComboBox>("cmbx_devices");
        QVERIFY(f.runUntil([&] { return link.probeState == 2; }, 1000));
        QCOMPARE(f.rig.currentPath(), QByteArray("sim:frame2"));
        f.sim.unplug(0);
        productInfoWindow->clickRefresh();
        productInfoWindow->refreshDeviceList();
        f.rig.backend.interfaceAt(1)->refuseOpens(true);
        QVERIFY(f.runUntil([&] { return !link.probeRunning(); }, 2000));
        QCOMPARE(f.rig.currentPath(), QByteArray("sim:frame2"));
        QCOMPARE(devices->count(), 2);
        QCOMPARE(devices->currentIndex(), 1);
        QCOMPARE(devices->currentText(), QStringLiteral("sim:frame2"));
        QVERIFY(!productInfoWindow->switchPending());
        QVERIFY(f.notices.isEmpty());
    }

    // Frame 0 owes the reboots of a block and will not open again while the probe runs: the
    // probe keeps trying it, and a pick of frame 1 ends that at once. The reboots owed to the
    // frame that did not come back are dropped; none reaches another frame.
    void pickEndsAProbeThatCannotReturn()
    {
        FrameLinkFixture f(2);
        f.start();
        QVERIFY(showFilled(f));
        usbcommuncation &link = f.rig.link;
        const int rebootsBefore = f.sim.rebootCount(0);
        std::vector<quint8> block(link.flashMap.paramBlockSize, 0x5A);
        BlockWriteHeader header{BLOCK_USER_PARAM, BLOCK_FLAG, link.flashMap.userParamAddress};
        QVERIFY(link.startBulkWrite(1, int(block.size()), block.data(), int(block.size()),
                                    &header));
        f.rig.backend.interfaceAt(0)->refuseOpens(true);
        f.sim.addFrame();
        link.refreshDevices();
        QVERIFY(f.runUntil([&] { return link.probeCannotReturn(); }, 2000));
        QCOMPARE(link.heldReboots(), 2);

        QVERIFY(pickDevice(QStringLiteral("sim:frame1")));
        QVERIFY(!productInfoWindow->switchPending());
        QVERIFY(!link.probeRunning());
        QCOMPARE(f.rig.currentPath(), QByteArray("sim:frame1"));
        QCOMPARE(link.heldReboots(), 0);
        QVERIFY(f.runUntil([&] { return field("lineEdit_productSerial") != "N/A"; }));

        f.rig.backend.interfaceAt(0)->refuseOpens(false);
        f.rig.run(1000);
        QCOMPARE(f.sim.rebootCount(1), 0);
        QCOMPARE(f.sim.rebootCount(2), 0);
        QCOMPARE(f.sim.rebootCount(0), rebootsBefore);
        QVERIFY(f.notices.isEmpty());
    }

    void frameThatWillNotOpenIsRefused()
    {
        FrameLinkFixture f(2);
        f.start();
        QVERIFY(showFilled(f));
        auto *devices = control<QComboBox>("cmbx_devices");
        f.runUntil([&] { return devices->count() >= 2; });
        QCOMPARE(devices->count(), 2);
        f.sim.unplug(1); // sim:frame1
        QVERIFY(pickDevice(QStringLiteral("sim:frame1")));
        QCOMPARE(f.notices, QStringList{QStringLiteral("设备无法打开！") + BLANKS});
        QCOMPARE(HIDSendThread->connected.load(), 0);
        QVERIFY(!HIDSendThread->currentDevice);
        // The next poll ticks clear the fields instead of showing the closed frame.
        f.runUntil([] { return field("lineEdit_productSerial") == QLatin1String("N/A"); });
        QCOMPARE(field("lineEdit_productSerial"), QStringLiteral("N/A"));
    }

    void rebootReachesTheFrame_data()
    {
        QTest::addColumn<quint8>("runFlags");
        QTest::addColumn<int>("reboots");
        QTest::newRow("running normally: twice") << quint8(0x01) << 2;
        QTest::newRow("in error: once") << quint8(0x05) << 1;
    }
    void rebootReachesTheFrame()
    {
        QFETCH(quint8, runFlags);
        QFETCH(int, reboots);
        FrameLinkFixture f;
        f.sim.setDeviceInfo(0, deviceInfoWith(540, runFlags));
        f.start();
        QVERIFY(showFilled(f));
        const int before = f.sim.rebootCount(0);
        control<QPushButton>("pushButton_reboot")->click();
        f.runUntil([&] { return f.sim.rebootCount(0) >= before + reboots; });
        QCOMPARE(f.sim.rebootCount(0), before + reboots);
        // Every queued command has gone out once the read that follows has finished.
        QVERIFY(f.runUntil([] { return !productInfoWindow->statusPollRunning(); }));
        QCOMPARE(f.sim.rebootCount(0), before + reboots);
        QVERIFY(f.notices.isEmpty());
    }

    void actionsNeedAFrame_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("restart") << "pushButton_reboot";
        QTest::newRow("download") << "pushButton_download";
        QTest::newRow("restore") << "pushButton_restore";
    }
    void actionsNeedAFrame()
    {
        QFETCH(QString, button);
        FrameLinkFixture f(0);
        f.start();
        productInfoWindow = new subw_productInfo;
        productInfoWindow->show();
        control<QPushButton>(button.toLatin1().constData())->click();
        QCOMPARE(f.notices, QStringList{QStringLiteral("设备未连接") + BLANKS});
        QVERIFY(f.confirmations.isEmpty());
        QVERIFY(!gainTableDialog);
    }

    void serialReportReachesTheFrame()
    {
        FrameLinkFixture f;
        f.start();
        QVERIFY(showFilled(f));
        control<QCheckBox>("checkBox_uartOnCur")->setChecked(true);
        control<QComboBox>("cmbx_uartReportCur")->setCurrentIndex(5);
        control<QPushButton>("pushButton_download")->click();
        QCOMPARE(f.confirmations.size(), 1);
        QVERIFY(f.runUntil([&] { return !f.sim.blocks(0).empty(); }));
        const SimulatedBlock block = f.sim.blocks(0).front();
        QVERIFY2(block.committed, qPrintable(block.reason));
        QCOMPARE(int(block.type), 6);
        const QByteArray user = f.sim.userRecord(0);
        const quint32 flags = qFromLittleEndian<quint32>(user.constData() + 51);
        QVERIFY(flags & (1u << 7));
        QCOMPARE(int((flags >> 10) & 0xF), 5);
        // The frame is read again and its record sets the hidden pairs.
        QVERIFY(f.runUntil(
            [] { return !gainTableDialog->writePending() && !gainTableDialog->readRunning(); }));
        QCOMPARE(control<QComboBox>("cmbx_uartReportUser")->currentIndex(), 5);
        QVERIFY(control<QCheckBox>("checkBox_uartOnUser")->isChecked());
    }

    void restoreReachesTheFrame()
    {
        FrameLinkFixture f;
        f.start();
        QVERIFY(showFilled(f));
        control<QPushButton>("pushButton_restore")->click();
        QCOMPARE(f.confirmations,
                 QStringList{QStringLiteral("用户参数将被删除，且不可恢复，确定吗？")});
        f.runUntil([&] { return !f.sim.blocks(0).empty(); });
        QCOMPARE(int(f.sim.blocks(0).size()), 1);
        const SimulatedBlock block = f.sim.blocks(0).front();
        QVERIFY2(block.committed, qPrintable(block.reason));
        QCOMPARE(block.address, f.sim.userAddress(0));
        QCOMPARE(block.image, QByteArray(2048, char(0xFF)));
        QCOMPARE(f.sim.userRecord(0), QByteArray(107, char(0xFF)));
        QVERIFY(f.notices.isEmpty());
    }

    void protocolSurvivesAShow()
    {
        FrameLinkFixture f;
        QByteArray user = SimulatedFrames::defaultFactoryRecord();
        uchar flags[4];
        qToLittleEndian<quint32>((1u << 7) | (9u << 10), flags);
        user.replace(51, 4, reinterpret_cast<const char *>(flags), 4);
        f.sim.setUserRecord(0, user);
        f.start();
        QVERIFY(showFilled(f));
        QCOMPARE(control<QComboBox>("cmbx_uartReportUser")->currentIndex(), 9);
        QCOMPARE(control<QComboBox>("cmbx_uartReport")->currentIndex(), 0);
        productInfoWindow->hide();
        productInfoWindow->show();
        // Before the re-read has finished, the hidden pairs still hold the frame's records and
        // the current combo names the protocol of the record in force.
        QCOMPARE(control<QComboBox>("cmbx_uartReportUser")->currentIndex(), 9);
        QCOMPARE(control<QComboBox>("cmbx_uartReport")->currentIndex(), 0);
        QCOMPARE(control<QComboBox>("cmbx_uartReportCur")->currentIndex(), 9);
    }

    void currentPairStandsForTheRecordInForce_data()
    {
        QTest::addColumn<bool>("userRecord");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("other");
        QTest::newRow("user record") << true << "checkBox_uartOnUser"
                                     << "checkBox_uartOn";
        QTest::newRow("factory record only") << false << "checkBox_uartOn"
                                             << "checkBox_uartOnUser";
    }
    void currentPairStandsForTheRecordInForce()
    {
        QFETCH(bool, userRecord);
        QFETCH(QString, ticked);
        QFETCH(QString, other);
        FrameLinkFixture f;
        if (!userRecord)
            f.sim.setUserRecord(0, QByteArray(107, char(0xFF)));
        f.start();
        QVERIFY(showFilled(f));
        QVERIFY(!control<QCheckBox>(ticked.toLatin1().constData())->isChecked());
        auto *otherCheck = control<QCheckBox>(other.toLatin1().constData());
        const bool otherBefore = otherCheck->isChecked();
        control<QCheckBox>("checkBox_uartOnCur")->setChecked(true);
        QVERIFY(control<QCheckBox>(ticked.toLatin1().constData())->isChecked());
        QCOMPARE(otherCheck->isChecked(), otherBefore);
        QVERIFY(control<QComboBox>("cmbx_uartReportCur")->isEnabled());
        control<QComboBox>("cmbx_uartReportCur")->setCurrentIndex(12);
        QCOMPARE(control<QComboBox>("cmbx_uartReport")->currentIndex(), 12);
        QCOMPARE(control<QComboBox>("cmbx_uartReportUser")->currentIndex(), 12);
    }

    void lampListWidensFromItsDesignedWidth()
    {
        productInfoWindow = new subw_productInfo;
        auto *lamps = control<QLineEdit>("lineEdit_xPcbLeds");
        auto *group = control<QGroupBox>("groupBox");
        const int designedField = lamps->width();
        const int designedGroup = group->width();
        const QSize minimum = productInfoWindow->minimumSize();
        const QFontMetrics metrics(lamps->font());

        QStringList longTexts = {QStringLiteral("[1200]: ") + QStringLiteral("40,").repeated(30),
                                 QStringLiteral("[900]: ") + QStringLiteral("30,").repeated(30)};
        for (const QString &text : longTexts) {
            lamps->setText(text);
            const int width = metrics.boundingRect(text).width();
            QVERIFY(width + 20 > designedField);
            QCOMPARE(lamps->width(), width + 20);
            // From the designed widths every time, so two long texts do not add up.
            QCOMPARE(group->width(), designedGroup + width - designedField);
            QCOMPARE(productInfoWindow->width(), minimum.width() + width - designedField);
        }
        lamps->setText(QStringLiteral("N/A"));
        QCOMPARE(lamps->width(), designedField);
        QCOMPARE(group->width(), designedGroup);
        QCOMPARE(productInfoWindow->size(), minimum);
        delete productInfoWindow;
    }
};

QTEST_MAIN(tst_subw_productinfo)
#include "tst_subw_productinfo.moc"
