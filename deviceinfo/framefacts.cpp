#include "deviceinfo/framefacts.h"

#include "app/windowsupport.h"
#include "link/usbcomm.h"

namespace {
std::optional<DeviceInfoBlock> deviceInfoOf(const usbcommuncation &link)
{
    if (!link.infoReceived)
        return std::nullopt;
    return parseDeviceInfo(link.deviceInfo.data(), int(link.deviceInfo.size()));
}
} // namespace

FrameFacts frameFacts(const usbcommuncation &link)
{
    FrameFacts facts;
    if (const std::optional<DeviceInfoBlock> info = deviceInfoOf(link)) {
        // Translated as the link translates them when it decodes the reply.
        LanguageScope language;
        facts.device = deviceInfoTexts(*info);
    }
    // The link keeps the ship time but not yet the serial number and model; until it does,
    // those texts stay empty and the product information window keeps asking.
    if (link.shipTime != 0)
        facts.ship.shipDateText = DeviceText::shipDateText(link.shipTime);
    return facts;
}

quint16 frameHardwareVersion(const usbcommuncation &link)
{
    const std::optional<DeviceInfoBlock> info = deviceInfoOf(link);
    return info ? info->hardwareVersion : DeviceInfoBlock::notAvailable;
}

FlashMap frameFlashMap(const usbcommuncation &link)
{
    const std::optional<DeviceInfoBlock> info = deviceInfoOf(link);
    return info ? flashMapFor(*info) : FlashMap();
}
