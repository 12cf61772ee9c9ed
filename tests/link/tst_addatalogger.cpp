/*
 * Checks the AD data logger's output against a fixed clock: the file name, byte-exact head and
 * frame records compared with golden files, and how each LogSwitch value opens, keeps or closes a
 * file. Frames come from AdFrameBuilder, either through checkAdFrame or as an AdFrame filled by
 * hand, and go with an AdDataStore to logAdFrame. LogRun gives each test a temporary folder, a
 * fresh store and a logger, so names and contents repeat from run to run. Reference records are
 * taken from the store, so configure and fillReferences must run before the first frame is logged.
 */
#include "link/addatalogger.h"

#include "link/addatastore.h"
#include "link/adframebuilder.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Every logger here names its files from this value, giving the stem checked in fileName().
const QDateTime fixedTime(QDate(2026, 12, 14), QTime(9, 5, 7));

// Records end in CRLF, so a stray or missing \r would not show in a failure message without this.
QString escaped(const QByteArray &line)
{
    QString text = QString::fromLatin1(line);
    return text.replace(QLatin1String("\r"), QLatin1String("\\r"));
}

// Byte-for-byte comparison that names the first differing line.
bool sameText(const QByteArray &actual, const QByteArray &expected, QString *difference)
{
    if (actual == expected)
        return true;
    // Splitting on \n alone leaves each \r in its line, so a CR difference still counts; value(i,
    // "<missing>") covers outputs with different line counts.
    const QList<QByteArray> actualLines = actual.split('\n');
    const QList<QByteArray> expectedLines = expected.split('\n');
    for (int i = 0; i < std::max(actualLines.size(), expectedLines.size()); ++i) {
        const QByteArray a = actualLines.value(i, "<missing>");
        const QByteArray e = expectedLines.value(i, "<missing>");
        if (a != e) {
            *difference = QStringLiteral("line %1:\n  expected \"%2\"\n  actual   \"%3\"").arg(i + 1).arg(escaped(e), escaped(a));
            return false;
        }
    }
    *difference = QStringLiteral("files differ");
    return false;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An unreadable file becomes marker text, so it cannot match an expected empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot read>");
}

// Consecutive byte values wrapping through char, e.g. counting(20, 3) gives 20 21 22.
QByteArray counting(int from, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(from + i));
    return bytes;
}

AdFrameHeader headerOf(const AdFrameBuilder &b)
{
    const QByteArray bytes = b.header();
    // Dereferenced without a check, so only headers that parseAdHeader accepts may come here.
    return *parseAdHeader(bytesOf(bytes), bytes.size());
}

// A frame that passed the checks; bytes must outlive the result.
AdFrame checkedFrame(const QByteArray &bytes)
{
    // Q_ASSERT does nothing in release builds, where a refused frame is returned as it is.
    const AdFrameCheck check = checkAdFrame(bytesOf(bytes), bytes.size());
    Q_ASSERT(check.status == AdFrameStatus::Accepted);
    return check.frame;
}

// Seeds the store, then sets high, low and signal rows (main rows and, for extended frames,
// extra rows) to counting values from 100, 10 and 150.
void fillReferences(AdDataStore &store, const AdFrameBuilder &b, int rowBytes)
{
    const int family = b.type & 0xF0;
    const QByteArray zeros(rowBytes, '\0');
    // Zero frames are stored until frameCount reaches AD_SEED_FRAMES, and only then are the
    // references and the signal frame stored.
    while (store.frameCount() < AD_SEED_FRAMES)
        store.storeFrame(AD_FAMILY_DOUBLE, bytesOf(zeros), zeros.size());
    const QByteArray high = counting(100, rowBytes);
    const QByteArray low = counting(10, rowBytes);
    const QByteArray signal = counting(150, rowBytes);
    store.storeHighReference(family, bytesOf(high), high.size());
    store.storeLowReference(family, bytesOf(low), low.size());
    // A single-set family stores its signal frame as the double-set family.
    store.storeFrame(family == AD_FAMILY_SINGLE ? AD_FAMILY_DOUBLE : family, bytesOf(signal), signal.size());
}

