// The gain table over the real link and simulated frames: the record in force in the per-board
// rows, the cell clamps, downloads and restores that reach the frame's flash, and the writes it
// refuses.
#include "framelinkfixture.h"

#include "support/simulatedlinkrig.h"
#include "windowkit/windowtimer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtEndian>
#include <QtTest>

namespace {
// Seven spaces that end each notice text the table shows.
const QString BLANKS = QStringLiteral("       ");
// A 107-byte record slot of all 0xFF, which the frame and the table treat as no record.
const QByteArray ABSENT(107, char(0xFF));

// Standard device info with the boot code in byte 0 and the hardware version little-endian in
// bytes 8 and 9: 540 is 0x021C, stored as 0x1C and then 0x02.
QByteArray deviceInfoWith(quint8 bootCode, quint16 hardwareVersion)
{
    QByteArray info = SimulatedFrames::standardDeviceInfo();
    info[0] = char(bootCode);
    info[8] = char(hardwareVersion & 0xFF);
    info[9] = char(hardwareVersion >> 8);
    return info;
}

// Looks up a child of the global gainTableDialog by object name; it is null if there is none.
template <typename T> T *control(const char *name)
{
    return gainTableDialog->findChild<T *>(name);
}

void click(const char *button)
{
    control<QPushButton>(button)->click();
}

// Runs until the link has read the frame at start, then shows the table and runs until its own
// read has filled the five board rows.
bool showRead(FrameLinkFixture &f)
{
    // The link's read at start makes gainTableDialog, so the pointer is checked before any use.
    if (!f.runUntilRead() || !gainTableDialog)
        return false;
    if (!productInfoWindow)
        productInfoWindow = new subw_productInfo;
    gainTableDialog->show();
    return f.runUntil([] {
        // The standard frame has five boards, so five rows show that the table's own read filled
        // them and did not only stop.
        return !gainTableDialog->readRunning() && gainTableDialog->boardTable()->rowCount() == 5;
    });
}

// Runs until no download is pending and no read running.
bool runUntilIdle(FrameLinkFixture &f)
{
    // Used with FrameLinkFixture; ManualClockTable has its own version that also moves the window
    // clock.
    return f.runUntil(
        [] { return !gainTableDialog->writePending() && !gainTableDialog->readRunning(); });
}

QString cell(int row, int column)
{
    const QTableWidgetItem *item = gainTableDialog->recordTable()->item(row, column);
    return item ? item->text() : QString();
}

// The record's flag word: 32 bits little-endian at byte 51 of the 107-byte record. The tests below
// put the protocol index in bits 10 to 13 and the automatic gain in bit 15.
quint32 flagsOf(const QByteArray &record)
{
    return qFromLittleEndian<quint32>(record.constData() + 51);
}

// The record is taken by value, so the caller's copy stays as it was; only bytes 51 to 54 change.
QByteArray withFlags(QByteArray record, quint32 flags)
{
    uchar bytes[4];
    qToLittleEndian<quint32>(flags, bytes);
    record.replace(51, 4, reinterpret_cast<const char *>(bytes), 4);
    return record;
}

// The gain table and the product information window over the link on the manual clock, their
// own timers on the windows' manual clock, both moved together. Boxes are recorded,
// confirmations answered Yes.
struct ManualClockTable
{
    ManualWindowClock windowClock; // made first: the windows' timers run on it
    SimulatedLinkRig<DeviceWindowLinkHooks> rig;
    // Declared after rig because members are built in declaration order, and this initialiser adds
    // the frame to rig's backend.
    std::shared_ptr<FrameSim> frame = rig.backend.addFrame();
    QStringList notices;
    bool connected = false;

