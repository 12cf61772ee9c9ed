#pragma once
// The records the frame sends about itself, decoded by pure functions, and the texts the
// windows show for them. Every decoder takes bytes it does not own and checks the length
// before reading; nothing here keeps state. All of it is called on the GUI thread while a
// reply is dispatched, but any thread may call it.
//
// Texts made with tr() use the translation context "QThread"; the caller installs the
// translator of the current language for the duration of the decoding.

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// Answer to the device information request: 16 bytes.
struct DeviceInfoBlock
{
    static constexpr int size = 16;
    static constexpr quint16 notAvailable = 0xFFFF;

    std::array<quint8, size> bytes{};       // kept whole
    quint8 bootCode = 0xFF;                 // 0xFF = no information; low 7 bits = boot version x 10
    quint16 hardwareVersion = notAvailable; // version x 100
    quint16 firmwareVersion = notAvailable; // major x 1000 + minor x 10 + patch
    quint8 flashState = 0;                  // 1 normal, 2 blank, 3 damaged
    quint8 flashSize = 0;                   // units of 32 KiB
    quint8 runFlags = 0;
    quint8 maximumPointsCode = 0;
};

std::optional<DeviceInfoBlock> parseDeviceInfo(const quint8 *data, int length);

// The number of touch points the high nibble of the maximum-points code stands for.
int maximumPoints(quint8 maximumPointsCode);

// Where the frame keeps its parameter and calibration blocks. An address of 0 means the
// frame has no such block (or its address would have wrapped below 0): never write there.
struct FlashMap
{
    quint32 flashSize = 0; // bytes; 0 when the frame did not say
    quint32 factoryParamAddress = 0;
    quint32 paramBlockSize = 0; // factory and user blocks alike
    quint32 userParamAddress = 0;
    quint32 calibrationAddress = 0;
    quint32 calibrationSize = 0; // 0 = no calibration support

    // Whether a block of that kind may be written: a non-zero, word-aligned address and size
    // that lie inside the flash when its size is known.
    bool factoryParamWritable() const;
    bool userParamWritable() const;
    bool calibrationWritable() const;

    bool operator==(const FlashMap &other) const;
};

bool flashRangeWritable(quint32 address, quint32 size, quint32 flashSize);

// bootCode: the low 7 bits of the boot code; flashSizeUnits: the flash size byte.
FlashMap selectFlashMap(quint8 bootCode, quint8 flashSizeUnits);
// The map of a device information block: all zero when the boot code is 0xFF.
FlashMap flashMapFor(const DeviceInfoBlock &info);

struct RunState
{
    QString text;
    int ok = 0; // 1 only for the plain normal state
};
RunState runState(quint8 runFlags);

// Answer to the ship information request. The record is bytes 3.. of the reply report; texts
// never run past the report's end.
struct ShipInfoBlock
{
    static constexpr int cpuIdSize = 12;
    static constexpr int textsOffset = 16;
    static constexpr quint32 noShipTime = 0xFFFFFFFF;

    std::array<quint8, cpuIdSize> cpuId{};
    quint32 shipTime = noShipTime; // seconds since 1970-01-01 UTC
    bool hasTexts = false;         // false when byte 16 is 0xFF
    QString serialNumber;
    QString model;       // as sent
    QString customModel; // as sent
};

std::optional<ShipInfoBlock> parseShipInfo(const quint8 *data, int length);

// The board tables of the application parameter block, limited to what the tables hold.
struct AppParamBlock
{
    static constexpr int minimumSize = 198;
    static constexpr int maximumBoards = 30;

    quint8 xBoardCount = 0;
    quint8 yBoardCount = 0;
    std::array<quint8, maximumBoards> xBoardLeds{}; // LEDs per board, index from 0
    std::array<quint8, maximumBoards> yBoardLeds{};
};

struct AppParamResult
{
    enum Status {
        Decoded,
        TooShort,     // the caller shows appParamLengthErrorText(); tables stay as they were
        NoParameters, // the frame has none; tables stay as they were
    };
    Status status = TooShort;
    AppParamBlock block;        // valid only when Decoded
    bool countsLimited = false; // an axis reported more boards than the tables hold
};

AppParamResult parseAppParam(const quint8 *data, int length);
QString appParamLengthErrorText();

// The factory and user gain records travel as raw bytes; the gain table unpacks them.
constexpr int gainRecordSize = 107;
using GainRecordBytes = std::array<quint8, gainRecordSize>;
// Byte 0 = 0xFF: erased flash, the frame has no such record.
bool gainRecordAbsent(const GainRecordBytes &record);
std::optional<GainRecordBytes> gainRecordFrom(const quint8 *data, int length);

// The 12 CPU id bytes as 24 upper-case hexadecimal digits.
QString cpuIdHex(const std::array<quint8, ShipInfoBlock::cpuIdSize> &cpuId);

// The device texts, one function each so that windows and tests get the same wording.
namespace DeviceText {
inline const QString notAvailable = QStringLiteral("N/A");

QString bootVersionText(quint8 bootCode);
QString hardwareVersionText(quint16 hardwareVersion);
QString firmwareVersionText(quint16 firmwareVersion);
QString softwareVersionText(quint8 bootCode, quint16 firmwareVersion);
QString flashStateText(quint8 flashState);
QString runStateText(quint8 runFlags);
QString shipDateText(quint32 shipTime); // local time
QString serialNumberText(const ShipInfoBlock &ship);
QString modelText(const ShipInfoBlock &ship);
} // namespace DeviceText

// Every text of a device information block at once, as the link stores them.
struct DeviceInfoTexts
{
    QString bootVersionText;
    QString hardwareVersionText;
    QString firmwareVersionText;
    QString softwareVersionText;
    QString flashStateText;
    QString runStateText;
    int runStateOk = 0;
};
DeviceInfoTexts deviceInfoTexts(const DeviceInfoBlock &info);

struct ShipInfoTexts
{
    QString shipDateText;
    QString serialNumberText;
    QString modelText;
};
ShipInfoTexts shipInfoTexts(const ShipInfoBlock &ship);
