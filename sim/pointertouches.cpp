/*
 * Keeps the pointer's contacts in a list guarded by one mutex. press releases whatever is held and
 * adds a new contact, move drags every held contact, and release ends them. reports turns the list
 * into one touch frame and drops each contact once its released report has gone out.
 * routePointerTouches hands reports to the frame as its touch source.
 */
#include "sim/pointertouches.h"

#include "sim/framesim.h"

#include <algorithm>

void PointerTouches::press(quint16 x, quint16 y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Every held contact is released first, so at most one contact is held at a time.
    releaseHeld();
    Contact contact;
    contact.report.x = x;
    contact.report.y = y;
    contact.report.width = contactSize;
    contact.report.height = contactSize;
    contact.report.id = m_nextId;
    // The calibration capture takes 0 as the finger it followed last: a first contact with id 0
    // would not start it.
    m_nextId = m_nextId == 255 ? 1 : quint8(m_nextId + 1);
    m_contacts.push_back(contact);
}

void PointerTouches::move(quint16 x, quint16 y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Contact &contact : m_contacts) {
        if (contact.held) {
            contact.report.x = x;
            contact.report.y = y;
        }
    }
}

void PointerTouches::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    releaseHeld();
}

void PointerTouches::releaseHeld()
{
    for (Contact &contact : m_contacts)
        contact.held = false;
}

std::vector<FrameEncoder::TouchReport> PointerTouches::reports()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<FrameEncoder::TouchReport> points;
    for (Contact &contact : m_contacts) {
        FrameEncoder::TouchReport point = contact.report;
        // A contact released before any frame saw it is still reported touching once. A press and
        // release between two frames yields status 9, then 8, then the contact is removed.
        if (contact.held || !contact.reported) {
            point.status = 9;
            contact.reported = true;
        } else {
            point.status = 8;
            contact.gone = true;
        }
        points.push_back(point);
    }
    // Removal waits until after the loop, so each released contact goes out as status 8 in exactly
    // one frame.
    m_contacts.erase(std::remove_if(m_contacts.begin(), m_contacts.end(),
                                    [](const Contact &contact) { return contact.gone; }),
                     m_contacts.end());
    return points;
}

void routePointerTouches(FrameSim &frame, const std::shared_ptr<PointerTouches> &touches)
{
    // The lambda keeps its own copy of the shared pointer and ignores the time it is given.
    frame.setTouchSource([touches](qint64) { return touches->reports(); });
}
