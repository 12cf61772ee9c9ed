/*
 * Converts between the 107-byte gain record and per-board values. slotOf maps a board number to
 * its three byte offsets and nibble; unpackGainParams reads through it, and packGainParams
 * rebuilds the zeroed gain bytes of a copy of the base record board by board, stopping at the
 * first value out of range. The switch word at byte 51 is an unaligned little-endian u32 merged
 * bit by bit, so bits outside the five switches pass through. parseGainCell and clampGainCell turn
 * cell text into numbers, taking decimals too long for 64 bits by their sign.
 */
#include "deviceinfo/gainparamrecord.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

// Per board: boards 1-30 in the first half of the record, 31-60 in the second; within a half,
// the first fifteen boards in the low nibbles, the next fifteen in the high nibbles.
const int GAIN1_START[2] = {5, 60};
const int GAIN2_START[2] = {20, 75};
const int THIRD_START[2] = {35, 90};
// Each range spans the three 15-byte runs of one half: 5..49 covers gain 1 at 5-19, gain 2 at
// 20-34 and the third value at 35-49. Byte 0 and the switch word at 51-54 lie outside both ranges
// and are kept.
const int CLEARED_RANGES[2][2] = {{5, 49}, {60, 104}};

struct BoardSlot
{
    int gain1Byte;
    int gain2Byte;
    int thirdByte;
    bool highNibble; // boards 16-30 and 46-60; these store no sample point
};

BoardSlot slotOf(int board)
{
    // Example: board 47 gives half 1, inHalf 16 and offset 1, so bytes 61, 76 and 91 in the high
    // nibble; board 15 gives bytes 19, 34 and 49 in the low nibble.
    const int half = (board - 1) / 30;
    const int inHalf = (board - 1) % 30;
    const int offset = inHalf % 15;
    return {GAIN1_START[half] + offset, GAIN2_START[half] + offset, THIRD_START[half] + offset,
            inHalf >= 15};
}

quint8 nibble(quint8 byte, bool high)
{
    return high ? quint8(byte >> 4) : quint8(byte & 0x0F);
}

// Only ORs, so the byte must have been zeroed first; the range check in packGainParams keeps each
// value within four bits.
void orNibble(quint8 &byte, quint32 value, bool high)
{
    byte = quint8(byte | (high ? value << 4 : value));
}

// A decimal too long for 64 bits still says which side of the range it is on: +1 or -1, and 0
// for a text that is no decimal number at all.
int overflowSign(const QString &text)
{
    const QString trimmed = text.trimmed();
    int start = 0;
    int sign = 1;
    if (trimmed.startsWith(QLatin1Char('-')) || trimmed.startsWith(QLatin1Char('+'))) {
        sign = trimmed.startsWith(QLatin1Char('-')) ? -1 : 1;
        start = 1;
    }
    if (start >= trimmed.size())
        return 0;
    // Only ASCII digits may follow the sign, so a decimal point, an inner blank or a letter gives
    // 0.
    for (int i = start; i < trimmed.size(); ++i) {
        const ushort c = trimmed.at(i).unicode();
        if (c < '0' || c > '9')
            return 0;
    }
    return sign;
}

// Collects one line per value out of range and adds the board line only when there is any, so an
// empty result means the board passes.
QString rangeMessage(int board, const BoardGains &gains, bool transmitPower, bool storesSample)
{
    QString lines;
    if (gains.gain1 > MAX_GAIN1)
        lines += QCoreApplication::translate("subDialog_gainTable", "增益1越限[0,7]") + QLatin1Char('\n');
    if (gains.gain2 > MAX_GAIN2)
        lines += QCoreApplication::translate("subDialog_gainTable", "增益2越限[0,3]") + QLatin1Char('\n');
    if (transmitPower && gains.third > MAX_TRANSMIT_POWER)
        lines += QCoreApplication::translate("subDialog_gainTable", "发射功率越限[0,7]") + QLatin1Char('\n');
    // A sample point is a whole byte; a larger value would be cut, not stored.
    if (!transmitPower && storesSample && gains.third > MAX_SAMPLE_POINT)
        lines += QCoreApplication::translate("subDialog_gainTable", "采样点越限[0,255]") + QLatin1Char('\n');
    if (lines.isEmpty())
        return lines;
    return QCoreApplication::translate("subDialog_gainTable", "board") + QStringLiteral(" %1:\n").arg(board) +
           lines;
}
} // namespace

