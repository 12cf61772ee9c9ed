/*
 * Walks a HID report descriptor item by item, keeping the global state with its push/pop stack,
 * the collection depth and the last usage, and records one shape per top-level collection. Field
 * bits are summed per report kind and report id twice: over the whole node, where the total bounds
 * every report, and per top-level collection, whose report lengths are set once the walk ends. A
 * truncated item, or any size, count, id or nesting past its bound, yields nothing.
 */
#include "platform/reportdescriptor.h"

#include <array>
#include <vector>

namespace {
// Type 3 matches none of these, so such items fall through every branch below and are skipped.
enum ItemType { MainItem = 0, GlobalItem = 1, LocalItem = 2 };

enum MainTag {
    InputTag = 0x8,
    OutputTag = 0x9,
    CollectionTag = 0xA,
    FeatureTag = 0xB,
    EndCollectionTag = 0xC
};
enum GlobalTag {
    UsagePageTag = 0x0,
    ReportSizeTag = 0x7,
    ReportIdTag = 0x8,
    ReportCountTag = 0x9,
    PushTag = 0xA,
    PopTag = 0xB
};
enum LocalTag { UsageTag = 0x0 };

// A long item is this prefix, a data size byte and one more byte, then that many data bytes: 3 +
// size in all.
constexpr quint8 longItemPrefix = 0xFE;
constexpr int maxPushDepth = 16;
constexpr int maxCollectionDepth = 32;
// The same bounds the kernel's HID parser applies.
constexpr quint32 maxReportSize = 256;
constexpr quint32 maxReportCount = 12288;
constexpr quint64 maxReportBytes = 16384;

constexpr int maxTopCollections = 32;
// Usage pages from here up are vendor-defined, which preferred() tests for.
constexpr quint16 vendorUsagePageStart = 0xFF00;

constexpr quint32 constantFlag = 0x01;
constexpr quint32 variableFlag = 0x02;

// Global items last until changed or popped; reportId 0 stands for reports sent without an id.
struct GlobalState
{
    quint32 usagePage = 0;
    quint32 reportSize = 0;
    quint32 reportCount = 0;
    quint32 reportId = 0;
};

// Indexed by kind and then by report id, which is 0 to 255.
enum ReportKind { InputKind, OutputKind, FeatureKind, KindCount };
using ReportBits = std::array<std::array<quint64, 256>, KindCount>; // bits per kind and id

// Bits are rounded up to bytes and one id byte is added, e.g. 12 bits give 1 + (12 + 7) / 8 = 3; 0
// when no report has bits.
int reportLength(const std::array<quint64, 256> &bits)
{
    quint64 longest = 0;
    for (quint64 b : bits)
        longest = b > longest ? b : longest;
    return longest == 0 ? 0 : int(1 + (longest + 7) / 8);
}
} // namespace

// The parser rejects a descriptor with no collection, so a parsed info always has a front element.
const HidCollectionShape &ReportDescriptorInfo::preferred() const
{
    for (const HidCollectionShape &shape : collections)
        if (shape.usagePage >= vendorUsagePageStart && shape.hasInputButton && shape.hasOutputValue)
            return shape;
    return collections.front();
}

