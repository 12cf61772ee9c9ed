/*
 * Tests the board picture. Geometry positions are pinned to hand-worked numbers, and rendered
 * images are sampled pixel by pixel for green lamp dots, red fault marks and black separators and
 * text. Out-of-range inputs are drawn on tiny canvases, and the full-width parenthesis stripping
 * and the overlay's verdict and layout are checked. frameResult and frameLayout give the shared
 * frame of three X boards and two Y boards. Lamp numbers given to dot and mark functions start at
 * 1, while a separator index is a board's last lamp counted from 0.
 */
#include "views/boardpicture.h"

#include <QPainter>
#include <QtTest>

#include <set>

// Registers the type so it can be a column of overlay_data and be read back with QFETCH.
Q_DECLARE_METATYPE(SelfTestReportInput)

namespace {
// A frame of 120 X lamps on three boards of 40 and 60 Y lamps on two boards of 30.
SelfTestReportInput frameResult()
{
    SelfTestReportInput result;
    // resultCode 1 is the failing case, as the fail row of overlay_data uses it; rows that pass
    // set 0.
    result.resultCode = 1;
    result.resultsArrived = true;
    result.signalPresent = true;
    result.xLedCount = 120;
    result.yLedCount = 60;
    return result;
}

BoardPictureLayout frameLayout()
{
    BoardPictureLayout layout;
    for (int board = 0; board < 3; ++board)
        layout.boards << BoardPictureBoard{board, 1, board * 40, board * 40 + 39};
    for (int board = 0; board < 2; ++board)
        layout.boards << BoardPictureBoard{board, 2, board * 30, board * 30 + 29};
    layout.xBoardCount = 3;
    layout.yBoardCount = 2;
    return layout;
}

QColor colourAt(const QImage &image, const QPoint &dotTopLeft)
{
    // Sampling 2 pixels into the dot reads its inside rather than its edge; these tests take a dot
    // as 4 by 4 pixels from the given corner.
    return QColor(image.pixel(dotTopLeft + QPoint(2, 2)));
}

QColor colourOf(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

bool isBlack(const QColor &colour)
{
    return colour == QColor(Qt::black);
}

int blackPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    // Only pixels inside the image are counted, so a text box that reaches past an edge reads
    // nothing outside it.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += isBlack(colourOf(image, x, y)) ? 1 : 0;
    return count;
}
} // namespace