    ManualClockTable(const QByteArray &factoryRecord, const QByteArray &userRecord)
    {
        // Both records are in the frame before the link connects.
        frame->setFactoryRecord(factoryRecord);
        frame->setUserRecord(userRecord);
        // The handler captures this, so the destructor clears it before the struct goes away.
        setNoticeHandlerForTests([this](QWidget *, const QString &text) { notices << text; });
        setConfirmHandlerForTests([](QWidget *, const QString &) { return true; });
        HIDSendThread = &rig.link;
        // Both windows are made before the link connects; connected records whether the connection
        // succeeded.
        productInfoWindow = new subw_productInfo;
        gainTableDialog = new subDialog_gainTable;
        connected = rig.connect();
    }

    // The windows are deleted while HIDSendThread still points at the link, and only then are the
    // globals cleared.
    ~ManualClockTable()
    {
        delete gainTableDialog;
        delete productInfoWindow;
        HIDSendThread = nullptr;
        setNoticeHandlerForTests({});
        setConfirmHandlerForTests({});
    }

    // Moves both clocks until the table has neither a block write nor a read under way.
    bool runUntilIdle(int milliseconds = 8000)
    {
        // Each step moves the link by one tick and the window clock by the same amount, so timers
        // on both sides keep pace. Idleness is checked after each step, and false means the time
        // budget ran out.
        for (int t = 0; t < milliseconds; t += rig.tickMs) {
            rig.run(rig.tickMs);
            windowClock.advance(rig.tickMs);
            if (!gainTableDialog->writePending() && !gainTableDialog->readRunning())
                return true;
        }
        return false;
    }
};
} // namespace

class tst_subdialog_gaintable : public QObject
{
    Q_OBJECT
private slots:
    void showsTheRecordInForce_data()
    {
        QTest::addColumn<bool>("userRecord");
        QTest::addColumn<int>("activeBase");
        QTest::addColumn<int>("board1Gain1");
        // With a user record present, it is in force at base 3 and board 1's gain 1 reads 4; the
        // factory record alone gives base 0 and 3.
        QTest::newRow("user record in force") << true << 3 << 4;
        QTest::newRow("factory record only") << false << 0 << 3;
    }
    void showsTheRecordInForce()
    {
        QFETCH(bool, userRecord);
        QFETCH(int, activeBase);
        QFETCH(int, board1Gain1);
        FrameLinkFixture f;
        if (!userRecord)
            f.sim.setUserRecord(0, ABSENT);
        f.start();
        QVERIFY(showRead(f));
        QCOMPARE(gainTableDialog->activeBase, activeBase);
        QTableWidget *rows = gainTableDialog->boardTable();
        // Two Y boards and then three X boards, each numbered within its axis.
        const QStringList labels = {"1 [YAxis:1]", "2 [YAxis:2]", "3 [XAxis:1]", "4 [XAxis:2]",
                                    "5 [XAxis:3]"};
        for (int row = 0; row < labels.size(); ++row)
            QCOMPARE(rows->item(row, 0)->text(), labels.at(row));
        QCOMPARE(gainTableDialog->gain1Boxes[0]->value(), board1Gain1);
        QCOMPARE(gainTableDialog->gain1Boxes[1]->value(), 3);
        QCOMPARE(gainTableDialog->gain2Boxes[1]->value(), 1);
        // Transmit-power hardware: the hidden third value is the power, at most 7.
        QCOMPARE(gainTableDialog->powerBoxes[1]->value(), 5);
        QCOMPARE(gainTableDialog->powerBoxes[1]->maximum(), 7);
        // Only the record in force is editable.
        const int inForce = activeBase + 1;
        const int other = activeBase == 0 ? 4 : 1;
        QVERIFY(gainTableDialog->recordTable()->item(0, inForce)->flags() & Qt::ItemIsEditable);
        // The other record's cells cannot even be selected.
        QCOMPARE(gainTableDialog->recordTable()->item(0, other)->flags(), Qt::NoItemFlags);
        // The frame's records have the automatic gain on.
        QVERIFY(control<QCheckBox>("checkBox_gainAutoCur")->isChecked());
        QVERIFY(f.notices.isEmpty());
    }

