/*
 * Decodes the frame's device information, ship information, application parameter and gain records
 * from raw report bytes, and turns the decoded fields into display texts. Each parser checks the
 * pointer and length, copies what it needs into a value struct and returns it, or returns nothing
 * or a status when the report is too short. The flash map is chosen from the boot code and flash
 * size byte, and it tells which parameter and calibration blocks may be written. The text
 * functions depend only on their arguments. deviceInfoTexts and shipInfoTexts gather all the texts
 * of one record in a single call.
 */
#include "link/devicerecords.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// Byte offsets of the application parameter block.
constexpr int appXBoardCount = 8;
constexpr int appYBoardCount = 9;
constexpr int appXLeds = 142;
constexpr int appXOverrides = 150;
constexpr int appYLeds = 169;
constexpr int appYOverrides = 177;
// Six (board, LED count) byte pairs follow each override offset, so the X pairs take bytes 150 to
// 161 and the Y pairs bytes 177 to 188.
constexpr int appOverridePairs = 6;

// Bytes per unit of the flash size byte; a size byte of 2 gives 65536 bytes.
constexpr quint32 flashUnit = 32768;

// One text of the ship record: up to its NUL or to the end of the report, whichever comes
// first. Returns the offset after the text's NUL (which may lie beyond the end).
int readText(const quint8 *data, int length, int offset, QString *text)
{
    // At or past the end nothing is read, so later texts after a truncated one come out empty
    // rather than reading beyond the report.
    if (offset >= length) {
        text->clear();
        return offset;
    }
    const void *nul = std::memchr(data + offset, 0, size_t(length - offset));
    // Example: length 20 with "AB" and a NUL at offset 16 gives end 18 and a return of 19; without
    // a NUL the text runs to 20 and 21 is returned.
    const int end = nul ? int(static_cast<const quint8 *>(nul) - data) : length;
    *text = QString::fromLatin1(reinterpret_cast<const char *>(data + offset), end - offset);
    return end + 1;
}

// A custom model replaces the sent model only when it has 6 to 19 characters, each a digit, an
// upper-case letter, '-' or '.'; an empty or lower-case text is refused.
bool customModelAccepted(const QString &custom)
{
    if (custom.size() < 6 || custom.size() > 19)
        return false;
    return std::all_of(custom.cbegin(), custom.cend(), [](QChar c) {
        const ushort u = c.unicode();
        return u == '-' || u == '.' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z');
    });
}

void applyBoards(const quint8 *data, int countOffset, int ledsOffset, int overridesOffset,
                 quint8 *count, std::array<quint8, AppParamBlock::maximumBoards> *leds)
{
    // The tables have room for 30 boards per axis; a larger count is limited to that.
    *count = std::min<quint8>(data[countOffset], AppParamBlock::maximumBoards);
    // The whole table is zeroed first, so boards past the count read 0. Every counted board then
    // gets the default LED count.
    leds->fill(0);
    std::fill_n(leds->begin(), *count, data[ledsOffset]);
    for (int pair = 0; pair < appOverridePairs; ++pair) {
        const quint8 board = data[overridesOffset + 2 * pair];
        const quint8 ledCount = data[overridesOffset + 2 * pair + 1];
        // An override with LED count 0, or one naming a board at or past the limited count, is
        // ignored. When two pairs name the same board, the later pair wins.
        if (ledCount != 0 && board < *count)
            (*leds)[board] = ledCount;
    }
}

} // namespace

std::optional<DeviceInfoBlock> parseDeviceInfo(const quint8 *data, int length)
{
    if (!data || length < DeviceInfoBlock::size)
        return std::nullopt;
    // Only the named fields are decoded; bytes 1 to 7 are kept only in the raw copy.
    DeviceInfoBlock info;
    std::copy_n(data, DeviceInfoBlock::size, info.bytes.begin());
    info.bootCode = data[0];
    info.hardwareVersion = qFromLittleEndian<quint16>(data + 8);
    info.firmwareVersion = qFromLittleEndian<quint16>(data + 10);
    info.flashState = data[12];
    info.flashSize = data[13];
    info.runFlags = data[14];
    info.maximumPointsCode = data[15];
    return info;
}

