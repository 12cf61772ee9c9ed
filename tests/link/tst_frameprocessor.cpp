/*
 * Tests FrameProcessor by feeding whole AD frames from AdFrameBuilder into an AdDataStore.
 * FakeHooks stands in for the AdFrameHooks callbacks, and LogCapture catches what the processor
 * writes to std::cout. The checks cover several paths. Bad sums, bad headers and ignored families
 * must leave the store, the header caches and the self-test alone. The layout generation must move
 * only when the geometry changes. Touch frames must be parsed, refusal log lines limited through
 * an injected clock, and the self-test and recording hooks driven.
 */
#include "link/frameprocessor.h"

#include "link/addatastore.h"
#include "link/adframebuilder.h"

#include <QTemporaryDir>
#include <QtTest>

#include <iostream>
#include <sstream>

// Lets AdFrameStatus serve as a column type in refusedFrames_data and in QFETCH.
Q_DECLARE_METATYPE(AdFrameStatus)

namespace {
// Records what the processor reports, and returns whatever self-test and log switch the test has
// set.
struct FakeHooks : AdFrameHooks
{
    void touchFrameArrived(const TouchPoint *points, int count) override
    {
        touchCounts.append(count);
        // Keeps only the latest frame's points: count entries copied from the processor's array.
        lastPoints.assign(points, points + count);
    }
    DiagnosticResult *runningSelfTest() override { return selfTest; }
    LogSwitch logSwitch() override { return recording; }
    void logFileOpened(const QString &fileName) override { openedFiles.append(fileName); }
    void logOpenFailed() override { ++openFailures; }

    QVector<int> touchCounts;
    std::vector<TouchPoint> lastPoints;
    // Null means no self-test is running; refusedFrames and selfTestWhileCheckTimerRuns point it
    // at a local DiagnosticResult.
    DiagnosticResult *selfTest = nullptr;
    LogSwitch recording = LogSwitch::NoView;
    QStringList openedFiles;
    int openFailures = 0;
};

// Captures the log lines written while it lives.
class LogCapture
{
public:
    // captured is declared before previous, so it is built first and its buffer exists when
    // std::cout switches to it; the destructor puts the old buffer back.
    LogCapture() : previous(std::cout.rdbuf(captured.rdbuf())) {}
    ~LogCapture() { std::cout.rdbuf(previous); }
    QString text() const { return QString::fromStdString(captured.str()); }
    // Counts newline characters, so a final line without a newline is not counted.
    int lines() const { return text().count(QLatin1Char('\n')); }

private:
    std::ostringstream captured;
    std::streambuf *previous;
};

// Feeds one whole frame, sum byte included, and returns the processor's verdict.
AdFrameStatus feed(FrameProcessor &processor, const QByteArray &frame)
{
    return processor.processFrame(bytesOf(frame), frame.size());
}

// Builds a touch frame body: one count byte, then 10-byte points. Each point holds x = 400·(i+1)
// in bytes 0–1, y = 500·(i+1) in bytes 2–3, the index in byte 8 and TOUCH_STATUS_TOUCHING in byte
// 9. Three points take 1 + 30 = 31 bytes.
QByteArray touchBody(int announced, int points)
{
    QByteArray body(1, char(announced));
    for (int i = 0; i < points; ++i) {
        char point[10] = {};
        qToLittleEndian<quint16>(quint16(400 * (i + 1)), point);
        qToLittleEndian<quint16>(quint16(500 * (i + 1)), point + 2);
        point[8] = char(i);
        point[9] = char(TOUCH_STATUS_TOUCHING);
        body.append(point, 10);
    }
    return body;
}

// The store's first signal row, mainRowBytes long, shows whether a frame's rows reached the store.
QByteArray signalBytes(const AdDataStore &store)
{
    return QByteArray(reinterpret_cast<const char *>(store.signalRow(0)), store.mainRowBytes());
}
} // namespace

