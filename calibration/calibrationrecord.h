#pragma once
// One calibration capture and the program-wide values the calibration windows share.
//
// Thread: GUI thread only.

#include <QtGlobal>

#include <array>

constexpr int MAX_CALIBRATION_POINTS = 61; // 6 x 6 targets and 5 x 5 centres
constexpr quint32 CAPTURE_COMPLETE = 0x1;  // flags bit: every target was taken
constexpr int MIN_TARGETS_PER_AXIS = 2;
constexpr int MAX_TARGETS_PER_AXIS = 6;

// One target and where the frame saw the finger on it, in frame units 0..32767.
struct CalibrationPoint
{
    qint32 targetX = 0;
    qint32 targetY = 0;
    qint32 touchX = 0;
    qint32 touchY = 0;
};

struct CalibrationRecord
{
    quint32 flags = 0;
    quint8 xPoints = 0; // targets per row (columns)
    quint8 yPoints = 0; // targets per column (rows)
    quint8 count = 0;   // targets laid out, at most MAX_CALIBRATION_POINTS
    std::array<CalibrationPoint, MAX_CALIBRATION_POINTS> points{};

    bool complete() const { return (flags & CAPTURE_COMPLETE) != 0; }
};

// The part of the screen that holds the targets, in screen pixels.
struct CalibrationArea
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Distance of the outer targets from the edges of calibrationArea, in pixels.
struct TargetMargins
{
    quint16 left = 0;
    quint16 right = 0;
    quint16 up = 0;
    quint16 down = 0;
};

// The settings window's window-area offset fields as numbers.
struct ScreenOrigin
{
    int x = 0;
    int y = 0;
};

extern CalibrationRecord calibrationCapture; // the current capture
extern CalibrationRecord savedCapture;       // the last complete single-area capture, unrotated
extern CalibrationArea calibrationArea;
extern TargetMargins targetMargins;
extern ScreenOrigin calibrationScreenOrigin;

// The capture machine's counters. They live across runs, as the frame's behaviour expects.
extern int idleTicks;       // capture ticks without a new touch frame
extern int holdFrames;      // matching frames while a target is held
extern int dualTouchFrames; // consecutive two-point frames

// Everything above back to its start values (tests, between cases).
void resetCalibrationState();
