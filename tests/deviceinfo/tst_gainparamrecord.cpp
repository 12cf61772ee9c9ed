/*
 * Checks how per-board gain values and the switch word are packed into the fixed-size gain
 * parameter record and unpacked again. Boards share bytes in pairs fifteen apart, one board in the
 * low nibble and one in the high. The third value per board is a three-bit transmit power on
 * POWER_HARDWARE; on SAMPLE_HARDWARE and unknown hardware it is instead a whole sample-point byte,
 * kept only for low-nibble boards. Tests build records from seeded random bytes, pack tables
 * through packGainParams, and compare byte by byte against the placeOf table or the source record.
 * Separate slots check the switch word, range refusals, the choice of base record, and cell
 * parsing and clamping.
 */
#include "deviceinfo/gainparamrecord.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
const quint16 POWER_HARDWARE = 540;
const quint16 SAMPLE_HARDWARE = 505;

// The enumerators index offsets[] in placeOf, so their order must stay Gain1, Gain2, Third.
enum Field { Gain1, Gain2, Third };

// Where a board's value lives, from the record's per-range table: byte = board + offset.
struct Place
{
    int byte;
    bool high;
};

Place placeOf(int board, Field field)
{
    struct Range
    {
        int first, last;
        bool high;
        int offsets[3];
    };
    // Board 1 takes the low nibble of byte 5 for gain 1 (1 + 4), and board 16 takes its high
    // nibble (16 − 11). Gain 1 uses bytes 5–19 and 60–74, gain 2 uses 20–34 and 75–89, and the
    // third value uses 35–49 and 90–104.
    static const Range ranges[] = {{1, 15, false, {4, 19, 34}},
                                   {16, 30, true, {-11, 4, 19}},
                                   {31, 45, false, {29, 44, 59}},
                                   {46, 60, true, {14, 29, 44}}};
    for (const Range &r : ranges) {
        if (board >= r.first && board <= r.last)
            return {board + r.offsets[field], r.high};
    }
    // Boards outside 1..60 get byte −1, which matches no index in the comparison loop.
    return {-1, false};
}

quint32 &valueOf(BoardGains &gains, Field field)
{
    return field == Gain1 ? gains.gain1 : field == Gain2 ? gains.gain2 : gains.third;
}

GainParamRecord patternRecord(quint32 seed)
{
    // A fixed seed gives the same bytes on every run, so a failing row can be repeated.
    QRandomGenerator random(seed);
    GainParamRecord record;
    for (quint8 &byte : record.bytes)
        byte = quint8(random.bounded(256));
    // Byte 0 is set to 0x01 so the record stays present whatever the generator gave.
    record.bytes[0] = 0x01;
    return record;
}

GainParamRecord packed(const GainParamRecord &base, const BoardGainTable &boards,
                       const GainSwitches &switches, quint16 hardware)
{
    const GainPackResult result = packGainParams(base, boards, switches, hardware);
    // A pack expected to succeed stops the run with the packer's message instead of dereferencing
    // an empty optional.
    if (!result.record)
        qFatal("packing failed: %s", qPrintable(result.message));
    return *result.record;
}

bool isGainByte(int i)
{
    // These are the gain table bytes placeOf yields; bytes 0–4, 50–59 and 105 onward lie outside
    // them.
    return (i >= 5 && i <= 49) || (i >= 60 && i <= 104);
}
} // namespace

Q_DECLARE_METATYPE(BoardGains)