    // Every read shows the record again, also in the rows that stay, and the rows follow the
    // boards of the frame read last.
    void rowsFollowEachRead()
    {
        FrameLinkFixture f(2);
        // The second frame gets a different board layout, which is read when that frame is chosen.
        f.rig.backend.interfaceAt(1)->setAppParamBlock(FrameSim::makeAppParamBlock(3, 10, 1, 10));
        f.start();
        QVERIFY(showRead(f));
        QTableWidget *rows = gainTableDialog->boardTable();
        // The edit is never downloaded, so the next read replaces it with the frame's 4.
        gainTableDialog->gain1Boxes[0]->setValue(0); // edited, not downloaded
        click("pushButton_read");
        QVERIFY(f.runUntil([] { return !gainTableDialog->readRunning(); }));
        QCOMPARE(rows->rowCount(), 5);
        QCOMPARE(gainTableDialog->gain1Boxes[0]->value(), 4);

        productInfoWindow->show();
        auto *devices = productInfoWindow->findChild<QComboBox *>("cmbx_devices");
        // Choosing another device in the product information window moves the link to that frame,
        // and the table follows with its four boards.
        devices->setCurrentIndex(devices->findText(QStringLiteral("sim:frame1")));
        QCOMPARE(f.rig.currentPath(), QByteArray("sim:frame1"));
        QVERIFY(f.runUntil([&] { return rows->rowCount() == 4; }));
        const QStringList labels = {"1 [YAxis:1]", "2 [XAxis:1]", "3 [XAxis:2]", "4 [XAxis:3]"};
        for (int row = 0; row < labels.size(); ++row)
            QCOMPARE(rows->item(row, 0)->text(), labels.at(row));
        QCOMPARE(gainTableDialog->gain1Boxes[0]->value(), 4);
    }

    void showsPlaceholdersWithoutFrame()
    {
        FrameLinkFixture f(0);
        f.start();
        gainTableDialog = new subDialog_gainTable;
        gainTableDialog->show();
        // With no frame, the table's read gives one notice and the table shows two placeholder
        // rows.
        QCOMPARE(f.notices, QStringList{QStringLiteral("设备未连接") + BLANKS});
        QTableWidget *rows = gainTableDialog->boardTable();
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(rows->item(0, 0)->text(), QStringLiteral("1 [YAix:1]"));
        QCOMPARE(rows->item(1, 0)->text(), QStringLiteral("2 [XAix:1]"));
    }

    void cellsAreClamped_data()
    {
        QTest::addColumn<quint16>("hardware");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // On hardware 540, gain 2 in column 2 stops at 3, power in column 3 and user gain 1 in
        // column 4 stop at 7, and gain 1 in column 1 stops at 0 from below.
        QTest::newRow("gain 2 above 3") << quint16(540) << 2 << "9"
                                        << "3";
        QTest::newRow("gain 1 below 0") << quint16(540) << 1 << "-1"
                                        << "0";
        QTest::newRow("user gain 1 above 7") << quint16(540) << 4 << "12"
                                             << "7";
        QTest::newRow("power above 7") << quint16(540) << 3 << "300"
                                       << "7";
        // Hardware 505 makes column 3 a sample point that stops at 255, and column 6 takes 200
        // unchanged.
        QTest::newRow("sample point above 255") << quint16(505) << 3 << "300"
                                                << "255";
        QTest::newRow("sample point in range") << quint16(505) << 6 << "200"
                                               << "200";
        // A text that is not a number is left as typed.
        QTest::newRow("not a number stays") << quint16(540) << 1 << "abc"
                                            << "abc";
    }
    void cellsAreClamped()
    {
        QFETCH(quint16, hardware);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        FrameLinkFixture f;
        f.sim.setDeviceInfo(0, deviceInfoWith(30, hardware));
        f.start();
        // The table is never shown here: the link's read has already filled the record cells, and
        // the clamp acts on the edit itself.
        QVERIFY(f.runUntilRead());
        QVERIFY(gainTableDialog);
        gainTableDialog->recordTable()->item(0, column)->setText(text);
        QCOMPARE(cell(0, column), shown);
    }

