/*
 * Writes AD frames to a text log file whose life follows a log switch. `logAdFrame` is the entry
 * point: when the switch turns on it opens a new file, writes a head (a version line and reference
 * records built from the store's Max, Min and, for the double and extended families, Signal
 * tables), and then appends one record per frame until the switch turns off. Every record,
 * reference or frame, is written by `writeRecord` through a `TextOut` buffer, with rows cut from
 * the frame body or the store by `frameRows` and `storeRows`.
 */
#include "link/addatalogger.h"

#include "link/addatastore.h"

#include <QDir>

#include <algorithm>
#include <charconv>

const char *const adLogVersion1 = "AD Log Data Version 1.0";
const char *const adLogVersion2 = "AD Log Data Version 2.0";
const char *const adLogVersion5 = "AD Log Data Version 5.0";

namespace {
// `open` gives up after this many names in one folder.
constexpr int MAX_NAME_ATTEMPTS = 1000;

// Reference record types: the header of the frame that turned the log on, type replaced.
constexpr quint8 LOG_TYPE_SINGLE_HIGH = 4;
constexpr quint8 LOG_TYPE_SINGLE_LOW = 1;
constexpr quint8 LOG_TYPE_DOUBLE_HIGH = 20;
constexpr quint8 LOG_TYPE_DOUBLE_LOW = 17;
constexpr quint8 LOG_TYPE_DOUBLE_SIGNAL = 16;
constexpr quint8 LOG_TYPE_EXTENDED_HIGH = 68;
constexpr quint8 LOG_TYPE_EXTENDED_LOW = 65;
constexpr quint8 LOG_TYPE_EXTENDED_SIGNAL = 64;

// Formats numbers straight into a fixed buffer that goes to the file in large writes.
class TextOut
{
public:
    explicit TextOut(QFile &file) : file(file) {}
    // The destructor flushes, so each record's text reaches the file when the local `TextOut` in
    // `writeHead` or `writeFrameRecord` goes out of scope.
    ~TextOut() { flush(); }
    TextOut(const TextOut &) = delete;
    TextOut &operator=(const TextOut &) = delete;

    void number(int value)
    {
        // An int takes at most 11 characters ("-2147483648"); the twelfth byte is the blank that
        // `numberBlank` then writes without reserving.
        reserve(12);
        position = int(std::to_chars(buffer + position, buffer + sizeof buffer, value).ptr - buffer);
    }
    void numberBlank(int value)
    {
        number(value);
        buffer[position++] = ' ';
    }
    void newline()
    {
        reserve(2);
        buffer[position++] = '\r';
        buffer[position++] = '\n';
    }
    void line(const char *text)
    {
        // Flushing first keeps the text after any numbers still buffered, so the file keeps the
        // order of the calls.
        flush();
        file.write(text);
        newline();
    }
    void flush()
    {
        if (position > 0)
            file.write(buffer, position);
        position = 0;
    }

private:
    void reserve(int bytes)
    {
        // Flushes only when the next bytes would pass the 16384-byte buffer; otherwise numbers
        // accumulate.
        if (position + bytes > int(sizeof buffer))
            flush();
    }