class tst_gainparamrecord : public QObject
{
    Q_OBJECT
private slots:
    void recordBasics()
    {
        // A default-constructed record is absent and holds 0xFF, at least at byte 106.
        const GainParamRecord unread;
        QVERIFY(!unread.isPresent());
        QCOMPARE(unread.bytes[106], quint8(0xFF));

        QByteArray bytes(GAIN_PARAM_RECORD_SIZE, '\0');
        bytes[51] = char(0x80);
        bytes[52] = char(0x34);
        bytes[53] = char(0x81);
        bytes[54] = char(0x01);
        const auto data = reinterpret_cast<const quint8 *>(bytes.constData());
        // One byte short, or a null pointer, gives no record.
        QVERIFY(!GainParamRecord::fromBytes(data, GAIN_PARAM_RECORD_SIZE - 1));
        QVERIFY(!GainParamRecord::fromBytes(nullptr, GAIN_PARAM_RECORD_SIZE));
        const auto record = GainParamRecord::fromBytes(data, GAIN_PARAM_RECORD_SIZE);
        QVERIFY(record);
        QVERIFY(record->isPresent());
        // The switch word sits unaligned at 51, little-endian.
        QCOMPARE(record->flags(), quint32(0x01813480));
        GainParamRecord copy = *record;
        // setFlags writes only bytes 51–54, least significant first: 0xA1B2C3D4 puts 0xD4 at 51
        // and 0xA1 at 54, and 50 and 55 stay 0.
        copy.setFlags(0xA1B2C3D4);
        QCOMPARE(copy.bytes[51], quint8(0xD4));
        QCOMPARE(copy.bytes[54], quint8(0xA1));
        QCOMPARE(copy.bytes[50], quint8(0));
        QCOMPARE(copy.bytes[55], quint8(0));
    }