class tst_boardpicture : public QObject
{
    Q_OBJECT
private slots:
    // Positions worked out by hand from the picture's formulas for a 1020 x 620 picture widget,
    // so a 1000 x 600 canvas, and a frame of 120 X and 72 Y lamps: dx = 1000 / 125.9 = 7.9428,
    // mx = 2 dx = 15.886, dy = 600 / 80 = 7.5, my = 3 dy = 22.5, each cut toward zero.
    void pinnedPositions_data()
    {
        QTest::addColumn<QPoint>("actual");
        QTest::addColumn<QPoint>("expected");
        // Worked for X lamp 1: x = 7.9428 + 15.886 = 23.83, cut to 23; y = 11.25 + 10 = 21.25, cut
        // to 21.
        const BoardPictureGeometry g(boardPictureCanvasSize(QSize(1020, 620)), 120, 72);
        // i dx + mx, my / 2 + 10; i dx + mx, 73 dy + 1.5 my; marks at my and 73 dy + my
        QTest::newRow("X lamp 1 receiver dot") << g.xReceiverDot(1) << QPoint(23, 21);
        // Lamp 120: 120 × 7.9428 + 15.886 = 969.02, cut to 969.
        QTest::newRow("X lamp 120 receiver dot") << g.xReceiverDot(120) << QPoint(969, 21);
        QTest::newRow("X lamp 1 emitter dot") << g.xEmitterDot(1) << QPoint(23, 581);
        // Fault 7: 7 × 7.9428 + 15.886 = 71.48, cut to 71, at y = 22.5, cut to 22; the emitter
        // mark is at 547.5 + 22.5 = 570.
        QTest::newRow("X fault 7 receiver mark") << g.xReceiverMark(7) << QPoint(71, 22);
        QTest::newRow("X fault 7 emitter mark") << g.xEmitterMark(7) << QPoint(71, 570);
        // mx / 2 + 10, (73 - j) dy + my; 121 dx + 1.5 mx; marks at mx + 10 and 121 dx + mx
        QTest::newRow("Y lamp 1 receiver dot") << g.yReceiverDot(1) << QPoint(17, 562);
        // Y lamp 72 is the top one: (73 − 72) × 7.5 + 22.5 = 30.
        QTest::newRow("Y lamp 72 receiver dot") << g.yReceiverDot(72) << QPoint(17, 30);
        QTest::newRow("Y lamp 1 emitter dot") << g.yEmitterDot(1) << QPoint(984, 562);
        QTest::newRow("Y fault 1 receiver mark") << g.yReceiverMark(1) << QPoint(25, 562);
        QTest::newRow("Y fault 1 emitter mark") << g.yEmitterMark(1) << QPoint(976, 562);
        // X separator after lamp 40: xs = 41 dx + mx - dx / 3, f = 73 dy + my + 4
        QTest::newRow("X separator, receiver side, start") << g.xSeparatorReceiver(39).p1() << QPoint(338, 40);
        // Separator x: 41 × 7.9428 + 15.886 − 2.648 = 338.89, cut to 338. On each side the line
        // runs 20 pixels toward the middle of the picture, 40 to 60 and 564 to 544.
        QTest::newRow("X separator, receiver side, end") << g.xSeparatorReceiver(39).p2() << QPoint(338, 60);
        QTest::newRow("X separator, emitter side, start") << g.xSeparatorEmitter(39).p1() << QPoint(338, 564);
        QTest::newRow("X separator, emitter side, end") << g.xSeparatorEmitter(39).p2() << QPoint(338, 544);
        // Y separator after lamp 36: ys = 37 dy + my - dy / 4, from dy / 2 + mx and from
        // g = 121 dx + mx - dy / 2
        QTest::newRow("Y separator, receiver side, start") << g.ySeparatorReceiver(35).p1() << QPoint(19, 298);
        // Y separator after lamp 36: 37 × 7.5 + 22.5 − 1.875 = 298.125, cut to 298. The receiver
        // side starts at 3.75 + 15.886 = 19.6, cut to 19, and the emitter side at 976.97 − 3.75 =
        // 973.2, cut to 973; both run 20 pixels inward.
        QTest::newRow("Y separator, receiver side, end") << g.ySeparatorReceiver(35).p2() << QPoint(39, 298);
        QTest::newRow("Y separator, emitter side, start") << g.ySeparatorEmitter(35).p1() << QPoint(973, 298);
        QTest::newRow("Y separator, emitter side, end") << g.ySeparatorEmitter(35).p2() << QPoint(953, 298);
        // X board 2, lamps 41-80: xb = (40 + 8) dx + mx; my + 45, my + 60, H - my - 50, H - my - 35
        const BoardPictureGeometry::BoardTextPoints x = g.boardTextPoints(BoardPictureBoard{1, 1, 40, 79});
        // 48 × 7.9428 + 15.886 = 397.14, cut to 397; all four texts of an X board share that x.
        QTest::newRow("X board name, receiver side") << x.receiverName << QPoint(397, 67);
        QTest::newRow("X board lamps, receiver side") << x.receiverRange << QPoint(397, 82);
        QTest::newRow("X board name, emitter side") << x.emitterName << QPoint(397, 527);
        QTest::newRow("X board lamps, emitter side") << x.emitterRange << QPoint(397, 542);
        // Y board 1, lamps 1-36: A = 18 dy + my; mx + 65 and W - mx - 150; H - A - 10, H - A + 5
        const BoardPictureGeometry::BoardTextPoints y = g.boardTextPoints(BoardPictureBoard{0, 2, 0, 35});
        // A = 18 × 7.5 + 22.5 = 157.5, so the name's baseline is 600 − 157.5 − 10 = 432.5, cut to
        // 432, at x = 15.886 + 65 = 80.9, cut to 80.
        QTest::newRow("Y board name, receiver side") << y.receiverName << QPoint(80, 432);
        QTest::newRow("Y board lamps, receiver side") << y.receiverRange << QPoint(80, 447);
        QTest::newRow("Y board name, emitter side") << y.emitterName << QPoint(834, 432);
        QTest::newRow("Y board lamps, emitter side") << y.emitterRange << QPoint(834, 447);
    }
    void pinnedPositions()
    {
        QFETCH(QPoint, actual);
        QFETCH(QPoint, expected);
        // Each row compares one geometry result with its hand-worked point, so a failure names the
        // position that moved.
        QCOMPARE(actual, expected);
    }