    QFile &file;
    char buffer[16384];
    int position = 0;
};

struct RowSpan
{
    const quint8 *data = nullptr;
    int length = 0;
};

// Rows of one record: the main rows, then (extended and table forms) the 8 extra rows.
struct RecordRows
{
    std::array<RowSpan, AD_ROW_TABLE_SIZE> spans{};
    int count = 0;
    void add(const quint8 *data, int length) { spans[count++] = {data, data ? std::max(0, length) : 0}; }
};

int clampCount(int value, int limit)
{
    // A negative limit clamps to 0, e.g. clampCount(50, 30) is 30 and clampCount(5, -3) is 0.
    return std::clamp(value, 0, std::max(0, limit));
}

// 8-bit sum of the header bytes as the record's form lays them out, with the record's type.
int headerSum(const AdFrameHeader &header, quint8 type, bool twoSets)
{
    // Each 16-bit field adds both of its bytes, e.g. word3 0x0102 adds 1 + 2; an offset of -1
    // becomes 0xFFFF and adds 255 + 255.
    int sum = type + header.byte1 + header.byte2 + (header.word3 & 0xFF) + (header.word3 >> 8)
        + header.xScanCount + header.yScanCount + (header.xLedCount & 0xFF) + (header.xLedCount >> 8)
        + (header.yLedCount & 0xFF) + (header.yLedCount >> 8);
    auto addSet = [&](const std::array<qint16, AD_MAX_SCANS> &set) {
        for (int i = 0; i < header.scanCount(); ++i)
            sum += (quint16(set[i]) & 0xFF) + (quint16(set[i]) >> 8);
    };
    addSet(header.offsets);
    if (twoSets)
        addSet(header.secondOffsets);
    return sum & 0xFF;
}

// sumByte < 0: a reference record, whose last line is the sum of its header and values.
void writeRecord(TextOut &out, quint8 type, const AdFrameHeader &header, bool twoSets,
                 const RecordRows &rows, int sumByte)
{
    // Layout: one line of eight header numbers, one or two lines of offsets, one line per row of
    // values, then a line holding the sum byte.
    out.numberBlank(type);
    out.numberBlank(header.byte1);
    out.numberBlank(header.byte2);
    out.numberBlank(header.word3);
    out.numberBlank(header.xScanCount);
    out.numberBlank(header.yScanCount);
    out.numberBlank(header.xLedCount);
    out.number(header.yLedCount);
    out.newline();
    for (int i = 0; i < header.scanCount(); ++i)
        out.numberBlank(header.offsets[i]);
    if (twoSets) {
        out.newline();
        for (int i = 0; i < header.scanCount(); ++i)
            out.numberBlank(header.secondOffsets[i]);
    }
    out.newline();
    int valueSum = 0;
    for (int r = 0; r < rows.count; ++r) {
        const RowSpan &span = rows.spans[r];
        for (int i = 0; i < span.length; ++i) {
            valueSum += span.data[i];
            out.numberBlank(span.data[i]);
        }
        out.newline();
    }
    // Frame records keep the sum the frame carried; references get (header sum + value sum) &
    // 0xFF, e.g. 200 + 100 gives 300 & 0xFF = 44.
    out.number(sumByte >= 0 ? sumByte : (headerSum(header, type, twoSets) + valueSum) & 0xFF);
    out.newline();
}

// Rows of a frame's body; every length is clamped to the row and to the body.
RecordRows frameRows(const AdFrame &frame, bool withExtras)
{
    const AdFrameHeader &header = frame.header;
    RecordRows rows;
    // Bytes of the body already given to rows; a body of 100 with X rows of 40 yields rows of 40,
    // 40, 20 and 0, and the empty rows still print as blank lines.
    int used = 0;
    auto take = [&](int length) {
        length = clampCount(length, frame.bodyLength - used);
        rows.add(frame.body + used, length);
        used += length;
    };
    for (int r = 0; r < header.xScanCount; ++r)
        take(header.xLedCount);
    for (int r = 0; r < header.yScanCount; ++r)
        take(header.yLedCount);
    if (withExtras) {
        const int extraX = header.extraXRowLength();
        const int extraY = header.extraYRowLength();
        for (int k = 0; k < AD_EXTRA_ROWS_PER_AXIS; ++k)
            take(extraX);
        for (int k = 0; k < AD_EXTRA_ROWS_PER_AXIS; ++k)
            take(extraY);
    }
    return rows;
}

// Rows of one of the store's tables, as many as the header names, each within the store's row.
RecordRows storeRows(const AdDataStore &store, AdRowTable table, const AdFrameHeader &header, bool withExtras)
{
    RecordRows rows;
    const int scans = header.scanCount();
    for (int r = 0; r < scans; ++r) {
        // Rows below xScanCount are X rows with xLedCount values, the rest Y rows; each is cut to
        // the store's row length.
        const int length = r < header.xScanCount ? header.xLedCount : header.yLedCount;
        rows.add(store.row(table, r), std::min(length, store.rowLength(r)));
    }
    if (withExtras) {
        const int extraX = header.extraXRowLength();
        const int extraY = header.extraYRowLength();
        for (int k = 0; k < 2 * AD_EXTRA_ROWS_PER_AXIS; ++k) {
            // The store keeps the extra rows after its own scan rows, so they are indexed by the
            // store's scan count, not the header's.
            const int r = store.scanCount() + k;
            rows.add(store.row(table, r), clampCount(k < AD_EXTRA_ROWS_PER_AXIS ? extraX : extraY, store.rowLength(r)));
        }
    }
    return rows;
}
} // namespace

AdDataLogger::AdDataLogger(QString folder, Clock clock)
    : folder(std::move(folder))
    , clock(std::move(clock))
{
}

AdDataLogger::~AdDataLogger()
{
    close();
}

QString AdDataLogger::baseNameFor(const QDateTime &time)
{
    return QStringLiteral("mtdata-") + time.toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
}