int maximumPoints(quint8 maximumPointsCode)
{
    const int nibble = maximumPointsCode >> 4;
    switch (nibble) {
    case 0:
        return 32;
    case 1:
        return 16;
    case 3:
        return 20;
    case 5:
        return 24;
    case 7:
        return 28;
    default:
        // Any other nibble is returned unchanged. Example: code 0x35 gives nibble 3 and so 20
        // points, while code 0x25 gives 2.
        return nibble;
    }
}

bool flashRangeWritable(quint32 address, quint32 size, quint32 flashSize)
{
    if (address == 0 || size == 0 || address % 4 != 0 || size % 4 != 0)
        return false;
    // The sum is widened to 64 bits so that an address near the top cannot wrap past the bound.
    // Example: 0xF800 + 2048 = 65536, which fits a 65536-byte flash, while 0xFC00 + 2048 does not.
    // A flash size of 0 skips the bound check.
    return flashSize == 0 || quint64(address) + size <= flashSize;
}

bool FlashMap::factoryParamWritable() const
{
    return flashRangeWritable(factoryParamAddress, paramBlockSize, flashSize);
}

bool FlashMap::userParamWritable() const
{
    return flashRangeWritable(userParamAddress, paramBlockSize, flashSize);
}

bool FlashMap::calibrationWritable() const
{
    return flashRangeWritable(calibrationAddress, calibrationSize, flashSize);
}

bool FlashMap::operator==(const FlashMap &other) const
{
    return flashSize == other.flashSize && factoryParamAddress == other.factoryParamAddress &&
           paramBlockSize == other.paramBlockSize && userParamAddress == other.userParamAddress &&
           calibrationAddress == other.calibrationAddress &&
           calibrationSize == other.calibrationSize;
}

FlashMap selectFlashMap(quint8 bootCode, quint8 flashSizeUnits)
{
    const quint8 code = bootCode & 0x7F;
    // A size byte of 0 gives total 0. below() then yields 0 addresses, and flashSize 0 makes
    // flashRangeWritable skip its bound check.
    const quint32 total = quint32(flashSizeUnits) * flashUnit;
    // An address below the end of the flash; 0 (no block) when the flash is too small for it,
    // instead of wrapping round to the top of the address space.
    const auto below = [total](quint32 distance) {
        return total >= distance ? total - distance : 0;
    };

    FlashMap map;
    map.flashSize = total;
    const auto set = [&map](quint32 factory, quint32 blockSize, quint32 user, quint32 calibration,
                            quint32 calibrationSize) {
        map.factoryParamAddress = factory;
        map.paramBlockSize = blockSize;
        map.userParamAddress = user;
        map.calibrationAddress = calibration;
        // A calibration address of 0 forces size 0, so a block whose address fell below 0 also
        // reports no calibration support.
        map.calibrationSize = calibration != 0 ? calibrationSize : 0;
    };

    // The order of the tests matters: codes 100 and 101 must be caught before the general "90 and
    // up" branch. Codes not listed here, such as 10 to 15, 17, 19 to 24 and 26, fall through to
    // the last branch.
    const bool fixedSmallMap = code == 16 || code == 18;
    const bool noBlocks = code >= 50 && code <= 59;
    // Boot versions up to 0.9 put the factory block and calibration at the same address, 4096
    // below the end, with a parameter block size of 0, so factoryParamWritable is false for them.
    if (code <= 9)
        set(below(4096), 0, 0, below(4096), 2048);
    else if (fixedSmallMap)
        set(0xF400, 1024, 0x4000, 0x4800, 2048);
    else if (code == 25 || (code >= 27 && code <= 49) || (code >= 60 && code <= 79))
        set(below(2048), 2048, 0x4000, 0x4800, 2048);
    else if (noBlocks)
        set(0, 0, 0, 0, 0);
    else if (code >= 80 && code <= 89)
        set(0x4000, 2048, 0x5000, 0x5800, 2048);
    else if (code == 100 || code == 101)
        set(0x4000, 2048, 0, 0, 0);
    else if (code >= 90)
        set(0x4000, 2048, 0x8000, 0x8800, 2048);
    else
        set(below(2048), 2048, 0, 0, 0);

    // A 64 KiB flash moves the factory block to 0xF800 with 2048 bytes in every other branch. For
    // codes up to 9 this makes the factory block writable, with calibration at 0xF000 just below
    // it.
    if (total == 65536 && !fixedSmallMap && !noBlocks) {
        map.factoryParamAddress = 0xF800;
        map.paramBlockSize = 2048;
    }
    return map;
}