    // The picture is painted where the pinned positions say.
    void pinnedDotsArePainted()
    {
        SelfTestReportInput result = frameResult();
        // With 72 Y lamps and the 1000 × 600 canvas passed straight in, the geometry matches the
        // pinned rows, so their dots can be sampled.
        result.yLedCount = 72;
        // An empty layout has no boards, so no separators or texts; only dots are checked here.
        const QImage image = renderBoardPicture(QSize(1000, 600), result, BoardPictureLayout());
        for (const QPoint &dot : {QPoint(23, 21), QPoint(969, 21), QPoint(23, 581), QPoint(17, 562),
                                  QPoint(17, 30), QPoint(984, 562)})
            QCOMPARE(colourAt(image, dot), QColor(Qt::green));
    }

    void faultyLampsDrawnInPlace_data()
    {
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<int>("axis");
        QTest::addColumn<QVector<int>>("faults");
        QTest::addColumn<int>("boardMarks");
        QTest::addColumn<int>("emitterMarks");
        QTest::addColumn<int>("receiverMarks");
        QTest::addColumn<bool>("receiverGone");
        QTest::addColumn<bool>("emitterGone");

        // Faults include the first and last lamp of each axis, an X lamp inside a board, and the Y
        // lamps 30 and 31 on either side of the split between the Y boards of 30.
        const QVector<int> xFaults = {1, 2, 57, 120};
        const QVector<int> yFaults = {1, 30, 31, 60};
        // Both sizes carry the same expectations, so the rules are checked at two scales.
        for (const QSize canvas : {QSize(1000, 700), QSize(600, 420)}) {
            const QByteArray size = QByteArray::number(canvas.width());
            // Rows pair mark counts with which side's dots faulty lamps lose. With every count
            // zero, both sides lose them. With a board count and an emitter count only, the
            // emitter side loses them. With a board count and a receiver count only, the receiver
            // side does. With a board count alone, neither side does.
            QTest::addRow("%s weak X", size.constData())
                << canvas << 1 << xFaults << 0 << 0 << 0 << true << true;
            QTest::addRow("%s X emitters only", size.constData())
                << canvas << 1 << xFaults << 16 << 16 << 0 << false << true;
            QTest::addRow("%s X receivers only", size.constData())
                << canvas << 1 << xFaults << 16 << 0 << 16 << true << false;
            QTest::addRow("%s X, neither side marked", size.constData())
                << canvas << 1 << xFaults << 16 << 0 << 0 << false << false;
            QTest::addRow("%s weak Y", size.constData())
                << canvas << 2 << yFaults << 0 << 0 << 0 << true << true;
            QTest::addRow("%s Y emitters only", size.constData())
                << canvas << 2 << yFaults << 8 << 8 << 0 << false << true;
            QTest::addRow("%s Y receivers only", size.constData())
                << canvas << 2 << yFaults << 8 << 0 << 8 << true << false;
        }
    }