void AdDataLogger::close()
{
    if (file)
        file->close();
    file.reset();
}

// Two logs started in the same second get "-2", "-3", ...; an existing file is never truncated.
bool AdDataLogger::open()
{
    // An empty folder means a "data" folder under the current directory; if it cannot be made,
    // opening fails below.
    const QString target = folder.isEmpty() ? QDir::currentPath() + QStringLiteral("/data") : folder;
    QDir().mkpath(target);
    const QString base = target + QLatin1Char('/') + baseNameFor(clock ? clock() : QDateTime::currentDateTime());
    for (int attempt = 1; attempt <= MAX_NAME_ATTEMPTS; ++attempt) {
        // The first name is "base.txt", then "base-2.txt", "base-3.txt" and so on.
        const QString name = attempt == 1 ? base + QStringLiteral(".txt")
                                          : base + QStringLiteral("-%1.txt").arg(attempt);
        auto candidate = std::make_unique<QFile>(name);
        if (candidate->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file = std::move(candidate);
            return true;
        }
        // A failed open on a name that does not exist is not a clash, so trying further names
        // would not help.
        if (!QFile::exists(name))
            return false;
    }
    return false;
}

AdDataLogger::Event AdDataLogger::logAdFrame(const AdFrame &frame, const AdDataStore &store, LogSwitch logSwitch)
{
    // Leaves `active` and the file alone, so logging resumes in the same state afterwards.
    if (logSwitch == LogSwitch::NoView)
        return Event::None;
    const bool on = logSwitch == LogSwitch::On;
    Event event = Event::None;
    // Acts only on changes: On while inactive opens, Off while active closes; Off while inactive
    // finds no file and writes nothing.
    if (active != on) {
        if (!on) {
            close();
            active = false;
            return Event::None;
        }
        if (open()) {
            event = Event::Opened;
            writeHead(frame, store);
        } else {
            // `active` still becomes true below, so later frames do not retry the open; with no
            // file they write nothing and the failure is reported once.
            event = Event::OpenFailed;
        }
    }
    // The frame that turned the log on is also written, as the first record after the head.
    if (file)
        writeFrameRecord(frame);
    active = on;
    return event;
}

void AdDataLogger::writeHead(const AdFrame &frame, const AdDataStore &store)
{
    TextOut out(*file);
    const AdFrameHeader &header = frame.header;
    // The family picks the version line and references: single gets two with one offset set,
    // double three with two sets, extended three with two sets and the extra rows.
    switch (header.family()) {
    case AD_FAMILY_SINGLE:
        out.line(adLogVersion1);
        writeRecord(out, LOG_TYPE_SINGLE_HIGH, header, false, storeRows(store, AdRowTable::Max, header, false), -1);
        writeRecord(out, LOG_TYPE_SINGLE_LOW, header, false, storeRows(store, AdRowTable::Min, header, false), -1);
        break;
    case AD_FAMILY_DOUBLE:
        out.line(adLogVersion2);
        writeRecord(out, LOG_TYPE_DOUBLE_HIGH, header, true, storeRows(store, AdRowTable::Max, header, false), -1);
        writeRecord(out, LOG_TYPE_DOUBLE_LOW, header, true, storeRows(store, AdRowTable::Min, header, false), -1);
        writeRecord(out, LOG_TYPE_DOUBLE_SIGNAL, header, true, storeRows(store, AdRowTable::Signal, header, false), -1);
        break;
    case AD_FAMILY_EXTENDED:
        out.line(adLogVersion5);
        writeRecord(out, LOG_TYPE_EXTENDED_HIGH, header, true, storeRows(store, AdRowTable::Max, header, true), -1);
        writeRecord(out, LOG_TYPE_EXTENDED_LOW, header, true, storeRows(store, AdRowTable::Min, header, true), -1);
        writeRecord(out, LOG_TYPE_EXTENDED_SIGNAL, header, true, storeRows(store, AdRowTable::Signal, header, true), -1);
        break;
    default: // no version line and no references
        break;
    }
}

void AdDataLogger::writeFrameRecord(const AdFrame &frame)
{
    const quint8 type = frame.header.type;
    // Types 0 to 31 are plain and 64 to 79 extended (with extra rows); frames of any other type
    // are left out of the log.
    const bool plain = type <= 31;
    const bool extended = type >= 64 && type <= 79;
    if (!plain && !extended)
        return;
    TextOut out(*file);
    writeRecord(out, type, frame.header, frame.header.twoOffsetSets(), frameRows(frame, extended), frame.sum);
}
