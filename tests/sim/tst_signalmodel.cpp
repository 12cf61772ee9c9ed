/*
 * Checks the rows SignalModel builds for each fault scenario, the noise it adds, the shadows that
 * touches cast and the layout of its partial body. Each test calls configure with a default
 * AdGeometry before reading any rows. sampleAt finds a sample in the flat row buffer by row and
 * LED, recomputing the row starts from the same geometry.
 */
#include "sim/signalmodel.h"

#include <QtTest>

Q_DECLARE_METATYPE(SignalScenario)

namespace {
// Default geometry: X rows 0..2 (offsets 0, -6, +6) of 120 LEDs, Y rows 3..5 (0, -4, +4) of 72.
int sampleAt(const QByteArray &rows, int row, int led)
{
    const FrameEncoder::AdGeometry geometry;
    // Rows are packed X first, then Y: row 4 starts at 3*120 + 72 = 432, and all six rows take 360
    // + 216 = 576 bytes.
    const int start = row < 3 ? row * geometry.xLedCount
                              : 3 * geometry.xLedCount + (row - 3) * geometry.yLedCount;
    return quint8(rows[start + led]);
}
} // namespace

class tst_signalmodel : public QObject
{
    Q_OBJECT
private slots:
    void scenarios_data()
    {
        QTest::addColumn<SignalScenario>("scenario");
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("led");
        QTest::addColumn<int>("level");
        using S = SignalScenario;
        // In the healthy model every lit sample is 200. A slanted scan with offset -6 has no
        // receiver for its first six LEDs, so LEDs 0..5 read 0; with offset +6, LEDs 114..119 read
        // 0.
        QTest::newRow("healthy straight row") << S::Healthy << 0 << 0 << 0 << 200;
        QTest::newRow("left scan dark before its first receiver") << S::Healthy << 0 << 1 << 5 << 0;
        QTest::newRow("left scan lit from its first receiver") << S::Healthy << 0 << 1 << 6 << 200;
        QTest::newRow("right scan dark after its last receiver")
            << S::Healthy << 0 << 2 << 114 << 0;
        QTest::newRow("right scan lit up to its last receiver")
            << S::Healthy << 0 << 2 << 113 << 200;
        QTest::newRow("Y left scan dark before its first receiver")
            << S::Healthy << 1 << 4 << 3 << 0;
        QTest::newRow("dead emitter, straight row") << S::DeadEmitter << 0 << 0 << 10 << 5;
        // A slanted scan sees emitter e at receiver e minus the row's offset. With the fault at
        // 10, row 1 (offset -6) reads 5 at LED 16, and row 2 (+6) reads 5 at LED 4, while receiver
        // 10 of row 1 stays lit.
        QTest::newRow("dead emitter, left scan receiver e - o")
            << S::DeadEmitter << 0 << 1 << 16 << 5;
        QTest::newRow("dead emitter, right scan receiver e - o")
            << S::DeadEmitter << 0 << 2 << 4 << 5;
        QTest::newRow("dead emitter, left scan receiver e lit")
            << S::DeadEmitter << 0 << 1 << 10 << 200;
        QTest::newRow("dead emitter on Y") << S::DeadEmitter << 1 << 5 << 6 << 5;
        QTest::newRow("dead receiver, every scan") << S::DeadReceiver << 0 << 1 << 10 << 5;
        QTest::newRow("dead receiver, other axis untouched")
            << S::DeadReceiver << 0 << 3 << 10 << 200;
        // The weak lamp only dims the straight scans, to 40, which is under a quarter of the
        // healthy 200.
        QTest::newRow("weak lamp, straight scan below a quarter")
            << S::WeakLamp << 0 << 0 << 10 << 40;
        QTest::newRow("weak lamp, slanted scan normal") << S::WeakLamp << 0 << 1 << 10 << 200;
        QTest::newRow("low X axis") << S::LowAxis << 0 << 2 << 50 << 50;
        QTest::newRow("low Y axis") << S::LowAxis << 1 << 3 << 50 << 35;
        QTest::newRow("low Y axis leaves X") << S::LowAxis << 1 << 0 << 50 << 200;
        QTest::newRow("no signal") << S::NoSignal << 0 << 0 << 60 << 0;
        QTest::newRow("out of range, low third") << S::OutOfRange << 0 << 0 << 0 << 40;
        QTest::newRow("out of range, high third") << S::OutOfRange << 0 << 0 << 119 << 250;
    }
    void scenarios()
    {
        QFETCH(SignalScenario, scenario);
        QFETCH(int, axis);
        QFETCH(int, row);
        QFETCH(int, led);
        QFETCH(int, level);
        SignalModel model;
        // The axis value picks which axis the dead LED and low-axis cases hit, and the rows above
        // expect the fault at LED 10. With the last value 0 the rows carry no noise.
        model.configure(FrameEncoder::AdGeometry(), SignalSettings{scenario, axis, 10, 0});
        QCOMPARE(model.cleanRows().size(), 576);
        QCOMPARE(sampleAt(model.cleanRows(), row, led), level);
    }

