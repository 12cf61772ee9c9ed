/*
 * Decides whether a gain parameter block may be written and fills its bytes. checkDownloadGate
 * looks at the link state first. chooseGainDownload and paramBlockTarget then pick the block type
 * and address. Next, prepareParamBlock or prepareRestoreBlock checks the target against the buffer
 * and the flash before filling the buffer, and leave the buffer untouched when they refuse. Every
 * refusal carries a translated notice built by refuse.
 */
#include "deviceinfo/gaindownload.h"

#include "calibration/crc32words.h"
#include "windowkit/windowsupport.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Most notices get noticeBlanks appended; the TooLarge notice does not. None leaves the text
// empty.
ParamBlockCheck refuse(ParamBlockRefusal refusal)
{
    ParamBlockCheck check;
    check.refusal = refusal;
    switch (refusal) {
    case ParamBlockRefusal::NotConnected:
        check.text = QCoreApplication::translate("subDialog_gainTable", "设备未连接") + noticeBlanks;
        break;
    case ParamBlockRefusal::WritePending:
        check.text =
            QCoreApplication::translate("subDialog_gainTable", "参数正在下载，请稍后再试！") + noticeBlanks;
        break;
    case ParamBlockRefusal::ReadUnderWay:
        check.text = QCoreApplication::translate("subDialog_gainTable", "设备参数未读取完成，请稍后再试！") +
                     noticeBlanks;
        break;
    case ParamBlockRefusal::TooLarge:
        check.text = QCoreApplication::translate("subDialog_gainTable", "参数太多，需要修改程序！");
        break;
    case ParamBlockRefusal::InvalidSize:
        check.text =
            QCoreApplication::translate("subDialog_gainTable", "参数块大小无效，不能下载！") + noticeBlanks;
        break;
    case ParamBlockRefusal::InvalidAddress:
        check.text =
            QCoreApplication::translate("subDialog_gainTable", "参数块地址无效，不能下载！") + noticeBlanks;
        break;
    case ParamBlockRefusal::None:
        break;
    }
    return check;
}

ParamBlockCheck checkInBuffer(int bufferSize, quint32 address, int blockSize,
                              quint32 flashSizeBytes)
{
    // Caught here first because the buffer passed in may be smaller than
    // PARAM_TRANSFER_BUFFER_SIZE, the only limit the target check knows.
    if (blockSize > bufferSize)
        return refuse(ParamBlockRefusal::TooLarge);
    return checkParamBlockTarget(address, blockSize, flashSizeBytes);
}
} // namespace

ParamBlockCheck checkDownloadGate(const GainLinkState &state)
{
    // The order sets which refusal wins: connected, with a write pending and a read running,
    // reports WritePending.
    if (!state.connected)
        return refuse(ParamBlockRefusal::NotConnected);
    if (state.writePending)
        return refuse(ParamBlockRefusal::WritePending);
    if (!state.deviceReady || state.readRunning || !state.recordsCurrent)
        return refuse(ParamBlockRefusal::ReadUnderWay);
    return {};
}

ParamBlockCheck checkParamBlockTarget(quint32 address, int blockSize, quint32 flashSizeBytes)
{
    // Size is checked before the address, so an oversized block reports TooLarge whatever its
    // address.
    if (blockSize > PARAM_TRANSFER_BUFFER_SIZE)
        return refuse(ParamBlockRefusal::TooLarge);
    if (blockSize < MIN_PARAM_BLOCK_SIZE || blockSize % 4 != 0)
        return refuse(ParamBlockRefusal::InvalidSize);
    // A 64-bit sum cannot wrap. Address 0xFFFFFFFC with 8 bytes gives 0x100000004, which is
    // refused; an end of exactly 0xFFFFFFFF passes.
    const quint64 end = quint64(address) + quint64(blockSize);
    // A flash size of 0 skips the flash-end bound.
    if (address == 0 || address % 4 != 0 || end > 0xFFFFFFFFull ||
        (flashSizeBytes > 0 && end > flashSizeBytes))
        return refuse(ParamBlockRefusal::InvalidAddress);
    return {};
}

GainDownloadKind chooseGainDownload(const GainParamRecord &factory, const GainParamRecord &user)
{
    // A user record wins. A factory record alone becomes the first user block. With neither
    // record, the factory block is written.
    if (user.isPresent())
        return GainDownloadKind::UserRecord;
    return factory.isPresent() ? GainDownloadKind::FirstUserRecord
                               : GainDownloadKind::FactoryRecord;
}

ParamBlockTarget paramBlockTarget(GainDownloadKind kind, quint32 factoryAddress,
                                  quint32 userAddress)
{
    // Both user kinds go to the user block at userAddress.
    if (kind == GainDownloadKind::FactoryRecord)
        return {FACTORY_PARAM_BLOCK_TYPE, factoryAddress};
    return {USER_PARAM_BLOCK_TYPE, userAddress};
}

ParamBlockCheck prepareParamBlock(quint8 *buffer, int bufferSize, const GainParamRecord &record,
                                  quint32 address, int blockSize, quint32 flashSizeBytes)
{
    ParamBlockCheck check = checkInBuffer(bufferSize, address, blockSize, flashSizeBytes);
    if (!check.allowed())
        return check;
    // Bytes after the record, up to the CRC word, keep whatever the buffer held before.
    std::copy(record.bytes.begin(), record.bytes.end(), buffer);
    storeBlockCrc(buffer, blockSize);
    return check;
}

ParamBlockCheck prepareRestoreBlock(quint8 *buffer, int bufferSize, quint32 address, int blockSize,
                                    quint32 flashSizeBytes)
{
    ParamBlockCheck check = checkInBuffer(bufferSize, address, blockSize, flashSizeBytes);
    if (!check.allowed())
        return check;
    // The whole buffer is filled, not just blockSize bytes, so later parameter blocks find 0xFF
    // padding after their record.
    std::fill(buffer, buffer + bufferSize, quint8(0xFF));
    return check;
}
