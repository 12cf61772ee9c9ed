/*
 * Builds the text of a self-test report and writes it to disk as a UTF-8 file. buildPcbaReport
 * turns a SelfTestReportInput into lines in display order: the time, the lamp-fault lines of a
 * failed run, a millisecond timestamp, the device identity, the scan geometry and the verdict. It
 * also fills in the verdict and lamp texts that the board picture shows. PcbaReportWriter::write
 * creates the reports folder and reads its clock for the file name and first line, then again for
 * the millisecond line. It builds the report whether or not a file was asked for, and only then
 * writes the file, checking both the write and the close.
 */
#include "views/pcbareport.h"

#include "link/devicerecords.h"
#include "windowkit/windowsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

// The report's texts belong to the self-test window's translation context; each call is written
// out in full so lupdate finds it.

namespace {
// Builds one axis's lamp line. With no board marks the lamps are reported as low signal; otherwise
// they are reported as not working, and the word narrows to emitter or receiver when only one of
// the shared mark counts is nonzero. For example, 'X' with positions {3, 17}, board marks 1 and
// only emitter marks gives X, the emitter word, " 2 ", the tail and then "3 17 ".
QString lampFaultLine(char axis, const QVector<int> &positions, int boardMarks,
                      const SelfTestReportInput &input)
{
    QString word;
    QString tail;
    if (boardMarks == 0) {
        word = QCoreApplication::translate("subw_diagnostic", "轴");
        tail = QCoreApplication::translate(
            "subw_diagnostic", "个灯信号低（请检查触摸框内是否有遮挡，如无遮挡则为故障）, 位置：");
    } else {
        const bool emitter = input.emitterFaultMarks != 0;
        const bool receiver = input.receiverFaultMarks != 0;
        if (emitter && !receiver)
            word = QCoreApplication::translate("subw_diagnostic", "轴发射");
        else if (receiver && !emitter)
            word = QCoreApplication::translate("subw_diagnostic", "轴接收");
        else
            word = QCoreApplication::translate("subw_diagnostic", "轴");
        tail = QCoreApplication::translate("subw_diagnostic", "个灯不工作, 位置：");
    }
    // Concatenated rather than filled with arg(), so a translation holding "%1" stays as it is.
    QString line = QLatin1Char(axis) + word + QLatin1Char(' ') + QString::number(positions.size()) +
                   QLatin1Char(' ') + tail;
    // Each position is followed by a space, so the line ends in one.
    for (int position : positions)
        line += QStringLiteral("%1 ").arg(position);
    return line;
}

QString countLine(const QString &label, int value)
{
    // The labels passed in already end in a space, so label and number end up two spaces apart.
    return label + QLatin1Char(' ') + QString::number(value);
}
} // namespace

// Copies at most capacity entries. A count of 25 with capacity 20 copies 20, and a negative count
// or capacity copies none. positions must hold at least that many ints.
QVector<int> listedFaultPositions(const int *positions, int count, int capacity)
{
    const int listed = std::clamp(count, 0, std::max(capacity, 0));
    return QVector<int>(positions, positions + listed);
}

// The nibble is shifted into the high half of a byte before being passed to maximumPoints, and
// bits above the low four are dropped; for example, 0x13 becomes 0x30.
int maxTouchPoints(int nibble)
{
    return maximumPoints(quint8((nibble & 0x0F) << 4));
}

QString pcbaReportFileName(const QDateTime &time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // Every field is zero-padded, so the names sort by time. Two writes within the same second get
    // the same name, and the later one truncates the earlier file.
    return QStringLiteral("PCBA_Report_%1%2%3_%4%5%6.txt")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(clock.hour(), 2, 10, QLatin1Char('0'))
        .arg(clock.minute(), 2, 10, QLatin1Char('0'))
        .arg(clock.second(), 2, 10, QLatin1Char('0'));
}