class tst_frameprocessor : public QObject
{
    Q_OBJECT
private slots:
    void badSumChangesNothing()
    {
        AdDataStore store;
        FakeHooks hooks;
        FrameProcessor processor(store, nullptr, &hooks);
        AdFrameBuilder b;
        // This accepted frame sets the layout, generation, header cache and frame count that the
        // bad frame must leave alone.
        QCOMPARE(feed(processor, b.frame(b.rows(90))), AdFrameStatus::Accepted);
        const quint32 generation = store.layoutGeneration();
        const auto cache = processor.doubleHeaderCache;

        // The different geometry would change the layout, so an unchanged generation shows that
        // the sum is checked before the header is used.
        AdFrameBuilder other = b;
        other.xLeds = 9;
        QByteArray frame = other.frame(other.rows(10));
        const int computed = quint8(frame.back());
        // The last byte is the sum; one more than the correct value makes it wrong. The log line
        // gives the received sum first, then the computed one.
        frame[frame.size() - 1] = char(computed + 1);
        LogCapture log;
        QCOMPARE(feed(processor, frame), AdFrameStatus::BadSum);
        QVERIFY2(log.text().endsWith(QStringLiteral("校验和错误!%1:%2").arg(quint8(computed + 1)).arg(computed)),
                 qPrintable(log.text()));
        QCOMPARE(log.lines(), 1);
        QCOMPARE(store.layoutGeneration(), generation);
        QCOMPARE(signalBytes(store), b.rows(90));
        QVERIFY(processor.doubleHeaderCache == cache);
        QCOMPARE(store.frameCount(), 1);
    }

    void headerChangesReconfigure()
    {
        AdDataStore store;
        FrameProcessor processor(store, nullptr, nullptr);
        AdFrameBuilder b;
        b.xScans = 2;
        b.offsets = {0, 3, 0};
        // Counts from the store's starting generation, so the lambda returns how many layout
        // changes the frames have caused.
        const quint32 start = store.layoutGeneration();
        auto generationsAfter = [&](const AdFrameBuilder &builder) {
            feed(processor, builder.frame(builder.rows(50)));
            return int(store.layoutGeneration() - start);
        };
        QCOMPARE(generationsAfter(b), 1);
        // The same header again gives no new layout.
        QCOMPARE(generationsAfter(b), 1);
        AdFrameBuilder bytesOneToFour = b;
        bytesOneToFour.byte1 = 9;
        bytesOneToFour.word3 = 0x1234;
        // byte1 and word3 differ, yet the layout stays, so these header fields are left out of the
        // geometry comparison.
        QCOMPARE(generationsAfter(bytesOneToFour), 1);
        AdFrameBuilder offset = b;
        offset.offsets = {0, -3, 0};
        // Changing X scan offset 1 from 3 to −3 is a new layout, and the store reports the new
        // offset.
        QCOMPARE(generationsAfter(offset), 2);
        QCOMPARE(store.xScanOffset(1), -3);
        AdFrameBuilder secondSet = offset;
        secondSet.secondOffsets = {0, 0, 1};
        QCOMPARE(generationsAfter(secondSet), 3);
        AdFrameBuilder otherKind = secondSet;
        otherKind.type = 0x12;
        otherKind.yLeds = 7;
        // Frame type 0x12 with 7 Y LEDs gives the store 7 Y LEDs. The double-set cache holds 7 at
        // byte 9, while the single-set cache holds 0 there.
        QCOMPARE(generationsAfter(otherKind), 4);
        QCOMPARE(store.yLedCount(), 7);
        QCOMPARE(processor.doubleHeaderCache[9], quint8(7));
        QCOMPARE(processor.singleHeaderCache[9], quint8(0));
    }

