/*
 * Keeps one buffer of scan rows in five tables (work, signal, low and high references, levels),
 * each followed later by its extra rows, and turns incoming frames into per-row shadow segments
 * and a self-test result. configure or reset sets the geometry and clears the layout. storeFrame
 * then copies or patches the work rows and mirrors them into the signal rows. For the first frames
 * it seeds the references; after that it lowers the low reference, computes levels and finds
 * shadows per scan row. Reference frames overwrite the low or high table directly, and
 * evaluateSelfTest reads only signal rows.
 */
#include "link/addatastore.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

// The single store shared by the link and the windows; it starts with the 1 x 1 geometry.
AdDataStore adDataStore;

namespace {
// Edge correction of a segment end, in 1/64 LED, from a level: v / 4, and a full LED for 255.
struct EdgeTable
{
    std::array<int, 256> values{};
    // Example: a level of 100 gives 25 (25/64 of an LED); 255 gives 64 rather than 63, so the full
    // level maps to exactly one LED.
    constexpr EdgeTable()
    {
        for (int v = 0; v < 255; ++v)
            values[v] = v >> 2;
        values[255] = 64;
    }
};
constexpr EdgeTable edge;

// Each byte divided by 4, eight bytes at a time: the seed runs over every row of the layout, and
// one shift of a word with the two spilled bits masked off gives the same bytes.
void quarterBytes(const quint8 *from, quint8 *to, int count)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        quint64 word;
        std::memcpy(&word, from + i, sizeof word);
        // Example: a byte of 200 reads 50 after the shift and mask, as 200 >> 2 would give; 0xFF
        // gives 0x3F.
        word = (word >> 2) & 0x3F3F3F3F3F3F3F3FULL;
        std::memcpy(to + i, &word, sizeof word);
    }
    for (; i < count; ++i)
        to[i] = quint8(from[i] >> 2);
}

constexpr int PARTIAL_FLAG_RANGES = 0x04; // X/Y scan indexes, each written from its start LED
constexpr int PARTIAL_FLAG_ROWS = 0x08;   // row numbers, each written from LED 0
// Flags (1 byte), four 16-bit LED limits (8) and the two list counts (2) come first, so the row
// list starts at byte 11.
constexpr int PARTIAL_LIST_START = 11;
} // namespace

// The value-initialising new zeroes the whole buffer; layoutRows then sets the generation to 1 for
// the default geometry.
AdDataStore::AdDataStore()
    : sampleBuffer(new quint8[AD_SAMPLE_BUFFER_BYTES]())
{
    layoutRows();
}

void AdDataStore::reset()
{
    AdFrameHeader initial;
    initial.xScanCount = 1;
    initial.yScanCount = 1;
    initial.xLedCount = 1;
    initial.yLedCount = 1;
    configure(initial);
    // Cleared after configure, so the next AD_SEED_FRAMES sample frames seed the references again;
    // configure alone keeps the count.
    seededFrames = 0;
}

bool AdDataStore::configure(const AdFrameHeader &header)
{
    // Every limit is checked before any member changes, so a refused header leaves the old layout
    // and its rows in place.
    if (header.xScanCount > AD_MAX_SCANS_PER_AXIS || header.yScanCount > AD_MAX_SCANS_PER_AXIS
        || adLayoutBytes(header.xScanCount, header.yScanCount, header.xLedCount, header.yLedCount)
            > AD_SAMPLE_BUFFER_BYTES)
        return false;
    xLeds = header.xLedCount;
    yLeds = header.yLedCount;
    xScans = header.xScanCount;
    yScans = header.yScanCount;
    // Offsets past the new scan count are zeroed, so no entry of an older, larger geometry
    // survives.
    offsets.fill(0);
    std::copy_n(header.offsets.begin(), header.scanCount(), offsets.begin());
    layoutRows();
    return true;
}