PcbaReport buildPcbaReport(const SelfTestReportInput &input, const QDateTime &reportTime,
                           const QDateTime &secondReading)
{
    PcbaReport report;
    QStringList &lines = report.lines;

    const QDate date = reportTime.date();
    const QTime time = reportTime.time();
    // Here the year, month and day are unpadded while the time is padded, so month 3 appears as 3
    // and hour 9 as 09. The trailing "\n" leaves a blank line after this entry.
    lines << QCoreApplication::translate("subw_diagnostic", "检测时间") +
                 QStringLiteral("：%1-%2-%3 %4:%5:%6\n")
                     .arg(date.year())
                     .arg(date.month())
                     .arg(date.day())
                     .arg(time.hour(), 2, 10, QLatin1Char('0'))
                     .arg(time.minute(), 2, 10, QLatin1Char('0'))
                     .arg(time.second(), 2, 10, QLatin1Char('0'));

    // Lamp lines are written only when results arrived and the run failed. An axis with no fault
    // positions gets no line, and its field stays empty.
    if (input.resultsArrived && input.resultCode != 0) {
        if (!input.xFaultLeds.isEmpty()) {
            report.xLampLine = lampFaultLine('X', input.xFaultLeds, input.xBoardMarks, input);
            lines << report.xLampLine;
        }
        if (!input.yFaultLeds.isEmpty()) {
            report.yLampLine = lampFaultLine('Y', input.yFaultLeds, input.yBoardMarks, input);
            lines << report.yLampLine;
        }
    }

    const QDate secondDate = secondReading.date();
    const QTime secondTime = secondReading.time();
    // This reading is entirely unpadded, milliseconds included. Its leading line feed puts a blank
    // line before it.
    lines << QStringLiteral("\n%1-%2-%3 %4:%5:%6.%7  ")
                 .arg(secondDate.year())
                 .arg(secondDate.month())
                 .arg(secondDate.day())
                 .arg(secondTime.hour())
                 .arg(secondTime.minute())
                 .arg(secondTime.second())
                 .arg(secondTime.msec());
    lines << QStringLiteral(":");

    lines << QCoreApplication::translate("subw_diagnostic", "型号：") + QLatin1Char(' ') +
                 input.modelText;
    lines << QCoreApplication::translate("subw_diagnostic", "序列号：") + QLatin1Char(' ') +
                 input.serialNumberText;
    // The twelve bytes are written as two uppercase hex digits each, with no separators, giving 24
    // characters.
    QString cpuId = QStringLiteral("CPUID： ");
    for (quint8 byte : input.cpuId)
        cpuId += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    lines << cpuId;
    lines << QCoreApplication::translate("subw_diagnostic", "硬件版本：") + QLatin1Char(' ') +
                 input.hardwareVersionText;
    lines << QCoreApplication::translate("subw_diagnostic", "BOOT版本：") + QLatin1Char(' ') +
                 input.bootVersionText;
    lines << QCoreApplication::translate("subw_diagnostic", "固件版本：") + QLatin1Char(' ') +
                 input.firmwareVersionText;
    lines << QCoreApplication::translate("subw_diagnostic", "固件状态：") + QLatin1Char(' ') +
                 input.runStateText;
    lines << QCoreApplication::translate("subw_diagnostic", "最大点数：") + QLatin1Char(' ') +
                 QString::number(maxTouchPoints(input.maxPointsNibble));
    lines << countLine(QCoreApplication::translate("subw_diagnostic", "总轴数: "), input.scanCount);
    lines << countLine(QCoreApplication::translate("subw_diagnostic", "X轴数: "), input.xScanCount);
    lines << countLine(QCoreApplication::translate("subw_diagnostic", "Y轴数: "), input.yScanCount);
    lines << countLine(QCoreApplication::translate("subw_diagnostic", "X轴灯数: "),
                       input.xLedCount);
    lines << countLine(QCoreApplication::translate("subw_diagnostic", "Y轴灯数: "),
                       input.yLedCount);

    // A pass needs results and code 0. A fail needs a nonzero code and a signal. Anything else,
    // including code 0 with no results, counts as no signal.
    if (input.resultCode == 0 && input.resultsArrived) {
        report.verdictText = QCoreApplication::translate("subw_diagnostic", "自检合格");
    } else if (input.resultCode != 0 && input.signalPresent) {
        report.verdictText = QCoreApplication::translate("subw_diagnostic", "自检不合格");
        // When neither axis lists any faults, a device hint is added. A low-axis text below
        // overwrites verdictDetail, so if both apply the field holds the low-axis text while the
        // lines hold both.
        if (input.xFaultLeds.isEmpty() && input.yFaultLeds.isEmpty()) {
            report.verdictDetail = QCoreApplication::translate(
                "subw_diagnostic", "设备可能有问题，请插拔USB，请重新检查");
            lines << report.verdictDetail + QLatin1Char('\n');
        }
        if (input.lowAxis == 1 || input.lowAxis == 2) {
            report.verdictDetail =
                input.lowAxis == 1
                    ? QCoreApplication::translate("subw_diagnostic", "X轴整板信号低")
                    : QCoreApplication::translate("subw_diagnostic", "Y轴整板信号低");
            lines << report.verdictDetail + QLatin1Char('\n');
        }
    } else {
        report.verdictText = QCoreApplication::translate("subw_diagnostic", "未检测到信号");
        // Only this verdict enters the lines, after a ':'. The pass and fail verdict texts are
        // left to the board picture.
        lines << QLatin1Char(':') + report.verdictText + QLatin1Char('\n');
    }
    return report;
}