FlashMap flashMapFor(const DeviceInfoBlock &info)
{
    if (info.bootCode == 0xFF)
        return FlashMap();
    // selectFlashMap masks the boot code again, so the high bit never changes the map.
    return selectFlashMap(info.bootCode & 0x7F, info.flashSize);
}

RunState runState(quint8 runFlags)
{
    // Low bits 2 give the error text with no number, 0 or 3 give N/A, and only 1 goes on to check
    // the error bits.
    const int lowBits = runFlags & 0x03;
    if (lowBits == 2)
        return {QCoreApplication::translate("QThread", "错误"), 0};
    if (lowBits != 1)
        return {DeviceText::notAvailable, 0};
    // Running, unless an error bit is set; the first found, in the frame's order of importance.
    const quint8 errorBits[] = {0x40, 0x04, 0x08, 0x20, 0x10};
    const char *const errorNumbers[] = {" 5", " 1", " 2", " 3", " 4"};
    // Example: runFlags 0x45 has low bits 1 and both 0x40 and 0x04 set; 0x40 comes first, so the
    // text ends in " 5".
    for (int i = 0; i < 5; ++i) {
        if (runFlags & errorBits[i])
            return {QCoreApplication::translate("QThread", "错误") + QLatin1String(errorNumbers[i]),
                    0};
    }
    return {QCoreApplication::translate("QThread", "正常"), 1};
}

std::optional<ShipInfoBlock> parseShipInfo(const quint8 *data, int length)
{
    if (!data || length < ShipInfoBlock::textsOffset)
        return std::nullopt;
    ShipInfoBlock ship;
    std::copy_n(data, ShipInfoBlock::cpuIdSize, ship.cpuId.begin());
    // Bytes 0 to 11 are the CPU id and bytes 12 to 15 the little-endian ship time.
    ship.shipTime = qFromLittleEndian<quint32>(data + 12);
    // With no byte 16 in the report the texts are simply empty, not absent.
    ship.hasTexts =
        length == ShipInfoBlock::textsOffset || data[ShipInfoBlock::textsOffset] != 0xFF;
    if (ship.hasTexts) {
        // Serial number, model and custom model follow one another, each ended by a NUL; each call
        // starts after the previous text's NUL.
        int offset = readText(data, length, ShipInfoBlock::textsOffset, &ship.serialNumber);
        offset = readText(data, length, offset, &ship.model);
        readText(data, length, offset, &ship.customModel);
    }
    return ship;
}

AppParamResult parseAppParam(const quint8 *data, int length)
{
    AppParamResult result;
    if (!data || length < AppParamBlock::minimumSize) {
        result.status = AppParamResult::TooShort;
        return result;
    }
    // A 0xFF in any of the first three bytes is read as erased flash, and no board table is
    // touched.
    if (data[0] == 0xFF || data[1] == 0xFF || data[2] == 0xFF) {
        result.status = AppParamResult::NoParameters;
        return result;
    }
    applyBoards(data, appXBoardCount, appXLeds, appXOverrides, &result.block.xBoardCount,
                &result.block.xBoardLeds);
    applyBoards(data, appYBoardCount, appYLeds, appYOverrides, &result.block.yBoardCount,
                &result.block.yBoardLeds);
    // The check uses the raw count bytes, since applyBoards has already limited the stored counts
    // to 30.
    result.countsLimited = data[appXBoardCount] > AppParamBlock::maximumBoards ||
                           data[appYBoardCount] > AppParamBlock::maximumBoards;
    result.status = AppParamResult::Decoded;
    return result;
}

QString appParamLengthErrorText()
{
    return QCoreApplication::translate("QThread", "获取数据长度有误，解析失败！") +
           QStringLiteral("       ");
}

bool gainRecordAbsent(const GainRecordBytes &record)
{
    return record[0] == 0xFF;
}

std::optional<GainRecordBytes> gainRecordFrom(const quint8 *data, int length)
{
    if (!data || length < gainRecordSize)
        return std::nullopt;
    GainRecordBytes record;
    std::copy_n(data, gainRecordSize, record.begin());
    return record;
}

