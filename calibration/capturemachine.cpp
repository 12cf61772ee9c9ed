/*
 * Buffers touch frames in a ring and, one capture tick at a time, turns them into touch positions
 * for the capture's targets. capturePointStep drains every pending frame per tick, feeds one-point
 * frames to a Waiting, Holding, Capturing machine and advances progress. start() leaves the global
 * counters idleTicks, holdFrames and dualTouchFrames unchanged.
 */
#include "calibration/capturemachine.h"

#include "link/adframe.h"

#include <algorithm>

void CaptureMachine::start()
{
    currentPoint = 0;
    pointProgress = 0;
    touchId = 0;
    captureState = Waiting;
    ringWrite = 0;
    ringRead = 0;
}

bool CaptureMachine::pushTouchFrame(int count, const TouchPoint *points)
{
    // One slot stays empty so a full ring (next equals ringRead) differs from an empty one; at
    // most 255 frames wait.
    const quint16 next = quint16((ringWrite + 1) % ringSlots);
    if (next == ringRead)
        return false;
    TouchFrame &frame = ring[ringWrite];
    frame = TouchFrame();
    const int available = points ? std::clamp(count, 0, int(MAX_TOUCH_POINTS)) : 0;
    for (int i = 0; i < available && frame.count < maxFramePoints; ++i) {
        const TouchPoint &point = points[i];
        if (point.status != STATUS_TOUCHING)
            continue;
        TouchFrame::Entry &entry = frame.points[frame.count++];
        entry.x = point.x;
        entry.y = point.y;
        entry.id = point.id;
        entry.status = quint8(point.status);
    }
    ringWrite = next;
    return true;
}

CaptureMachine::Step CaptureMachine::capturePointStep(CalibrationRecord &capture)
{
    Step step;
    if (ringRead == ringWrite) {
        // Three idle ticks pass quietly; after that idleTicks stays at 3, so every further idle
        // tick clears the progress and touchId.
        if (idleTicks < maxIdleTicks) {
            ++idleTicks;
            return step;
        }
        pointProgress = 0;
        touchId = 0;
        step.redraw = true;
        step.point = currentPoint;
        return step;
    }
    idleTicks = 0;
    int lastCount = -1;
    while (ringRead != ringWrite) {
        const TouchFrame &frame = ring[ringRead];
        ringRead = quint16((ringRead + 1) % ringSlots);
        lastCount = frame.count;
        if (frame.count == 2) {
            // Two-point frames count across ticks; the 101st in a row asks to close and restarts
            // the count.
            if (++dualTouchFrames > maxDualFrames) {
                dualTouchFrames = 0;
                step.close = true;
            }
        } else {
            dualTouchFrames = 0;
        }
        if (frame.count == 1)
            takeOnePointFrame(frame.points[0], capture);
    }
    // Progress moves only when the tick's last frame had one point: 10 such ticks reach 100 and
    // take the point.
    if (captureState == Capturing && lastCount == 1) {
        pointProgress += progressStep;
        if (pointProgress >= progressDone) {
            ++currentPoint;
            pointProgress = 0;
            captureState = Waiting;
            if (currentPoint >= capture.count) {
                capture.flags |= CAPTURE_COMPLETE;
                step.close = true;
            }
        }
    }
    step.redraw = true;
    step.point = currentPoint;
    step.progress = pointProgress;
    return step;
}

void CaptureMachine::takeOnePointFrame(const TouchFrame::Entry &touch, CalibrationRecord &capture)
{
    const bool touching = touch.status == STATUS_TOUCHING;
    const bool matching = touching && touch.id == touchId;
    const bool onTarget =
        currentPoint >= 0 && currentPoint < capture.count && currentPoint < MAX_CALIBRATION_POINTS;
    switch (captureState) {
    case Waiting:
        // A touch whose id equals touchId never starts a hold, so a new id, or idle ticks
        // resetting touchId, must come before the next point.
        if (touching && touch.id != touchId) {
            touchId = touch.id;
            pointProgress = 0;
            holdFrames = 0;
            captureState = Holding;
        }
        break;
    case Holding:
        if (!matching) {
            pointProgress = 0;
            captureState = Waiting;
        } else if (++holdFrames >= holdToCapture) {
            if (onTarget) {
                capture.points[size_t(currentPoint)].touchX = touch.x;
                capture.points[size_t(currentPoint)].touchY = touch.y;
            }
            holdFrames = 0;
            captureState = Capturing;
        }
        break;
    case Capturing:
        if (!matching) {
            pointProgress = 0;
            captureState = Waiting;
        } else if (pointProgress >= averageFrom && onTarget) {
            CalibrationPoint &point = capture.points[size_t(currentPoint)];
            point.touchX = (touch.x + point.touchX) / 2;
            point.touchY = (touch.y + point.touchY) / 2;
        }
        break;
    default:
        break;
    }
}
