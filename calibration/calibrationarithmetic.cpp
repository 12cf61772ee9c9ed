/*
 * Fits an affine map from touch coordinates to target coordinates, X = k0 u + k1 v + k2 and Y = k3
 * u + k4 v + k5, solving three points exactly and more points by least squares. The fit is then
 * judged by its mean distance to the targets in pixels, converted to millimetres over the frame's
 * width and compared with a 3 mm limit. Coefficients can be widened for edge extensions, and
 * target points or area rectangles rotated about ROTATION_PIVOT for a display direction. Targets
 * are on a 0 to 32768 scale, as the pixel conversion shows; the texts are translated in the
 * calibration dialog's context.
 */
#include "calibration/calibrationarithmetic.h"

#include <QCoreApplication>

#include <cmath>

namespace {
const char *const CONTEXT = "subw_calibrateConf";
// Determinants below this, negative ones included, count as a degenerate point layout.
const double MIN_DETERMINANT = 0.0001;
const double LAMP_PITCH_MM = 5.96;
const double ERROR_LAMP_PITCH_MM = 5.969;
// Turns a fraction of the frame's width into target units.
const float EXTENSION_SCALE = 32767.0f;
const float LARGE_ERROR_MM = 3.0f;

// One equation of the 3 x 3 system: U, V and the two targets.
struct Row
{
    double u = 0;
    double v = 0;
    double tx = 0;
    double ty = 0;
};

// K for one target column of the system (tx or ty).
void solve(const Row (&r)[3], double D, double Row::*t, double *out)
{
    const double t0 = r[0].*t, t1 = r[1].*t, t2 = r[2].*t;
    out[0] = ((t0 - t2) * (r[1].v - r[2].v) - (t1 - t2) * (r[0].v - r[2].v)) / D;
    out[1] = ((t1 - t2) * (r[0].u - r[2].u) - (t0 - t2) * (r[1].u - r[2].u)) / D;
    out[2] = (r[0].v * (t1 * r[2].u - t2 * r[1].u) + r[1].v * (t2 * r[0].u - t0 * r[2].u) +
              r[2].v * (t0 * r[1].u - t1 * r[0].u)) /
             D;
}

// The old values are kept first, because x and y are each computed from both. Clockwise 90 maps
// (x, y) to (P - y, x); unknown directions leave the point alone.
void rotatePoint(qint32 &x, qint32 &y, short direction)
{
    const qint32 ox = x, oy = y;
    switch (direction) {
    case DIRECTION_CLOCKWISE_90:
        x = ROTATION_PIVOT - oy;
        y = ox;
        break;
    case DIRECTION_180:
        x = ROTATION_PIVOT - ox;
        y = ROTATION_PIVOT - oy;
        break;
    case DIRECTION_COUNTER_CLOCKWISE_90:
        x = oy;
        y = ROTATION_PIVOT - ox;
        break;
    default:
        break;
    }
}
} // namespace

bool fitAffine(Coefficients &k, const CalibrationRecord &capture)
{
    const int n = qMin<int>(capture.count, MAX_CALIBRATION_POINTS);
    // With fewer than three points the fit fails and k is left as it was.
    if (n < 3)
        return false;
    Row rows[3];
    if (n == 3) {
        for (int i = 0; i < 3; ++i) {
            const CalibrationPoint &p = capture.points[size_t(i)];
            rows[i] = {double(p.touchX), double(p.touchY), double(p.targetX), double(p.targetY)};
        }
    } else {
        // Each least-squares normal equation is divided by its leading sum, so the same three-row
        // solver serves: row 0 is the equation weighted by u over the sum of u, row 1 by v over
        // the sum of v, row 2 the means.
        double su = 0, sv = 0, suu = 0, svv = 0, suv = 0, sx = 0, sy = 0, sxu = 0, sxv = 0, syu = 0,
               syv = 0;
        for (int i = 0; i < n; ++i) {
            const CalibrationPoint &p = capture.points[size_t(i)];
            const double u = p.touchX, v = p.touchY, tx = p.targetX, ty = p.targetY;
            su += u;
            sv += v;
            suu += u * u;
            svv += v * v;
            suv += u * v;
            sx += tx;
            sy += ty;
            sxu += tx * u;
            sxv += tx * v;
            syu += ty * u;
            syv += ty * v;
        }
        rows[0] = {suu / su, suv / su, sxu / su, syu / su};
        rows[1] = {suv / sv, svv / sv, sxv / sv, syv / sv};
        rows[2] = {su / n, sv / n, sx / n, sy / n};
    }
    const double D = (rows[0].u - rows[2].u) * (rows[1].v - rows[2].v) -
                     (rows[1].u - rows[2].u) * (rows[0].v - rows[2].v);
    // A zero sum of u or v makes D NaN, which no comparison refuses: check it is a number.
    if (!std::isfinite(D) || D < MIN_DETERMINANT)
        return false;
    double result[6];
    solve(rows, D, &Row::tx, result);
    solve(rows, D, &Row::ty, result + 3);
    // Built apart from k, so k changes only when all six values are finite.
    Coefficients fitted;
    for (int i = 0; i < 6; ++i) {
        fitted[size_t(i)] = float(result[i]);
        if (!std::isfinite(fitted[size_t(i)]))
            return false;
    }
    k = fitted;
    return true;
}

