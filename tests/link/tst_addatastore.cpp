/*
 * Exercises AdDataStore through the same route a received frame takes: a header built by
 * AdFrameBuilder is parsed, passed to configure, and sample bytes are then handed to storeFrame or
 * to the reference stores. The tests pin down the row layout, the seeding of the high and low
 * references during the first frames, the level and shadow segments computed once seeding is over,
 * partial updates, extended extra rows and the self-test evaluation. Every slot builds its own
 * store, so nothing carries over between tests. Geometry must be configured before frames are
 * stored, because row lengths and offsets come from the header.
 */
#include "link/addatastore.h"

#include "link/adframebuilder.h"

#include <QtTest>

#include <cmath>

namespace {
// Turns a builder's header bytes back into the parsed header that configure takes, so a test
// configures the store exactly as a received header would.
AdFrameHeader headerOf(const AdFrameBuilder &b)
{
    const QByteArray bytes = b.header();
    return *parseAdHeader(bytesOf(bytes), bytes.size());
}

bool storeSamples(AdDataStore &store, const QByteArray &rows, DiagnosticResult *selfTest = nullptr)
{
    // Stores the bytes as a double-set sample frame; when selfTest is given, the store also fills
    // it with its diagnostic findings for this frame.
    return store.storeFrame(AD_FAMILY_DOUBLE, bytesOf(rows), rows.size(), selfTest);
}

QByteArray rowBytes(const quint8 *row, int length)
{
    // Copies length bytes from a store row pointer so QCOMPARE can show both sides as byte arrays.
    return QByteArray(reinterpret_cast<const char *>(row), length);
}

QByteArray fromValues(const QVector<int> &values)
{
    // Each int is narrowed to char, so values above 255 wrap; the tests keep them within 0..255.
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

// Stores seeding frames until the references follow detection only.
void seed(AdDataStore &store, const QByteArray &rows)
{
    // Relies on frameCount rising by one per stored frame until it stops at AD_SEED_FRAMES.
    while (store.frameCount() < AD_SEED_FRAMES)
        storeSamples(store, rows);
}

// Scans of one axis as a frame of emitters facing receivers sees them: on a scan of offset o
// receiver j looks at emitter j + o; a sample is the product of both strengths (0..1) at 200.
QByteArray axisScans(const QVector<qint16> &offsets, const QVector<double> &emitters, const QVector<double> &receivers)
{
    // Rows come out offset by offset, each one leds bytes long, matching the order of main rows in
    // a frame.
    const int leds = emitters.size();
    QByteArray rows;
    for (qint16 offset : offsets) {
        for (int j = 0; j < leds; ++j) {
            const int emitter = j + offset;
            // Example: offset -5 and receiver 3 point at emitter -2, outside the row, so the
            // sample is 0; full strength on both sides gives 200, an emitter at 0.6 gives 120.
            const double light = emitter >= 0 && emitter < leds ? emitters[emitter] * receivers[j] : 0.0;
            rows.append(char(std::lround(200 * light)));
        }
    }
    return rows;
}

using Segments = QVector<QPair<int, int>>;
} // namespace

// Each slot constructs its own AdDataStore.
class tst_addatastore : public QObject
{
    Q_OBJECT
private slots:
    void initialGeometry()
    {
        // An unconfigured store still has a one-LED, one-scan geometry so its rows can be read
        // before any header arrives.
        AdDataStore store;
        QCOMPARE(store.xLedCount(), 1);
        QCOMPARE(store.yScanCount(), 1);
        QCOMPARE(store.frameCount(), 0);
        QVERIFY(store.signalRow(1));
        // A row index past the layout yields a null pointer rather than an address inside the
        // buffer.
        QVERIFY(!store.signalRow(1 + 2 + 8));
    }

    void layout()
    {
        AdDataStore store;
        // Two X scans of 10 LEDs and one Y scan of 6: main rows take 2*10+6 = 26 bytes, and four
        // extra rows per axis take 4*10+4*6 = 64.
        AdFrameBuilder b = AdFrameBuilder::shaped(0x10, 2, 10, 1, 6);
        QVERIFY(store.configure(headerOf(b)));
        const quint8 *base = store.workRow(0);
        QCOMPARE(store.mainRowBytes(), 26);
        QCOMPARE(store.extraRowBytes(), 64);
        QCOMPARE(store.workRow(1) - base, 10);
        // Signal rows start one main block after the work rows; row 2, the Y row, sits 20 bytes
        // into its block.
        QCOMPARE(store.signalRow(2) - base, 26 + 20);
        QCOMPARE(store.levelRow(0) - base, 4 * 26);
        // Six main blocks of 26 bytes (156) precede the extra rows, whose blocks are laid out the
        // same way but 64 bytes wide.
        QCOMPARE(store.workRow(3) - base, 156);      // first extra X row
        QCOMPARE(store.workRow(7) - base, 156 + 40); // first extra Y row
        QCOMPARE(store.signalRow(3) - base, 156 + 64);
        // Rows 0..2 are main rows, 3..6 extra X rows of 10 LEDs, 7..10 extra Y rows of 6; row 11
        // has length 0 and no pointer.
        QCOMPARE(store.rowLength(2), 6);
        QCOMPARE(store.rowLength(6), 10);
        QCOMPARE(store.rowLength(10), 6);
        QCOMPARE(store.rowLength(11), 0);
        QVERIFY(!store.maxRow(11));
    }