    void noiseStaysNearTheLevelAndOffTheDarkEnds()
    {
        SignalModel model;
        model.configure(FrameEncoder::AdGeometry(),
                        SignalSettings{SignalScenario::Healthy, 0, 10, 4});
        const QByteArray clean = model.cleanRows();
        bool varied = false;
        for (int frame = 0; frame < 20; ++frame) {
            const QByteArray rows = model.sampleRows({});
            for (int index = 0; index < rows.size(); ++index) {
                const int expected = quint8(clean[index]);
                const int actual = quint8(rows[index]);
                // Samples that are 0 in the clean rows must stay 0; lit samples may move by at
                // most the noise value, 4.
                if (expected == 0)
                    QCOMPARE(actual, 0);
                else
                    QVERIFY2(qAbs(actual - expected) <= 4, qPrintable(QString::number(index)));
                varied = varied || actual != expected;
            }
        }
        // Twenty frames that all match the clean rows would mean no noise was added.
        QVERIFY(varied);
    }

    void touchesCastShadows()
    {
        SignalModel model;
        model.configure(FrameEncoder::AdGeometry(),
                        SignalSettings{SignalScenario::Healthy, 0, 10, 0});
        // Centre of the frame, 1/30 of its width across: LEDs 58..62 of the X straight scan.
        const QByteArray rows = model.sampleRows({SignalModel::Contact{16384, 16384, 1092, 1092}});
        QCOMPARE(sampleAt(rows, 0, 60), int(SignalModel::shadowLevel));
        QCOMPARE(sampleAt(rows, 0, 50), 200);
        // Row 3 is the Y straight scan. LED 36 is the middle of its 72 LEDs, and LED 20 lies
        // outside the shadow.
        QCOMPARE(sampleAt(rows, 3, 36), int(SignalModel::shadowLevel));
        QCOMPARE(sampleAt(rows, 3, 20), 200);
        // Slanted scans see the contact shifted by half their offset at mid-height.
        QCOMPARE(sampleAt(rows, 1, 63), int(SignalModel::shadowLevel));
        QCOMPARE(sampleAt(rows, 2, 57), int(SignalModel::shadowLevel));
    }

    void partialBodyListsEveryRow_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QByteArray>("rowNumbers");
        // With 0x04 the row-number bytes start again at 0 for the Y rows; with 0x08 they run 0 to
        // 5 over all six rows.
        QTest::newRow("Y rows from the first Y row") << 0x04 << QByteArray::fromHex("000102000102");
        QTest::newRow("every row from row 0") << 0x08 << QByteArray::fromHex("000102030405");
    }
    void partialBodyListsEveryRow()
    {
        QFETCH(int, flags);
        QFETCH(QByteArray, rowNumbers);
        SignalModel model;
        model.configure(FrameEncoder::AdGeometry(), SignalSettings{});
        const QByteArray body = model.partialBody(model.cleanRows(), quint8(flags));
        // The body is an 11-byte header that begins with the flag byte, then one number byte per
        // row, then the 576 samples unchanged. Comparing as spaced hex makes a mismatch readable.
        QCOMPARE(body.left(11).toHex(' '),
                 (QByteArray(1, char(flags)) + QByteArray::fromHex("0000 7700 0000 4700 03 03"))
                     .toHex(' '));
        QCOMPARE(body.mid(11, 6), rowNumbers);
        QCOMPARE(body.mid(17), model.cleanRows());
    }
};

QTEST_GUILESS_MAIN(tst_signalmodel)
#include "tst_signalmodel.moc"