float averageErrorPixels(const Coefficients &k, const CalibrationRecord &capture, int screenWidth,
                         int screenHeight)
{
    const int n = qMin<int>(capture.count, MAX_CALIBRATION_POINTS);
    if (n == 0)
        return 0.0f;
    const float w = float(screenWidth), h = float(screenHeight);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const CalibrationPoint &p = capture.points[size_t(i)];
        const float u = float(p.touchX), v = float(p.touchY);
        const float X = k[0] * u + k[1] * v + k[2];
        const float Y = k[3] * u + k[4] * v + k[5];
        // The product is taken in 64 bits; target 16384 on a 1920-pixel width is 960 pixels.
        const float px = float(qint64(p.targetX) * screenWidth) / 32768.0f;
        const float py = float(qint64(p.targetY) * screenHeight) / 32768.0f;
        const float qx = (X + 0.5f) * w / 32768.0f;
        const float qy = (Y + 0.5f) * h / 32768.0f;
        sum += std::sqrt((px - qx) * (px - qx) + (py - qy) * (py - qy));
    }
    return sum / float(n);
}

float errorPixelsToMm(float pixels, int xLedCount, int screenWidth)
{
    if (screenWidth == 0)
        return 0.0f;
    // The width is truncated to whole millimetres: 120 lamps give 716 mm, so 10 pixels on 1920 are
    // about 3.73 mm, over the 3 mm limit.
    const int frameWidthMm = int(xLedCount * ERROR_LAMP_PITCH_MM);
    return float(frameWidthMm) * pixels / float(screenWidth);
}

bool largeCalibrationError(float millimetres)
{
    return millimetres > LARGE_ERROR_MM;
}

bool applyEdgeExtension(Coefficients &k, int left, int right, int up, int down, int xLedCount,
                        int yLedCount)
{
    if (xLedCount <= 0 || yLedCount <= 0)
        return false;
    // With 120 lamps bx is 715.2; left and right of 10 give cx of about 1.028, and k2 first loses
    // about 458 target units before scaling.
    const float bx = float(xLedCount * LAMP_PITCH_MM);
    const float cx = (float(qint64(left) + right) + bx) / bx;
    k[0] = k[0] * cx;
    k[1] = k[1] * cx;
    k[2] = (k[2] - float(left) / bx * EXTENSION_SCALE) * cx;
    const float by = float(yLedCount * LAMP_PITCH_MM);
    const float cy = (float(qint64(up) + down) + by) / by;
    k[3] = k[3] * cy;
    k[4] = k[4] * cy;
    k[5] = (k[5] - float(up) / by * EXTENSION_SCALE) * cy;
    return true;
}

// Only the targets turn; the touch coordinates stay as captured.
void rotatePoints(CalibrationRecord &capture, short direction)
{
    const int n = qMin<int>(capture.count, MAX_CALIBRATION_POINTS);
    for (int i = 0; i < n; ++i) {
        CalibrationPoint &p = capture.points[size_t(i)];
        rotatePoint(p.targetX, p.targetY, direction);
    }
}

void rotateAreaRect(std::array<qint32, 4> &rect, short direction)
{
    if (direction != DIRECTION_CLOCKWISE_90 && direction != DIRECTION_180 &&
        direction != DIRECTION_COUNTER_CLOCKWISE_90)
        return;
    rotatePoint(rect[0], rect[1], direction);
    rotatePoint(rect[2], rect[3], direction);
    // Rotation can swap which corner is smaller, so each axis is put back in order, smaller value
    // first.
    if (rect[0] > rect[2])
        std::swap(rect[0], rect[2]);
    if (rect[1] > rect[3])
        std::swap(rect[1], rect[3]);
}

QString displayDirectionText(int direction)
{
    static const char *const texts[DISPLAY_DIRECTION_COUNT] = {
        QT_TRANSLATE_NOOP("subw_calibrateConf", "[不旋转]"),
        QT_TRANSLATE_NOOP("subw_calibrateConf", "[顺时针旋转90°]"),
        QT_TRANSLATE_NOOP("subw_calibrateConf", "[旋转180°]"),
        QT_TRANSLATE_NOOP("subw_calibrateConf", "[逆时针旋转90°]"),
    };
    if (direction < 0 || direction >= DISPLAY_DIRECTION_COUNT)
        return QString();
    return QCoreApplication::translate(CONTEXT, texts[direction]);
}

// Orientation 1 gives counter-clockwise 90 and 3 gives clockwise 90; anything outside 0 to 3 gives
// -1.
int directionOfOrientation(int orientation)
{
    static const int codes[4] = {DIRECTION_NONE, DIRECTION_COUNTER_CLOCKWISE_90, DIRECTION_180,
                                 DIRECTION_CLOCKWISE_90};
    return orientation >= 0 && orientation <= 3 ? codes[orientation] : -1;
}

QString orientationText(int orientation)
{
    static const char *const texts[4] = {
        QT_TRANSLATE_NOOP("subw_calibrateConf", "[横向]"),
        QT_TRANSLATE_NOOP("subw_calibrateConf", "[纵向]"),
        QT_TRANSLATE_NOOP("subw_calibrateConf", "[横向翻转]"),
        QT_TRANSLATE_NOOP("subw_calibrateConf", "[纵向翻转]"),
    };
    // Orientations outside 0 to 3 give an empty string.
    if (orientation < 0 || orientation > 3)
        return QString();
    return QCoreApplication::translate(CONTEXT, texts[orientation]);
}