    void geometryLimits_data()
    {
        QTest::addColumn<int>("xScans");
        QTest::addColumn<int>("yScans");
        QTest::addColumn<int>("xLeds");
        QTest::addColumn<int>("yLeds");
        QTest::addColumn<bool>("accepted");
        // Scan counts of 31 per axis are the largest accepted; 32 on either axis is refused.
        QTest::newRow("31 and 31 scans") << 31 << 31 << 100 << 100 << true;
        QTest::newRow("32 X scans") << 32 << 1 << 10 << 10 << false;
        QTest::newRow("32 Y scans") << 1 << 32 << 10 << 10 << false;
        // 6F + 5E = 26 x LEDs with one X scan and no Y LEDs.
        QTest::newRow("layout of exactly 1 MiB less 22") << 1 << 0 << 40329 << 0 << true;
        // 26 x 40330 = 1048580, four bytes above 1048576, so configure refuses it.
        QTest::newRow("layout 4 bytes over 1 MiB") << 1 << 0 << 40330 << 0 << false;
        // Zero scans on both axes is still a valid, if empty, geometry.
        QTest::newRow("no scans at all") << 0 << 0 << 5 << 5 << true;
    }

    void geometryLimits()
    {
        QFETCH(int, xScans);
        QFETCH(int, yScans);
        QFETCH(int, xLeds);
        QFETCH(int, yLeds);
        QFETCH(bool, accepted);
        AdDataStore store;
        AdFrameHeader header;
        header.type = 0x10;
        header.xScanCount = quint8(xScans);
        header.yScanCount = quint8(yScans);
        header.xLedCount = quint16(xLeds);
        header.yLedCount = quint16(yLeds);
        // The generation counts accepted layouts only, so callers holding row pointers can tell
        // when they went stale.
        const quint32 generation = store.layoutGeneration();
        QCOMPARE(store.configure(header), accepted);
        QCOMPARE(store.hasGeometry(header), accepted);
        QCOMPARE(store.layoutGeneration(), generation + (accepted ? 1 : 0));
        if (!accepted) {
            // A refused header leaves the previous geometry in place, here the default single LED.
            QCOMPARE(store.xLedCount(), 1);
            return;
        }
        // Every row of the layout can be written to its end and read back.
        const QByteArray rows(store.mainRowBytes(), '\x55');
        QVERIFY(storeSamples(store, rows));
        for (int r = 0; r < store.scanCount(); ++r)
            QCOMPARE(rowBytes(store.maxRow(r), store.rowLength(r)), QByteArray(store.rowLength(r), '\x55'));
        DiagnosticResult result;
        // Evaluation still runs once even when no scan rows exist.
        store.evaluateSelfTest(result);
        QCOMPARE(result.evaluationCount, 1);
    }

    void seedingThenDetection()
    {
        AdDataStore store;
        AdFrameBuilder b;
        QVERIFY(store.configure(headerOf(b)));
        for (int frame = 0; frame < AD_SEED_FRAMES; ++frame) {
            // Frame values run 100, 110, ..., one step per seeding frame; during seeding the max
            // reference takes the sample and the min reference a quarter of it, so 100 gives 25.
            const quint8 value = quint8(100 + 10 * frame);
            QVERIFY(storeSamples(store, b.rows(value)));
            QCOMPARE(store.frameCount(), frame + 1);
            QCOMPARE(store.maxRow(0)[0], value);
            QCOMPARE(store.minRow(1)[1], quint8(value >> 2));
            QCOMPARE(store.signalRow(1)[2], value);
            QCOMPARE(int(store.shadows(0).count), 0);
        }
        // From the eleventh frame on the references stay and shadows are found.
        QByteArray dark = b.rows(190);
        dark[1] = 10;
        dark[2] = 10;
        QVERIFY(storeSamples(store, dark));
        // The frame count stays capped at AD_SEED_FRAMES once seeding is over.
        QCOMPARE(store.frameCount(), AD_SEED_FRAMES);
        // After seeding, samples no longer move the max reference: it keeps 190 where the sample
        // was 10.
        QCOMPARE(store.maxRow(0)[1], quint8(190));
        QCOMPARE(int(store.shadows(0).count), 1);
        QCOMPARE(int(store.shadows(1).count), 0);
        // A new geometry clears the rows but does not seed again.
        b.xLeds = 5;
        QVERIFY(store.configure(headerOf(b)));
        QVERIFY(storeSamples(store, b.rows(80)));
        QCOMPARE(store.frameCount(), AD_SEED_FRAMES);
        QCOMPARE(store.maxRow(0)[0], quint8(0));
        QCOMPARE(store.levelRow(0)[0], quint8(255));
    }