bool AdDataStore::hasGeometry(const AdFrameHeader &header) const
{
    if (header.xScanCount != xScans || header.yScanCount != yScans || header.xLedCount != xLeds
        || header.yLedCount != yLeds)
        return false;
    return std::equal(offsets.begin(), offsets.begin() + scanCount(), header.offsets.begin());
}

// Only the bytes of the new layout are cleared: nothing beyond them is ever read, and a clear of
// the whole megabyte on every geometry change would cost more than the frame it serves.
void AdDataStore::layoutRows()
{
    std::memset(sampleBuffer.get(), 0, size_t(adLayoutBytes(xScans, yScans, xLeds, yLeds)));
    for (ShadowList &list : shadowLists)
        list = ShadowList();
    ++generation;
}

quint8 *AdDataStore::tableStart(AdRowTable table) const
{
    // Tables follow each other, each mainRowBytes long. Example: 2 X scans of 100 LEDs and 2 Y
    // scans of 60 give 320 bytes, so Max (index 3) starts at byte 960.
    return sampleBuffer.get() + int(table) * mainRowBytes();
}

// Extra rows start after six main blocks; the sixth is not used.
quint8 *AdDataStore::extraStart(AdRowTable table) const
{
    // Each table's extra block is 4 X rows then 4 Y rows; in the example that is 640 bytes, so
    // Min's extra rows start at 6*320 + 2*640 = 3200.
    return sampleBuffer.get() + 6 * mainRowBytes() + int(table) * extraRowBytes();
}

int AdDataStore::rowOffset(int r) const
{
    // X rows are packed first, each xLeds long, and Y rows follow all X rows. Example: with 2 X
    // scans of 100 and Y rows of 60, row 3 starts at 200 + 60 = 260.
    if (r < xScans)
        return r * xLeds;
    return xScans * xLeds + (r - xScans) * yLeds;
}

quint8 *AdDataStore::mutableRow(AdRowTable table, int r) const
{
    const int scans = scanCount();
    if (r < 0)
        return nullptr;
    if (r < scans)
        return tableStart(table) + rowOffset(r);
    // Past the scans come the extra rows: 0..3 are X rows with xLeds room, 4..7 Y rows with yLeds
    // room.
    const int extra = r - scans;
    if (extra < AD_EXTRA_ROWS_PER_AXIS)
        return extraStart(table) + extra * xLeds;
    if (extra < 2 * AD_EXTRA_ROWS_PER_AXIS)
        return extraStart(table) + AD_EXTRA_ROWS_PER_AXIS * xLeds + (extra - AD_EXTRA_ROWS_PER_AXIS) * yLeds;
    return nullptr;
}

const quint8 *AdDataStore::row(AdRowTable table, int r) const
{
    return mutableRow(table, r);
}

const ShadowList &AdDataStore::shadows(int r) const
{
    // A row without a list gets this shared empty list, so callers need no bounds check.
    static const ShadowList none;
    return r >= 0 && r < scanCount() ? shadowLists[r] : none;
}

int AdDataStore::rowLength(int r) const
{
    const int scans = scanCount();
    if (r < 0 || r >= scans + 2 * AD_EXTRA_ROWS_PER_AXIS)
        return 0;
    if (r < xScans || (r >= scans && r < scans + AD_EXTRA_ROWS_PER_AXIS))
        return xLeds;
    return yLeds;
}

// Each extra row of an extended frame holds (last scan offset of its axis + 1) samples; none
// when that offset is negative.
int AdDataStore::extraXLength() const
{
    // Example: a last X offset of 5 gives 6 samples per extra X row; -3 gives 0.
    return xScans ? std::max(0, offsets[xScans - 1] + 1) : 0;
}

int AdDataStore::extraYLength() const
{
    return yScans ? std::max(0, offsets[scanCount() - 1] + 1) : 0;
}