    void faultyLampsDrawnInPlace()
    {
        QFETCH(QSize, canvas);
        QFETCH(int, axis);
        QFETCH(QVector<int>, faults);
        QFETCH(int, boardMarks);
        QFETCH(int, emitterMarks);
        QFETCH(int, receiverMarks);
        QFETCH(bool, receiverGone);
        QFETCH(bool, emitterGone);

        SelfTestReportInput result = frameResult();
        result.emitterFaultMarks = emitterMarks;
        result.receiverFaultMarks = receiverMarks;
        // The other axis has marks of its own, so only the faulty axis may lose dots.
        result.xBoardMarks = axis == 1 ? boardMarks : 4;
        result.yBoardMarks = axis == 2 ? boardMarks : 4;
        (axis == 1 ? result.xFaultLeds : result.yFaultLeds) = faults;

        const QImage image = renderBoardPicture(canvas, result, BoardPictureLayout());
        // A canvas passed straight to renderBoardPicture gives an image of exactly that size.
        QCOMPARE(image.size(), canvas);
        const BoardPictureGeometry geometry(canvas, result.xLedCount, result.yLedCount);
        const QColor green(Qt::green);
        const QColor red(Qt::red);

        // Every lamp of both axes is checked, so a mark on the wrong lamp or a lost healthy dot
        // also fails. A dot stays green and its mark is not red unless the lamp is faulty and its
        // side is lost.
        for (int lamp = 1; lamp <= result.xLedCount; ++lamp) {
            const bool faulty = axis == 1 && faults.contains(lamp);
            QCOMPARE(colourAt(image, geometry.xReceiverDot(lamp)) == green,
                     !(faulty && receiverGone));
            QCOMPARE(colourAt(image, geometry.xEmitterDot(lamp)) == green,
                     !(faulty && emitterGone));
            QCOMPARE(colourAt(image, geometry.xReceiverMark(lamp)) == red, faulty && receiverGone);
            QCOMPARE(colourAt(image, geometry.xEmitterMark(lamp)) == red, faulty && emitterGone);
        }
        for (int lamp = 1; lamp <= result.yLedCount; ++lamp) {
            const bool faulty = axis == 2 && faults.contains(lamp);
            QCOMPARE(colourAt(image, geometry.yReceiverDot(lamp)) == green,
                     !(faulty && receiverGone));
            QCOMPARE(colourAt(image, geometry.yEmitterDot(lamp)) == green,
                     !(faulty && emitterGone));
            QCOMPARE(colourAt(image, geometry.yReceiverMark(lamp)) == red, faulty && receiverGone);
            QCOMPARE(colourAt(image, geometry.yEmitterMark(lamp)) == red, faulty && emitterGone);
        }
    }

    void lampOrderAndMarksOnInnerSide()
    {
        const BoardPictureGeometry geometry(QSize(1000, 700), 120, 60);
        // X lamps run left to right, Y lamp 1 sits at the bottom.
        QVERIFY(geometry.xReceiverDot(1).x() < geometry.xReceiverDot(2).x());
        QVERIFY(geometry.yReceiverDot(1).y() > geometry.yReceiverDot(2).y());
        // Receivers above and left, emitters below and right, red marks between them.
        QVERIFY(geometry.xReceiverDot(5).y() < geometry.xReceiverMark(5).y());
        QVERIFY(geometry.xReceiverMark(5).y() < geometry.xEmitterMark(5).y());
        QVERIFY(geometry.xEmitterMark(5).y() < geometry.xEmitterDot(5).y());
        QVERIFY(geometry.yReceiverDot(5).x() < geometry.yReceiverMark(5).x());
        QVERIFY(geometry.yReceiverMark(5).x() < geometry.yEmitterMark(5).x());
        QVERIFY(geometry.yEmitterMark(5).x() < geometry.yEmitterDot(5).x());
    }

    void pictureFitsCanvas_data()
    {
        QTest::addColumn<QSize>("canvas");
        QTest::newRow("maximised") << QSize(1500, 900);
        QTest::newRow("initial") << QSize(567, 548);
        QTest::newRow("small") << QSize(400, 300);
    }