    void seedingQuartersEveryByte()
    {
        // Varied bytes, main and extra rows, a layout no multiple of eight long: each low
        // reference byte is its own high reference byte divided by 4, with no bit of a neighbour.
        const AdFrameBuilder b = AdFrameBuilder::shaped(0x40, 2, 13, 2, 7, {0, 5, 0, 3});
        AdDataStore store;
        QVERIFY(store.configure(headerOf(b)));
        QByteArray body(b.mainBytes() + AD_EXTRA_ROWS_PER_AXIS * (6 + 4), '\0');
        for (int i = 0; i < body.size(); ++i)
            body[i] = char(i * 37 + 3);
        QVERIFY(store.storeFrame(AD_FAMILY_EXTENDED, bytesOf(body), body.size()));
        int compared = 0;
        // Extra rows are compared over the store's full row length, including the unfilled zero
        // tail, where 0 >> 2 is still 0.
        for (int r = 0; r < store.scanCount() + 2 * AD_EXTRA_ROWS_PER_AXIS; ++r) {
            for (int j = 0; j < store.rowLength(r); ++j, ++compared)
                QVERIFY2(store.minRow(r)[j] == store.maxRow(r)[j] >> 2,
                         qPrintable(QStringLiteral("row %1 byte %2").arg(r).arg(j)));
        }
        QCOMPARE(compared, b.mainBytes() + AD_EXTRA_ROWS_PER_AXIS * (13 + 7));
        // Row 1 starts at body byte 13, so byte 12 is body byte 25: 25*37+3 = 928, which narrows
        // to 160.
        QCOMPARE(store.maxRow(1)[12], quint8(25 * 37 + 3));
    }

    void levels_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("lowAfter");
        // Between the references the level scales linearly: (50-10)*255/(210-10) = 51.
        QTest::newRow("between the references") << 10 << 210 << 50 << 51 << 10;
        // A sample below the low reference gives level 0 and lowers the low reference to that
        // sample.
        QTest::newRow("below the low reference") << 30 << 220 << 20 << 0 << 20;
        QTest::newRow("above the high reference") << 30 << 220 << 230 << 255 << 30;
        // Reaching the high reference already counts as full level.
        QTest::newRow("at the high reference") << 30 << 220 << 220 << 255 << 30;
        // With references 0 and 255, a sample of 254 maps to 254*255/255 = 254.
        QTest::newRow("just below the high reference") << 0 << 255 << 254 << 254 << 0;
    }

