/*
 * Checks the PCBA self-test report: how its lines are built from a SelfTestReportInput and how
 * PcbaReportWriter writes them to reports/PCBA_Report_<time>.txt. It also checks the helpers for
 * file names, fault position lists and touch points. The writer takes its times from an injected
 * Clock, which clockOf feeds with fixed values, so file names and time lines are known in advance.
 * Each test runs with a fresh temporary directory as the current directory, because the writer
 * puts the reports folder there. File contents are compared line by line, or byte for byte against
 * a golden file from TEST_DATA_DIR.
 */
#include "views/pcbareport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

#include <unistd.h>

// Lets the input struct travel through a QTest data column in verdict_data.
Q_DECLARE_METATYPE(SelfTestReportInput)

namespace {
// The two endings of a lamp line: weakTail for lamps reading low, deadTail for lamps that do not
// work. The positions follow each ending, each with a space after it.
const QString weakTail =
    QStringLiteral("个灯信号低（请检查触摸框内是否有遮挡，如无遮挡则为故障）, 位置：");
const QString deadTail = QStringLiteral("个灯不工作, 位置：");

// The frame of the golden file: three weak X lamps and a whole X axis reading low.
SelfTestReportInput failedRun()
{
    SelfTestReportInput input;
    // resultCode 1 is the failed run. lowAxis 1 brings the X-axis-low detail, and verdict_data
    // shows 2 bringing the Y one.
    input.resultCode = 1;
    input.resultsArrived = true;
    input.signalPresent = true;
    input.lowAxis = 1;
    input.xFaultLeds = {5, 17, 42};
    input.modelText = QStringLiteral("IRT-550");
    input.serialNumberText = QStringLiteral("SN2022030701");
    input.hardwareVersionText = QStringLiteral("V5.4");
    input.bootVersionText = QStringLiteral("B1.02");
    input.firmwareVersionText = QStringLiteral("F3.0.6");
    input.runStateText = QStringLiteral("APP");
    // These twelve bytes appear in the report as one run of upper-case hex digits, as
    // labelsFollowTheLanguage expects.
    input.cpuId = {0x00, 0x1F, 0x2A, 0x3B, 0x4C, 0x5D, 0x6E, 0x7F, 0x80, 0x91, 0xA2, 0xB3};
    // 3 maps to 20 points, per maxTouchPoints_data.
    input.maxPointsNibble = 3;
    input.scanCount = 8;
    input.xScanCount = 4;
    input.yScanCount = 4;
    input.xLedCount = 120;
    input.yLedCount = 68;
    return input;
}

SelfTestReportInput passedRun()
{
    // Keeps the identity and counts of failedRun, so only the verdict fields differ.
    SelfTestReportInput input = failedRun();
    input.resultCode = 0;
    input.lowAxis = 0;
    input.xFaultLeds.clear();
    return input;
}

// Hands out the given times in turn, then keeps giving the last one.
PcbaReportWriter::Clock clockOf(QVector<QDateTime> times)
{
    // The counter lives on the heap and is shared by every copy of the returned function, so a
    // copied clock still steps through the times; {a, b} gives a, b, b, b.
    auto next = std::make_shared<int>(0);
    return [times, next]() { return times.at(std::min((*next)++, int(times.size()) - 1)); };
}

const QDateTime goldenTime(QDate(2022, 3, 7), QTime(9, 5, 2));
const QDateTime goldenSecondReading(QDate(2022, 3, 7), QTime(9, 5, 2, 37));

// Marks every text of the self-test window's context, so a test sees which texts pass through.
class MarkingTranslator : public QTranslator
{
public:
    // Reporting itself non-empty makes the application consult this translator.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // A null result for any other context leaves those texts untranslated and unmarked.
        if (qstrcmp(context, "subw_diagnostic") != 0)
            return QString();
        return QLatin1Char('<') + QString::fromUtf8(sourceText) + QLatin1Char('>');
    }
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which the golden test rejects before comparing.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList fileLines(const QString &path)
{
    // A trailing line feed leaves an empty last entry, which linesAfterCounts drops.
    return QString::fromUtf8(readAll(path)).split(QLatin1Char('\n'));
}

// Line-by-line account of where two files part, for the failure message.
QString describeDifference(const QByteArray &expected, const QByteArray &actual)
{
    // The comparison is done on raw bytes. Each differing line is also printed in hex, so trailing
    // spaces or stray carriage returns become visible, and a line missing on either side shows as
    // <missing>.
    const QList<QByteArray> want = expected.split('\n');
    const QList<QByteArray> got = actual.split('\n');
    QString text;
    for (int i = 0; i < std::max(want.size(), got.size()); ++i) {
        const QByteArray a = i < want.size() ? want.at(i) : QByteArray("<missing>");
        const QByteArray b = i < got.size() ? got.at(i) : QByteArray("<missing>");
        if (a != b)
            text += QStringLiteral("line %1\n  expected: \"%2\" [%3]\n  actual:   \"%4\" [%5]\n")
                        .arg(i + 1)
                        .arg(QString::fromUtf8(a), QString::fromLatin1(a.toHex(' ')),
                             QString::fromUtf8(b), QString::fromLatin1(b.toHex(' ')));
    }
    return text;
}

// The file's lines after the last count line, the final line feed's empty tail dropped.
QStringList linesAfterCounts(const QStringList &lines)
{
    // The last line with the Y lamp count label is the one used.
    int index = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(QStringLiteral("Y轴灯数: ")))
            index = i;
    }
    // No expected tail holds this sentinel, so a file without the count line fails with a readable
    // message.
    if (index < 0)
        return {QStringLiteral("<no count line>")};
    QStringList rest = lines.mid(index + 1);
    if (!rest.isEmpty() && rest.constLast().isEmpty())
        rest.removeLast();
    return rest;
}
} // namespace

