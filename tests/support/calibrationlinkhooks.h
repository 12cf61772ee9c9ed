#pragma once
// Link hooks for calibration runs: the link reaches the target window as the application's hooks
// do. The draw test exists and is not active, so connecting leaves the report mode to the
// calibration.

#include "calibration/subw_calibrate.h"
#include "windowkit/globals.h"

#include "support/recordinglinkhooks.h"

class CalibrationLinkHooks : public RecordingLinkHooks
{
public:
    CalibrationLinkHooks() { drawExists = true; }
    void calibrationPushTouchFrame(int count, const TouchPoint *points) override
    {
        if (calibrateWindow && !calibrateWindow->isHidden())
            calibrateWindow->pushTouchFrame(count, points);
    }
};
