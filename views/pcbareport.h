#pragma once
// The self-test report: its lines, its verdict and the PCBA report file under <cwd>/reports/.
// Everything here runs on the GUI thread.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>

// What one finished self-test run hands to the report and the board picture. The self-test
// window fills it from its DiagnosticResult and the link's device texts and scan geometry.
struct SelfTestReportInput
{
    // Result of the run.
    int resultCode = 0;          // nonzero once a fault or a low axis was found
    bool resultsArrived = false; // at least one sample frame was evaluated
    QVector<int> xFaultLeds;     // 1-based positions of faulty lamps, at most 20 per axis;
    QVector<int> yFaultLeds;     // the fault count of an axis is the size of its list
    int xBoardMarks = 0;
    int yBoardMarks = 0;
    int emitterFaultMarks = 0; // shared by both axes
    int receiverFaultMarks = 0;
    int lowAxis = 0; // 1 X, 2 Y
    bool signalPresent = false;

    // Identity of the frame, as the link holds it.
    QString modelText;
    QString serialNumberText;
    QString hardwareVersionText;
    QString bootVersionText;
    QString firmwareVersionText;
    QString runStateText;
    std::array<quint8, 12> cpuId{};
    int maxPointsNibble = 0; // high nibble of device info byte 15

    // Scan geometry.
    int scanCount = 0;
    int xScanCount = 0;
    int yScanCount = 0;
    int xLedCount = 0;
    int yLedCount = 0;
};

// The listed positions of an array of `capacity` entries holding `count`, the count kept within
// the array, for copying a result's fixed fault list into the input above.
QVector<int> listedFaultPositions(const int *positions, int count, int capacity);

// The report of one run: the lines in the order they are shown and written, and the texts the
// board picture shows.
struct PcbaReport
{
    // Each entry is one paragraph on screen and, in the file, its bytes followed by "\n"; an
    // entry that itself ends in "\n" leaves an empty line after it.
    QStringList lines;
    QString verdictText;   // "自检合格", "自检不合格" or "未检测到信号", translated
    QString verdictDetail; // detail of a failed run with signal, else empty
    QString xLampLine;     // the lamp-fault lines, empty when not written
    QString yLampLine;
};

// Maximum touch points from the high nibble of device info byte 15.
int maxTouchPoints(int nibble);

// "PCBA_Report_YYYYMMDD_hhmmss.txt" for the given local time.
QString pcbaReportFileName(const QDateTime &time);

// The report for the input. `reportTime` is the time of the first line; `secondReading` is the
// second clock reading shown with milliseconds.
PcbaReport buildPcbaReport(const SelfTestReportInput &input, const QDateTime &reportTime,
                           const QDateTime &secondReading);

// The file's bytes: each line as UTF-8 (no byte-order mark) followed by a line feed.
QByteArray pcbaReportBytes(const QStringList &lines);

// The notice shown when a requested report file could not be written.
QString pcbaReportFailNotice();

struct PcbaReportOutcome
{
    PcbaReport report;
    bool fileRequested = false; // the report box was ticked
    bool written = false;       // the whole file reached the disk
    QString path;               // the written file; empty when none was written
    QString errorString;        // why a requested file is missing
};

// Writes a finished run's report: creates <working directory>/reports/ (also when no file is
// asked for), reads the clock once for the file name and first line and once more for the
// millisecond line, and writes the file when asked. A file whose open, write or close fails
// is reported as not written.
class PcbaReportWriter
{
public:
    using Clock = std::function<QDateTime()>;

    // An empty clock reads the local time; an empty working directory is the process's
    // current directory at the time of each write.
    explicit PcbaReportWriter(Clock clock = {}, QString workingDirectory = {});

    PcbaReportOutcome write(const SelfTestReportInput &input, bool saveFile) const;

    QString reportsFolder() const;

private:
    QDateTime now() const;

    Clock m_clock;
    QString m_workingDirectory;
};