    void pictureFitsCanvas()
    {
        QFETCH(QSize, canvas);
        const BoardPictureGeometry geometry(canvas, 120, 60);
        const QRect area(QPoint(0, 0), canvas);
        // The four outermost dots are the first X receiver at the top left, the last X emitter at
        // the bottom right, the Y lamp 60 receiver at the top and the Y lamp 1 emitter at the
        // bottom right. Each one's 4 by 4 box must lie inside the canvas.
        for (const QPoint corner : {geometry.xReceiverDot(1), geometry.xEmitterDot(120),
                                    geometry.yReceiverDot(60), geometry.yEmitterDot(1)}) {
            QVERIFY2(area.contains(QRect(corner, QSize(4, 4))),
                     qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        }
        // A smaller canvas gives smaller pitches.
        const BoardPictureGeometry smaller(canvas * 0.8, 120, 60);
        // Scaling a QSize by 0.8 rounds each side, so 567 × 548 becomes 454 × 438; both pitches
        // must shrink with it.
        QVERIFY(smaller.xPitch() < geometry.xPitch());
        QVERIFY(smaller.yPitch() < geometry.yPitch());
    }

    void separatorsBetweenBoards()
    {
        const QSize canvas(1000, 700);
        const SelfTestReportInput result = frameResult();
        const QImage image = renderBoardPicture(canvas, result, frameLayout());
        const BoardPictureGeometry geometry(canvas, result.xLedCount, result.yLedCount);

        // X: between lamps 40 and 41 and between 80 and 81; the last board gets none.
        for (int lastLed : {39, 79}) {
            // Index 39 is lamp 40 counted from 0, so the line must lie past lamp 40's dot and its
            // 4 pixels, and before lamp 41's dot.
            const int x = geometry.xSeparatorReceiver(lastLed).x1();
            QVERIFY(geometry.xReceiverDot(lastLed + 1).x() + 4 < x);
            QVERIFY(x < geometry.xReceiverDot(lastLed + 2).x());
        }
        const auto blackColumns = [&](int y) {
            std::set<int> columns;
            for (int x = 0; x < image.width(); ++x)
                if (isBlack(colourOf(image, x, y)))
                    columns.insert(x);
            return columns;
        };
        const std::set<int> xSeparators = {geometry.xSeparatorReceiver(39).x1(),
                                           geometry.xSeparatorReceiver(79).x1()};
        // Row 50 crosses the receiver-side separators. The set must hold their columns and nothing
        // else, so no dot or text on that row is black and no line follows the last board.
        QCOMPARE(blackColumns(50), xSeparators);
        // The emitter side is scanned halfway along its separator.
        QCOMPARE(
            blackColumns(
                (geometry.xSeparatorEmitter(39).y1() + geometry.xSeparatorEmitter(39).y2()) / 2),
            xSeparators);

        // Y: between lamps 30 and 31 (lamp 1 at the bottom); the top board gets none.
        const QLine receiverSide = geometry.ySeparatorReceiver(29);
        // Lamp 1 is at the bottom, so lamp 31 is above lamp 30, and the separator after index 29
        // lies below lamp 31's dot and its 4 pixels and above lamp 30's dot.
        QVERIFY(geometry.yReceiverDot(31).y() + 4 < receiverSide.y1());
        QVERIFY(receiverSide.y1() < geometry.yReceiverDot(30).y());
        const auto blackRows = [&](int x) {
            std::set<int> rows;
            for (int y = 0; y < image.height(); ++y)
                if (isBlack(colourOf(image, x, y)))
                    rows.insert(y);
            return rows;
        };
        // The receiver-side line runs rightward from x1 and the emitter-side line leftward, so 10
        // pixels in along each, the separator's row is the column's only black pixel.
        QCOMPARE(blackRows(receiverSide.x1() + 10), std::set<int>{receiverSide.y1()});
        const QLine emitterSide = geometry.ySeparatorEmitter(29);
        QCOMPARE(blackRows(emitterSide.x1() - 10), std::set<int>{emitterSide.y1()});
    }

    void boardTextsDrawn()
    {
        const QSize canvas(1000, 700);
        const QImage image = renderBoardPicture(canvas, frameResult(), frameLayout());
        const BoardPictureGeometry geometry(canvas, 120, 60);
        for (const BoardPictureBoard &board : frameLayout().boards) {
            // Each baseline must have ink in the 60 by 8 box right above it.
            const auto points = geometry.boardTextPoints(board);
            for (const QPoint baseline : {points.receiverName, points.receiverRange,
                                          points.emitterName, points.emitterRange}) {
                // Ink just above each baseline, none where no text stands.
                QVERIFY(blackPixels(image, QRect(baseline - QPoint(0, 8), QSize(60, 8))) > 0);
            }
        }
        // With no layout, neither separators nor texts are drawn, so the whole image holds no
        // black.
        const QImage bare = renderBoardPicture(canvas, frameResult(), BoardPictureLayout());
        QCOMPARE(blackPixels(bare, bare.rect()), 0);
    }

    void tinyCanvasIsSafe_data()
    {
        QTest::addColumn<QSize>("widget");
        QTest::addColumn<int>("xLeds");
        QTest::addColumn<int>("yLeds");
        QTest::addColumn<bool>("drawn");
        // Rows with false leave no canvas: 20 pixels or less on a side, as with 20 × 600, while 21
        // × 21 leaves a 1 × 1 canvas that is drawn.
        QTest::newRow("empty widget") << QSize(0, 0) << 120 << 60 << false;
        QTest::newRow("widget of 20") << QSize(20, 20) << 120 << 60 << false;
        QTest::newRow("negative size") << QSize(-5, 300) << 120 << 60 << false;
        QTest::newRow("too narrow") << QSize(20, 600) << 120 << 60 << false;
        QTest::newRow("one pixel") << QSize(21, 21) << 120 << 60 << true;
        QTest::newRow("a few pixels") << QSize(25, 23) << 120 << 60 << true;
        QTest::newRow("thin strip") << QSize(900, 22) << 120 << 60 << true;
        // Lamp counts of zero or below still give a drawn image; only the canvas size decides.
        QTest::newRow("no lamps") << QSize(300, 200) << 0 << 0 << true;
        QTest::newRow("negative lamp counts") << QSize(300, 200) << -4 << -1 << true;
    }

    void tinyCanvasIsSafe()
    {
        QFETCH(QSize, widget);
        QFETCH(int, xLeds);
        QFETCH(int, yLeds);
        QFETCH(bool, drawn);

        SelfTestReportInput result = frameResult();
        result.xLedCount = xLeds;
        result.yLedCount = yLeds;
        // Fault numbers past the lamp count, below 1 or near the top of int, and boards with huge
        // or inverted ranges are all fed to every row.
        result.xFaultLeds = {1, 2, 1 << 30, -7};
        result.yFaultLeds = {60, 1 << 30};
        BoardPictureLayout layout = frameLayout();
        layout.boards << BoardPictureBoard{0, 1, -(1 << 30), 1 << 30}
                      << BoardPictureBoard{1, 2, 1 << 30, -(1 << 30)};

        const QSize canvas = boardPictureCanvasSize(widget);
        // The canvas is never negative, even for a widget −5 pixels wide.
        QVERIFY(canvas.width() >= 0 && canvas.height() >= 0);
        const QImage image = renderBoardPicture(canvas, result, layout);
        // A canvas with nothing to draw in gives a null image.
        QCOMPARE(!image.isNull(), drawn);
        if (drawn)
            QCOMPARE(image.size(), canvas);

        // Painting onto a device of its own leaves it untouched when there is nothing to draw in.
        QImage device(QSize(64, 64), QImage::Format_RGB32);
        // The blue fill makes any painted pixel show.
        device.fill(Qt::blue);
        {
            QPainter painter(&device);
            paintBoardPicture(painter, canvas, result, layout);
        }
        QImage untouched(device.size(), device.format());
        untouched.fill(Qt::blue);
        // A drawn row must change at least one pixel of the device; a row that is not drawn must
        // change none.
        QCOMPARE(device == untouched, !drawn);
    }

    void stripFullWidthParentheses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stripped");
        // A group and what it encloses are removed only when its opening mark sits at index 2 or
        // later and a closing mark follows. Only the first such group goes, and the text after it,
        // trailing space included, is kept.
        QTest::newRow("weak lamp line")
            << "X轴 3 个灯信号低（请检查触摸框内是否有遮挡，如无遮挡则为故障）, 位置：5 17 42 "
            << "X轴 3 个灯信号低, 位置：5 17 42 ";
        QTest::newRow("dead lamp line") << "Y轴接收 2 个灯不工作, 位置：8 9 "
                                        << "Y轴接收 2 个灯不工作, 位置：8 9 ";
        QTest::newRow("opening at index 2") << "ab（c）d"
                                            << "abd";
        QTest::newRow("opening at index 1") << "a（b）c"
                                            << "a（b）c";
        QTest::newRow("opening at index 0") << "（a）bc"
                                            << "（a）bc";
        QTest::newRow("no closing") << "abc（def"
                                    << "abc（def";
        // A closing mark before the opening one does not close the group, so nothing is removed.
        QTest::newRow("closing before opening") << "ab）c（d"
                                                << "ab）c（d";
        QTest::newRow("two groups, first removed") << "abc（1）d（2）"
                                                   << "abcd（2）";
        // An empty string comes back empty.
        QTest::newRow("empty") << QString() << QString();
    }

