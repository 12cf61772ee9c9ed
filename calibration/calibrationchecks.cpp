/*
 * Reads the settings window's field texts as numbers, checks them against the screen size in
 * pixels and gathers translated messages for values out of range. checkAreaWindow yields the
 * target area and its corners, checkTargetMargins the margins and point counts; layoutTargets
 * combines them into target positions in frame units 0..32767.
 */
#include "calibration/calibrationchecks.h"

#include "calibration/calibrationblock.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
const int MIN_AREA_WIDTH = 320;
const int MIN_AREA_HEIGHT = 240;
// A pixel p on a screen of S pixels maps to p·32768/S frame units.
const qint64 FRAME_UNITS = 32768;

QString translated(const char *text)
{
    return QCoreApplication::translate("subw_calibrateConf", text);
}

// Example: 1920 on a 1920-pixel screen gives 32768, clamped to 32767. screenSize must not be 0.
qint32 frameUnits(qint64 pixels, int screenSize)
{
    return qint32(std::min<qint64>(pixels * FRAME_UNITS / screenSize, 32767));
}

// One margin: stored when within S/30..S, else the default S/20 with the words that say so.
quint16 checkMargin(const QString &field, int screenSize, const char *name, QString &message)
{
    // Example: on a 1920-pixel width the range is 64..1920, and a rejected value becomes 96, with
    // a message naming both bounds and the default.
    const qint64 value = fieldNumber(field);
    if (value >= screenSize / 30 && value <= screenSize)
        return quint16(value);
    message += translated(name) + QStringLiteral("(%1,%2), ").arg(screenSize / 30).arg(screenSize) +
               QCoreApplication::translate("subw_calibrateConf", "UseDefault") +
               QStringLiteral(" %1!\n").arg(screenSize / 20);
    return quint16(screenSize / 20);
}
} // namespace

// Text that is not a base-10 integer, or that overflows 64 bits, yields 0.
qint64 fieldNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? value : 0;
}

AreaCheck checkAreaWindow(const AreaFields &fields, int screenWidth, int screenHeight)
{
    AreaCheck check;
    // The area starts as the whole screen; each field replaces its part only when in range, so a
    // rejected field leaves the full-screen value.
    check.area = {0, 0, screenWidth, screenHeight};
    if (fields.windowArea) {
        const qint64 x = fieldNumber(fields.offsetX);
        if (x < 0 || x >= screenWidth)
            check.message += QStringLiteral("Window Offset x out of range!\n");
        else
            check.area.x = int(x);
        const qint64 y = fieldNumber(fields.offsetY);
        if (y < 0 || y >= screenHeight)
            check.message +=
                QCoreApplication::translate("subw_calibrateConf", "Window Offset y out of range!") +
                QLatin1Char('\n');
        else
            check.area.y = int(y);
        const qint64 w = fieldNumber(fields.width);
        // Width is checked against the accepted x, or 0 when x was rejected. Example: x 1700 and
        // width 320 on 1920 pixels reach 2020 and are refused.
        if (w < MIN_AREA_WIDTH || check.area.x + w > screenWidth)
            check.message +=
                QCoreApplication::translate("subw_calibrateConf", "Window Width out of range!") +
                QLatin1Char('\n');
        else
            check.area.width = int(w);
        const qint64 h = fieldNumber(fields.height);
        if (h < MIN_AREA_HEIGHT || check.area.y + h > screenHeight)
            check.message +=
                QCoreApplication::translate("subw_calibrateConf", "Window Height out of range!") +
                QLatin1Char('\n');
        else
            check.area.height = int(h);
    }
    if (!check.message.isEmpty())
        return check;
    // Corners are computed only when masking, else they stay 0, 0, 32767, 32767; the positive
    // sizes keep frameUnits from dividing by zero.
    if (fields.maskOutside && screenWidth > 0 && screenHeight > 0) {
        const CalibrationArea &a = check.area;
        check.corners = {frameUnits(a.x, screenWidth), frameUnits(a.y, screenHeight),
                         frameUnits(qint64(a.x) + a.width, screenWidth),
                         frameUnits(qint64(a.y) + a.height, screenHeight)};
    }
    check.ok = true;
    return check;
}

