#pragma once
// The checks of the calibration settings, the target grid and the firmware check: inputs as the
// settings window's fields hold them, outputs as values and the message to show. Any thread.

#include "calibration/calibrationrecord.h"

#include <QString>

#include <array>

// A field's number: its text as a decimal integer, 0 when empty or unreadable. Ten digits fit.
qint64 fieldNumber(const QString &text);

struct AreaFields
{
    bool windowArea = false;  // "区域校准模式"
    bool maskOutside = false; // "屏蔽区域外触摸"
    QString offsetX, offsetY, width, height;
};

struct AreaCheck
{
    bool ok = false;
    QString message;                                   // what is wrong, empty when ok
    CalibrationArea area;                              // the values accepted, also when not ok
    std::array<qint32, 4> corners{0, 0, 32767, 32767}; // frame units; set only when ok
};

// The window area against a screen of screenWidth x screenHeight pixels. Sums in 64 bits: the
// fields take ten digits.
AreaCheck checkAreaWindow(const AreaFields &fields, int screenWidth, int screenHeight);

struct MarginFields
{
    QString left, right, up, down;
    QString xPoints, yPoints; // the point-count combos' texts
};

struct MarginCheck
{
    bool ok = false;
    QString message;
    TargetMargins margins; // each accepted value, or the default (a twentieth of the screen)
    quint8 xPoints = 0;
    quint8 yPoints = 0;
};

// Each margin must lie in S/30..S, S the screen width (left, right) or height (up, down).
MarginCheck checkTargetMargins(const MarginFields &fields, int screenWidth, int screenHeight);

// Lays out the targets of `area` with `margins` into the capture, column by column, with the
// centre targets after each column but the last when `centres` is set; the point counts are
// clamped to 2..6 and written back, flags and touches cleared. False, laying out nothing, when
// the screen has no width or height.
bool layoutTargets(CalibrationRecord &capture, const CalibrationArea &area,
                   const TargetMargins &margins, int screenWidth, int screenHeight, bool centres);

// Whether the frame takes a calibration block: a calibration region the image can fill and a
// boot code outside 11..26 (bit 7 ignored).
bool calibrationFirmwareSupported(quint8 bootCode, quint32 calibrationSize);
