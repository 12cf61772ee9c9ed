#pragma once
// The latest receiver samples of every scan row, the low and high references, the normalised
// levels and the shadow segments of each row, laid out in one preallocated buffer.
// One instance, adDataStore. GUI thread only: the link writes it from its reply handling and
// the windows read it from their timers, so it has no lock.

#include "link/adframe.h"
#include "link/diagnosticresult.h"

#include <QtGlobal>

#include <array>
#include <memory>

constexpr int AD_ROW_TABLE_SIZE = 70; // 62 scan rows + 8 extra rows
constexpr int AD_SEED_FRAMES = 10;
constexpr int MAX_SHADOW_SEGMENTS = 16;
constexpr int MAX_SHADOW_SEGMENTS_STRAIGHT = 8; // in the straight scan of each axis
constexpr int SHADOW_OPEN_LEVEL = 140;
constexpr int SHADOW_BRIGHT_LEVEL = 220;

// Positions in 1/64 LED. Kept as int: a row of more than 511 LEDs overflows 16 bits.
struct ShadowSegment
{
    int start = 0;
    int end = 0;
};

struct ShadowList
{
    quint8 count = 0;
    std::array<ShadowSegment, 18> segments{};
};

enum class AdRowTable { Work = 0, Signal, Min, Max, Level };
constexpr int AD_ROW_TABLES = 5;

enum class AdAxis { X = 1, Y = 2 };

class AdDataStore
{
public:
    AdDataStore(); // geometry of 1 LED and 1 scan per axis, offsets 0
    AdDataStore(const AdDataStore &) = delete;
    AdDataStore &operator=(const AdDataStore &) = delete;

    // Back to the state of a new store (geometry 1 x 1, nothing seeded) without reallocating.
    void reset();

    // Takes the geometry of header, clears every row and lays the tables out. A geometry beyond
    // the limits (31 scans per axis, the 1 MiB buffer) is refused and nothing changes.
    bool configure(const AdFrameHeader &header);
    bool hasGeometry(const AdFrameHeader &header) const;

    // One sample frame (kind 0): family 0x1_ whole rows, 0x4_ with extra rows, 0x3_ a partial
    // update, 0x0_ nothing copied; then the signal rows, the seeding or the shadow detection,
    // and, when selfTest is given (the self-test's check timer runs), its evaluation.
    // Returns false, changing nothing, when the samples do not fit the store's geometry.
    bool storeFrame(int family, const quint8 *samples, int length, DiagnosticResult *selfTest = nullptr);
    // Reference frames (kinds 1 and 4). The high reference also becomes the displayed signal.
    bool storeLowReference(int family, const quint8 *rows, int length);
    bool storeHighReference(int family, const quint8 *rows, int length);

    void detectShadows();

    // Fills result from the straight scan of each axis; true when a faulty LED passed one of
    // the all-scan tests in this evaluation.
    bool evaluateSelfTest(DiagnosticResult &result) const;
    bool lowAtShiftedIndex(int led, double average, AdAxis axis) const;
    bool lowAtOwnIndex(int led, double average, AdAxis axis) const;

    // Geometry.
    int xLedCount() const { return xLeds; }
    int yLedCount() const { return yLeds; }
    int xScanCount() const { return xScans; }
    int yScanCount() const { return yScans; }
    int scanCount() const { return xScans + yScans; }
    int xScanOffset(int k) const { return k >= 0 && k < xScans ? offsets[k] : 0; }
    int yScanOffset(int k) const { return k >= 0 && k < yScans ? offsets[xScans + k] : 0; }
    int mainRowBytes() const { return xScans * xLeds + yScans * yLeds; }
    int extraRowBytes() const { return AD_EXTRA_ROWS_PER_AXIS * (xLeds + yLeds); }
    // Grows by one whenever configure lays the rows out anew.
    quint32 layoutGeneration() const { return generation; }
    int frameCount() const { return seededFrames; }

    // Row r: 0 .. xScanCount-1 X scans, then the Y scans, then 4 extra X and 4 extra Y rows.
    // Null for a row outside the layout; rowLength gives its room.
    const quint8 *row(AdRowTable table, int r) const;
    int rowLength(int r) const;
    const quint8 *workRow(int r) const { return row(AdRowTable::Work, r); }
    const quint8 *signalRow(int r) const { return row(AdRowTable::Signal, r); }
    const quint8 *minRow(int r) const { return row(AdRowTable::Min, r); }
    const quint8 *maxRow(int r) const { return row(AdRowTable::Max, r); }
    const quint8 *levelRow(int r) const { return row(AdRowTable::Level, r); }
    // Shadow segments of scan row r; an empty list for any other row.
    const ShadowList &shadows(int r) const;

private:
    void layoutRows();
    quint8 *tableStart(AdRowTable table) const;
    quint8 *extraStart(AdRowTable table) const;
    quint8 *mutableRow(AdRowTable table, int r) const;
    bool storeRows(AdRowTable table, int family, const quint8 *rows, int length, bool alsoSignal);
    int extraXLength() const;
    int extraYLength() const;
    void copyExtraRowsFromBody(AdRowTable table, const quint8 *extra);
    void partialUpdate(const quint8 *body, int length);
    void detectRowShadows(int r);
    int rowOffset(int r) const;
    int axisLedCount(AdAxis axis) const;
    struct AxisRows
    {
        int leds = 0;
        int scans = 0;
        std::array<const quint8 *, AD_MAX_SCANS_PER_AXIS> samples{};
        std::array<int, AD_MAX_SCANS_PER_AXIS> offsets{};
    };
    AxisRows axisRows(AdAxis axis) const;
    static bool axisScanLow(int led, int threshold, const AxisRows &rows, bool shifted);
    void evaluateAxis(AdAxis axis, double average, DiagnosticResult &result, bool &marked) const;

    std::unique_ptr<quint8[]> sampleBuffer;
    std::array<ShadowList, AD_ROW_TABLE_SIZE> shadowLists{};
    int xLeds = 1;
    int yLeds = 1;
    int xScans = 1;
    int yScans = 1;
    std::array<qint16, AD_MAX_SCANS> offsets{};
    int seededFrames = 0;
    quint32 generation = 0;
};

extern AdDataStore adDataStore;