MarginCheck checkTargetMargins(const MarginFields &fields, int screenWidth, int screenHeight)
{
    MarginCheck check;
    check.xPoints = quint8(std::clamp<qint64>(fieldNumber(fields.xPoints), 0, 255));
    check.yPoints = quint8(std::clamp<qint64>(fieldNumber(fields.yPoints), 0, 255));
    check.margins.left =
        checkMargin(fields.left, screenWidth,
                    QT_TRANSLATE_NOOP("subw_calibrateConf", "InvalidParamLeft"), check.message);
    check.margins.right =
        checkMargin(fields.right, screenWidth,
                    QT_TRANSLATE_NOOP("subw_calibrateConf", "InvalidParamRight"), check.message);
    check.margins.up =
        checkMargin(fields.up, screenHeight,
                    QT_TRANSLATE_NOOP("subw_calibrateConf", "InvalidParamUp"), check.message);
    check.margins.down =
        checkMargin(fields.down, screenHeight,
                    QT_TRANSLATE_NOOP("subw_calibrateConf", "InvalidParamDown"), check.message);
    // All four margins are checked, so the message lists each rejected one; ok is false if any
    // fell back, though each margin still holds a usable value.
    check.ok = check.message.isEmpty();
    return check;
}

bool layoutTargets(CalibrationRecord &capture, const CalibrationArea &area,
                   const TargetMargins &margins, int screenWidth, int screenHeight, bool centres)
{
    if (screenWidth <= 0 || screenHeight <= 0)
        return false;
    capture.flags = 0;
    // At least 2 keeps the divisions by xPoints − 1 and yPoints − 1 above zero; at most 6 keeps 36
    // targets and 25 centres within the 61 points.
    capture.xPoints =
        quint8(std::clamp<int>(capture.xPoints, MIN_TARGETS_PER_AXIS, MAX_TARGETS_PER_AXIS));
    capture.yPoints =
        quint8(std::clamp<int>(capture.yPoints, MIN_TARGETS_PER_AXIS, MAX_TARGETS_PER_AXIS));
    capture.count = 0;
    capture.points = {};
    const qint64 W = screenWidth, H = screenHeight;
    const qint32 x0 = qint32((qint64(margins.left) + area.x) * FRAME_UNITS / W);
    const qint32 y0 = qint32((qint64(margins.up) + area.y) * FRAME_UNITS / H);
    // The span from the left target to the right one split into xPoints − 1 integer steps.
    // Example: full 1920×1080 area, margins 96, three columns: x0 1638, right end 31129, dx 14745,
    // targets at 1638, 16383, 31128.
    const qint32 dx =
        (qint32((qint64(area.width) - margins.right + area.x) * FRAME_UNITS / W) - x0) /
        (capture.xPoints - 1);
    const qint32 dy =
        (qint32((qint64(area.height) - margins.down + area.y) * FRAME_UNITS / H) - y0) /
        (capture.yPoints - 1);
    auto add = [&capture](qint32 x, qint32 y) {
        CalibrationPoint &point = capture.points[capture.count++];
        point.targetX = x;
        point.targetY = y;
    };
    for (int i = 0; i < capture.xPoints; ++i) {
        for (int j = 0; j < capture.yPoints; ++j)
            add(x0 + i * dx, y0 + j * dy);
        // Each centre sits half a step right and down of a cell and follows its column's targets,
        // so columns and centre columns interleave in capture order.
        if (centres && i < capture.xPoints - 1)
            for (int j = 0; j < capture.yPoints - 1; ++j)
                add(x0 + i * dx + dx / 2, y0 + dy / 2 + j * dy);
    }
    return true;
}

bool calibrationFirmwareSupported(quint8 bootCode, quint32 calibrationSize)
{
    // With bit 7 masked off, codes 139..154 are refused just like 11..26.
    const int code = bootCode & 0x7F;
    if (code >= 11 && code <= 26)
        return false;
    return calibrationImageSizeValid(calibrationSize);
}