    void downloadReachesTheFlash_data()
    {
        QTest::addColumn<bool>("factoryRecord");
        QTest::addColumn<bool>("userRecord");
        QTest::addColumn<int>("blockType");
        QTest::addColumn<bool>("toUserAddress");
        QTest::addColumn<quint16>("hardware");
        // A user record, or a factory record alone, sends type 6 to the user address; with neither
        // record, a type 5 block goes to the factory address.
        QTest::newRow("user record") << true << true << 6 << true << quint16(540);
        QTest::newRow("factory record only: first user record")
            << true << false << 6 << true << quint16(540);
        QTest::newRow("no record: factory block") << false << false << 5 << false << quint16(540);
        QTest::newRow("sample-point hardware") << true << true << 6 << true << quint16(505);
    }
    void downloadReachesTheFlash()
    {
        QFETCH(bool, factoryRecord);
        QFETCH(bool, userRecord);
        QFETCH(int, blockType);
        QFETCH(bool, toUserAddress);
        QFETCH(quint16, hardware);
        FrameLinkFixture f;
        f.sim.setDeviceInfo(0, deviceInfoWith(30, hardware));
        if (!factoryRecord)
            f.sim.setFactoryRecord(0, ABSENT);
        if (!userRecord)
            f.sim.setUserRecord(0, ABSENT);
        f.start();
        QVERIFY(showRead(f));
        const int rebootsBefore = f.sim.rebootCount(0);
        gainTableDialog->gain1Boxes[1]->setValue(6);
        gainTableDialog->gain2Boxes[4]->setValue(2);
        // QSpinBox stops the 200 at the box's maximum of 7.
        gainTableDialog->powerBoxes[0]->setValue(200); // a power box stops at 7
        click("pushButton_download");
        QCOMPARE(f.confirmations, QStringList{QStringLiteral("下载参数，请确认？")});
        // The result is not checked here; the count just below fails if no block arrived.
        f.runUntil([&] { return !f.sim.blocks(0).empty(); });
        QCOMPARE(int(f.sim.blocks(0).size()), 1);
        const SimulatedBlock block = f.sim.blocks(0).front();
        QVERIFY2(block.committed, qPrintable(block.reason));
        QCOMPARE(int(block.type), blockType);
        QCOMPARE(block.address, toUserAddress ? f.sim.userAddress(0) : f.sim.factoryAddress(0));
        // A 2048-byte image whose last four bytes, from byte 2044, are its little-endian CRC.
        QCOMPARE(block.image.size(), 2048);
        QCOMPARE(qFromLittleEndian<quint32>(block.image.constData() + 2044),
                 SimulatedFrames::blockCrc(block.image));
        // Byte 5 holds board 1's gain 1 and byte 6 board 2's, one byte per board, with the value
        // in the low nibble.
        QCOMPARE(quint8(block.image[6]) & 0x0F, 6);  // gain 1 of board 2
        QCOMPARE(quint8(block.image[24]) & 0x0F, 2); // gain 2 of board 5
        // Board 1 was not edited, so it keeps what was read: 4 from a user record, 3 from a
        // factory record alone, 0 with neither.
        QCOMPARE(quint8(block.image[5]) & 0x0F, userRecord      ? 4
                                                : factoryRecord ? 3
                                                                : 0); // board 1 as read
        // Each download ends with two reboots of the frame.
        f.runUntil([&] { return f.sim.rebootCount(0) >= rebootsBefore + 2; });
        QCOMPARE(f.sim.rebootCount(0), rebootsBefore + 2);
        // Byte 0 of the image is 0x01 when the frame had a factory record and 0xFF when it had
        // none.
        QCOMPARE(block.image.left(1), QByteArray(1, factoryRecord ? char(0x01) : char(0xFF)));
        // Board 1's third value: a whole-byte sample point, or a power nibble beside board 16's.
        QCOMPARE(int(quint8(block.image[35])), hardware == 505 ? 200 : 0x07);

        // After the block has gone out the table reads the frame again.
        QVERIFY(runUntilIdle(f));
        QVERIFY(f.notices.isEmpty());
        // With a factory record the download wrote a user record, so after the reread the user
        // record is in force with the edits.
        if (factoryRecord) {
            QCOMPARE(gainTableDialog->activeBase, 3);
            QCOMPARE(gainTableDialog->gain1Boxes[1]->value(), 6);
            QCOMPARE(gainTableDialog->gain2Boxes[4]->value(), 2);
        }
    }

