// The batch-set dialog: a run of boards of the gain table's record in force takes one value, the
// fields keep to 1..60, the value list follows the item and the items follow the hardware.
#include "framelinkfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {
// Finds a child of the current global batchSetDialog by object name. It is null when no child of
// that type and name exists, so a renamed control crashes the test at its first use.
template <typename T> T *control(const char *name)
{
    return batchSetDialog->findChild<T *>(name);
}

// The text of a gain-table record cell, or an empty string where the table has no item.
QString cell(int row, int column)
{
    const QTableWidgetItem *item = gainTableDialog->recordTable()->item(row, column);
    return item ? item->text() : QString();
}

// The link reads the frame, which makes the gain table; the dialog is made as its button does.
bool readFrame(FrameLinkFixture &f)
{
    // Fails when the link never read the frame or the read made no gain table; the dialog needs
    // that table, so it is made only afterwards.
    if (!f.runUntilRead() || !gainTableDialog)
        return false;
    batchSetDialog = new subDialog_batchSet(gainTableDialog);
    return true;
}

// Fills the start board and board count, picks the item, picks the value by its text in the value
// list, then presses set.
void setRun(const QString &start, const QString &count, int item, const QString &value)
{
    control<QLineEdit>("lineEdit_startAdr")->setText(start);
    control<QLineEdit>("lineEdit_brds")->setText(count);
    control<QComboBox>("comboBox_item")->setCurrentIndex(item);
    control<QComboBox>("comboBox_value")->setCurrentText(value);
    control<QPushButton>("pushButton_set")->click();
}
} // namespace

class tst_subdialog_batchset : public QObject
{
    Q_OBJECT
private slots:
    void setsARunOfBoards_data()
    {
        QTest::addColumn<bool>("userRecord");
        QTest::addColumn<int>("firstColumn");
        // Columns 1 to 3 hold the factory record and 4 to 6 the user record, so a run of item 0
        // writes into the first column of the record in force.
        QTest::newRow("user record in force") << true << 4;
        QTest::newRow("factory record in force") << false << 1;
    }
    void setsARunOfBoards()
    {
        QFETCH(bool, userRecord);
        QFETCH(int, firstColumn);
        FrameLinkFixture f;
        // 107 bytes of 0xFF mark the user record as absent, which leaves the factory record in
        // force.
        if (!userRecord)
            f.sim.setUserRecord(0, QByteArray(107, char(0xFF)));
        f.start();
        QVERIFY(readFrame(f));
        QTableWidget *table = gainTableDialog->recordTable();
        // A snapshot of 60 rows by 6 record columns, stored row after row: row 2, column 4 is at
        // 2*6+4-1 = 15.
        QStringList before;
        for (int row = 0; row < 60; ++row)
            for (int column = 1; column < 7; ++column)
                before << cell(row, column);

        // Boards 58..62 are cut at 60.
        setRun("58", "5", 0, "6");
        // Board numbers start at 1 and rows at 0, so boards 58 to 60 are rows 57 to 59; only those
        // rows, in the chosen column, may change.
        for (int row = 0; row < 60; ++row) {
            for (int column = 1; column < 7; ++column) {
                const bool set = row >= 57 && column == firstColumn;
                QCOMPARE(cell(row, column),
                         set ? QStringLiteral("6") : before.at(row * 6 + column - 1));
            }
        }
        // A run past board 60 is cut without a notice.
        QVERIFY(f.notices.isEmpty());

        // Boards in use take the value in their spin boxes too, so a download keeps it.
        setRun("1", "2", 1, "3");
        // Item 1 is gain 2, one column right of gain 1; boards 1 and 2 take 3, while board 3 keeps
        // its read value 1.
        QCOMPARE(cell(0, firstColumn + 1), QStringLiteral("3"));
        QCOMPARE(cell(1, firstColumn + 1), QStringLiteral("3"));
        QCOMPARE(cell(2, firstColumn + 1), QStringLiteral("1"));
        QCOMPARE(gainTableDialog->gain2Boxes[0]->value(), 3);
        QCOMPARE(gainTableDialog->gain2Boxes[1]->value(), 3);
        QCOMPARE(gainTableDialog->gain2Boxes[2]->value(), 1);
        // table is only fetched, so this silences the unused-variable warning.
        Q_UNUSED(table);
    }

    void emptyFieldsAreReportedTogether()
    {
        FrameLinkFixture f;
        f.start();
        QVERIFY(readFrame(f));
        const QString before = cell(0, 4);
        setRun(QString(), QString(), 0, "6");
        // Both empty fields fail their range checks and are reported in one notice with two lines,
        // and no cell is written.
        QCOMPARE(f.notices, QStringList{QStringLiteral("起始地址超出范围[1,60]\n"
                                                       "设定板数超出范围[1,61]\n")});
        QCOMPARE(cell(0, 4), before);
    }