QByteArray pcbaReportBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    return bytes;
}

QString pcbaReportFailNotice()
{
    return QCoreApplication::translate("subw_diagnostic", "PCBA_Report file create fail!") + noticeBlanks;
}

PcbaReportWriter::PcbaReportWriter(Clock clock, QString workingDirectory)
    : m_clock(std::move(clock)), m_workingDirectory(std::move(workingDirectory))
{
}

QDateTime PcbaReportWriter::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QString PcbaReportWriter::reportsFolder() const
{
    const QString base = m_workingDirectory.isEmpty() ? QDir::currentPath() : m_workingDirectory;
    return base + QStringLiteral("/reports");
}

PcbaReportOutcome PcbaReportWriter::write(const SelfTestReportInput &input, bool saveFile) const
{
    PcbaReportOutcome outcome;
    outcome.fileRequested = saveFile;

    const QString folder = reportsFolder();
    // mkdir's result is ignored: it also fails when the folder already exists, and a folder that
    // cannot be made shows up as the open failure below.
    QDir().mkdir(folder); // also when no file is asked for, so "open other" finds the folder

    const QDateTime reportTime = now();
    const QString path = folder + QLatin1Char('/') + pcbaReportFileName(reportTime);

    QFile file(path);
    // The open is tried only when a file is asked for. The report is built either way, so the
    // outcome carries it even when the open failed.
    const bool opened = saveFile && file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    outcome.report = buildPcbaReport(input, reportTime, now());

    // Without a file request, the outcome has the report but no path, and written stays false.
    if (!saveFile)
        return outcome;
    if (!opened) {
        outcome.errorString = file.errorString();
        return outcome;
    }
    const QByteArray bytes = pcbaReportBytes(outcome.report.lines);
    // QFile::write returns -1 on error, which never equals the size.
    const bool allWritten = file.write(bytes) == bytes.size();
    // A short write or a failing close (full disk, lost medium) must not pass for a saved report.
    const QString writeError = file.errorString();
    file.close();
    if (!allWritten || file.error() != QFileDevice::NoError) {
        outcome.errorString =
            file.error() != QFileDevice::NoError ? file.errorString() : writeError;
        return outcome;
    }
    outcome.written = true;
    outcome.path = path;
    return outcome;
}