std::optional<GainParamRecord> GainParamRecord::fromBytes(const quint8 *data, int length)
{
    if (data == nullptr || length < GAIN_PARAM_RECORD_SIZE)
        return std::nullopt;
    GainParamRecord record;
    std::copy(data, data + GAIN_PARAM_RECORD_SIZE, record.bytes.begin());
    return record;
}

quint32 GainParamRecord::flags() const
{
    // Byte 51 is not a multiple of four, so the word is read byte-wise through qFromLittleEndian.
    return qFromLittleEndian<quint32>(bytes.data() + GAIN_RECORD_FLAGS);
}

void GainParamRecord::setFlags(quint32 flags)
{
    qToLittleEndian<quint32>(flags, bytes.data() + GAIN_RECORD_FLAGS);
}

GainSwitches unpackGainSwitches(quint32 flags)
{
    GainSwitches switches;
    switches.serialReport = (flags & GAIN_FLAG_SERIAL_REPORT) != 0;
    // Without the serial report bit the protocol bits read as 0: flags 0x0C00 give protocol 0,
    // while 0x0C80, which has bit 7, gives 3.
    switches.reportProtocol =
        switches.serialReport ? int((flags & GAIN_FLAG_PROTOCOL_MASK) >> GAIN_FLAG_PROTOCOL_SHIFT)
                              : 0;
    switches.autoGain = (flags & GAIN_FLAG_AUTO_GAIN) != 0;
    switches.perAxisGain = (flags & GAIN_FLAG_PER_AXIS_GAIN) != 0;
    switches.axisBalance = (flags & GAIN_FLAG_AXIS_BALANCE) != 0;
    return switches;
}

GainParamValues unpackGainParams(const GainParamRecord &record, quint16 hardwareVersion)
{
    const bool transmitPower = hasTransmitPower(hardwareVersion);
    GainParamValues values;
    for (int board = 1; board <= GAIN_BOARD_COUNT; ++board) {
        const BoardSlot slot = slotOf(board);
        BoardGains &gains = values.boards[board - 1];
        gains.gain1 = nibble(record.bytes[slot.gain1Byte], slot.highNibble) & MAX_GAIN1;
        gains.gain2 = nibble(record.bytes[slot.gain2Byte], slot.highNibble) & MAX_GAIN2;
        const quint8 third = record.bytes[slot.thirdByte];
        // Transmit power shares the nibble layout of the gains; a sample point is the whole byte
        // and exists only for low-nibble boards, so high-nibble boards read 0.
        if (transmitPower)
            gains.third = nibble(third, slot.highNibble) & MAX_TRANSMIT_POWER;
        else
            gains.third = slot.highNibble ? 0 : third;
    }
    values.switches = unpackGainSwitches(record.flags());
    return values;
}

quint32 packGainSwitches(quint32 baseFlags, const GainSwitches &switches)
{
    auto put = [](quint32 flags, quint32 bit, bool on) { return on ? flags | bit : flags & ~bit; };
    quint32 flags = baseFlags;
    flags = put(flags, GAIN_FLAG_AUTO_GAIN, switches.autoGain);
    flags = put(flags, GAIN_FLAG_PER_AXIS_GAIN, switches.perAxisGain);
    flags = put(flags, GAIN_FLAG_AXIS_BALANCE, switches.axisBalance);
    flags = put(flags, GAIN_FLAG_SERIAL_REPORT, switches.serialReport);
    // Serial report off always clears the four protocol bits. A protocol outside 0..15, such as -1
    // from an empty combo, leaves the base bits; protocol 5 writes 5 << 10 = 0x1400.
    if (!switches.serialReport) {
        flags &= ~GAIN_FLAG_PROTOCOL_MASK;
    } else if (switches.reportProtocol >= 0 && switches.reportProtocol <= 15) {
        flags &= ~GAIN_FLAG_PROTOCOL_MASK;
        flags |= quint32(switches.reportProtocol) << GAIN_FLAG_PROTOCOL_SHIFT;
    }
    return flags;
}