    // The window system's own hide and show (minimise, restore) read nothing again: the gains
    // being edited stay.
    void minimiseKeepsEdits()
    {
        FrameLinkFixture f;
        f.start();
        QVERIFY(showRead(f));
        gainTableDialog->gain1Boxes[1]->setValue(6);
        // Minimise and restore go through the window system's hide and show, and neither may start
        // a read.
        gainTableDialog->setWindowState(gainTableDialog->windowState() | Qt::WindowMinimized);
        gainTableDialog->setWindowState(gainTableDialog->windowState() & ~Qt::WindowMinimized);
        QVERIFY(!gainTableDialog->readRunning());
        QVERIFY(runUntilIdle(f));
        QCOMPARE(gainTableDialog->gain1Boxes[1]->value(), 6);
        QVERIFY(f.notices.isEmpty());
    }

    void restoreErasesTheUserRecord()
    {
        FrameLinkFixture f;
        f.start();
        QVERIFY(showRead(f));
        QCOMPARE(gainTableDialog->activeBase, 3);
        // The user record is in force before the restore, and the fixture answers the confirmation
        // Yes.
        click("pushButton_restore");
        QCOMPARE(f.confirmations,
                 QStringList{QStringLiteral("用户参数将被删除，且不可恢复，确定吗？")});
        f.runUntil([&] { return !f.sim.blocks(0).empty(); });
        QCOMPARE(int(f.sim.blocks(0).size()), 1);
        const SimulatedBlock block = f.sim.blocks(0).front();
        QVERIFY2(block.committed, qPrintable(block.reason));
        QCOMPARE(int(block.type), 6);
        QCOMPARE(block.address, f.sim.userAddress(0));
        // The user block is overwritten with 0xFF, the same pattern as an absent record.
        QCOMPARE(block.image, QByteArray(2048, char(0xFF)));
        QVERIFY(runUntilIdle(f));
        // The factory record is in force again.
        QCOMPARE(gainTableDialog->activeBase, 0);
        QVERIFY(control<QCheckBox>("checkBox_uartOn")->isEnabled());
        // Board 1's gain 1 is back at the factory record's 3.
        QCOMPARE(gainTableDialog->gain1Boxes[0]->value(), 3);
    }

    void protocolWithoutEntryIsKept()
    {
        FrameLinkFixture f;
        // Protocol index 14, which has no table row, with bits 7 and 30 also set.
        f.sim.setUserRecord(0, withFlags(SimulatedFrames::defaultFactoryRecord(),
                                         (1u << 7) | (14u << 10) | (1u << 30)));
        f.start();
        QVERIFY(showRead(f));
        click("pushButton_download");
        f.runUntil([&] { return !f.sim.blocks(0).empty(); });
        QCOMPARE(int(f.sim.blocks(0).size()), 1);
        QVERIFY(f.sim.blocks(0).front().committed);
        // Read from the frame's flash after the download: bit 7 and the row-less 14 must both
        // still be there.
        const quint32 flags = flagsOf(f.sim.userRecord(0));
        QVERIFY(flags & (1u << 7));
        QCOMPARE(int((flags >> 10) & 0xF), 14);
    }