// An extra row keeps what fits its room (the axis's LED count); the rest of the room is cleared,
// so an empty extra row reads as zeros rather than as an older frame's samples.
void AdDataStore::copyExtraRowsFromBody(AdRowTable table, const quint8 *extra)
{
    const int scans = scanCount();
    for (int k = 0; k < 2 * AD_EXTRA_ROWS_PER_AXIS; ++k) {
        const int length = k < AD_EXTRA_ROWS_PER_AXIS ? extraXLength() : extraYLength();
        const int room = rowLength(scans + k);
        const int kept = std::min(length, room);
        quint8 *target = mutableRow(table, scans + k);
        std::memcpy(target, extra, size_t(kept));
        std::memset(target + kept, 0, size_t(room - kept));
        // The body is stepped by the sent length, not by what was kept, so the next row is still
        // found. Example: room 4, length 6 copies 4 bytes and skips 6.
        extra += length;
    }
}

bool AdDataStore::storeRows(AdRowTable table, int family, const quint8 *rows, int length, bool alsoSignal)
{
    // Every length check precedes the first copy, so a refused frame changes no table.
    if (!adFamilyHandled(family) || !rows || length < mainRowBytes())
        return false;
    const int mainBytes = mainRowBytes();
    const bool extended = family == AD_FAMILY_EXTENDED;
    // The needed extra size comes from the store's offsets, not from the frame's header.
    if (extended && length - mainBytes < AD_EXTRA_ROWS_PER_AXIS * (extraXLength() + extraYLength()))
        return false;
    std::memcpy(tableStart(table), rows, mainBytes);
    if (extended)
        copyExtraRowsFromBody(table, rows + mainBytes);
    if (alsoSignal) {
        std::memcpy(tableStart(AdRowTable::Signal), rows, mainBytes);
        if (extended)
            copyExtraRowsFromBody(AdRowTable::Signal, rows + mainBytes);
    }
    return true;
}

bool AdDataStore::storeLowReference(int family, const quint8 *rows, int length)
{
    return storeRows(AdRowTable::Min, family, rows, length, false);
}

bool AdDataStore::storeHighReference(int family, const quint8 *rows, int length)
{
    return storeRows(AdRowTable::Max, family, rows, length, true);
}

bool AdDataStore::storeFrame(int family, const quint8 *samples, int length, DiagnosticResult *selfTest)
{
    switch (family) {
    case AD_FAMILY_DOUBLE:
    case AD_FAMILY_EXTENDED:
        if (!storeRows(AdRowTable::Work, family, samples, length, false))
            return false;
        break;
    case AD_FAMILY_PARTIAL:
        // A partial update never refuses, so a partial frame always goes on to the signal, seeding
        // and shadow steps.
        partialUpdate(samples, length);
        break;
    case AD_FAMILY_SINGLE: // a sample frame of this family copies nothing
        break;
    default:
        return false;
    }

    const int mainBytes = mainRowBytes();
    const int extraBytes = extraRowBytes();
    // Work is mirrored whole, main and extra blocks alike, so a frame that leaves Work unchanged
    // still reruns the steps below on the previous samples.
    std::memcpy(tableStart(AdRowTable::Signal), tableStart(AdRowTable::Work), mainBytes);
    std::memcpy(extraStart(AdRowTable::Signal), extraStart(AdRowTable::Work), extraBytes);
    // The first AD_SEED_FRAMES (10) frames set the references outright: high = sample, low =
    // sample / 4. Example: a sample of 200 gives a high of 200 and a low of 50. Shadows are found
    // only after seeding.
    if (seededFrames < AD_SEED_FRAMES) {
        std::memcpy(tableStart(AdRowTable::Max), tableStart(AdRowTable::Work), mainBytes);
        std::memcpy(extraStart(AdRowTable::Max), extraStart(AdRowTable::Work), extraBytes);
        quarterBytes(tableStart(AdRowTable::Max), tableStart(AdRowTable::Min), mainBytes);
        quarterBytes(extraStart(AdRowTable::Max), extraStart(AdRowTable::Min), extraBytes);
        ++seededFrames;
    } else {
        detectShadows();
    }

    if (selfTest) {
        selfTest->resultsArrived = 1;
        evaluateSelfTest(*selfTest);
    }
    return true;
}

