// A calibration download while the product information window switches to another frame, over
// the real link and two simulated frames on one hand-moved time: the frame that took the block
// gets every reboot that follows it, the link's two and the two of the download's end, and the
// other frame none, wherever the switch falls in the download's 100 ms tick.

#include "calibration/subw_calibrateconf.h"
#include "platform/displayinfo.h"

#include "deviceinfo/framelinkfixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

namespace {
// Two frames read and the product information window shown over them, frame 0 current; its
// device list, or null when that did not come about.
QComboBox *showProductInfo(FrameLinkFixture &f)
{
    f.start();
    if (!f.runUntilRead())
        return nullptr;
    productInfoWindow = new subw_productInfo;
    productInfoWindow->show();
    auto *devices = productInfoWindow->findChild<QComboBox *>("cmbx_devices");
    const bool listed = f.runUntil(
        [&] { return !productInfoWindow->statusPollRunning() && devices->count() == 2; });
    return listed && f.rig.currentPath() == "sim:frame0" ? devices : nullptr;
}
} // namespace

class tst_calibrationframeswitch : public QObject
{
    Q_OBJECT
private slots:
    void downloadRebootsStayWithTheFrame_data()
    {
        QTest::addColumn<int>("pickAfterMs");
        for (int phase = 0; phase < 10; ++phase)
            QTest::addRow("picked %d ms after the download started", phase * 10) << phase * 10;
    }
    void downloadRebootsStayWithTheFrame()
    {
        QFETCH(int, pickAfterMs);
        FrameLinkFixture f(2);
        QComboBox *devices = showProductInfo(f);
        QVERIFY(devices);
        const int rebootsBefore[2] = {f.sim.rebootCount(0), f.sim.rebootCount(1)};

        FakeDisplayInfo display;
        subw_calibrateConf settings(nullptr, &display);
        calibrateConfWindow = &settings;
        settings.findChild<QPushButton *>("pushButton_returnDefault")->click();
        QVERIFY(f.rig.link.bulkIdle == 0); // accepted

        f.rig.run(pickAfterMs);
        devices->setCurrentIndex(devices->findText(QStringLiteral("sim:frame1")));
        QVERIFY(f.runUntil([&] {
            return f.rig.currentPath() == "sim:frame1" && !productInfoWindow->switchPending();
        }));
        f.rig.run(500); // whatever was still queued goes out

        QVERIFY(!settings.downloadTimer.isActive());
        const std::vector<SimulatedBlock> blocks = f.sim.blocks(0);
        QCOMPARE(int(blocks.size()), 1);
        QVERIFY2(blocks.front().committed, qPrintable(blocks.front().reason));
        QVERIFY(f.sim.blocks(1).empty());
        QCOMPARE(f.sim.rebootCount(0), rebootsBefore[0] + 4);
        QCOMPARE(f.sim.rebootCount(1), rebootsBefore[1]);
        QCOMPARE(f.notices, QStringList{QStringLiteral("下载完成")});
    }

    // A calibration download given up on its frame owes nothing: a gain block that finishes
    // on the same frame afterwards does not make the product information window's switch wait
    // for the download's reboots, which will never come.
    void abandonedDownloadHoldsNoSwitch()
    {
        FrameLinkFixture f(2);
        QComboBox *devices = showProductInfo(f);
        QVERIFY(devices);

        FakeDisplayInfo display;
        subw_calibrateConf settings(nullptr, &display);
        calibrateConfWindow = &settings;
        f.sim.failNextWrites(0, 1);
        settings.findChild<QPushButton *>("pushButton_returnDefault")->click();
        QVERIFY(f.runUntil([&] { return !settings.downloadTimer.isActive(); }));
        QCOMPARE(f.notices.size(), 1);
        QVERIFY(f.notices.front().startsWith(QStringLiteral("校准数据下载失败！")));

        std::vector<quint8> block(64, 0x5A);
        BlockWriteHeader header{BLOCK_CALIBRATION, BLOCK_FLAG,
                                f.rig.link.flashMap.calibrationAddress};
        const std::optional<usbcommuncation::BulkJob> job =
            f.rig.link.startBulkWrite(1, 64, block.data(), 64, &header);
        QVERIFY(job);
        QVERIFY(f.runUntil([&] { return f.rig.link.bulkJobOutcome(*job).has_value(); }));
        QVERIFY(f.rig.link.bulkJobOutcome(*job) == usbcommuncation::BulkState::Finished);

        devices->setCurrentIndex(devices->findText(QStringLiteral("sim:frame1")));
        QVERIFY(f.runUntil(
            [&] {
                return f.rig.currentPath() == "sim:frame1" && !productInfoWindow->switchPending();
            },
            1000));
    }

    // The settings window follows its own download, not whichever block the link ran last:
    // when its block is given up and another block starts and finishes before the window's
    // next tick, it says the download failed and owes no reboots to anyone.
    void downloadFollowsItsOwnBlock()
    {
        FrameLinkFixture f(1);
        f.start();
        QVERIFY(f.runUntilRead());
        FakeDisplayInfo display;
        subw_calibrateConf settings(nullptr, &display);
        calibrateConfWindow = &settings;
        const int rebootsBefore = f.sim.rebootCount(0);

        f.sim.failNextWrites(0, 1);
        settings.findChild<QPushButton *>("pushButton_returnDefault")->click();
        f.rig.run(10); // given up at its first chunk; the link's two reboots follow
        QVERIFY(f.rig.link.bulkState == usbcommuncation::BulkState::Abandoned);
        std::vector<quint8> block(64, 0x5A);
        BlockWriteHeader header{BLOCK_CALIBRATION, BLOCK_FLAG,
                                f.rig.link.flashMap.calibrationAddress};
        QVERIFY(f.rig.link.startBulkWrite(1, 64, block.data(), 64, &header));
        f.rig.run(10);
        QVERIFY(f.rig.link.bulkState == usbcommuncation::BulkState::Finished);
        QVERIFY(settings.downloadTimer.isActive()); // its tick has not come yet

        QVERIFY(f.runUntil([&] { return !settings.downloadTimer.isActive(); }));
        f.rig.run(500);
        QCOMPARE(f.notices.size(), 1);
        QVERIFY(f.notices.front().startsWith(QStringLiteral("校准数据下载失败！")));
        QCOMPARE(f.sim.rebootCount(0), rebootsBefore + 4); // the link's two after each block
        QVERIFY(!f.rig.link.frameOwed());
    }
};

QTEST_MAIN(tst_calibrationframeswitch)
#include "tst_calibrationframeswitch.moc"
