#pragma once
// The frame's 107-byte gain parameter record: per-board receive gains and transmit power or
// sample point, and the switch word. Pure functions; GUI thread in the program, any thread here.

#include <QString>

#include <array>
#include <optional>

constexpr int GAIN_PARAM_RECORD_SIZE = 107;
constexpr int GAIN_BOARD_COUNT = 60;

// Hardware of this version has transmit-power control; every other version, 0xFFFF included,
// has a sample point in its place.
constexpr quint16 TRANSMIT_POWER_HARDWARE_VERSION = 540;
inline bool hasTransmitPower(quint16 hardwareVersion)
{
    return hardwareVersion == TRANSMIT_POWER_HARDWARE_VERSION;
}

// Byte offsets of the record.
constexpr int GAIN_RECORD_VALID = 0;  // 0xFF: absent
constexpr int GAIN_RECORD_FLAGS = 51; // u32 little-endian, unaligned

// Bits of the switch word; the others are carried over.
constexpr quint32 GAIN_FLAG_SERIAL_REPORT = 1u << 7;
constexpr int GAIN_FLAG_PROTOCOL_SHIFT = 10;
constexpr quint32 GAIN_FLAG_PROTOCOL_MASK = 0xFu << GAIN_FLAG_PROTOCOL_SHIFT;
constexpr quint32 GAIN_FLAG_AUTO_GAIN = 1u << 15;
constexpr quint32 GAIN_FLAG_PER_AXIS_GAIN = 1u << 23;
constexpr quint32 GAIN_FLAG_AXIS_BALANCE = 1u << 24;

constexpr quint32 MAX_GAIN1 = 7;
constexpr quint32 MAX_GAIN2 = 3;
constexpr quint32 MAX_TRANSMIT_POWER = 7;
constexpr quint32 MAX_SAMPLE_POINT = 255;

struct GainParamRecord
{
    // A record that has not been read is absent, like erased flash.
    GainParamRecord() { bytes.fill(0xFF); }

    // The first GAIN_PARAM_RECORD_SIZE bytes of `data`; nothing when it is shorter.
    static std::optional<GainParamRecord> fromBytes(const quint8 *data, int length);

    bool isPresent() const { return bytes[GAIN_RECORD_VALID] != 0xFF; }
    quint32 flags() const;
    void setFlags(quint32 flags);

    std::array<quint8, GAIN_PARAM_RECORD_SIZE> bytes;
};

inline bool operator==(const GainParamRecord &a, const GainParamRecord &b)
{
    return a.bytes == b.bytes;
}

// One board's three values. `third` is the transmit power on transmit-power hardware and the
// sample point otherwise. Wider than the stored bits so that out-of-range input is seen, not
// truncated.
struct BoardGains
{
    quint32 gain1 = 0;
    quint32 gain2 = 0;
    quint32 third = 0;
};

using BoardGainTable = std::array<BoardGains, GAIN_BOARD_COUNT>; // board b at b - 1

struct GainSwitches
{
    bool serialReport = false;
    // ReportProtocol index, 0..15 as stored (14 and 15 name no row). Packing writes 0..15 as
    // given; any other value (a combo box showing no entry) keeps the base record's bits.
    int reportProtocol = 0;
    bool autoGain = false;
    bool perAxisGain = false;
    bool axisBalance = false;
};

struct GainParamValues
{
    BoardGainTable boards;
    GainSwitches switches;
};

// The values a record holds: gain 1 and transmit power three bits, gain 2 two bits; the sample
// point of boards 1-15 and 31-45 whole, 0 for the boards that store none. With the serial
// report off the protocol reads 0.
GainParamValues unpackGainParams(const GainParamRecord &record, quint16 hardwareVersion);
GainSwitches unpackGainSwitches(quint32 flags);

// The switch word `baseFlags` with the five switches put in; bits 10..13 are 0 when the serial
// report is off.
quint32 packGainSwitches(quint32 baseFlags, const GainSwitches &switches);

struct GainPackResult
{
    std::optional<GainParamRecord> record; // set when every board passed the range check
    int failedBoard = 0;                   // 1..60 when it did not
    // "board 5:\n增益1越限[0,7]\n", translated in the context "subDialog_gainTable"; the
    // window shows it followed by seven blanks.
    QString message;
};

// Packs 60 boards and the switches into a copy of `base`: every gain byte is rebuilt, byte 0,
// the uninterpreted bytes and flag bits come from `base`. The first board with a value out of
// range ends packing with its message; `base` is never changed.
GainPackResult packGainParams(const GainParamRecord &base, const BoardGainTable &boards,
                              const GainSwitches &switches, quint16 hardwareVersion);

// What a user record is packed over: the factory record when the frame has one, so the
// uninterpreted bytes follow it; otherwise the user record itself, so that the block written is
// not marked absent.
const GainParamRecord &userRecordBase(const GainParamRecord &factory, const GainParamRecord &user);

// A record-table cell read for packing: an unsigned decimal number, 0 when the text is none.
quint32 parseGainCell(const QString &text);

// The record table's clamp of a changed cell (columns 1-3 factory, 4-6 user: gain 1, gain 2,
// power or sample point): the corrected text, or nothing when the cell stays as it is (in range,
// not a number, or column 0).
std::optional<QString> clampGainCell(int column, const QString &text, quint16 hardwareVersion);