class tst_pcbareport : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The writer works relative to the current directory; the old one is kept so cleanup can
        // restore it.
        m_previousDir = QDir::currentPath();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }

    void cleanup()
    {
        // The directory is restored before the temporary one is removed. The reports folder gets
        // its owner rights back so the read-only case can still be deleted; where no such folder
        // exists, the call just returns false.
        QDir::setCurrent(m_previousDir);
        QFile::setPermissions(m_dir->path() + "/reports",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_dir.reset();
    }

    void goldenFileOfFailedRun()
    {
        // The file name comes from the first clock reading, with every field zero-padded.
        const QString expectedPath =
            QDir::currentPath() + "/reports/PCBA_Report_20220307_090502.txt";
        // An older, longer file of the same name is replaced, not overwritten in part.
        QVERIFY(QDir().mkdir("reports"));
        {
            QFile old(expectedPath);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // 4096 bytes, longer than the report, so any leftover tail would break the byte
            // comparison below.
            old.write(QByteArray(4096, 'z'));
        }

        // Two readings are queued for the writer; any further read gets the second one again.
        const PcbaReportWriter writer(clockOf({goldenTime, goldenSecondReading}));
        const PcbaReportOutcome outcome = writer.write(failedRun(), true);

        QVERIFY(outcome.fileRequested);
        QVERIFY2(outcome.written, qPrintable(outcome.errorString));
        QCOMPARE(outcome.path, expectedPath);
        const QByteArray expected =
            readAll(QStringLiteral(TEST_DATA_DIR "/pcba_report_weak_x.txt"));
        QVERIFY(!expected.isEmpty());
        const QByteArray actual = readAll(outcome.path);
        QVERIFY2(actual == expected, qPrintable(describeDifference(expected, actual)));

        // What the window shows and keeps for the picture.
        QCOMPARE(pcbaReportBytes(outcome.report.lines), expected);
        QCOMPARE(outcome.report.verdictText, QStringLiteral("自检不合格"));
        QCOMPARE(outcome.report.verdictDetail, QStringLiteral("X轴整板信号低"));
        // The count, the weak ending, then each position followed by a space, so the line ends in
        // a space.
        QCOMPARE(outcome.report.xLampLine, QStringLiteral("X轴 3 ") + weakTail + "5 17 42 ");
        QVERIFY(outcome.report.yLampLine.isEmpty());
    }

    void fileNameAndFirstLine_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("firstLine");
        // The name pads every field to two digits. The first line pads only the time, leaving
        // single-digit month and day as they are.
        QTest::newRow("single digits")
            << QDateTime(QDate(2022, 3, 7), QTime(9, 5, 2)) << "PCBA_Report_20220307_090502.txt"
            << "检测时间：2022-3-7 09:05:02\n";
        QTest::newRow("double digits")
            << QDateTime(QDate(2022, 10, 29), QTime(14, 5, 7)) << "PCBA_Report_20221029_140507.txt"
            << "检测时间：2022-10-29 14:05:07\n";
        // Midnight gives 000000 in the name and 00:00:00 in the line, so zero hours are not
        // dropped.
        QTest::newRow("midnight") << QDateTime(QDate(2023, 12, 31), QTime(0, 0, 0))
                                  << "PCBA_Report_20231231_000000.txt"
                                  << "检测时间：2023-12-31 00:00:00\n";
    }

    void fileNameAndFirstLine()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, fileName);
        QFETCH(QString, firstLine);
        QCOMPARE(pcbaReportFileName(time), fileName);
        // Both time arguments are the same here; only the first line is checked.
        const PcbaReport report = buildPcbaReport(failedRun(), time, time);
        QCOMPARE(report.lines.value(0), firstLine);
    }

    void uncheckedBoxCreatesEmptyFolder()
    {
        const PcbaReportWriter writer(clockOf({goldenTime}));
        // false stands for the unchecked box: no file is requested, yet the reports folder is made
        // and left empty.
        const PcbaReportOutcome outcome = writer.write(failedRun(), false);

        QVERIFY(!outcome.fileRequested);
        QVERIFY(!outcome.written);
        QVERIFY(outcome.path.isEmpty());
        const QDir reports(QDir::currentPath() + "/reports");
        QVERIFY(reports.exists());
        // NoDotAndDotDot with AllEntries lists files and folders alike, so any entry fails the
        // check.
        QCOMPARE(reports.entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        // The report is still shown in the window.
        QCOMPARE(outcome.report.lines.value(0), QStringLiteral("检测时间：2022-3-7 09:05:02\n"));
        QCOMPARE(outcome.report.verdictText, QStringLiteral("自检不合格"));
    }

    void verdict_data()
    {
        QTest::addColumn<SelfTestReportInput>("input");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QStringList>("tail"); // file lines after the last count line
        QTest::addColumn<bool>("lampLines");

        // A pass writes nothing after the count line and has no lamp lines.
        QTest::newRow("pass") << passedRun() << "自检合格" << QString() << QStringList() << false;

        SelfTestReportInput silent = passedRun();
        silent.resultsArrived = false;
        // The file ends with a colon line carrying the no-signal text, followed by an empty line.
        QTest::newRow("no frames")
            << silent << "未检测到信号" << QString() << QStringList{":未检测到信号", ""} << false;

        // A fault left over from evaluation must not be listed when no frame arrived.
        SelfTestReportInput staleFault = failedRun();
        staleFault.resultsArrived = false;
        // resultsArrived being false decides the verdict, whatever signalPresent and the fault
        // fields hold.
        staleFault.signalPresent = false;
        QTest::newRow("no frames, fault fields set") << staleFault << "未检测到信号" << QString()
                                                     << QStringList{":未检测到信号", ""} << false;

        SelfTestReportInput dark = failedRun();
        // Frames arrived but without signal: the verdict is still no-signal, yet the lamp lines
        // are kept.
        dark.signalPresent = false;
        QTest::newRow("faults without signal")
            << dark << "未检测到信号" << QString() << QStringList{":未检测到信号", ""} << true;

        // A failed result with nothing to list takes the device text as its detail and writes it
        // after the counts.
        SelfTestReportInput noLamps = failedRun();
        noLamps.xFaultLeds.clear();
        noLamps.lowAxis = 0;
        QTest::newRow("failed, no lamp listed")
            << noLamps << "自检不合格"
            << "设备可能有问题，请插拔USB，请重新检查"
            << QStringList{"设备可能有问题，请插拔USB，请重新检查", ""} << false;

        SelfTestReportInput lowY = noLamps;
        // With Y low the device text is still written, then the Y-low text, each followed by an
        // empty line; the detail shown is the Y one.
        lowY.lowAxis = 2;
        QTest::newRow("failed, no lamp listed, Y low")
            << lowY << "自检不合格"
            << "Y轴整板信号低"
            << QStringList{"设备可能有问题，请插拔USB，请重新检查", "", "Y轴整板信号低", ""}
            << false;

        // Lamps alone give no detail and nothing after the counts.
        SelfTestReportInput lampsOnly = failedRun();
        lampsOnly.lowAxis = 0;
        QTest::newRow("failed, lamps only")
            << lampsOnly << "自检不合格" << QString() << QStringList() << true;
    }

    void verdict()
    {
        QFETCH(SelfTestReportInput, input);
        QFETCH(QString, verdict);
        QFETCH(QString, detail);
        QFETCH(QStringList, tail);
        QFETCH(bool, lampLines);

        // One reading; any later read reuses it.
        const PcbaReportWriter writer(clockOf({goldenTime}));
        const PcbaReportOutcome outcome = writer.write(input, true);
        QVERIFY2(outcome.written, qPrintable(outcome.errorString));
        QCOMPARE(outcome.report.verdictText, verdict);
        QCOMPARE(outcome.report.verdictDetail, detail);

        const QStringList lines = fileLines(outcome.path);
        // The lines are joined with a visible sign, so a failure shows where they split.
        QCOMPARE(linesAfterCounts(lines).join("⏎"), tail.join("⏎"));
        QVERIFY(readAll(outcome.path).endsWith('\n'));
        // Neither verdict word is ever written; the picture shows it.
        for (const QString &line : lines) {
            QVERIFY(!line.contains(QStringLiteral("自检合格")));
            QVERIFY(!line.contains(QStringLiteral("自检不合格")));
        }
        // Time line, empty line, then straight to the empty line before the second reading
        // unless lamp lines stand between.
        QCOMPARE(lines.at(2).startsWith(QLatin1Char('X')), lampLines);
        QCOMPARE(!outcome.report.xLampLine.isEmpty(), lampLines);
    }

    void lampFaultLines_data()
    {
        QTest::addColumn<QVector<int>>("xFaults");
        QTest::addColumn<QVector<int>>("yFaults");
        QTest::addColumn<int>("xBoardMarks");
        QTest::addColumn<int>("yBoardMarks");
        QTest::addColumn<int>("emitterMarks");
        QTest::addColumn<int>("receiverMarks");
        QTest::addColumn<QString>("xLine");
        QTest::addColumn<QString>("yLine");

        const QVector<int> tenY = {3, 9, 14, 22, 30, 31, 32, 47, 60, 68};
        const QString tenYPositions = QStringLiteral("3 9 14 22 30 31 32 47 60 68 ");
        // In these rows an axis with no board marks gets the weak ending, and one with board marks
        // gets the dead ending. The dead line names the emitter or receiver side only when just
        // one of emitterMarks and receiverMarks is non-zero.
        QTest::newRow("3 weak X, 10 dead Y receivers")
            << QVector<int>{1, 2, 120} << tenY << 0 << 40 << 0 << 40
            << QString("X轴 3 " + weakTail + "1 2 120 ")
            << QString("Y轴接收 10 " + deadTail + tenYPositions);
        QTest::newRow("dead emitters on both axes")
            << QVector<int>{7} << QVector<int>{8, 9} << 4 << 4 << 8 << 0
            << QString("X轴发射 1 " + deadTail + "7 ") << QString("Y轴发射 2 " + deadTail + "8 9 ");
        // Both side counts are non-zero, so the line names the axis alone.
        QTest::newRow("dead, both sides marked")
            << QVector<int>{} << QVector<int>{11} << 0 << 8 << 4 << 4 << QString()
            << QString("Y轴 1 " + deadTail + "11 ");
        // Both side counts are zero, so again only the axis is named.
        QTest::newRow("dead, neither side marked")
            << QVector<int>{33} << QVector<int>{} << 4 << 0 << 0 << 0
            << QString("X轴 1 " + deadTail + "33 ") << QString();

        QVector<int> twenty;
        QString twentyPositions;
        // Twenty positions, 5 to 100 in steps of 5, and every one of them is listed.
        for (int i = 1; i <= 20; ++i) {
            twenty << i * 5;
            twentyPositions += QString::number(i * 5) + ' ';
        }
        QTest::newRow("full list of 20")
            << twenty << QVector<int>{} << 0 << 0 << 0 << 0
            << QString("X轴 20 " + weakTail + twentyPositions) << QString();
    }

    void lampFaultLines()
    {
        QFETCH(QVector<int>, xFaults);
        QFETCH(QVector<int>, yFaults);
        QFETCH(int, xBoardMarks);
        QFETCH(int, yBoardMarks);
        QFETCH(int, emitterMarks);
        QFETCH(int, receiverMarks);
        QFETCH(QString, xLine);
        QFETCH(QString, yLine);

        // failedRun sets lowAxis 1, so an X-low detail follows later in the file; only the lines
        // up to the second reading are compared.
        SelfTestReportInput input = failedRun();
        input.xFaultLeds = xFaults;
        input.yFaultLeds = yFaults;
        input.xBoardMarks = xBoardMarks;
        input.yBoardMarks = yBoardMarks;
        input.emitterFaultMarks = emitterMarks;
        input.receiverFaultMarks = receiverMarks;

        const PcbaReportWriter writer(clockOf({goldenTime}));
        const PcbaReportOutcome outcome = writer.write(input, true);
        QVERIFY2(outcome.written, qPrintable(outcome.errorString));
        QCOMPARE(outcome.report.xLampLine, xLine);
        QCOMPARE(outcome.report.yLampLine, yLine);

        // In the file: time line, empty line, the X line, the Y line, then the empty line that
        // opens the second time reading.
        QStringList expected = {QStringLiteral("检测时间：2022-3-7 09:05:02"), QString()};
        if (!xLine.isEmpty())
            expected << xLine;
        if (!yLine.isEmpty())
            expected << yLine;
        // The second reading has an unpadded time with milliseconds and two trailing spaces.
        expected << QString() << QStringLiteral("2022-3-7 9:5:2.0  ");
        // Only the leading lines of the file are compared.
        QCOMPARE(fileLines(outcome.path).mid(0, expected.size()).join("⏎"), expected.join("⏎"));
    }

    void labelsFollowTheLanguage()
    {
        MarkingTranslator translator;
        // The translator is installed only around the build, which shows the texts are looked up
        // while building. It is removed before the stack object goes out of scope.
        QCoreApplication::installTranslator(&translator);
        const PcbaReport report = buildPcbaReport(failedRun(), goldenTime, goldenTime);
        QCoreApplication::removeTranslator(&translator);

        // The marks show which parts were translated: labels are, values are not. The CPUID label
        // and the lone colon never pass through subw_diagnostic, and the axis letter of the lamp
        // line sits outside the translated word.
        const QStringList expected = {
            "<检测时间>：2022-3-7 09:05:02\n",
            "X<轴> 3 <" + weakTail + ">5 17 42 ",
            "\n2022-3-7 9:5:2.0  ",
            ":",
            "<型号：> IRT-550",
            "<序列号：> SN2022030701",
            "CPUID： 001F2A3B4C5D6E7F8091A2B3",
            "<硬件版本：> V5.4",
            "<BOOT版本：> B1.02",
            "<固件版本：> F3.0.6",
            "<固件状态：> APP",
            "<最大点数：> 20",
            "<总轴数: > 8",
            "<X轴数: > 4",
            "<Y轴数: > 4",
            "<X轴灯数: > 120",
            "<Y轴灯数: > 68",
            "<X轴整板信号低>\n",
        };
        QCOMPARE(report.lines.join("⏎"), expected.join("⏎"));
        // The verdict is translated too, although it is not among the lines.
        QCOMPARE(report.verdictText, QStringLiteral("<自检不合格>"));
    }

    void unwritableReport_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("reports is a file") << "file";
        QTest::newRow("write fails at the device") << "full";
    }

    void unwritableReport()
    {
        QFETCH(QString, setup);
        const QString reports = QDir::currentPath() + "/reports";
        if (setup == "read-only") {
            QVERIFY(QDir().mkdir(reports));
            // The owner can read and enter the folder but not write to it.
            QVERIFY(QFile::setPermissions(reports, QFile::ReadOwner | QFile::ExeOwner));
            // A user such as root writes regardless of these rights, so this case cannot be shown
            // for them.
            if (::access(qPrintable(reports), W_OK) == 0)
                QSKIP("this user writes into read-only folders");
        } else if (setup == "file") {
            // A regular file named reports keeps the folder from being made.
            QFile blocker(reports);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else {
            if (!QFileInfo::exists("/dev/full"))
                QSKIP("no /dev/full here");
            QVERIFY(QDir().mkdir(reports));
            // A link with the report's own name leads to /dev/full, where opening succeeds and
            // every write fails for lack of space.
            QVERIFY(QFile::link("/dev/full", reports + "/" + pcbaReportFileName(goldenTime)));
        }

        const PcbaReportWriter writer(clockOf({goldenTime}));
        const PcbaReportOutcome outcome = writer.write(failedRun(), true);

        QVERIFY(outcome.fileRequested);
        QVERIFY(!outcome.written);
        // A failed write gives no path, and errorString carries the reason.
        QVERIFY(outcome.path.isEmpty());
        QVERIFY(!outcome.errorString.isEmpty());
        // The run's report still reaches the screen.
        QCOMPARE(outcome.report.lines, buildPcbaReport(failedRun(), goldenTime, goldenTime).lines);
        QCOMPARE(outcome.report.verdictText, QStringLiteral("自检不合格"));
        // The notice text is fixed, trailing spaces included.
        QCOMPARE(pcbaReportFailNotice(), QStringLiteral("PCBA_Report file create fail!       "));
    }

    void listedFaultPositions_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("listed");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("some") << 3 << 3;
        QTest::newRow("full") << 20 << 20;
        QTest::newRow("count beyond the list") << 35 << 20;
        QTest::newRow("negative count") << -2 << 0;
    }

    void listedFaultPositions()
    {
        QFETCH(int, count);
        QFETCH(int, listed);
        // Positions 100 to 119 let each kept entry show its index.
        int positions[20];
        for (int i = 0; i < 20; ++i)
            positions[i] = 100 + i;
        // The count is clamped to 0 through 20 and entries are taken from the start: 35 lists 20,
        // and -2 lists none.
        const QVector<int> list = ::listedFaultPositions(positions, count, 20);
        QCOMPARE(list.size(), listed);
        for (int i = 0; i < list.size(); ++i)
            QCOMPARE(list.at(i), 100 + i);
    }

    void maxTouchPoints_data()
    {
        QTest::addColumn<int>("nibble");
        QTest::addColumn<int>("points");
        // 0, 1, 3, 5 and 7 map to other counts; 2, 4, 6 and every nibble from 8 give their own
        // value.
        const int table[][2] = {{0, 32}, {1, 16}, {2, 2}, {3, 20}, {4, 4},   {5, 24},
                                {6, 6},  {7, 28}, {8, 8}, {9, 9},  {10, 10}, {15, 15}};
        for (const auto &row : table)
            QTest::addRow("nibble %d", row[0]) << row[0] << row[1];
    }

    void maxTouchPoints()
    {
        QFETCH(int, nibble);
        QFETCH(int, points);
        QCOMPARE(::maxTouchPoints(nibble), points);
        SelfTestReportInput input = passedRun();
        input.maxPointsNibble = nibble;
        const PcbaReport report = buildPcbaReport(input, goldenTime, goldenTime);
        // The report line is the label, a space and the point count.
        QVERIFY(report.lines.contains(QStringLiteral("最大点数： %1").arg(points)));
    }

private:
    // The temporary directory is owned here, so resetting it in cleanup deletes every file a test
    // wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};

// No widgets are needed; a core application is enough for the translator and the files.
QTEST_GUILESS_MAIN(tst_pcbareport)
#include "tst_pcbareport.moc"
