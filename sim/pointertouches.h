#pragma once
// Touches of the simulated frame made with a pointer (the mouse in an interactive run): one
// contact per press with a new id (1 to 255, then 1 again: never 0), touching (status 9) while
// held, then one released report (status 8). The frame asks for them at every touch frame
// through its touch source.
//
// Threads: press, move and release come from the GUI thread; reports from whichever thread moves
// the simulator's time. One mutex guards the state.

#include "sim/frameencoder.h"

#include <memory>
#include <mutex>
#include <vector>

class FrameSim;

class PointerTouches
{
public:
    // Width and height of a contact, in frame units: about a fingertip.
    static constexpr quint16 contactSize = 300;

    // Coordinates in frame units, 0..32767. A press while another contact is held releases it.
    void press(quint16 x, quint16 y);
    void move(quint16 x, quint16 y);
    void release();
    // The contacts of one touch frame. A contact released before any frame reported it is still
    // reported touching once, so a quick click is seen.
    std::vector<FrameEncoder::TouchReport> reports();

private:
    struct Contact
    {
        FrameEncoder::TouchReport report;
        bool held = true;
        bool reported = false; // a frame has reported it touching
        bool gone = false;     // its released report went out
    };
    void releaseHeld();

    std::mutex m_mutex;
    std::vector<Contact> m_contacts;
    quint8 m_nextId = 1; // 1..255, never 0
};

// Makes `touches` the frame's touch source; the frame keeps them alive.
void routePointerTouches(FrameSim &frame, const std::shared_ptr<PointerTouches> &touches);