// Body: flags, four i16 (X start, X end, Y start, Y end LED), nX, nY, the row list, then one
// data block per listed row. Every field is the device's: a block is written only when it lies
// wholly inside its row and inside the body.
void AdDataStore::partialUpdate(const quint8 *body, int length)
{
    if (!body || length < PARTIAL_LIST_START)
        return;
    const int flags = body[0];
    const int xStart = qFromLittleEndian<qint16>(body + 1);
    const int xEnd = qFromLittleEndian<qint16>(body + 3);
    const int yStart = qFromLittleEndian<qint16>(body + 5);
    const int yEnd = qFromLittleEndian<qint16>(body + 7);
    const int listedX = body[9];
    const int listed = listedX + body[10];
    // The data blocks start right after the list; a list running past the body stops the update
    // before any write.
    int cursor = PARTIAL_LIST_START + listed;
    if (cursor > length)
        return;
    // Scan-index mode wins when both flags are set; with neither flag nothing is written.
    const bool ranges = flags & PARTIAL_FLAG_RANGES;
    if (!ranges && !(flags & PARTIAL_FLAG_ROWS))
        return;

    for (int i = 0; i < listed; ++i) {
        const int number = body[PARTIAL_LIST_START + i];
        const bool xBlock = i < listedX;
        int r;
        int start;
        int count;
        bool known;
        // Range mode: number is a scan index within its axis, Y rows after all X rows, and the
        // block covers start..end inclusive. Example: xStart 10, xEnd 19 writes 10 bytes from LED
        // 10.
        if (ranges) {
            r = xBlock ? number : xScans + number;
            known = number < (xBlock ? xScans : yScans);
            start = xBlock ? xStart : yStart;
            count = (xBlock ? xEnd - xStart : yEnd - yStart) + 1;
        } else {
            r = number;
            known = number < scanCount();
            start = 0;
            count = (xBlock ? xEnd : yEnd) + 1;
        }
        // A negative block length leaves no way to find the blocks after it.
        if (count < 0 || count > length - cursor)
            return;
        if (known && start >= 0 && start + count <= rowLength(r))
            std::memcpy(mutableRow(AdRowTable::Work, r) + start, body + cursor, count);
        // Skipped blocks are stepped over too, so each following block is still found at its place
        // in the body.
        cursor += count;
    }
}

void AdDataStore::detectShadows()
{
    for (int r = 0; r < scanCount(); ++r)
        detectRowShadows(r);
}

