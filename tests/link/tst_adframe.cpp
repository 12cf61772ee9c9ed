/*
 * Exercises the frame-level parsing that runs before the store: checkAdFrame classifies a whole
 * frame as accepted, too short, badly summed, with a bad header or of an ignored family, and on
 * acceptance reports where the body lies; parseAdHeader decodes the header fields and scan
 * offsets; readTouchPoints reads the points of a touch body. Frames are built with AdFrameBuilder,
 * whose frame() appends header, body and sum, so a test can break exactly one part of an otherwise
 * valid frame.
 */
#include "link/adframe.h"

#include "link/adframebuilder.h"

#include <QtTest>

Q_DECLARE_METATYPE(AdFrameStatus)

namespace {
AdFrameBuilder extendedBuilder(qint16 lastX, qint16 lastY)
{
    return AdFrameBuilder::shaped(0x40, 2, 4, 1, 3, {0, lastX, lastY});
}

QByteArray touchBody(int announced, int pointsInBody, int spare = 0)
{
    // A touch body is a point count byte followed by 10-byte points: x, y, width and height as
    // little-endian 16-bit values, then id and status.
    QByteArray body(1, char(announced));
    for (int i = 0; i < pointsInBody; ++i) {
        char point[10];
        qToLittleEndian<quint16>(quint16(100 + i), point);
        // 32767 - i stays within signed 16 bits, so the read value compares equal as qint16.
        qToLittleEndian<quint16>(quint16(32767 - i), point + 2);
        qToLittleEndian<quint16>(quint16(10 + i), point + 4);
        qToLittleEndian<quint16>(quint16(20 + i), point + 6);
        point[8] = char(i);
        point[9] = char(i % 2 ? TOUCH_STATUS_ENDED : TOUCH_STATUS_TOUCHING);
        body.append(point, 10);
    }
    // Spare 0x7f bytes trail the points without forming a whole point.
    return body + QByteArray(spare, '\x7f');
}
} // namespace

class tst_adframe : public QObject
{
    Q_OBJECT
private slots:
    void check_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<AdFrameStatus>("status");
        QTest::addColumn<int>("bodyLength");

        AdFrameBuilder b;
        QTest::newRow("double-set samples") << b.frame(b.rows(100)) << AdFrameStatus::Accepted << b.mainBytes();
        // Bytes after the expected body are accepted and counted in the body length.
        QTest::newRow("trailing bytes kept") << b.frame(b.rows(100) + "xy") << AdFrameStatus::Accepted << b.mainBytes() + 2;
        QTest::newRow("body one short") << b.frame(b.rows(100).left(b.mainBytes() - 1)) << AdFrameStatus::BadHeader << 0;
        QByteArray badSum = b.frame(b.rows(100));
        badSum[badSum.size() - 1] = char(badSum.back() + 1);
        QTest::newRow("sum off by one") << badSum << AdFrameStatus::BadSum << 0;
        // Ten bytes plus the sum are too few for any header.
        QTest::newRow("eleven bytes") << AdFrameBuilder::withSum(QByteArray(10, '\0')) << AdFrameStatus::TooShort << 0;

        AdFrameBuilder single = b;
        single.type = 0x00;
        QTest::newRow("single-set samples") << single.frame(single.rows(7)) << AdFrameStatus::Accepted << single.mainBytes();

        AdFrameBuilder low = b;
        low.type = 0x11;
        QTest::newRow("low reference short") << low.frame(QByteArray(3, '\0')) << AdFrameStatus::BadHeader << 0;
        AdFrameBuilder other = b;
        other.type = 0x12;
        // Kinds other than samples and references need no body.
        QTest::newRow("other kind without body") << other.frame(QByteArray()) << AdFrameStatus::Accepted << 0;
        AdFrameBuilder partial = b;
        partial.type = 0x30;
        // A partial body sets its own length, so its size is not checked against the geometry.
        QTest::newRow("partial samples carry their own list") << partial.frame("ab") << AdFrameStatus::Accepted << 2;

        for (int family : {0x20, 0x50, 0xF0}) {
            AdFrameBuilder ignored = b;
            ignored.type = quint8(family);
            QTest::newRow(qPrintable(QStringLiteral("family 0x%1").arg(family, 0, 16)))
                << ignored.frame(b.rows(1)) << AdFrameStatus::IgnoredFamily << 0;
        }