    void fieldsKeepToTheBoards_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // After typing and Return, above 60 becomes 60, 0 becomes 1 and values in range stay, in
        // both fields.
        QTest::newRow("above 60") << "75"
                                  << "60";
        QTest::newRow("zero") << "0"
                              << "1";
        QTest::newRow("in range") << "17"
                                  << "17";
    }
    void fieldsKeepToTheBoards()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // Made without a gain table, since only the fields are under test, and deleted at the end.
        batchSetDialog = new subDialog_batchSet;
        for (const char *name : {"lineEdit_startAdr", "lineEdit_brds"}) {
            auto *field = control<QLineEdit>(name);
            field->clear();
            QTest::keyClicks(field, typed);
            QTest::keyClick(field, Qt::Key_Return);
            QCOMPARE(field->text(), kept);
        }
        delete batchSetDialog;
    }

    void valuesFollowTheItem_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("values");
        QTest::addColumn<QString>("selected");
        // Gain 1 lists 0..7, gain 2 lists 0..3 and power 0..7; the last item equals the count
        // minus one, so each list starts at 0. The last column is the value selected after the
        // change.
        QTest::newRow("gain 1") << 0 << 8 << "2";
        QTest::newRow("gain 2") << 1 << 4 << "2";
        QTest::newRow("transmit power") << 2 << 8 << "7";
    }
    void valuesFollowTheItem()
    {
        QFETCH(int, item);
        QFETCH(int, values);
        QFETCH(QString, selected);
        batchSetDialog = new subDialog_batchSet;
        auto *items = control<QComboBox>("comboBox_item");
        // Choosing another item first makes the second call a real change, since QComboBox signals
        // only when the index changes, so every row rebuilds the value list.
        items->setCurrentIndex(item == 0 ? 1 : 0); // a change, whatever the row
        items->setCurrentIndex(item);
        auto *list = control<QComboBox>("comboBox_value");
        QCOMPARE(list->count(), values);
        QCOMPARE(list->itemText(values - 1), QString::number(values - 1));
        QCOMPARE(list->currentText(), selected);
        delete batchSetDialog;
    }

    void itemsFollowTheHardware()
    {
        FrameLinkFixture f;
        QByteArray info = SimulatedFrames::standardDeviceInfo();
        // Hardware version 505, stored little-endian in bytes 8 and 9: 505 is 0x01F9, so 0xF9 and
        // then 0x01.
        info[8] = char(505 & 0xFF);
        info[9] = char(505 >> 8);
        f.sim.setDeviceInfo(0, info);
        f.start();
        QVERIFY(readFrame(f));
        auto *items = control<QComboBox>("comboBox_item");
        // Counted while the dialog is shown; with hardware 505 the list has no power item.
        batchSetDialog->show();
        QCOMPARE(items->count(), 2);
        batchSetDialog->hide();

        f.sim.setDeviceInfo(0, SimulatedFrames::standardDeviceInfo());
        // The gain table's own read takes the standard info put back above, and the dialog, shown
        // again, lists the power item.
        gainTableDialog->findChild<QPushButton *>("pushButton_read")->click();
        QVERIFY(f.runUntil([] { return !gainTableDialog->readRunning(); }));
        batchSetDialog->show();
        QCOMPARE(items->count(), 3);
        QCOMPARE(items->itemText(2), QStringLiteral("发射功率"));
        batchSetDialog->hide();

        // Taken away in one language and put back in another: named in the second.
        f.sim.setDeviceInfo(0, info);
        gainTableDialog->findChild<QPushButton *>("pushButton_read")->click();
        QVERIFY(f.runUntil([] { return !gainTableDialog->readRunning(); }));
        batchSetDialog->show();
        QCOMPARE(items->count(), 2);
        batchSetDialog->hide();
        // The language changes before the read that brings the power item back, so that item is
        // made in English.
        languageIndex = 1;
        f.sim.setDeviceInfo(0, SimulatedFrames::standardDeviceInfo());
        gainTableDialog->findChild<QPushButton *>("pushButton_read")->click();
        QVERIFY(f.runUntil([] { return !gainTableDialog->readRunning(); }));
        batchSetDialog->show();
        const QStringList english{items->itemText(0), items->itemText(1), items->itemText(2)};
        // Put back before the comparison, because a failing QCOMPARE returns from the test and
        // would leave English set for later tests.
        languageIndex = 0;
        QCOMPARE(english, (QStringList{"RX gain 1", "RX gain 2", "TX power"}));
    }
};

QTEST_MAIN(tst_subdialog_batchset)
#include "tst_subdialog_batchset.moc"