    void refusedWrites_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("blocks");
        // Boot code 12 gives no user block address, so the download is refused before any block
        // goes out.
        QTest::newRow("no user block in the flash map")
            << "address" << QStringLiteral("参数块地址无效，不能下载！") + BLANKS << 0;
        QTest::newRow("read under way")
            << "reading" << QStringLiteral("设备参数未读取完成，请稍后再试！") + BLANKS << 0;
        // The first download leaves a write pending, so the second is refused; the one block
        // counted is the first download's.
        QTest::newRow("write pending")
            << "pending" << QStringLiteral("参数正在下载，请稍后再试！") + BLANKS << 1;
        // The confirmation is answered No: no notice and no block.
        QTest::newRow("answered no") << "no" << QString() << 0;
    }
    void refusedWrites()
    {
        QFETCH(QString, situation);
        QFETCH(QString, notice);
        QFETCH(int, blocks);
        FrameLinkFixture f;
        if (situation == "address")
            f.sim.setDeviceInfo(0, deviceInfoWith(12, 540)); // a boot code without user block
        f.start();
        QVERIFY(showRead(f));
        const QString before = cell(0, 4);
        if (situation == "reading")
            click("pushButton_read");
        if (situation == "pending")
            click("pushButton_download");
        // Set before the click, so the fixture answers the confirmation No.
        if (situation == "no")
            f.confirmAnswer = false;
        click("pushButton_download");
        QCOMPARE(f.notices, notice.isEmpty() ? QStringList() : QStringList{notice});
        // In the pending case, this lets the first download finish before the blocks are counted.
        QVERIFY(runUntilIdle(f));
        QCOMPARE(int(f.sim.blocks(0).size()), blocks);
        if (blocks == 0) {
            // A refused write changes nothing: the cells and the frame's switches stay.
            QCOMPARE(cell(0, 4), before);
            QVERIFY(control<QCheckBox>("pushButton_gainAuto")->isChecked());
            QVERIFY(control<QCheckBox>("checkBox_userGainAuto")->isChecked());
        }
    }

    void restoreRefusedWithoutUserBlock()
    {
        FrameLinkFixture f;
        f.sim.setDeviceInfo(0, deviceInfoWith(12, 540));
        f.start();
        QVERIFY(showRead(f));
        // Copy of the link's 107-byte user parameters before the click, to show that the refused
        // restore leaves them untouched.
        const QByteArray user(reinterpret_cast<const char *>(HIDSendThread->userParam.data()), 107);
        click("pushButton_restore");
        QCOMPARE(f.notices, QStringList{QStringLiteral("参数块地址无效，不能下载！") + BLANKS});
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(HIDSendThread->userParam.data()), 107),
                 user);
        QVERIFY(f.sim.blocks(0).empty());
    }

    // After a restore the visible automatic-gain box shows the frame's factory record again,
    // whatever the erased user record or the record in force before held.
    void restoreShowsTheFactorySwitches_data()
    {
        QTest::addColumn<bool>("factoryAutoGain");
        QTest::addColumn<bool>("userRecord"); // else one is made by a download first
        QTest::addColumn<bool>("userAutoGain");
        QTest::newRow("user record without automatic gain") << true << true << false;
        QTest::newRow("download, then restore") << true << false << true;
        QTest::newRow("factory record without automatic gain") << false << true << true;
    }
    void restoreShowsTheFactorySwitches()
    {
        QFETCH(bool, factoryAutoGain);
        QFETCH(bool, userRecord);
        QFETCH(bool, userAutoGain);
        const QByteArray factory = SimulatedFrames::defaultFactoryRecord();
        // Bit 15 of the flag word is the automatic gain.
        const quint32 autoGain = 1u << 15;
        // The factory flags keep all their other bits, with only bit 15 set or cleared. The user
        // record's flag word is bit 15 alone or zero, or the record is absent.
        ManualClockTable t(withFlags(factory, factoryAutoGain ? flagsOf(factory) | autoGain
                                                              : flagsOf(factory) & ~autoGain),
                           userRecord ? withFlags(factory, userAutoGain ? autoGain : 0) : ABSENT);
        QVERIFY(t.connected);
        gainTableDialog->show();
        QVERIFY(t.runUntilIdle());
        auto *shown = control<QCheckBox>("checkBox_gainAutoCur");
        if (!userRecord) {
            QCOMPARE(shown->isChecked(), factoryAutoGain);
            click("pushButton_download");
            QVERIFY(t.runUntilIdle());
            // A first byte other than 0xFF shows that the download wrote a user record.
            QVERIFY(t.frame->userRecord().at(0) != char(0xFF));
        }
        QCOMPARE(gainTableDialog->activeBase, 3);
        QCOMPARE(shown->isChecked(), userAutoGain);

        click("pushButton_restore");
        QVERIFY(t.runUntilIdle());
        // After the restore the user slot is all 0xFF.
        QCOMPARE(t.frame->userRecord(), ABSENT);
        QCOMPARE(gainTableDialog->activeBase, 0);
        QCOMPARE(shown->isChecked(), factoryAutoGain);
        QCOMPARE(control<QCheckBox>("pushButton_gainAuto")->isChecked(), factoryAutoGain);
        QVERIFY(t.notices.isEmpty());
    }

    // At the size the table opens with, every column header is readable in each language.
    void headersFitAtDefaultSize_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("simplified Chinese") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("traditional Chinese") << 2;
    }
    void headersFitAtDefaultSize()
    {
        QFETCH(int, language);
        // The app directory is the parent of the built translation directory, so the table finds
        // that language's file.
        AppPaths::setAppDirForTests(QFileInfo(QStringLiteral(BUILT_LAN_DIR)).path());
        languageIndex = language;
        QStringList notices;
        setNoticeHandlerForTests([&notices](QWidget *, const QString &text) { notices << text; });
        subDialog_gainTable table;
        table.show();
        // Posted layout requests are handled now, so the header sections have their final sizes
        // before they are measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QHeaderView *header = table.boardTable()->horizontalHeader();
        const QFontMetrics metrics(header->font());
        QString cut;
        for (int column = 0; column < table.boardTable()->columnCount(); ++column) {
            const QString text = table.boardTable()->horizontalHeaderItem(column)->text();
            // The style's 3-pixel padding each side and the 1-pixel border at the right.
            const int needed = metrics.horizontalAdvance(text) + 2 * 3 + 1;
            if (header->sectionSize(column) < needed)
                cut += QStringLiteral("\"%1\" needs %2, has %3; ").arg(text).arg(needed).arg(
                    header->sectionSize(column));
        }
        // Only English is expected to change this header from the text the form holds; traditional
        // Chinese keeps it.
        const bool translated = table.boardTable()->horizontalHeaderItem(1)->text() !=
                                QStringLiteral("接收增益1 (0~7)");
        // Cleanup comes before the checks, because a failing QVERIFY or QCOMPARE returns from the
        // test and would leave the language, app directory and handler set.
        table.hide();
        setNoticeHandlerForTests({});
        languageIndex = 0;
        AppPaths::setAppDirForTests(QString());
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        QCOMPARE(translated, language == 1);
        // No frame is connected, so the table's read gives exactly one notice.
        QCOMPARE(notices.size(), 1); // no frame: the read says so
    }

    void abandonedBlockIsNotReportedDone()
    {
        FrameLinkFixture f;
        f.start();
        QVERIFY(showRead(f));
        const QByteArray user = f.sim.userRecord(0);
        // The frame fails its next write, so the download is abandoned.
        f.sim.failNextWrites(0, 1);
        click("pushButton_download");
        f.runUntil([&] { return !f.notices.isEmpty(); });
        QCOMPARE(f.notices, QStringList{QStringLiteral("参数下载失败！") + BLANKS});
        QVERIFY(runUntilIdle(f));
        // Any block the frame received must be uncommitted, and the user record stays as it was
        // read.
        for (const SimulatedBlock &block : f.sim.blocks(0))
            QVERIFY(!block.committed);
        QCOMPARE(f.sim.userRecord(0), user);
    }
};

QTEST_MAIN(tst_subdialog_gaintable)
#include "tst_subdialog_gaintable.moc"