        AdFrameBuilder manyX = b;
        manyX.xScans = 40;
        QTest::newRow("40 X scans") << manyX.frame(manyX.rows(1)) << AdFrameStatus::BadHeader << 0;
        AdFrameBuilder manyY = b;
        manyY.yScans = 32;
        QTest::newRow("32 Y scans") << manyY.frame(manyY.rows(1)) << AdFrameStatus::BadHeader << 0;
        AdFrameBuilder widest = b;
        widest.xScans = 31;
        widest.yScans = 31;
        widest.xLeds = 300;
        widest.yLeds = 200;
        QTest::newRow("31 scans per axis") << widest.frame(widest.rows(1)) << AdFrameStatus::Accepted << widest.mainBytes();
        AdFrameBuilder huge = b;
        huge.xScans = 3;
        huge.xLeds = 60000;
        // 3 x 60000 LEDs exceeds the 1 MiB layout, refused from the header alone.
        QTest::newRow("layout over 1 MiB") << huge.frame(QByteArray()) << AdFrameStatus::BadHeader << 0;
        AdFrameBuilder noY = b;
        noY.yScans = 0;
        QTest::newRow("no Y scans") << noY.frame(noY.rows(1)) << AdFrameStatus::Accepted << noY.mainBytes();
        QByteArray cutHeader = b.header().left(12);
        // Byte 5 is raised so the header's own length runs past the 12 bytes given, making the
        // frame too short rather than malformed.
        cutHeader[5] = 10;
        QTest::newRow("header beyond the frame") << AdFrameBuilder::withSum(cutHeader) << AdFrameStatus::TooShort << 0;

        // Extended frames: extra rows of (last scan offset + 1) samples after the main rows.
        AdFrameBuilder ext = extendedBuilder(2, 1);
        // Last offsets 2 and 1 give four extra X rows of 3 and four extra Y rows of 2: 4*(3+2) =
        // 20 bytes.
        QTest::newRow("extended with extra rows") << ext.frame(ext.rows(9) + QByteArray(4 * (3 + 2), '\1'))
                                                  << AdFrameStatus::Accepted << ext.mainBytes() + 20;
        QTest::newRow("extended without its extra rows") << ext.frame(ext.rows(9)) << AdFrameStatus::BadHeader << 0;
        AdFrameBuilder emptyExtras = extendedBuilder(-1, -1);
        QTest::newRow("extended, last offsets -1") << emptyExtras.frame(emptyExtras.rows(9)) << AdFrameStatus::Accepted
                                                   << emptyExtras.mainBytes();
        // Any last offset is a scan like the others: a negative one gives empty extra rows, a
        // large one extra rows longer than the store's rows (the store keeps what fits).
        AdFrameBuilder longExtra = extendedBuilder(4, 1);
        // Last X offset 4 gives extra X rows of 5 samples: 4*(5+2) = 28 bytes.
        QTest::newRow("extra X row longer than the row")
            << longExtra.frame(longExtra.rows(9) + QByteArray(4 * (5 + 2), '\1')) << AdFrameStatus::Accepted
            << longExtra.mainBytes() + 28;
        QTest::newRow("extra rows beyond the body")
            << longExtra.frame(longExtra.rows(9) + QByteArray(4 * (5 + 2) - 1, '\1')) << AdFrameStatus::BadHeader << 0;
        AdFrameBuilder negativeExtra = extendedBuilder(0, -3);
        // Extra X rows of 1 sample each and empty extra Y rows: 4 bytes.
        QTest::newRow("last Y offset -3: empty extra Y rows")
            << negativeExtra.frame(negativeExtra.rows(9) + QByteArray(4, '\1')) << AdFrameStatus::Accepted
            << negativeExtra.mainBytes() + 4;
        AdFrameBuilder bothNegative = extendedBuilder(-6, -6);
        QTest::newRow("last offsets -6: main rows only") << bothNegative.frame(bothNegative.rows(9))
                                                         << AdFrameStatus::Accepted << bothNegative.mainBytes();
        QTest::newRow("last offsets -6, main rows cut short")
            << bothNegative.frame(bothNegative.rows(9).left(bothNegative.mainBytes() - 1)) << AdFrameStatus::BadHeader
            << 0;