    void levels()
    {
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, signal);
        QFETCH(int, level);
        QFETCH(int, lowAfter);
        AdDataStore store;
        AdFrameBuilder b;
        b.xLeds = 1;
        b.yLeds = 1;
        QVERIFY(store.configure(headerOf(b)));
        // Seeding first, so the reference frames that follow replace the seeded references instead
        // of being overwritten by seeding.
        seed(store, b.rows(0));
        QVERIFY(store.storeHighReference(AD_FAMILY_DOUBLE, bytesOf(b.rows(quint8(high))), b.mainBytes()));
        QVERIFY(store.storeLowReference(AD_FAMILY_DOUBLE, bytesOf(b.rows(quint8(low))), b.mainBytes()));
        QVERIFY(storeSamples(store, b.rows(quint8(signal))));
        // One X row and one Y row of a single LED each; both must give the same result.
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(int(store.levelRow(r)[0]), level);
            QCOMPARE(int(store.minRow(r)[0]), lowAfter);
            QCOMPARE(int(store.maxRow(r)[0]), high);
        }
    }

    // References low 0 and high 128: level = 2 x signal below 128, 255 from 128 on.
    void shadows_data()
    {
        // A slant moves X row 1's receivers onto emitters offset LEDs away, cutting off LEDs whose
        // partner falls outside the row.
        QTest::addColumn<int>("slantOffset"); // offset of X row 1
        QTest::addColumn<int>("row");
        QTest::addColumn<QVector<int>>("signal");
        QTest::addColumn<Segments>("segments");
        // Positions are in 64ths of an LED: dark LEDs 2 and 3 give 2*64+25 = 153 to 4*64-25 = 231.
        QTest::newRow("one segment") << 0 << 0 << QVector<int>{128, 128, 50, 50, 128} << Segments{{153, 231}};
        QTest::newRow("open at the row's end") << 0 << 0 << QVector<int>{128, 128, 128, 50, 50} << Segments{{217, 295}};
        QTest::newRow("dark from the first LED") << 0 << 0 << QVector<int>{50, 50, 128, 128, 128} << Segments{{25, 103}};
        // Intermediate levels move the edges between LEDs instead of at the fixed 25 inset.
        QTest::newRow("soft edges") << 0 << 0 << QVector<int>{128, 100, 50, 100, 128} << Segments{{115, 205}};
        QTest::newRow("level 140 changes nothing") << 0 << 0 << QVector<int>{128, 50, 70, 128, 128} << Segments{{89, 157}};
        // Level 140 does not start a segment on its own.
        QTest::newRow("level 140 opens nothing") << 0 << 0 << QVector<int>{128, 70, 128, 70, 128} << Segments{};
        QTest::newRow("end not after start") << 0 << 0 << QVector<int>{128, 69, 128, 128, 128} << Segments{};
        QTest::newRow("two segments") << 0 << 0 << QVector<int>{50, 128, 128, 50, 128} << Segments{{25, 39}, {217, 231}};
        // With offset 2 only LEDs 0..2 have an emitter inside the row, and with -2 only LEDs 2..4;
        // either way LED 2 alone of the dark run counts: 153 to 3*64-25 = 167.
        QTest::newRow("slanted scan ends early") << 2 << 1 << QVector<int>{128, 128, 50, 50, 50} << Segments{{153, 167}};
        QTest::newRow("slanted scan starts late") << -2 << 1 << QVector<int>{50, 50, 50, 128, 128} << Segments{{153, 167}};
        QTest::newRow("Y row") << 0 << 2 << QVector<int>{128, 128, 50, 50, 128} << Segments{{153, 231}};
    }

    void shadows()
    {
        QFETCH(int, slantOffset);
        QFETCH(int, row);
        QFETCH(QVector<int>, signal);
        QFETCH(Segments, segments);
        AdDataStore store;
        AdFrameBuilder b = AdFrameBuilder::shaped(0x10, 2, 5, 1, 5, {0, qint16(slantOffset), 0});
        QVERIFY(store.configure(headerOf(b)));
        seed(store, b.rows(0));
        QVERIFY(store.storeHighReference(AD_FAMILY_DOUBLE, bytesOf(b.rows(128)), b.mainBytes()));
        QVERIFY(store.storeLowReference(AD_FAMILY_DOUBLE, bytesOf(b.rows(0)), b.mainBytes()));
        QByteArray rows = b.rows(128);
        // Each of the three rows is 5 bytes, so row*5 locates the row to darken.
        rows.replace(row * 5, 5, fromValues(signal));
        QVERIFY(storeSamples(store, rows));

        // Rows other than the darkened one must report no shadows at all.
        for (int r = 0; r < store.scanCount(); ++r) {
            const ShadowList &list = store.shadows(r);
            if (r != row) {
                QCOMPARE(int(list.count), 0);
                continue;
            }
            Segments found;
            for (int i = 0; i < list.count; ++i)
                found.append({list.segments[i].start, list.segments[i].end});
            QCOMPARE(found, segments);
        }
    }

    void shadowCaps()
    {
        AdDataStore store;
        // 600 lamps an axis: positions past 32767 need more than 16 bits
        AdFrameBuilder b = AdFrameBuilder::shaped(0x10, 2, 600, 2, 600);
        QVERIFY(store.configure(headerOf(b)));
        seed(store, b.rows(0));
        QVERIFY(store.storeHighReference(AD_FAMILY_DOUBLE, bytesOf(b.rows(128)), b.mainBytes()));
        QVERIFY(store.storeLowReference(AD_FAMILY_DOUBLE, bytesOf(b.rows(0)), b.mainBytes()));
        // Every row dark near its end; rows 0 and 1 also dark at every other LED from the start.
        QByteArray rows = b.rows(128);
        // LED 590 of each of the four rows is dark.
        for (int r = 0; r < 4; ++r)
            rows[r * 600 + 590] = 50;
        // Thirty dark LEDs at even positions plus the one near the end make 31 separate segments
        // in rows 0 and 1, more than either cap.
        for (int j = 0; j < 60; j += 2) {
            rows[j] = 50;
            rows[600 + j] = 50;
        }
        QVERIFY(storeSamples(store, rows));
        // Row 0 and row 1 are capped by different limits.
        QCOMPARE(int(store.shadows(0).count), MAX_SHADOW_SEGMENTS_STRAIGHT);
        QCOMPARE(int(store.shadows(1).count), MAX_SHADOW_SEGMENTS);
        QCOMPARE(int(store.shadows(2).count), 1);
        QCOMPARE(int(store.shadows(3).count), 1);
        const ShadowSegment far = store.shadows(2).segments[0];
        // 590*64+25 = 37785, beyond 32767, so the segment fields must hold positions wider than a
        // signed 16-bit value.
        QCOMPARE(far.start, 590 * 64 + 25);
        QCOMPARE(far.end, 591 * 64 - 25);
    }

    void partialUpdate_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Each group of four ints describes one expected write; an empty list means nothing may be
        // written.
        QTest::addColumn<QVector<int>>("writes"); // row, first LED, bytes written, first data byte

        // Geometry: 2 X rows of 10 LEDs, 1 Y row of 6. Data bytes are numbered from 1.
        auto body = [](int flags, int xStart, int xEnd, int yStart, int yEnd, QVector<int> xList,
                       QVector<int> yList, int dataBytes) {
            // Body layout: a flags byte, four little-endian int16 values (X start, X end, Y start,
            // Y end), the X and Y list lengths, the list entries, then the data bytes.
            QByteArray bytes(11, '\0');
            bytes[0] = char(flags);
            qToLittleEndian<qint16>(qint16(xStart), bytes.data() + 1);
            qToLittleEndian<qint16>(qint16(xEnd), bytes.data() + 3);
            qToLittleEndian<qint16>(qint16(yStart), bytes.data() + 5);
            qToLittleEndian<qint16>(qint16(yEnd), bytes.data() + 7);
            bytes[9] = char(xList.size());
            bytes[10] = char(yList.size());
            bytes += fromValues(xList + yList);
            for (int i = 1; i <= dataBytes; ++i)
                bytes.append(char(i));
            return bytes;
        };
        // Flag 0x04 reads the lists as scan indices with inclusive ranges: X 5..9 is five bytes
        // into row 1.
        QTest::newRow("ranges, one X row") << body(0x04, 5, 9, 0, 0, {1}, {}, 5) << QVector<int>{1, 5, 5, 1};
        // Y scan 0 is store row 2; X 0..1 uses data bytes 1 and 2, Y 2..5 uses bytes 3 to 6.
        QTest::newRow("ranges, X and Y") << body(0x04, 0, 1, 2, 5, {0}, {0}, 6) << QVector<int>{0, 0, 2, 1, 2, 2, 4, 3};
        // Flag 0x08 reads the list entries as store row numbers: X entry 1 is row 1, Y entry 2 is
        // row 2.
        QTest::newRow("row numbers") << body(0x08, 0, 3, 0, 1, {1}, {2}, 6) << QVector<int>{1, 0, 4, 1, 2, 0, 2, 5};
        // With both flags set the 0x04 reading applies: Y entry 0 is still Y scan 0, row 2.
        QTest::newRow("row numbers win only without 0x04") << body(0x0C, 2, 3, 1, 1, {1}, {0}, 3)
                                                           << QVector<int>{1, 2, 2, 1, 2, 1, 1, 3};
        QTest::newRow("neither flag") << body(0x03, 0, 3, 0, 1, {0}, {0}, 6) << QVector<int>{};
        // X 8..11 runs past the 10 LEDs, so its four data bytes are skipped yet consumed and Y
        // takes bytes 5 and 6.
        QTest::newRow("X range past the row's end, Y still written")
            << body(0x04, 8, 11, 0, 1, {0}, {0}, 6) << QVector<int>{2, 0, 2, 5};
        QTest::newRow("negative start") << body(0x04, -2, 2, 0, 0, {0}, {}, 5) << QVector<int>{};
        // The unknown X scan still consumes its two data bytes, so Y starts at byte 3.
        QTest::newRow("unknown X scan, Y still written") << body(0x04, 0, 1, 0, 1, {5}, {0}, 4) << QVector<int>{2, 0, 2, 3};
        QTest::newRow("unknown Y scan") << body(0x04, 0, 1, 0, 1, {}, {1}, 2) << QVector<int>{};
        // Row 3 is an extra row, which partial updates cannot reach.
        QTest::newRow("row number past the scan rows") << body(0x08, 0, 1, 0, 1, {3}, {}, 2) << QVector<int>{};
        // Row 2 is the 6-LED Y row, so an X range of 3 fits and 8 does not.
        QTest::newRow("Y row in the X list, X length fits") << body(0x08, 0, 2, 0, 0, {2}, {}, 3) << QVector<int>{2, 0, 3, 1};
        QTest::newRow("Y row in the X list, X length too long") << body(0x08, 0, 7, 0, 0, {2}, {}, 8) << QVector<int>{};
        // Range 0..9 needs ten data bytes but only five follow.
        QTest::newRow("data beyond the body") << body(0x04, 0, 9, 0, 0, {0}, {}, 5) << QVector<int>{};
        // Cut to 12 bytes, only one of the two announced X entries remains.
        QTest::newRow("list beyond the body") << body(0x04, 0, 0, 0, 0, {0, 1}, {}, 0).left(12) << QVector<int>{};
        QTest::newRow("shorter than its fields") << QByteArray("\x04\x00\x00", 3) << QVector<int>{};
        // Unlike a range past the row's end, a reversed range aborts the whole update, Y included.
        QTest::newRow("reversed range stops the update")
            << body(0x04, 3, 1, 0, 1, {0}, {0}, 4) << QVector<int>{};
    }

    void partialUpdate()
    {
        QFETCH(QByteArray, body);
        QFETCH(QVector<int>, writes);
        AdDataStore store;
        AdFrameBuilder b = AdFrameBuilder::shaped(0x10, 2, 10, 1, 6);
        QVERIFY(store.configure(headerOf(b)));
        // A malformed or empty partial body still returns true; the effect shows only in the rows.
        QVERIFY(store.storeFrame(AD_FAMILY_PARTIAL, bytesOf(body), body.size()));

        QByteArray expected(26, '\0');
        for (int i = 0; i + 3 < writes.size(); i += 4) {
            // X rows start at 0 and 10 within the 26-byte main block, the Y row at 20.
            const int rowStart = writes[i] < 2 ? writes[i] * 10 : 20;
            for (int k = 0; k < writes[i + 2]; ++k)
                expected[rowStart + writes[i + 1] + k] = char(writes[i + 3] + k);
        }
        QCOMPARE(rowBytes(store.workRow(0), 26), expected);
        // Partial data lands in the signal rows as well as the work rows.
        QCOMPARE(rowBytes(store.signalRow(0), 26), expected);
        // Extra rows are never touched by a partial update.
        QCOMPARE(rowBytes(store.workRow(3), store.extraRowBytes()), QByteArray(store.extraRowBytes(), '\0'));
    }

    void extendedRows()
    {
        AdDataStore store;
        // extra X rows of 3, extra Y rows of 2
        AdFrameBuilder b = AdFrameBuilder::shaped(0x40, 2, 4, 1, 3, {0, 2, 1});
        QVERIFY(store.configure(headerOf(b)));
        QByteArray body = b.rows(9);
        for (int k = 0; k < 4; ++k)
            body += QByteArray(3, char(20 + k));
        for (int k = 0; k < 4; ++k)
            body += QByteArray(2, char(30 + k));
        // One byte short of the main rows plus the extra rows is refused and not counted as a
        // frame.
        QVERIFY(!store.storeFrame(AD_FAMILY_EXTENDED, bytesOf(body), body.size() - 1));
        QCOMPARE(store.frameCount(), 0);
        QVERIFY(store.storeFrame(AD_FAMILY_EXTENDED, bytesOf(body), body.size()));
        // The 11 main bytes are 2*4 X plus 3 Y.
        QCOMPARE(rowBytes(store.signalRow(0), 11), QByteArray(11, '\x09'));
        for (int k = 0; k < 4; ++k) {
            // Extra rows hold only last offset + 1 samples; the rest of the 4- and 3-byte rows
            // stays zero.
            QCOMPARE(rowBytes(store.signalRow(3 + k), 4), QByteArray(3, char(20 + k)) + '\0');
            QCOMPARE(rowBytes(store.maxRow(7 + k), 3), QByteArray(2, char(30 + k)) + '\0');
            // This frame was the first, so seeding quartered the extra rows too: 20 >> 2 = 5.
            QCOMPARE(store.minRow(3 + k)[0], quint8((20 + k) >> 2));
        }
        // A low reference frame stores extra rows unquartered: extra Y row 3, store row 10, gets
        // 30+3 = 33.
        QVERIFY(store.storeLowReference(AD_FAMILY_EXTENDED, bytesOf(body), body.size()));
        QCOMPARE(store.minRow(10)[1], quint8(33));
        // A short body changes nothing.
        QVERIFY(!store.storeHighReference(AD_FAMILY_EXTENDED, bytesOf(body), body.size() - 1));
        // Ten bytes fall short of the 11 main bytes; family 0x20 is not a sample family.
        QVERIFY(!store.storeFrame(AD_FAMILY_DOUBLE, bytesOf(body), 10));
        QVERIFY(!store.storeFrame(0x20, bytesOf(body), body.size()));
        // Only the one accepted sample frame was counted; reference stores add none.
        QCOMPARE(store.frameCount(), 1);
    }

    // Any last scan offset is taken: a negative one gives empty extra rows, one past the row's
    // LEDs an extra row of which the store keeps what fits; the main rows are always stored.
    void extraRowsOfAnyLastOffset_data()
    {
        QTest::addColumn<int>("lastX");
        QTest::addColumn<int>("lastY");
        QTest::newRow("-6 and +1") << -6 << 1;
        QTest::newRow("+6 and -1") << 6 << -1;
        QTest::newRow("-2 and -32768") << -2 << -32768;
    }
    void extraRowsOfAnyLastOffset()
    {
        QFETCH(int, lastX);
        QFETCH(int, lastY);
        AdDataStore store;
        AdFrameBuilder b = AdFrameBuilder::shaped(0x40, 2, 4, 1, 3, {0, qint16(lastX), qint16(lastY)});
        QVERIFY(store.configure(headerOf(b)));
        // Extra row length is last offset + 1, and zero for any negative offset; int arithmetic
        // keeps -32768 from wrapping.
        const int xLength = std::max(0, lastX + 1);
        const int yLength = std::max(0, lastY + 1);
        QByteArray body = b.rows(9);
        for (int k = 0; k < 8; ++k)
            body += QByteArray(k < 4 ? xLength : yLength, char(20 + k));
        // A high reference frame fills the signal rows as well as the max rows.
        QVERIFY(store.storeHighReference(AD_FAMILY_EXTENDED, bytesOf(body), body.size()));
        QCOMPARE(rowBytes(store.signalRow(0), b.mainBytes()), b.rows(9));
        for (int k = 0; k < 8; ++k) {
            const int room = k < 4 ? 4 : 3;
            // Offset +6 sends 7 samples into 4-byte rows, so only the first 4 are kept.
            const int kept = std::min(k < 4 ? xLength : yLength, room);
            const QByteArray expected = QByteArray(kept, char(20 + k)) + QByteArray(room - kept, '\0');
            QCOMPARE(rowBytes(store.maxRow(3 + k), room), expected);
            QCOMPARE(rowBytes(store.signalRow(3 + k), room), expected);
        }
        // One byte short of what the header promises: refused.
        QVERIFY(!store.storeHighReference(AD_FAMILY_EXTENDED, bytesOf(body), body.size() - 1));
    }

    void singleFamilySamplesCopyNothing()
    {
        AdDataStore store;
        AdFrameBuilder b;
        QVERIFY(store.configure(headerOf(b)));
        QVERIFY(storeSamples(store, b.rows(77)));
        const QByteArray rows = b.rows(5);
        // A single-set sample frame is accepted and counted but leaves the signal rows as they
        // were.
        QVERIFY(store.storeFrame(AD_FAMILY_SINGLE, bytesOf(rows), rows.size()));
        QCOMPARE(store.signalRow(0)[0], quint8(77));
        QCOMPARE(store.frameCount(), 2);
    }

    // The evaluation of the self-test: one X row and one Y row of 100 LEDs.
    void selfTestExample_data()
    {
        QTest::addColumn<QVector<int>>("xRow");
        QTest::addColumn<int>("yValue");
        QTest::addColumn<QVector<int>>("xFaults");
        QTest::addColumn<int>("lowAxis");
        QTest::addColumn<int>("resultCode");
        QTest::addColumn<int>("emitterMarks");

        // Builds 100 LEDs at one value with a few LEDs changed.
        auto row = [](int value, QVector<QPair<int, int>> changes) {
            QVector<int> values(100, value);
            for (const auto &change : changes)
                values[change.first] = change.second;
            return values;
        };
        QTest::newRow("healthy") << row(200, {}) << 200 << QVector<int>{} << 0 << 0 << 0;
        // Fault positions are counted from 1, so LED index 50 is reported as 51.
        QTest::newRow("LED 50 at 30 is position 51") << row(200, {{50, 30}}) << 200 << QVector<int>{51} << 0 << 1 << 1;
        QTest::newRow("LED below 20 with a low average") << row(70, {{10, 19}}) << 200 << QVector<int>{11} << 0 << 1 << 1;
        QTest::newRow("weak LED is no fault") << row(200, {{10, 60}}) << 200 << QVector<int>{} << 0 << 0 << 0;
        QTest::newRow("first LED 25, average 178") << row(180, {{0, 25}}) << 200 << QVector<int>{1} << 0 << 1 << 1;
        // A first LED at 25 is a fault when the row averages 178 but not at 119, so the limit
        // follows the row's level.
        QTest::newRow("first LED 25, average 119") << row(120, {{0, 25}}) << 200 << QVector<int>{} << 0 << 0 << 0;
        QTest::newRow("last LED 20") << row(120, {{99, 20}}) << 200 << QVector<int>{100} << 0 << 1 << 1;
        QTest::newRow("X average 55") << row(55, {}) << 200 << QVector<int>{} << 1 << 1 << 0;
        // Both axes low: the Y axis is reported.
        QTest::newRow("X 55 and Y 35: Y wins") << row(55, {}) << 35 << QVector<int>{} << 2 << 1 << 0;
        QTest::newRow("no signal") << row(0, {}) << 0 << QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                                                   15, 16, 17, 18, 19, 20}
                                   << 0 << 1 << 0; // threshold 0: nothing is low
    }

    void selfTestExample()
    {
        QFETCH(QVector<int>, xRow);
        QFETCH(int, yValue);
        QFETCH(QVector<int>, xFaults);
        QFETCH(int, lowAxis);
        QFETCH(int, resultCode);
        QFETCH(int, emitterMarks);
        AdDataStore store;
        AdFrameBuilder b;
        b.xLeds = 100;
        b.yLeds = 100;
        QVERIFY(store.configure(headerOf(b)));
        DiagnosticResult result;
        // X row first, then the single Y row of 100 bytes.
        QVERIFY(storeSamples(store, fromValues(xRow) + QByteArray(100, char(yValue)), &result));
        QCOMPARE(int(result.resultsArrived), 1);
        QCOMPARE(result.evaluationCount, 1);
        // Only the first xFaultCount entries of the fixed array are meaningful.
        QCOMPARE(QVector<int>(result.xFaultLeds.begin(), result.xFaultLeds.begin() + result.xFaultCount), xFaults);
        QCOMPARE(result.yFaultCount, yValue == 0 ? 20 : 0);
        QCOMPARE(result.lowAxis, lowAxis);
        QCOMPARE(result.resultCode, resultCode);
        QCOMPARE(int(result.signalPresent), yValue > 0 ? 1 : 0);
        // With one scan per axis a dark LED is low at its shifted position.
        QCOMPARE(result.emitterFaultMarks, emitterMarks);
        QCOMPARE(result.xBoardMarks, emitterMarks);
        QCOMPARE(result.receiverFaultMarks, 0);
    }

    void selfTestScans_data()
    {
        QTest::addColumn<QVector<double>>("emitters");
        QTest::addColumn<QVector<double>>("receivers");
        QTest::addColumn<QVector<int>>("xFaults");
        QTest::addColumn<int>("emitterMarks");
        QTest::addColumn<int>("receiverMarks");
        QTest::addColumn<bool>("marked");

        const QVector<double> good(40, 1.0);
        auto with = [&good](int led, double strength) {
            QVector<double> values = good;
            values[led] = strength;
            return values;
        };
        QTest::newRow("healthy") << good << good << QVector<int>{} << 0 << 0 << false;
        QTest::newRow("dead emitter") << with(20, 0.0) << good << QVector<int>{21} << 3 << 0 << true;
        QTest::newRow("dead receiver") << good << with(20, 0.0) << QVector<int>{21} << 0 << 3 << true;
        QTest::newRow("weak emitter") << with(20, 0.6) << good << QVector<int>{} << 0 << 0 << false;
        QTest::newRow("dead emitter near the edge") << with(2, 0.0) << good << QVector<int>{3} << 3 << 0 << true;
        QTest::newRow("dead emitter and receiver") << with(10, 0.0) << with(30, 0.0) << QVector<int>{11, 31} << 3 << 3
                                                   << true;
    }

    // X: 3 scans of 40 LEDs, offsets 0, -5, 5; Y healthy. Marks grow by the X scan count.
    void selfTestScans()
    {
        QFETCH(QVector<double>, emitters);
        QFETCH(QVector<double>, receivers);
        QFETCH(QVector<int>, xFaults);
        QFETCH(int, emitterMarks);
        QFETCH(int, receiverMarks);
        QFETCH(bool, marked);
        AdDataStore store;
        // Three X scans of 40 LEDs and three Y scans of 30, each with offsets 0 and plus/minus a
        // few LEDs.
        AdFrameBuilder b = AdFrameBuilder::shaped(0x10, 3, 40, 3, 30, {0, -5, 5, 0, -4, 4});
        QVERIFY(store.configure(headerOf(b)));
        const QVector<double> goodY(30, 1.0);
        // X samples come from the given strengths, Y from all-healthy emitters and receivers.
        QVERIFY(storeSamples(store, axisScans({0, -5, 5}, emitters, receivers) + axisScans({0, -4, 4}, goodY, goodY)));
        DiagnosticResult result;
        // evaluateSelfTest returns whether any fault mark was set.
        QCOMPARE(store.evaluateSelfTest(result), marked);
        QCOMPARE(QVector<int>(result.xFaultLeds.begin(), result.xFaultLeds.begin() + result.xFaultCount), xFaults);
        QCOMPARE(result.yFaultCount, 0);
        QCOMPARE(result.emitterFaultMarks, emitterMarks);
        QCOMPARE(result.receiverFaultMarks, receiverMarks);
        // Board marks add emitter and receiver marks.
        QCOMPARE(result.xBoardMarks, emitterMarks + receiverMarks);
        QCOMPARE(result.resultCode, xFaults.isEmpty() ? 0 : 1);
    }

    void selfTestListsTwentyFaults()
    {
        AdDataStore store;
        AdFrameBuilder b;
        b.xLeds = 100;
        b.yLeds = 10;
        QVERIFY(store.configure(headerOf(b)));
        QByteArray rows = b.rows(200);
        // LEDs 10, 12, ..., 58 are dark: 25 faults at positions 11 to 59.
        for (int i = 0; i < 25; ++i)
            rows[10 + 2 * i] = 0;
        DiagnosticResult result;
        QVERIFY(storeSamples(store, rows, &result));
        QCOMPARE(result.xFaultCount, MAX_LISTED_FAULT_LEDS);
        // The list stops at 20 entries, the last being position 11+2*19 = 49.
        QCOMPARE(result.xFaultLeds.back(), 11 + 2 * 19);
        // Marks still count all 25 faults, beyond the listed ones.
        QCOMPARE(result.xBoardMarks, 25);
        QCOMPARE(result.resultCode, 1);
    }

    void selfTestStickyFields()
    {
        AdDataStore store;
        AdFrameBuilder b;
        b.xLeds = 50;
        b.yLeds = 50;
        QVERIFY(store.configure(headerOf(b)));
        DiagnosticResult result;
        QByteArray low = b.rows(50);
        // A row value of 50 makes the X axis low; LED 7 adds one fault.
        low[7] = 0;
        QVERIFY(storeSamples(store, low, &result));
        QCOMPARE(result.lowAxis, 1);
        QCOMPARE(result.xFaultCount, 1);
        // A healthy frame replaces the lists and marks; the run's findings stay.
        QVERIFY(storeSamples(store, b.rows(200), &result));
        QCOMPARE(result.evaluationCount, 2);
        QCOMPARE(result.xFaultCount, 0);
        // Unused list entries are cleared to 0 when the list is replaced.
        QCOMPARE(result.xFaultLeds[0], 0);
        QCOMPARE(result.xBoardMarks, 0);
        // lowAxis and resultCode persist across evaluations until resetRun clears them.
        QCOMPARE(result.lowAxis, 1);
        QCOMPARE(result.resultCode, 1);
        QCOMPARE(int(result.signalPresent), 1);
        result.resetRun();
        QVERIFY(storeSamples(store, b.rows(200), &result));
        QCOMPARE(result.lowAxis, 0);
        QCOMPARE(result.resultCode, 0);
    }

    void selfTestAxisWithoutScans()
    {
        AdDataStore store;
        // Zero Y scans: the Y axis contributes no faults, and all ten dark X LEDs are listed.
        AdFrameBuilder b = AdFrameBuilder::shaped(0x10, 1, 10, 0, 10);
        QVERIFY(store.configure(headerOf(b)));
        DiagnosticResult result;
        QVERIFY(storeSamples(store, b.rows(0), &result));
        QCOMPARE(result.xFaultCount, 10);
        QCOMPARE(result.yFaultCount, 0);
        QCOMPARE(int(result.signalPresent), 0);
    }
};

QTEST_APPLESS_MAIN(tst_addatastore)
#include "tst_addatastore.moc"
