/*
 * Reads the hardware version from the link's stored device information, giving notAvailable when
 * none has arrived or it does not parse.
 */
#include "deviceinfo/hardwareversion.h"

#include "link/devicerecords.h"
#include "link/usbcomm.h"

quint16 frameHardwareVersion(const usbcommuncation &link)
{
    if (!link.infoReceived)
        return DeviceInfoBlock::notAvailable;
    const std::optional<DeviceInfoBlock> info =
        parseDeviceInfo(link.deviceInfo.data(), int(link.deviceInfo.size()));
    return info ? info->hardwareVersion : DeviceInfoBlock::notAvailable;
}
