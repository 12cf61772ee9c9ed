#pragma once
// The capture of the calibration targets: a ring of the frame's touch frames, filled as they
// arrive, and the step that takes them every capture tick and walks the targets. A value class
// without widgets, so that tests drive it frame by frame; the target window owns one.
//
// Thread: GUI thread only (the link hands frames over from its reply handling, which runs there).

#include "calibration/calibrationrecord.h"

#include <array>

struct TouchPoint;

class CaptureMachine
{
public:
    static constexpr int ringSlots = 256;
    static constexpr int maxFramePoints = 10;
    static constexpr int progressStep = 10;
    static constexpr int progressDone = 100;
    static constexpr int averageFrom = 70;  // from this progress on, touches are averaged
    static constexpr int holdToCapture = 5; // matching frames after the first that start a capture
    static constexpr int maxIdleTicks = 3;  // the next idle tick clears the progress
    static constexpr int maxDualFrames = 100; // more two-point frames close the window
    static constexpr quint32 STATUS_TOUCHING = 9;

    enum State { Waiting = 0, Holding = 1, Capturing = 2 };

    struct TouchFrame
    {
        struct Entry
        {
            qint32 x = 0;
            qint32 y = 0;
            quint8 id = 0;
            quint8 status = 0;
        };
        quint8 count = 0;
        std::array<Entry, maxFramePoints> points{};
    };

    // What the window does after a step.
    struct Step
    {
        bool redraw = false; // draw the progress of `point` at `progress`
        bool close = false;  // the run is over (complete, or a two-finger hold)
        int point = 0;
        int progress = 0;
    };

    // A new run: indexes, state and progress back to their start.
    void start();
    // Keeps the touching points (at most 10) of a frame of `count` points (at most 64 are
    // read). False when the ring is full: the frame is dropped rather than overwrite frames not
    // yet taken.
    bool pushTouchFrame(int count, const TouchPoint *points);
    // One capture tick over the frames that arrived since the last; walks `capture`.
    Step capturePointStep(CalibrationRecord &capture);

    int pendingFrames() const { return (ringWrite - ringRead + ringSlots) % ringSlots; }

    int currentPoint = 0;
    int pointProgress = 0;
    int touchId = 0;
    int captureState = Waiting;
    quint16 ringWrite = 0;
    quint16 ringRead = 0;

private:
    void takeOnePointFrame(const TouchFrame::Entry &touch, CalibrationRecord &capture);

    std::array<TouchFrame, ringSlots> ring{};
};