GainPackResult packGainParams(const GainParamRecord &base, const BoardGainTable &boards,
                              const GainSwitches &switches, quint16 hardwareVersion)
{
    const bool transmitPower = hasTransmitPower(hardwareVersion);
    GainParamRecord record = base;
    // Zeroed first because each byte is filled by two boards through orNibble, board b in the low
    // nibble and b + 15 in the high one; bits from the base would otherwise mix in.
    for (const auto &range : CLEARED_RANGES)
        std::fill(record.bytes.begin() + range[0], record.bytes.begin() + range[1] + 1, 0);

    GainPackResult result;
    for (int board = 1; board <= GAIN_BOARD_COUNT; ++board) {
        const BoardSlot slot = slotOf(board);
        const BoardGains &gains = boards[board - 1];
        // Without transmit power, a high-nibble board's third value is neither checked nor
        // written.
        const QString message = rangeMessage(board, gains, transmitPower, !slot.highNibble);
        if (!message.isEmpty()) {
            result.failedBoard = board;
            result.message = message;
            return result;
        }
        orNibble(record.bytes[slot.gain1Byte], gains.gain1, slot.highNibble);
        orNibble(record.bytes[slot.gain2Byte], gains.gain2, slot.highNibble);
        if (transmitPower)
            orNibble(record.bytes[slot.thirdByte], gains.third, slot.highNibble);
        else if (!slot.highNibble)
            record.bytes[slot.thirdByte] = quint8(gains.third);
    }
    record.setFlags(packGainSwitches(base.flags(), switches));
    result.record = record;
    return result;
}

const GainParamRecord &userRecordBase(const GainParamRecord &factory, const GainParamRecord &user)
{
    // Returns a reference to one of its arguments, so both must outlive its use.
    return factory.isPresent() ? factory : user;
}

quint32 parseGainCell(const QString &text)
{
    bool ok = false;
    // Text that does not convert gives 0, unless it is a decimal too long for 64 bits, which gives
    // 4294967295. A converted value above that, such as 5000000000, is cut to 4294967295.
    const qulonglong value = text.toULongLong(&ok);
    if (!ok)
        return overflowSign(text) > 0 ? std::numeric_limits<quint32>::max() : 0;
    return quint32(std::min<qulonglong>(value, std::numeric_limits<quint32>::max()));
}

std::optional<QString> clampGainCell(int column, const QString &text, quint16 hardwareVersion)
{
    qint64 maximum = 0;
    switch (column) {
    case 1:
    case 4:
        maximum = MAX_GAIN1;
        break;
    case 2:
    case 5:
        maximum = MAX_GAIN2;
        break;
    case 3:
    case 6:
        maximum = hasTransmitPower(hardwareVersion) ? MAX_TRANSMIT_POWER : MAX_SAMPLE_POINT;
        break;
    default:
        return std::nullopt;
    }
    bool ok = false;
    qlonglong value = text.toLongLong(&ok);
    if (!ok) {
        const int sign = overflowSign(text);
        if (sign == 0)
            return std::nullopt;
        // A negative overflow becomes -1 so that it clamps to 0.
        value = sign > 0 ? std::numeric_limits<qlonglong>::max() : -1;
    }
    // Example: "9" in column 1 gives "7", "5" gives nothing, and a negative number gives "0".
    if (value > maximum)
        return QString::number(maximum);
    if (value < 0)
        return QStringLiteral("0");
    return std::nullopt;
}