    void unpackValues_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("hardware");
        QTest::addColumn<int>("board");
        QTest::addColumn<BoardGains>("expected");
        // 0x21 in byte 5 is gain 1 of board 1 in the low nibble (1) and of board 16 in the high
        // nibble (2). Byte 60 does the same for boards 31 and 46.
        QTest::newRow("byte 5, board 1") << 5 << 0x21 << 540 << 1 << BoardGains{1, 0, 0};
        QTest::newRow("byte 5, board 16") << 5 << 0x21 << 540 << 16 << BoardGains{2, 0, 0};
        QTest::newRow("byte 60, board 31") << 60 << 0x43 << 540 << 31 << BoardGains{3, 0, 0};
        QTest::newRow("byte 60, board 46") << 60 << 0x43 << 540 << 46 << BoardGains{4, 0, 0};
        QTest::newRow("gain 1 reads three bits") << 5 << 0xFF << 540 << 1 << BoardGains{7, 0, 0};
        QTest::newRow("gain 2 reads two bits") << 20 << 0xFF << 540 << 16 << BoardGains{0, 3, 0};
        // On SAMPLE_HARDWARE a low-nibble board's third value is the whole byte, so 200 reads back
        // as 200. Its high-nibble partner, board 16, gets no sample point at all.
        QTest::newRow("sample point, board 1") << 35 << 200 << 505 << 1 << BoardGains{0, 0, 200};
        QTest::newRow("no sample point, board 16") << 35 << 200 << 505 << 16 << BoardGains{};
        QTest::newRow("sample point, board 31") << 90 << 17 << 505 << 31 << BoardGains{0, 0, 17};
        QTest::newRow("unknown hardware has a sample point")
            << 104 << 0xEE << 0xFFFF << 45 << BoardGains{0, 0, 0xEE};
        // On POWER_HARDWARE the third value is three bits of a nibble. 0xC8 gives board 1 8 & 7 =
        // 0 and board 16 0xC & 7 = 4, and 0x5F gives board 60 the value 5.
        QTest::newRow("power, board 1") << 35 << 0xC8 << 540 << 1 << BoardGains{};
        QTest::newRow("power, board 16") << 35 << 0xC8 << 540 << 16 << BoardGains{0, 0, 4};
        QTest::newRow("power, board 60") << 104 << 0x5F << 540 << 60 << BoardGains{0, 0, 5};
    }

    void unpackValues()
    {
        QFETCH(int, byte);
        QFETCH(int, value);
        QFETCH(int, hardware);
        QFETCH(int, board);
        QFETCH(BoardGains, expected);
        GainParamRecord record;
        record.bytes.fill(0);
        record.bytes[size_t(byte)] = quint8(value);
        const BoardGains gains = unpackGainParams(record, quint16(hardware)).boards[board - 1];
        QCOMPARE(gains.gain1, expected.gain1);
        QCOMPARE(gains.gain2, expected.gain2);
        QCOMPARE(gains.third, expected.third);
    }

    // Setting one value of one board changes exactly its own nibble or byte.
    void everyValueHasItsOwnPlace_data()
    {
        QTest::addColumn<int>("hardware");
        QTest::newRow("transmit power") << int(POWER_HARDWARE);
        QTest::newRow("sample point") << int(SAMPLE_HARDWARE);
    }

    void everyValueHasItsOwnPlace()
    {
        QFETCH(int, hardware);
        const bool power = hardware == POWER_HARDWARE;
        GainParamRecord base;
        // The comparison uses this zeroed base packed with an empty table, not the raw base,
        // because packing also rewrites the switch word.
        base.bytes.fill(0);
        const GainParamRecord empty = packed(base, BoardGainTable{}, {}, quint16(hardware));
        for (int board = 1; board <= GAIN_BOARD_COUNT; ++board) {
            for (Field field : {Gain1, Gain2, Third}) {
                const Place place = placeOf(board, field);
                const bool storesSample = field == Third && !power;
                // The largest legal value of each field (7, 3, or 0xA5 for a sample byte) sets
                // every bit the field may use, so any spill into a neighbour's nibble would show.
                quint32 value = field == Gain2 ? 3 : 7;
                if (storesSample)
                    value = 0xA5;
                BoardGainTable boards{};
                valueOf(boards[size_t(board - 1)], field) = value;
                const GainParamRecord record = packed(base, boards, {}, quint16(hardware));

                // A high-nibble board's sample point is dropped: its byte stays 0 and it unpacks
                // as 0. Any other value lands in the low nibble, or shifted by 4 into the high
                // one; for example, gain 2 = 3 for board 16 gives 0x30 in byte 20.
                quint8 expected = 0;
                if (storesSample)
                    expected = place.high ? 0 : quint8(value);
                else
                    expected = quint8(place.high ? value << 4 : value);
                for (int i = 0; i < GAIN_PARAM_RECORD_SIZE; ++i) {
                    const quint8 want = i == place.byte ? expected : empty.bytes[size_t(i)];
                    QVERIFY2(record.bytes[size_t(i)] == want,
                             qPrintable(QStringLiteral("board %1 field %2 byte %3")
                                            .arg(board)
                                            .arg(field)
                                            .arg(i)));
                }
                BoardGains back =
                    unpackGainParams(record, quint16(hardware)).boards[size_t(board - 1)];
                const quint32 expectedBack = storesSample && place.high ? 0 : value;
                QCOMPARE(valueOf(back, field), expectedBack);
            }
        }
    }

    // Unpacking then packing without edits keeps every carried byte and flag bit, and every
    // gain byte in the bits that are read.
    void roundTrip_data()
    {
        QTest::addColumn<int>("hardware");
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u}) {
            QTest::addRow("power, seed %u", seed) << int(POWER_HARDWARE) << seed;
            QTest::addRow("sample, seed %u", seed) << int(SAMPLE_HARDWARE) << seed;
        }
    }

    void roundTrip()
    {
        QFETCH(int, hardware);
        QFETCH(quint32, seed);
        const bool power = hardware == POWER_HARDWARE;
        GainParamRecord source = patternRecord(seed);
        for (bool serialOn : {false, true}) {
            // All four protocol bits are forced on so that clearing them with serial off shows
            // whatever the seed produced.
            quint32 flags = source.flags() | (0xFu << GAIN_FLAG_PROTOCOL_SHIFT);
            flags = serialOn ? flags | GAIN_FLAG_SERIAL_REPORT : flags & ~GAIN_FLAG_SERIAL_REPORT;
            source.setFlags(flags);
            const GainParamValues values = unpackGainParams(source, quint16(hardware));
            const GainParamRecord back =
                packed(source, values.boards, values.switches, quint16(hardware));

            for (int i = 0; i < GAIN_PARAM_RECORD_SIZE; ++i) {
                quint8 want = source.bytes[size_t(i)];
                const bool gain1Byte = (i >= 5 && i <= 19) || (i >= 60 && i <= 74);
                const bool gain2Byte = (i >= 20 && i <= 34) || (i >= 75 && i <= 89);
                const bool thirdByte = isGainByte(i) && !gain1Byte && !gain2Byte;
                // Only the bits a field reads survive: two per nibble for gain 2 (0x33) and three
                // per nibble for gain 1 and transmit power (0x77). Sample-point bytes come back
                // whole.
                if (gain2Byte)
                    want &= 0x33;
                else if (gain1Byte || (thirdByte && power))
                    want &= 0x77;
                // The switch bytes are checked as one word after the loop.
                if (i >= 51 && i <= 54)
                    continue;
                QVERIFY2(back.bytes[size_t(i)] == want, qPrintable(QString::number(i)));
            }
            const quint32 expectedFlags =
                serialOn ? flags : flags & ~GAIN_FLAG_PROTOCOL_MASK; // off writes protocol 0
            QCOMPARE(back.flags(), expectedFlags);
        }
    }

    void switchWord_data()
    {
        QTest::addColumn<quint32>("base");
        QTest::addColumn<bool>("serial");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<bool>("autoGain");
        QTest::addColumn<bool>("perAxis");
        QTest::addColumn<bool>("balance");
        QTest::addColumn<quint32>("expected");
        const quint32 others = 0x80000001u; // bits the program does not interpret
        // 0x0180BC80 covers every interpreted bit: serial 0x80, protocol bits 10–13 (0x3C00), auto
        // gain bit 15, per-axis bit 23 and balance bit 24. All off clears them and keeps only the
        // others.
        QTest::newRow("all off") << (others | 0x0180BC80u) << false << 5 << false << false << false
                                 << others;
        QTest::newRow("serial on, protocol 13")
            << others << true << 13 << false << false << false << (others | 0x80u | 13u << 10);
        QTest::newRow("serial off forgets the protocol")
            << (others | 7u << 10) << false << 9 << false << false << false << others;
        QTest::newRow("protocol 14 stays 14")
            << others << true << 14 << false << false << false << (others | 0x80u | 14u << 10);
        // A protocol of −1 or 16 does not fit in four bits, so the base word's protocol is kept,
        // while 14 given explicitly is written as 14.
        QTest::newRow("no entry keeps the base protocol")
            << (others | 14u << 10) << true << -1 << false << false << false
            << (others | 0x80u | 14u << 10);
        QTest::newRow("beyond four bits keeps the base protocol")
            << (others | 2u << 10) << true << 16 << false << false << false
            << (others | 0x80u | 2u << 10);
        QTest::newRow("gain switches") << others << false << 0 << true << true << true
                                       << (others | 1u << 15 | 1u << 23 | 1u << 24);
        QTest::newRow("balance only") << 0u << false << 0 << false << false << true << (1u << 24);
    }

    void switchWord()
    {
        QFETCH(quint32, base);
        QFETCH(bool, serial);
        QFETCH(int, protocol);
        QFETCH(bool, autoGain);
        QFETCH(bool, perAxis);
        QFETCH(bool, balance);
        QFETCH(quint32, expected);
        const GainSwitches switches{serial, protocol, autoGain, perAxis, balance};
        QCOMPARE(packGainSwitches(base, switches), expected);

        // Unpacking reads the expected word, and reportProtocol comes from bits 10–13, which
        // packing cleared whenever serial is off.
        const GainSwitches back = unpackGainSwitches(expected);
        QCOMPARE(back.serialReport, serial);
        QCOMPARE(back.autoGain, autoGain);
        QCOMPARE(back.perAxisGain, perAxis);
        QCOMPARE(back.axisBalance, balance);
        QCOMPARE(back.reportProtocol, int((expected >> 10) & 0xF));
        if (!serial)
            QCOMPARE(back.reportProtocol, 0);
    }

    void outOfRangeRefused_data()
    {
        QTest::addColumn<int>("hardware");
        QTest::addColumn<int>("board");
        QTest::addColumn<BoardGains>("gains");
        QTest::addColumn<QString>("message");
        QTest::newRow("gain 1 of board 5")
            << 540 << 5 << BoardGains{8, 0, 0} << "board 5:\n增益1越限[0,7]\n";
        // 258 & 7 would be 2, a legal gain, so the packer must refuse the full value rather than
        // mask it.
        QTest::newRow("258 is not cut to 2")
            << 540 << 1 << BoardGains{258, 0, 0} << "board 1:\n增益1越限[0,7]\n";
        // Each failing field of the failing board gets its own line, in gain 1, gain 2, third
        // order, under one "board N:" header.
        QTest::newRow("every value of board 60")
            << 540 << 60 << BoardGains{9, 4, 8}
            << "board 60:\n增益1越限[0,7]\n增益2越限[0,3]\n发射功率越限[0,7]\n";
        QTest::newRow("gain 2 of board 31")
            << 505 << 31 << BoardGains{0, 4, 0} << "board 31:\n增益2越限[0,3]\n";
        QTest::newRow("sample point beyond a byte")
            << 505 << 15 << BoardGains{0, 0, 256} << "board 15:\n采样点越限[0,255]\n";
    }

    void outOfRangeRefused()
    {
        QFETCH(int, hardware);
        QFETCH(int, board);
        QFETCH(BoardGains, gains);
        QFETCH(QString, message);
        BoardGainTable boards{};
        boards[size_t(board - 1)] = gains;
        boards[59].gain2 = 9; // a later board is not reached
        if (board == 60)
            boards[59] = gains;
        const GainParamRecord base = patternRecord(7);
        const GainParamRecord before = base;
        const GainPackResult result =
            packGainParams(base, boards, {true, 3, true, false, false}, quint16(hardware));
        // On refusal no record is returned, and failedBoard names the first board out of range.
        QVERIFY(!result.record);
        QCOMPARE(result.failedBoard, board);
        QCOMPARE(result.message, message);
        QVERIFY(base == before);
    }

    // Values that cannot be stored are not checked: they are dropped whatever they hold.
    void droppedSamplePointsPass()
    {
        BoardGainTable boards{};
        // Boards 16 and 60 are high-nibble boards on SAMPLE_HARDWARE. Their bytes 35 and 104
        // belong to boards 1 and 45, whose zero sample points are the values written there.
        boards[15].third = 100000; // board 16
        boards[59].third = 300;    // board 60
        const GainPackResult result = packGainParams(patternRecord(4), boards, {}, SAMPLE_HARDWARE);
        QVERIFY(result.record);
        QCOMPARE(result.record->bytes[35], quint8(0));
        QCOMPARE(result.record->bytes[104], quint8(0));
    }

    void userRecordBase_data()
    {
        QTest::addColumn<bool>("factoryPresent");
        QTest::addColumn<bool>("userPresent");
        QTest::addColumn<bool>("fromFactory");
        QTest::newRow("both") << true << true << true;
        QTest::newRow("factory only") << true << false << true;
        QTest::newRow("user only: not written as absent") << false << true << false;
    }

    void userRecordBase()
    {
        QFETCH(bool, factoryPresent);
        QFETCH(bool, userPresent);
        QFETCH(bool, fromFactory);
        GainParamRecord factory = patternRecord(11);
        GainParamRecord user = patternRecord(12);
        if (!factoryPresent)
            factory.bytes[0] = 0xFF;
        if (!userPresent)
            user.bytes[0] = 0xFF;
        // The factory record is the base whenever it is present; the user record is used only when
        // the factory record is absent.
        const GainParamRecord &base = ::userRecordBase(factory, user);
        QCOMPARE(&base, fromFactory ? &factory : &user);

        // Packed over the base, the user record carries the base's byte 0 and other bytes.
        const GainParamRecord record = packed(base, BoardGainTable{}, {}, POWER_HARDWARE);
        QCOMPARE(record.isPresent(), fromFactory ? factoryPresent : userPresent);
        for (int i : {1, 4, 50, 55, 59, 105, 106})
            QCOMPARE(record.bytes[size_t(i)], base.bytes[size_t(i)]);
    }

    void parseCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("value");
        QTest::newRow("number") << "5" << 5u;
        // Surrounding blanks are ignored, and empty, non-numeric or negative text reads as 0.
        QTest::newRow("blanks around") << " 6 " << 6u;
        QTest::newRow("empty cell") << "" << 0u;
        QTest::newRow("not a number") << "abc" << 0u;
        QTest::newRow("negative is not unsigned") << "-1" << 0u;
        // The value is not cut to a byte, so the packer's range check sees 258 itself.
        QTest::newRow("larger than a byte") << "258" << 258u;
        // Anything beyond 32 bits, even beyond 64, saturates to 0xFFFFFFFF instead of wrapping.
        QTest::newRow("larger than 32 bits") << "4294967296" << 0xFFFFFFFFu;
        QTest::newRow("larger than 64 bits") << "99999999999999999999999" << 0xFFFFFFFFu;
    }

    void parseCell()
    {
        QFETCH(QString, text);
        QFETCH(quint32, value);
        QCOMPARE(parseGainCell(text), value);
    }

    void clampCell_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("hardware");
        QTest::addColumn<QString>("result"); // "-" for no change
        // Columns 1 and 4 take gain 1 (0–7) and columns 2 and 5 take gain 2 (0–3). Columns 3 and 6
        // take the third value: 0–255 on SAMPLE_HARDWARE and 0–7 on POWER_HARDWARE. Columns 0 and
        // 7 are left alone.
        QTest::newRow("gain 2 above 3") << 2 << "9" << 540 << "3";
        QTest::newRow("user gain 2 above 3") << 5 << "4" << 505 << "3";
        // Unlike parseGainCell, negative text is clamped to 0 here, and huge values of either sign
        // go to the nearest limit.
        QTest::newRow("gain 1 below 0") << 1 << "-1" << 540 << "0";
        QTest::newRow("gain 1 in range") << 4 << "7" << 540 << "-";
        QTest::newRow("gain 1 above 7") << 1 << "8" << 505 << "7";
        QTest::newRow("sample point above a byte") << 3 << "300" << 505 << "255";
        QTest::newRow("sample point in range") << 6 << "255" << 505 << "-";
        QTest::newRow("power above 7") << 3 << "300" << 540 << "7";
        QTest::newRow("user power 8") << 6 << "8" << 540 << "7";
        // Text that is not a number, an empty cell, or a value already in range gives no
        // replacement.
        QTest::newRow("not a number") << 1 << "x" << 540 << "-";
        QTest::newRow("empty") << 2 << "" << 540 << "-";
        QTest::newRow("huge") << 1 << "99999999999999999999999" << 540 << "7";
        QTest::newRow("huge negative") << 2 << "-99999999999999999999999" << 540 << "0";
        QTest::newRow("board column") << 0 << "99" << 540 << "-";
        QTest::newRow("no such column") << 7 << "99" << 540 << "-";
    }

    void clampCell()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, hardware);
        QFETCH(QString, result);
        const std::optional<QString> clamped = clampGainCell(column, text, quint16(hardware));
        // An empty result is shown as "-" so it can share the string column with real
        // replacements.
        QCOMPARE(clamped ? *clamped : QStringLiteral("-"), result);
    }
};

QTEST_APPLESS_MAIN(tst_gainparamrecord)
#include "tst_gainparamrecord.moc"