std::optional<ReportDescriptorInfo> parseReportDescriptor(const quint8 *data, int length)
{
    if (!data || length <= 0 || length > maxReportDescriptorSize)
        return std::nullopt;

    ReportDescriptorInfo info;
    GlobalState global;
    std::vector<GlobalState> stack;
    ReportBits nodeBits{}; // whole node: bounds every report
    std::vector<ReportBits> collectionBits;
    int depth = 0;
    quint32 lastUsage = 0;
    bool lastUsageExtended = false;

    int pos = 0;
    while (pos < length) {
        const quint8 prefix = data[pos];
        if (prefix == longItemPrefix) {
            // Long items carry nothing we use; skip them whole.
            if (pos + 2 >= length)
                return std::nullopt;
            const int size = data[pos + 1];
            if (pos + 3 + size > length)
                return std::nullopt;
            pos += 3 + size;
            continue;
        }
        // E.g. prefix 0x75 has size 1, type 1 (global) and tag 7 (report size); size bits 3 mean 4
        // bytes.
        const int size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        if (pos + 1 + size > length)
            return std::nullopt;
        quint32 value = 0;
        // Data bytes are little-endian.
        for (int i = 0; i < size; ++i)
            value |= quint32(data[pos + 1 + i]) << (8 * i);
        pos += 1 + size;

        if (type == MainItem) {
            switch (tag) {
            case CollectionTag:
                if (depth == 0) {
                    if (int(info.collections.size()) >= maxTopCollections)
                        return std::nullopt;
                    HidCollectionShape shape;
                    // A 4-byte usage carries its own page in the high 16 bits, e.g. 0xFF000001
                    // gives 0xFF00; otherwise the current usage page applies.
                    shape.usagePage =
                        quint16(lastUsageExtended ? (lastUsage >> 16) : global.usagePage);
                    info.collections.push_back(shape);
                    collectionBits.emplace_back(); // zeroed
                }
                // Checked after the increment, so 32 nested collections pass and a 33rd rejects.
                if (++depth > maxCollectionDepth)
                    return std::nullopt;
                break;
            case EndCollectionTag:
                // An end with no open collection drives depth below 0.
                if (--depth < 0)
                    return std::nullopt;
                break;
            case InputTag:
            case OutputTag:
            case FeatureTag: {
                const ReportKind kind = tag == InputTag    ? InputKind
                                        : tag == OutputTag ? OutputKind
                                                           : FeatureKind;
                // Size at most 256 and count at most 12288 keep this product small; the node total
                // is held to 16384 bytes per kind and id.
                const quint64 fieldBits = quint64(global.reportSize) * global.reportCount;
                quint64 &total = nodeBits[kind][global.reportId];
                total += fieldBits;
                if (total > maxReportBytes * 8)
                    return std::nullopt;
                if (depth == 0)
                    break; // a field outside every collection belongs to none
                collectionBits.back()[kind][global.reportId] += fieldBits;
                // Constant (padding) and empty fields still count toward lengths but never mark a
                // button or value.
                if (fieldBits == 0 || (value & constantFlag))
                    break;
                HidCollectionShape &shape = info.collections.back();
                const bool variable = value & variableFlag;
                // Only the first matching field sets each flag and its report id.
                if (kind == InputKind && !shape.hasInputButton &&
                    (!variable || global.reportSize == 1)) {
                    shape.hasInputButton = true;
                    shape.inputReportId = quint8(global.reportId);
                }
                if (kind == OutputKind && !shape.hasOutputValue && variable &&
                    global.reportSize > 1) {
                    shape.hasOutputValue = true;
                    shape.outputReportId = quint8(global.reportId);
                }
                break;
            }
            default:
                break;
            }
            // Usages are local items, which end at the next main item.
            lastUsage = 0;
            lastUsageExtended = false;
        } else if (type == GlobalItem) {
            switch (tag) {
            case UsagePageTag:
                global.usagePage = value & 0xFFFF;
                break;
            case ReportSizeTag:
                if (value > maxReportSize)
                    return std::nullopt;
                global.reportSize = value;
                break;
            case ReportCountTag:
                if (value > maxReportCount)
                    return std::nullopt;
                global.reportCount = value;
                break;
            case ReportIdTag:
                // The id indexes 256-entry arrays, and 0 is kept for reports without ids.
                if (value == 0 || value > 255)
                    return std::nullopt;
                global.reportId = value;
                info.usesReportIds = true;
                break;
            case PushTag:
                if (int(stack.size()) >= maxPushDepth)
                    return std::nullopt;
                stack.push_back(global);
                break;
            case PopTag:
                if (stack.empty())
                    return std::nullopt;
                global = stack.back();
                stack.pop_back();
                break;
            default:
                break;
            }
        } else if (type == LocalItem && tag == UsageTag) {
            lastUsage = value;
            lastUsageExtended = size == 4;
        }
    }
    // A descriptor with no top-level collection, or with one left open, is rejected.
    if (info.collections.empty() || depth != 0)
        return std::nullopt;

    // collectionBits got one entry per shape pushed, so index i matches.
    for (size_t i = 0; i < info.collections.size(); ++i) {
        info.collections[i].inputReportLength = reportLength(collectionBits[i][InputKind]);
        info.collections[i].outputReportLength = reportLength(collectionBits[i][OutputKind]);
        info.collections[i].featureReportLength = reportLength(collectionBits[i][FeatureKind]);
    }
    return info;
}