    void stripFullWidthParentheses()
    {
        QFETCH(QString, text);
        QFETCH(QString, stripped);
        QCOMPARE(::stripFullWidthParentheses(text), stripped);
    }

    void overlay_data()
    {
        QTest::addColumn<SelfTestReportInput>("result");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("details");

        SelfTestReportInput pass = frameResult();
        pass.resultCode = 0;
        // resultCode 0 passes, shown in dark green with no detail lines.
        QTest::newRow("pass") << pass << "Pass" << QColor(Qt::darkGreen) << false;
        QTest::newRow("fail") << frameResult() << "自检不合格" << QColor(Qt::red) << true;
        // A frame that sent nothing is never shown as passing.
        SelfTestReportInput silent = pass;
        // Only the arrival and signal flags differ from the passing row, so these alone turn the
        // verdict red.
        silent.resultsArrived = false;
        silent.signalPresent = false;
        QTest::newRow("no frames") << silent << "未检测到信号" << QColor(Qt::red) << true;
    }

    void overlay()
    {
        QFETCH(SelfTestReportInput, result);
        QFETCH(QString, verdict);
        QFETCH(QColor, colour);
        QFETCH(bool, details);

        // The three X faults feed both the report and the overlay built from it.
        result.xFaultLeds = {5, 17, 42};
        // Null times; no time is under test here.
        const PcbaReport report = buildPcbaReport(result, QDateTime(), QDateTime());
        const QSize canvas(1000, 700);
        const BoardPictureGeometry geometry(canvas, result.xLedCount, result.yLedCount);
        const BoardPictureOverlay overlay = boardPictureOverlay(geometry, result, report);

        QCOMPARE(overlay.verdict, verdict);
        QCOMPARE(overlay.colour, colour);
        QCOMPARE(overlay.showDetails, details);
        // In every row the verdict must fall on the canvas.
        QVERIFY(QRect(QPoint(0, 0), canvas).contains(overlay.verdictPosition));
        if (!details)
            return;
        QCOMPARE(overlay.detail, report.verdictDetail);
        // U+FF08 is the full-width opening parenthesis, which the overlay's X line must not hold;
        // that line is empty exactly when the report's is.
        QVERIFY(!overlay.xLamp.contains(QChar(0xFF08)));
        QCOMPARE(overlay.xLamp.isEmpty(), report.xLampLine.isEmpty());
        // The three lines stand below the verdict, one label height apart, left-aligned.
        QVERIFY(overlay.detailPosition.y() >= overlay.verdictPosition.y() + verdictLabelHeight);
        // Each detail line sits exactly one detailLabelHeight below the one before it.
        QCOMPARE(overlay.xLampPosition.y() - overlay.detailPosition.y(), detailLabelHeight);
        QCOMPARE(overlay.yLampPosition.y() - overlay.xLampPosition.y(), detailLabelHeight);
        QCOMPARE(overlay.detailPosition.x(), overlay.verdictPosition.x());
    }
};

// QTEST_MAIN builds the application object and runs every private slot, each _data slot feeding
// rows to the slot of the same name.
QTEST_MAIN(tst_boardpicture)
#include "tst_boardpicture.moc"