    // Single-set and double-set frames of different geometry may stream together: each cache
    // alone would not see that the store holds the other geometry.
    void rowsGoOnlyIntoTheirOwnGeometry()
    {
        AdDataStore store;
        FrameProcessor processor(store, nullptr, nullptr);
        AdFrameBuilder wide;
        wide.xLeds = 12;
        wide.yLeds = 8;
        AdFrameBuilder narrow = AdFrameBuilder::shaped(0x01, 1, 3, 1, 2);
        feed(processor, wide.frame(wide.rows(60)));
        feed(processor, narrow.frame(narrow.rows(20)));
        // After the narrow frame the store has 3 X LEDs and the narrow rows in its min row.
        QCOMPARE(store.xLedCount(), 3);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(store.minRow(0)), 5), narrow.rows(20));
        AdFrameBuilder wideHigh = wide;
        wideHigh.type = 0x14;
        // Type 0x14 with the wide geometry switches the store back, and both the max row and the
        // signal row hold the new rows.
        feed(processor, wideHigh.frame(wideHigh.rows(70)));
        QVERIFY(store.hasGeometry(*parseAdHeader(bytesOf(wide.header()), wide.header().size())));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(store.maxRow(0)), wide.mainBytes()), wide.rows(70));
        QCOMPARE(signalBytes(store), wide.rows(70));
        // A touch frame of the other geometry leaves the store alone once its header is cached.
        AdFrameBuilder touch = narrow;
        touch.type = 0x03;
        const quint32 generation = store.layoutGeneration();
        feed(processor, touch.frame(touchBody(1, 1)));
        QCOMPARE(store.layoutGeneration(), generation);
    }

    void touchFrames_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("3 points in 31 bytes") << touchBody(3, 3) << 3;
        // An announced 70 is capped at 64; when fewer points are sent than announced, the sent
        // count is used; an empty body gives 0.
        QTest::newRow("70 announced") << touchBody(70, 70) << 64;
        QTest::newRow("more announced than sent") << touchBody(4, 2) << 2;
        QTest::newRow("count only") << touchBody(0, 0) << 0;
        QTest::newRow("empty body: no points") << QByteArray() << 0;
    }

    void touchFrames()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        AdDataStore store;
        FakeHooks hooks;
        FrameProcessor processor(store, nullptr, &hooks);
        // Every slot is filled with 5s so the checks can see that slots past the count are cleared
        // to zero.
        processor.touchPoints.fill(TouchPoint{5, 5, 5, 5, 5, 5});
        AdFrameBuilder b;
        b.type = 0x03;
        QCOMPARE(feed(processor, b.frame(body)), AdFrameStatus::Accepted);
        QCOMPARE(int(processor.touchPointCount), count);
        // touchPointsNew is set to 1, and the hook gets exactly one call with the same count.
        QCOMPARE(int(processor.touchPointsNew), 1);
        QCOMPARE(hooks.touchCounts, QVector<int>{count});
        QCOMPARE(int(hooks.lastPoints.size()), count);
        for (int i = 0; i < MAX_TOUCH_POINTS; ++i) {
            const TouchPoint &point = processor.touchPoints[i];
            QCOMPARE(int(point.x), i < count ? 400 * (i + 1) : 0);
            QCOMPARE(point.status, i < count ? TOUCH_STATUS_TOUCHING : 0u);
        }
        if (count > 0)
            QCOMPARE(int(hooks.lastPoints.back().y), qint16(500 * count));
    }

    void ignoredFamilies()
    {
        QTemporaryDir folder;
        AdDataStore store;
        AdDataLogger logger(folder.path());
        FakeHooks hooks;
        hooks.recording = LogSwitch::On;
        FrameProcessor processor(store, &logger, &hooks);
        // High nibbles 2, 5, 9 and F are ignored families, and frameFamily holds the type's high
        // nibble.
        for (quint8 type : {quint8(0x20), quint8(0x50), quint8(0x93), quint8(0xF0)}) {
            AdFrameBuilder b;
            b.type = type;
            b.xLeds = 9;
            QCOMPARE(feed(processor, b.frame(b.rows(44))), AdFrameStatus::IgnoredFamily);
            QCOMPARE(processor.frameFamily, type & 0xF0);
        }
        // Ignored frames fill neither header cache and leave the store's X LED count at 1. Though
        // recording is on, they open no log file.
        QVERIFY(processor.doubleHeaderCache == decltype(processor.doubleHeaderCache){});
        QVERIFY(processor.singleHeaderCache == decltype(processor.singleHeaderCache){});
        QCOMPARE(store.xLedCount(), 1);
        QVERIFY(hooks.touchCounts.isEmpty());
        QVERIFY(hooks.openedFiles.isEmpty());
        QVERIFY(QDir(folder.path()).isEmpty());
    }

    void refusedFrames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<AdFrameStatus>("status");
        AdFrameBuilder b;
        AdFrameBuilder manyScans = b;
        manyScans.xScans = 40;
        // 40 X scans is refused as a bad header.
        QTest::newRow("40 X scans") << manyScans.frame(manyScans.rows(1)) << AdFrameStatus::BadHeader;
        AdFrameBuilder huge = b;
        huge.xLeds = 60000;
        // 60000 X LEDs is refused, with a body of only 100 bytes.
        QTest::newRow("60000 X LEDs") << huge.frame(QByteArray(100, '\1')) << AdFrameStatus::BadHeader;
        // The body is two bytes short of one main row.
        QTest::newRow("short body") << b.frame(b.rows(1).left(b.mainBytes() - 2)) << AdFrameStatus::BadHeader;
        AdFrameBuilder extended = b;
        extended.type = 0x40;
        extended.offsets = {5, 0};
        // Type 0x40 with a first offset of 5 asks for extra rows that the 27 added bytes do not
        // cover.
        QTest::newRow("extra rows past the body") << extended.frame(b.rows(1) + QByteArray(27, '\1'))
                                                  << AdFrameStatus::BadHeader;
        // Ten header bytes plus the sum make 11 bytes: TooShort, with no log line.
        QTest::newRow("eleven bytes") << AdFrameBuilder::withSum(b.header().left(10)) << AdFrameStatus::TooShort;
    }

    void refusedFrames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(AdFrameStatus, status);
        AdDataStore store;
        FakeHooks hooks;
        DiagnosticResult result;
        hooks.selfTest = &result;
        FrameProcessor processor(store, nullptr, &hooks);
        AdFrameBuilder b;
        // The accepted frame runs the self-test once and fills the store with rows(33); the
        // refused frame must change neither.
        feed(processor, b.frame(b.rows(33)));
        const quint32 generation = store.layoutGeneration();
        LogCapture log;
        QCOMPARE(feed(processor, frame), status);
        QCOMPARE(log.lines(), status == AdFrameStatus::BadHeader ? 1 : 0);
        QCOMPARE(store.layoutGeneration(), generation);
        QCOMPARE(signalBytes(store), b.rows(33));
        QCOMPARE(result.evaluationCount, 1);
    }

    // A faulty frame streaming 100 refused frames a second: the first line at once, then one a
    // second with the count since the last line. Time is the processor's clock, moved by hand.
    void droppedFramesLoggedAtMostOnceASecond()
    {
        AdDataStore store;
        FrameProcessor processor(store, nullptr, nullptr);
        // The clock starts at 5000 ms and each frame adds 10 ms, so the 250 frames span 2.5 s.
        qint64 now = 5000;
        processor.setClock([&now] { return now; });
        AdFrameBuilder b;
        b.xScans = 40;
        const QByteArray refused = b.frame(b.rows(1));
        LogCapture log;
        // Frames 0, 100 and 200 are logged; frames 1–100 and 101–200 each make 100, the logged
        // frame included.
        for (int i = 0; i < 250; ++i, now += 10)
            QCOMPARE(feed(processor, refused), AdFrameStatus::BadHeader);
        const QStringList lines = log.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3); // at 0, 1 and 2 seconds
        QVERIFY(lines[0].contains("AD frame dropped: 40 X and 1 Y scans"));
        QVERIFY(!lines[0].contains("since"));
        for (int i = 1; i < 3; ++i)
            QVERIFY2(lines[i].endsWith("(100 frames dropped since the last line)"), qPrintable(lines[i]));

        // The count goes on across accepted frames; after a quiet second the next refusal is
        // written at once.
        AdFrameBuilder good;
        // Accepted at 7500 ms, the clock after the loop. It writes no line, and the 49 refusals
        // since the line at 7000 ms stay counted.
        QCOMPARE(feed(processor, good.frame(good.rows(7))), AdFrameStatus::Accepted);
        now += 1000;
        LogCapture later;
        feed(processor, refused);
        // At 8500 ms, 1.5 s after the last line, the refusal is written at once and counts 49 + 1
        // = 50.
        QVERIFY2(later.text().contains("(50 frames dropped since the last line)"), qPrintable(later.text()));
    }

    void selfTestWhileCheckTimerRuns()
    {
        AdDataStore store;
        FakeHooks hooks;
        FrameProcessor processor(store, nullptr, &hooks);
        AdFrameBuilder b;
        // This first frame arrives with no self-test set.
        feed(processor, b.frame(b.rows(200)));
        DiagnosticResult result;
        hooks.selfTest = &result;
        QByteArray dark = b.rows(200);
        // Zeroing byte 1 of the rows gives one X fault in a single evaluation.
        dark[1] = 0;
        feed(processor, b.frame(dark));
        QCOMPARE(int(result.resultsArrived), 1);
        QCOMPARE(result.evaluationCount, 1);
        QCOMPARE(result.xFaultCount, 1);
        AdFrameBuilder high = b;
        high.type = 0x14;
        feed(processor, high.frame(high.rows(200)));
        // The type 0x14 frame does not evaluate the self-test again.
        QCOMPARE(result.evaluationCount, 1);
        hooks.selfTest = nullptr;
        feed(processor, b.frame(dark));
        // With the hook returning no self-test, the dark frame is not evaluated.
        QCOMPARE(result.evaluationCount, 1);
    }

    void recordingHooks()
    {
        QTemporaryDir folder;
        AdDataStore store;
        const QString blocked = folder.filePath("blocked");
        AdDataLogger logger(folder.filePath("data"));
        FakeHooks hooks;
        FrameProcessor processor(store, &logger, &hooks);
        AdFrameBuilder b;
        AdFrameBuilder touch = b;
        touch.type = 0x03;

        hooks.recording = LogSwitch::On;
        // With recording on, a touch frame opens no file; the following AD frame opens one in the
        // data folder, named mtdata-….
        feed(processor, touch.frame(touchBody(0, 0)));
        QVERIFY(hooks.openedFiles.isEmpty());
        feed(processor, b.frame(b.rows(1)));
        QCOMPARE(hooks.openedFiles.size(), 1);
        QVERIFY(QFile::exists(hooks.openedFiles[0]));
        QVERIFY(hooks.openedFiles[0].startsWith(folder.filePath("data/mtdata-")));
        hooks.recording = LogSwitch::Off;
        feed(processor, touch.frame(touchBody(0, 0)));
        QVERIFY(logger.hasFile());
        // With recording off, a touch frame keeps the file open, and the next AD frame closes it.
        feed(processor, b.frame(b.rows(1)));
        QVERIFY(!logger.hasFile());

        // A plain file sits where the second logger's folder should be, so opening a log there
        // fails.
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        AdDataLogger failing(blocked);
        FrameProcessor second(store, &failing, &hooks);
        hooks.recording = LogSwitch::On;
        feed(second, b.frame(b.rows(1)));
        feed(second, b.frame(b.rows(1)));
        // Two frames cause one failure report, and no file name is added.
        QCOMPARE(hooks.openFailures, 1);
        QCOMPARE(hooks.openedFiles.size(), 1);
    }
};

QTEST_APPLESS_MAIN(tst_frameprocessor)
#include "tst_frameprocessor.moc"