struct LogRun
{
    QTemporaryDir folder;
    AdDataStore store;
    // The clock always returns fixedTime; the logger is declared after folder, so folder.path()
    // exists when the logger is built.
    AdDataLogger logger{folder.path(), [] { return fixedTime; }};
};
} // namespace

class tst_addatalogger : public QObject
{
    Q_OBJECT
private slots:
    void fileName()
    {
        QCOMPARE(AdDataLogger::baseNameFor(fixedTime), QStringLiteral("mtdata-2026-12-14-09-05-07"));
    }

    void golden_data()
    {
        QTest::addColumn<QString>("golden");
        QTest::addColumn<quint8>("type");
        QTest::addColumn<QVector<int>>("geometry"); // xScans, yScans, xLeds, yLeds
        QTest::addColumn<QVector<int>>("offsets");  // both sets
        QTest::addColumn<quint8>("secondKind");
        // The offsets column lists both sets in one run, and golden() splits it at scans(): with 2
        // + 2 scans the first four go to offsets, the last four to secondOffsets.
        QTest::newRow("single set") << "adlog-single.txt" << quint8(0x00) << QVector<int>{2, 1, 3, 2}
                                    << QVector<int>{0, 1, 0} << quint8(1);
        QTest::newRow("double set") << "adlog-double.txt" << quint8(0x10) << QVector<int>{2, 2, 4, 3}
                                    << QVector<int>{0, -1, 0, 2, 5, 6, 7, -8} << quint8(1);
        QTest::newRow("extended") << "adlog-extended.txt" << quint8(0x40) << QVector<int>{2, 1, 5, 4}
                                  << QVector<int>{0, 2, 1, 0, -300, 0} << quint8(4);
    }

    // Head (version line, reference records from the store) and two frame records.
    void golden()
    {
        QFETCH(QString, golden);
        QFETCH(quint8, type);
        QFETCH(QVector<int>, geometry);
        QFETCH(QVector<int>, offsets);
        QFETCH(quint8, secondKind);
        LogRun run;
        AdFrameBuilder b;
        b.type = type;
        b.byte1 = 1;
        b.byte2 = 2;
        b.word3 = 0x0304;
        b.xScans = geometry[0];
        b.yScans = geometry[1];
        b.xLeds = geometry[2];
        b.yLeds = geometry[3];
        for (int i = 0; i < offsets.size(); ++i)
            (i < b.scans() ? b.offsets : b.secondOffsets).append(qint16(offsets[i]));
        QVERIFY(run.store.configure(headerOf(b)));
        const AdFrameHeader header = headerOf(b);
        // Only the extended family adds extra-row bytes after the main rows; the other families
        // log main rows alone.
        const int rowBytes = b.mainBytes() + (type == AD_FAMILY_EXTENDED ? header.extraRowBytes() : 0);
        fillReferences(run.store, b, rowBytes);

        const QByteArray first = b.frame(counting(20, rowBytes));
        AdFrameBuilder second = b;
        // The second frame differs only in its low type bits, e.g. 0x10 | 1 = 0x11, 0x40 | 4 =
        // 0x44.
        second.type = quint8(type | secondKind);
        const QByteArray secondBytes = second.frame(counting(60, rowBytes));
        // The first frame with the switch on opens the file and reports Opened; the next frame
        // writes to that same file and reports None.
        QCOMPARE(run.logger.logAdFrame(checkedFrame(first), run.store, LogSwitch::On), AdDataLogger::Event::Opened);
        QCOMPARE(run.logger.logAdFrame(checkedFrame(secondBytes), run.store, LogSwitch::On), AdDataLogger::Event::None);
        const QString path = run.logger.fileName();
        QCOMPARE(path, run.folder.filePath("mtdata-2026-12-14-09-05-07.txt"));
        run.logger.close();

        const QByteArray actual = readAll(path);
        QString difference;
        // On a mismatch the output is written to <golden>.actual in the working directory, and its
        // full path is named in the failure.
        if (!sameText(actual, readAll(QStringLiteral(TEST_DATA_DIR "/") + golden), &difference)) {
            QFile out(golden + QStringLiteral(".actual"));
            if (out.open(QIODevice::WriteOnly))
                out.write(actual);
            QFAIL(qPrintable(golden + QStringLiteral(" (actual output in ") + QFileInfo(out).absoluteFilePath()
                             + QStringLiteral(")\n") + difference));
        }
    }