void AdDataStore::detectRowShadows(int r)
{
    ShadowList &list = shadowLists[r];
    list.count = 0;
    const int leds = r < xScans ? xLeds : yLeds;
    const int offset = offsets[r];
    const quint8 *signal = mutableRow(AdRowTable::Signal, r);
    quint8 *low = mutableRow(AdRowTable::Min, r);
    const quint8 *high = mutableRow(AdRowTable::Max, r);
    quint8 *level = mutableRow(AdRowTable::Level, r);
    // Row 0 and row xScans are the straight scans of X and Y; they may hold 8 segments, every
    // other scan row 16.
    const int cap = (r == 0 || r == xScans) ? MAX_SHADOW_SEGMENTS_STRAIGHT : MAX_SHADOW_SEGMENTS;
    // Only LEDs whose partner on this scan exists.
    const int first = std::max(0, -offset);
    // Example: 100 LEDs with offset 5 cover LEDs 0..94; with offset -5, LEDs 5..99.
    const int end = std::min(leds, leds - offset);

    int count = 0;
    bool inShadow = false;
    // Starting at 255 treats the LED before the first as fully bright.
    int previous = 255;
    for (int j = first; j < end; ++j) {
        const int sample = signal[j];
        // The low reference only moves down to a darker sample, which keeps low <= sample < high
        // in the division below, so its divisor is never zero.
        if (low[j] > sample)
            low[j] = quint8(sample);
        int value = 255;
        // Example: low 50, high 250, sample 100 gives (50 * 256) / 200 = 64. A sample at or above
        // the high reference reads as 255.
        if (high[j] > sample)
            value = std::min(255, ((sample - low[j]) * 256) / (high[j] - low[j]));
        level[j] = quint8(value);
        const int position = j * 64;
        // Filled in the slot after the last counted segment; counted only once closed with end >
        // start, otherwise the slot is reused.
        ShadowSegment &segment = list.segments[count];
        if (!inShadow) {
            // A shadow opens below 140. After a bright neighbour (>= 220), the edge moves into LED
            // j by value/4: previous 255 and value 100 give j*64 + 25. Otherwise it moves back:
            // previous 180 gives j*64 - 18.
            if (value < SHADOW_OPEN_LEVEL) {
                segment.start = previous >= SHADOW_BRIGHT_LEVEL ? position + edge.values[value]
                                                                : position - edge.values[255 - previous];
                inShadow = true;
            }
        } else if (value > SHADOW_OPEN_LEVEL) {
            segment.end = value > SHADOW_BRIGHT_LEVEL ? position - edge.values[previous]
                                                      : position + edge.values[255 - value];
            if (segment.end > segment.start)
                ++count;
            inShadow = false;
        }
        previous = value;
        // The cap can only be reached right after a close, so the loop never ends early with a
        // shadow open.
        if (count >= cap)
            break;
    }
    if (inShadow) {
        ShadowSegment &segment = list.segments[count];
        // A shadow reaching the last covered LED closes at its far edge, pulled back by
        // previous/4. Example: end 95 and previous 40 give 6080 - 10 = 6070.
        segment.end = end * 64 - edge.values[previous];
        if (segment.end > segment.start)
            ++count;
    }
    list.count = quint8(count);
}

int AdDataStore::axisLedCount(AdAxis axis) const
{
    if (axis == AdAxis::X)
        return xScans ? xLeds : 0;
    return yScans ? yLeds : 0;
}

// The signal row of each scan of an axis, looked up once per test rather than per sample.
AdDataStore::AxisRows AdDataStore::axisRows(AdAxis axis) const
{
    AxisRows rows;
    rows.leds = axisLedCount(axis);
    rows.scans = axis == AdAxis::X ? xScans : yScans;
    const int firstRow = axis == AdAxis::X ? 0 : xScans;
    for (int k = 0; k < rows.scans; ++k) {
        rows.samples[size_t(k)] = mutableRow(AdRowTable::Signal, firstRow + k);
        rows.offsets[size_t(k)] = offsets[size_t(firstRow + k)];
    }
    return rows;
}

bool AdDataStore::axisScanLow(int led, int threshold, const AxisRows &rows, bool shifted)
{
    const int leds = rows.leds;
    auto inRow = [leds](int i) { return i >= 0 && i < leds; };
    // Every scan whose partner LED exists must be dark at position or at the LED before it; scans
    // without a partner are skipped, so an axis with none passes. Example: shifted, led 10 with
    // offset 3 checks samples 7 and 6.
    for (int k = 0; k < rows.scans; ++k) {
        const int offset = rows.offsets[size_t(k)];
        const quint8 *samples = rows.samples[size_t(k)];
        const int position = shifted ? led - offset : led;
        if (!inRow(shifted ? position : led + offset))
            continue;
        const bool low = (inRow(position) && samples[position] < threshold)
            || (inRow(position - 1) && samples[position - 1] < threshold);
        if (!low)
            return false;
    }
    return true;
}

static int lowThreshold(double average)
{
    // Half of the truncated average's low byte. Example: 181.7 gives 181, then 90.
    return (int(average) & 0xFF) / 2;
}

