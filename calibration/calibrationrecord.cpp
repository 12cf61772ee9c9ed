/*
 * Defines the shared calibration state; resetCalibrationState returns every global, the capture
 * counters included, to its default-constructed or zero value.
 */
#include "calibration/calibrationrecord.h"

CalibrationRecord calibrationCapture;
CalibrationRecord savedCapture;
CalibrationArea calibrationArea;
TargetMargins targetMargins;
ScreenOrigin calibrationScreenOrigin;
int idleTicks = 0;
int holdFrames = 0;
int dualTouchFrames = 0;

void resetCalibrationState()
{
    calibrationCapture = CalibrationRecord();
    savedCapture = CalibrationRecord();
    calibrationArea = CalibrationArea();
    targetMargins = TargetMargins();
    calibrationScreenOrigin = ScreenOrigin();
    idleTicks = 0;
    holdFrames = 0;
    dualTouchFrames = 0;
}
