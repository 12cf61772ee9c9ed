#pragma once
// What the device windows show and check of the frame the link talks to: the device texts, the
// hardware version and the flash map. The one place that reads the link's device records, so
// the windows do not depend on how the link keeps them. GUI thread.

#include "link/devicerecords.h"

class usbcommuncation;

struct FrameFacts
{
    DeviceInfoTexts device; // empty until the frame has answered the device information request
    ShipInfoTexts ship;     // empty until the frame has answered the ship information request
};

// The texts, translated for the current language.
FrameFacts frameFacts(const usbcommuncation &link);

// The hardware version (version x 100), DeviceInfoBlock::notAvailable before the frame said.
quint16 frameHardwareVersion(const usbcommuncation &link);

// Where the frame keeps its blocks; all zero (nothing writable) before the frame said.
FlashMap frameFlashMap(const usbcommuncation &link);
