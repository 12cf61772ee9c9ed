#include "windowkit/windowtimer.h"

#include <QCoreApplication>
#include <QTimerEvent>

namespace {
ManualWindowClock *installedClock = nullptr;
// Far above the ids Qt gives its own timers, and never given twice, so an event of a stopped
// manual timer is never taken for a live one.
int nextManualId = 0x40000000;
} // namespace

void WindowTimer::start(int milliseconds, QObject *receiver)
{
    stop();
    m_interval = milliseconds;
    if (installedClock)
        m_manualId = installedClock->add(milliseconds, receiver);
    else
        m_timer.start(milliseconds, receiver);
}

void WindowTimer::stop()
{
    if (m_manualId >= 0 && installedClock)
        installedClock->remove(m_manualId);
    m_manualId = -1;
    m_timer.stop();
}

bool WindowTimer::isActive() const
{
    if (m_manualId >= 0)
        return installedClock && installedClock->contains(m_manualId);
    return m_timer.isActive();
}

int WindowTimer::timerId() const
{
    if (m_manualId >= 0)
        return isActive() ? m_manualId : 0;
    return m_timer.timerId();
}

ManualWindowClock::ManualWindowClock()
{
    Q_ASSERT(!installedClock);
    installedClock = this;
}

ManualWindowClock::~ManualWindowClock()
{
    if (installedClock == this)
        installedClock = nullptr;
}

ManualWindowClock *ManualWindowClock::current()
{
    return installedClock;
}

int ManualWindowClock::add(int milliseconds, QObject *receiver)
{
    const int id = nextManualId++;
    Entry entry;
    entry.receiver = receiver;
    entry.interval = qMax(0, milliseconds);
    entry.due = m_now + entry.interval;
    entry.order = m_starts++;
    m_timers[id] = entry;
    return id;
}

void ManualWindowClock::advance(int milliseconds)
{
    const qint64 end = m_now + qMax(0, milliseconds);
    for (;;) {
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.due > end)
                continue;
            if (next == m_timers.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.order < next->second.order))
                next = it;
        }
        if (next == m_timers.end())
            break;
        const int id = next->first;
        Entry &entry = next->second;
        m_now = entry.due;
        // A zero period fires once per millisecond of clock time, so time still moves on.
        entry.due += qMax(1, entry.interval);
        const QPointer<QObject> receiver = entry.receiver;
        if (!receiver) {
            m_timers.erase(next);
            continue;
        }
        QTimerEvent event(id);
        QCoreApplication::sendEvent(receiver, &event); // may start and stop timers
    }
    m_now = end;
}