bool AdDataStore::lowAtShiftedIndex(int led, double average, AdAxis axis) const
{
    return axisScanLow(led, lowThreshold(average), axisRows(axis), true);
}

bool AdDataStore::lowAtOwnIndex(int led, double average, AdAxis axis) const
{
    return axisScanLow(led, lowThreshold(average), axisRows(axis), false);
}

void AdDataStore::evaluateAxis(AdAxis axis, double average, DiagnosticResult &result, bool &marked) const
{
    const int leds = axisLedCount(axis);
    if (leds == 0)
        return;
    const bool isX = axis == AdAxis::X;
    const quint8 *samples = mutableRow(AdRowTable::Signal, isX ? 0 : xScans);
    const int scans = isX ? xScans : yScans;
    int &faultCount = isX ? result.xFaultCount : result.yFaultCount;
    auto &faultLeds = isX ? result.xFaultLeds : result.yFaultLeds;
    int &boardMarks = isX ? result.xBoardMarks : result.yBoardMarks;
    const AxisRows rows = axisRows(axis);
    const int threshold = lowThreshold(average);
    for (int i = 0; i < leds; ++i) {
        const int v = samples[i];
        // A candidate is darker than a quarter of the axis average or below 20. Example: with an
        // average of 150, an inner LED of 30 counts (30 < 37.5).
        if (!(v < average / 4 || v < 20))
            continue;
        // The end LEDs of a row see less light; they count only when clearly dark.
        const bool endLed = i == 0 || i == leds - 1;
        // Example: an end LED of 30 counts with an average of 200 (30 <= 33.3) but not with 150
        // (30 > 25).
        if (endLed && !(v <= 20 || (v <= 30 && v <= average / 6)))
            continue;
        result.resultCode = 1;
        if (faultCount < MAX_LISTED_FAULT_LEDS)
            faultLeds[faultCount++] = i + 1;
        // The shifted test is tried first: passing it adds an emitter mark, passing only the
        // own-index test adds a receiver mark, and either adds the axis's scan count.
        if (axisScanLow(i, threshold, rows, true)) {
            boardMarks += scans;
            result.emitterFaultMarks += scans;
            marked = true;
        } else if (axisScanLow(i, threshold, rows, false)) {
            boardMarks += scans;
            result.receiverFaultMarks += scans;
            marked = true;
        }
    }
}

bool AdDataStore::evaluateSelfTest(DiagnosticResult &result) const
{
    // Only lists, counts and marks are cleared; resultCode, signalPresent and lowAxis are not
    // reset here, only raised.
    result.xFaultLeds.fill(0);
    result.yFaultLeds.fill(0);
    result.xFaultCount = 0;
    result.yFaultCount = 0;
    result.xBoardMarks = 0;
    result.yBoardMarks = 0;
    result.emitterFaultMarks = 0;
    result.receiverFaultMarks = 0;
    ++result.evaluationCount;

    auto average = [this](AdAxis axis) {
        const int leds = axisLedCount(axis);
        if (leds == 0)
            return 0.0;
        const quint8 *samples = mutableRow(AdRowTable::Signal, axis == AdAxis::X ? 0 : xScans);
        qint64 sum = 0;
        for (int i = 0; i < leds; ++i)
            sum += samples[i];
        return double(sum) / leds;
    };
    const double averageX = average(AdAxis::X);
    const double averageY = average(AdAxis::Y);
    if (averageX > 0.1 && averageY > 0.1)
        result.signalPresent = 1;
    if (result.signalPresent) {
        if (averageX < 60) {
            result.resultCode = 1;
            result.lowAxis = 1;
        }
        // Checked after X, so when both axes are low, lowAxis ends as 2.
        if (averageY < 40) {
            result.resultCode = 1;
            result.lowAxis = 2;
        }
    }
    bool marked = false;
    evaluateAxis(AdAxis::X, averageX, result, marked);
    evaluateAxis(AdAxis::Y, averageY, result, marked);
    return marked;
}
