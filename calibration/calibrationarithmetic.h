#pragma once
// The affine fit from touch to target coordinates, its error, the edge extension and the
// rotations by the display direction. Pure functions; any thread.

#include "calibration/calibrationrecord.h"

#include <QString>

#include <array>

// K0..K5: X = K0·u + K1·v + K2, Y = K3·u + K4·v + K5, touch (u, v) to target (X, Y).
using Coefficients = std::array<float, 6>;

// Direction codes of the display direction combo: how the shown picture is rotated.
enum DisplayDirection : short {
    DIRECTION_NONE = 0,
    DIRECTION_CLOCKWISE_90 = 1,
    DIRECTION_180 = 2,
    DIRECTION_COUNTER_CLOCKWISE_90 = 3,
};
constexpr int DISPLAY_DIRECTION_COUNT = 4;
// Rotations pivot on this value; a rotated coordinate can be 32768.
constexpr int ROTATION_PIVOT = 32768;

// Least-squares fit over the capture's points (exactly through them for three). False, with `k`
// unchanged, below three points, when the three equations are degenerate (D below 0.0001 or
// negative) and when anything is not a finite number.
bool fitAffine(Coefficients &k, const CalibrationRecord &capture);

// Mean distance in pixels between each target and its touch mapped by `k`, on a screen of
// width x height pixels; 0 for a capture without points.
float averageErrorPixels(const Coefficients &k, const CalibrationRecord &capture, int screenWidth,
                         int screenHeight);

// Pixels to millimetres along the frame's X axis (xLedCount lamps of 5.969 mm); 0 without a
// screen width.
float errorPixelsToMm(float pixels, int xLedCount, int screenWidth);
// A mean error that asks for calibrating again: above 3 mm (3 mm itself is still good).
bool largeCalibrationError(float millimetres);

// Stretches `k` so that the touch edges reach beyond the screen by the extensions (mm). False,
// with `k` unchanged, when a lamp count is not positive: the stretch divides by it.
bool applyEdgeExtension(Coefficients &k, int left, int right, int up, int down, int xLedCount,
                        int yLedCount);

// Every target of the capture turned by the direction; touches stay. Unknown codes change
// nothing.
void rotatePoints(CalibrationRecord &capture, short direction);
// x0, y0, x1, y1 turned by the direction, then reordered so that x0 <= x1 and y0 <= y1.
// Direction 0 and unknown codes change nothing, the order included.
void rotateAreaRect(std::array<qint32, 4> &rect, short direction);

// The combo items of the direction codes, translated in the settings window's context.
QString displayDirectionText(int direction);
// The display's orientation (0 landscape, 1 portrait, 2 landscape flipped, 3 portrait flipped)
// as a direction code, -1 outside 0..3.
int directionOfOrientation(int orientation);
// "[横向]" and the others, translated; empty outside 0..3.
QString orientationText(int orientation);