        // An empty touch frame announces no points: it is taken, and clears them.
        AdFrameBuilder touch = b;
        touch.type = 0x03;
        QTest::newRow("touch frame without count") << touch.frame(QByteArray()) << AdFrameStatus::Accepted << 0;
        QTest::newRow("touch frame with count only") << touch.frame(touchBody(0, 0)) << AdFrameStatus::Accepted << 1;
    }

    void check()
    {
        QFETCH(QByteArray, frame);
        QFETCH(AdFrameStatus, status);
        QFETCH(int, bodyLength);
        const AdFrameCheck check = checkAdFrame(bytesOf(frame), frame.size());
        QCOMPARE(check.status, status);
        // Only a bad header carries a problem text.
        QCOMPARE(check.problem.isEmpty(), status != AdFrameStatus::BadHeader);
        if (status != AdFrameStatus::Accepted)
            return;
        QCOMPARE(check.frame.bodyLength, bodyLength);
        // The body is the bodyLength bytes just before the trailing sum byte.
        QCOMPARE(check.frame.body, bytesOf(frame) + frame.size() - 1 - bodyLength);
        QCOMPARE(check.frame.sum, quint8(frame.back()));
        QCOMPARE(check.frame.header.length() + bodyLength + 1, frame.size());
    }

    void headerFields()
    {
        AdFrameBuilder b;
        b.type = 0x14;
        b.byte1 = 0xAB;
        b.byte2 = 0xCD;
        b.word3 = 0xBEEF;
        b.xScans = 3;
        b.yScans = 2;
        b.xLeds = 300;
        b.yLeds = 258;
        b.offsets = {0, -7, 7, 0, -300};
        b.secondOffsets = {1, 2, 3, 4, 5};
        const QByteArray header = b.header();
        const std::optional<AdFrameHeader> parsed = parseAdHeader(bytesOf(header), header.size());
        QVERIFY(parsed);
        // Type 0x14 splits into family 0x10 and the max reference kind.
        QCOMPARE(parsed->family(), 0x10);
        QCOMPARE(parsed->kind(), AD_KIND_MAX_REFERENCE);
        QCOMPARE(parsed->byte1, quint8(0xAB));
        QCOMPARE(parsed->byte2, quint8(0xCD));
        QCOMPARE(parsed->word3, quint16(0xBEEF));
        QCOMPARE(parsed->xLedCount, quint16(300));
        QCOMPARE(parsed->yLedCount, quint16(258));
        // Eleven fixed bytes plus two 16-bit offsets per scan, one in each offset list: 11 + 4*5 =
        // 31.
        QCOMPARE(parsed->length(), 11 + 4 * 5);
        QCOMPARE(parsed->xScanOffset(1), qint16(-7));
        // Y offsets follow the three X offsets, so Y offset 1 is list entry 4, -300.
        QCOMPARE(parsed->yScanOffset(1), qint16(-300));
        QCOMPARE(parsed->secondOffsets[4], qint16(5));
        // Main rows: 3*300 + 2*258 = 1416 bytes.
        QCOMPARE(parsed->mainRowBytes(), 3 * 300 + 2 * 258);
        // One byte short of the announced length gives no header.
        QVERIFY(!parseAdHeader(bytesOf(header), header.size() - 1));
    }

    void touchPoints_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("stored");

        // One count byte plus three 10-byte points is 31 bytes.
        QTest::newRow("3 points in 31 bytes") << touchBody(3, 3) << 3;
        // Reading stops at 64 points whatever the count announces.
        QTest::newRow("70 announced") << touchBody(70, 70) << 64;
        // Nine spare bytes are too few for a third point, so only two are read.
        QTest::newRow("5 announced, 2 in body") << touchBody(5, 2, 9) << 2;
        QTest::newRow("none announced") << touchBody(0, 2) << 0;
        QTest::newRow("count only") << touchBody(4, 0) << 0;
    }

    void touchPoints()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, stored);
        std::array<TouchPoint, MAX_TOUCH_POINTS> points;
        // Every slot is first set to ones, so slots left unread must show as cleared to zero.
        points.fill(TouchPoint{1, 1, 1, 1, 1, 1});
        QCOMPARE(readTouchPoints(bytesOf(body), body.size(), points), stored);
        for (int i = 0; i < MAX_TOUCH_POINTS; ++i) {
            const TouchPoint &p = points[i];
            if (i >= stored) {
                QCOMPARE(p.x + p.y + p.width + p.height + p.id + int(p.status), 0);
                continue;
            }
            QCOMPARE(p.x, qint16(100 + i));
            QCOMPARE(p.y, qint16(32767 - i));
            QCOMPARE(p.width, qint16(10 + i));
            QCOMPARE(p.height, qint16(20 + i));
            QCOMPARE(p.id, quint8(i));
            QCOMPARE(p.status, i % 2 ? TOUCH_STATUS_ENDED : TOUCH_STATUS_TOUCHING);
        }
    }
};

QTEST_APPLESS_MAIN(tst_adframe)
#include "tst_adframe.moc"