QString cpuIdHex(const std::array<quint8, ShipInfoBlock::cpuIdSize> &cpuId)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(cpuId.data()), int(cpuId.size()))
            .toHex()
            .toUpper());
}

namespace DeviceText {

QString bootVersionText(quint8 bootCode)
{
    // The high bit of the boot code is dropped. Example: 0x9F keeps 31, which reads "3.1".
    const int tenths = bootCode & 0x7F;
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

QString hardwareVersionText(quint16 hardwareVersion)
{
    if (hardwareVersion == DeviceInfoBlock::notAvailable)
        return notAvailable;
    // Printed as two plain numbers: 505 reads "5.5" and 540 "5.40".
    return QStringLiteral("%1.%2").arg(hardwareVersion / 100).arg(hardwareVersion % 100);
}

QString firmwareVersionText(quint16 firmwareVersion)
{
    if (firmwareVersion == DeviceInfoBlock::notAvailable)
        return notAvailable;
    // Example: 12345 gives 12, 345 / 10 = 34 and 5, so "12.34.5"; 1203 reads "1.20.3".
    return QStringLiteral("%1.%2.%3")
        .arg(firmwareVersion / 1000)
        .arg(firmwareVersion % 1000 / 10)
        .arg(firmwareVersion % 10);
}

QString softwareVersionText(quint8 bootCode, quint16 firmwareVersion)
{
    // An unknown firmware version makes the whole text N/A, even though the boot version could
    // still be printed.
    if (firmwareVersion == DeviceInfoBlock::notAvailable)
        return notAvailable;
    return bootVersionText(bootCode) + QStringLiteral(" - ") + firmwareVersionText(firmwareVersion);
}

QString flashStateText(quint8 flashState)
{
    switch (flashState) {
    case 1:
        return QCoreApplication::translate("QThread", "正常");
    case 2:
        return QCoreApplication::translate("QThread", "空白");
    case 3:
        return QCoreApplication::translate("QThread", "损坏");
    default:
        return QCoreApplication::translate("QThread", "未知");
    }
}

QString runStateText(quint8 runFlags)
{
    return runState(runFlags).text;
}

QString shipDateText(quint32 shipTime)
{
    if (shipTime == ShipInfoBlock::noShipTime)
        return notAvailable;
    return QDateTime::fromSecsSinceEpoch(qint64(shipTime), Qt::LocalTime)
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString serialNumberText(const ShipInfoBlock &ship)
{
    return ship.hasTexts ? ship.serialNumber : notAvailable;
}

QString modelText(const ShipInfoBlock &ship)
{
    if (!ship.hasTexts)
        return notAvailable;
    QString model = ship.model;
    // The renames are applied first, but an accepted custom model then replaces the result whole.
    // In either case only the first 27 characters are kept.
    model.replace(QStringLiteral("K7-3.2"), QStringLiteral("K7-83.2"));
    model.replace(QStringLiteral("R30.6-2-BX"), QStringLiteral("R-30.6-2-BX"));
    if (customModelAccepted(ship.customModel))
        model = ship.customModel;
    return model.left(27);
}

} // namespace DeviceText

DeviceInfoTexts deviceInfoTexts(const DeviceInfoBlock &info)
{
    DeviceInfoTexts texts;
    texts.hardwareVersionText = DeviceText::hardwareVersionText(info.hardwareVersion);
    texts.bootVersionText = DeviceText::bootVersionText(info.bootCode);
    texts.firmwareVersionText = DeviceText::firmwareVersionText(info.firmwareVersion);
    texts.softwareVersionText =
        DeviceText::softwareVersionText(info.bootCode, info.firmwareVersion);
    texts.flashStateText = DeviceText::flashStateText(info.flashState);
    // The run state is decoded once, so its text and its ok flag always come from the same flags.
    const RunState state = runState(info.runFlags);
    texts.runStateText = state.text;
    texts.runStateOk = state.ok;
    return texts;
}

ShipInfoTexts shipInfoTexts(const ShipInfoBlock &ship)
{
    return {DeviceText::shipDateText(ship.shipTime), DeviceText::serialNumberText(ship),
            DeviceText::modelText(ship)};
}
