#pragma once
// The frame's hardware version, which decides between transmit power and sample point in the
// gain records. GUI thread.

#include <QtGlobal>

class usbcommuncation;

// Version x 100 from the device information the link holds; 0xFFFF (not available) before the
// frame has answered.
quint16 frameHardwareVersion(const usbcommuncation &link);