    // The record of a frame: header line, offsets, rows, the frame's own sum byte.
    void frameRecordExample()
    {
        LogRun run;
        AdFrameBuilder b = AdFrameBuilder::shaped(0x00, 2, 3, 1, 2, {0, 1, 0});
        // Bytes 10 to 80 in steps of 10, printed in decimal as rows of xLeds 3, 3 again, then
        // yLeds 2.
        const QByteArray body = QByteArray::fromHex("0a141e28323c4650");
        AdFrame frame;
        frame.header = headerOf(b);
        frame.body = bytesOf(body);
        frame.bodyLength = body.size();
        // The sum is set by hand rather than computed, and the record prints it as given.
        frame.sum = 5;
        // Turned on by a frame of an unhandled family: no head; then the example frame.
        AdFrame partial = frame;
        // After this frame the file begins directly with the example frame's header line: no
        // version line and no reference records.
        partial.header.type = 0x30;
        run.logger.logAdFrame(partial, run.store, LogSwitch::On);
        run.logger.logAdFrame(frame, run.store, LogSwitch::On);
        const QString path = run.logger.fileName();
        run.logger.close();
        // The header line gives type, byte1, byte2, word3, xScans, yScans, xLeds and yLeds in
        // decimal; each offset and row line ends with a space before CRLF.
        QCOMPARE(readAll(path), QByteArray("0 0 0 0 2 1 3 2\r\n0 1 0 \r\n10 20 30 \r\n40 50 60 \r\n70 80 \r\n5\r\n"));
    }

    void partialFramesOnlyGiveAnEmptyFile()
    {
        LogRun run;
        AdFrameBuilder b;
        b.type = 0x30;
        // The 11-byte zero body is checked but never written: three frames leave an opened, empty
        // file.
        const QByteArray bytes = b.frame(QByteArray(11, '\0'));
        for (int i = 0; i < 3; ++i)
            run.logger.logAdFrame(checkedFrame(bytes), run.store, LogSwitch::On);
        const QString path = run.logger.fileName();
        run.logger.close();
        QVERIFY(QFile::exists(path));
        QCOMPARE(readAll(path), QByteArray());
    }

    void switchCycles()
    {
        LogRun run;
        AdFrameBuilder b;
        QVERIFY(run.store.configure(headerOf(b)));
        const QByteArray bytes = b.frame(b.rows(7));
        const AdFrame frame = checkedFrame(bytes);
        // NoView and Off both leave the log inactive, and neither creates a file.
        QCOMPARE(run.logger.logAdFrame(frame, run.store, LogSwitch::NoView), AdDataLogger::Event::None);
        QVERIFY(!run.logger.logActive());
        QCOMPARE(run.logger.logAdFrame(frame, run.store, LogSwitch::Off), AdDataLogger::Event::None);
        QVERIFY(QDir(run.folder.path()).isEmpty());

        QCOMPARE(run.logger.logAdFrame(frame, run.store, LogSwitch::On), AdDataLogger::Event::Opened);
        const QString first = run.logger.fileName();
        run.logger.logAdFrame(frame, run.store, LogSwitch::On);
        // The frame that sees the switch off closes the file and is not written.
        QCOMPARE(run.logger.logAdFrame(frame, run.store, LogSwitch::Off), AdDataLogger::Event::None);
        QVERIFY(!run.logger.hasFile());
        const QByteArray firstContent = readAll(first);
        // The builder's single X row of 4 bytes gives this line once per frame written; two frames
        // were logged while on, so the count is two.
        QCOMPARE(firstContent.count("\r\n7 7 7 7 \r\n"), 2);

        // Started again in the same second: a second file; the first stays as it was.
        QCOMPARE(run.logger.logAdFrame(frame, run.store, LogSwitch::On), AdDataLogger::Event::Opened);
        // Within the same second the stem is the same, so the second file gets -2 and the first is
        // not overwritten.
        QCOMPARE(run.logger.fileName(), run.folder.filePath("mtdata-2026-12-14-09-05-07-2.txt"));
        run.logger.close();
        QCOMPARE(readAll(first), firstContent);
        QCOMPARE(readAll(run.folder.filePath("mtdata-2026-12-14-09-05-07-2.txt")).count("\r\n7 7 7 7 \r\n"), 1);
    }

    void failedOpenWaitsForTheSwitch()
    {
        LogRun run;
        // A plain file at the log folder's path, so opening the log fails.
        const QString blocked = run.folder.filePath("data");
        QFile blocker(blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        AdDataLogger logger(blocked, [] { return fixedTime; });
        AdFrameBuilder b;
        const QByteArray bytes = b.frame(b.rows(7));
        const AdFrame frame = checkedFrame(bytes);
        // After a failure the log stays active without a file, and further On frames report None;
        // an On frame tries again only after an Off frame, and with the blocker gone it creates
        // the folder and opens.
        QCOMPARE(logger.logAdFrame(frame, run.store, LogSwitch::On), AdDataLogger::Event::OpenFailed);
        QVERIFY(logger.logActive());
        QVERIFY(!logger.hasFile());
        QCOMPARE(logger.logAdFrame(frame, run.store, LogSwitch::On), AdDataLogger::Event::None);
        QCOMPARE(logger.logAdFrame(frame, run.store, LogSwitch::Off), AdDataLogger::Event::None);
        QVERIFY(QFile::remove(blocked));
        QCOMPARE(logger.logAdFrame(frame, run.store, LogSwitch::On), AdDataLogger::Event::Opened);
        QVERIFY(logger.fileName().startsWith(blocked + QStringLiteral("/mtdata-")));
    }

    // Counts that come from the frame are clamped to its body; the references from the store to
    // the store's rows.
    void extraRowsClamped()
    {
        LogRun run;
        // extra X rows of -4 (none), extra Y rows of 8 (the store keeps 2 of each)
        AdFrameBuilder b = AdFrameBuilder::shaped(0x40, 1, 2, 1, 2, {-5, 7});
        QVERIFY(run.store.configure(headerOf(b)));
        const QByteArray body = counting(1, 4 + 8); // main rows and 4 extra Y rows of 2
        AdFrame frame;
        frame.header = headerOf(b);
        frame.body = bytesOf(body);
        // Nine of the twelve bytes count: four main-row bytes and five extra bytes, so the body
        // ends partway through the extra rows.
        frame.bodyLength = 4 + 5; // body ends inside the third extra Y row
        frame.sum = 9;
        run.logger.logAdFrame(frame, run.store, LogSwitch::On);
        const QString path = run.logger.fileName();
        run.logger.close();
        // Table-form references: X extra rows empty, Y extra rows cut to the row of 2.
        auto reference = [](const char *type, const char *sum) {
            return QByteArray(type) + " 0 0 0 1 1 2 2\r\n-5 7 \r\n0 0 \r\n0 0 \r\n0 0 \r\n\r\n\r\n\r\n\r\n"
                + "0 0 \r\n0 0 \r\n0 0 \r\n0 0 \r\n" + sum + "\r\n";
        };
        // The frame's record writes its extra rows as they are, 8 values each, and stops where
        // the body ends.
        const QByteArray record = "64 0 0 0 1 1 2 2\r\n-5 7 \r\n0 0 \r\n1 2 \r\n3 4 \r\n\r\n\r\n\r\n\r\n"
                                  "5 6 7 8 9 \r\n\r\n\r\n\r\n9\r\n";
        // Expected order: the version line, three reference records of types 68, 65 and 64 (0x44,
        // 0x41, 0x40), each with its own sum, then the frame's record.
        QCOMPARE(readAll(path), QByteArray("AD Log Data Version 5.0\r\n") + reference("68", "75")
                                    + reference("65", "72") + reference("64", "71") + record);
    }
};

QTEST_APPLESS_MAIN(tst_addatalogger)
#include "tst_addatalogger.moc"
