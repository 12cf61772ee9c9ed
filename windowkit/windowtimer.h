#pragma once
// A window's repeating timer, used like QBasicTimer: start(period, window) delivers a
// QTimerEvent with timerId() to the window's timerEvent every period until stop().
// In the program it is a QBasicTimer. While a ManualWindowClock exists, timers started then run
// on that clock instead: tests move time by hand and the events come at their periods of it,
// in the order they fall due, never by themselves. GUI thread only.

#include <QBasicTimer>
#include <QPointer>

#include <map>

class QObject;

class WindowTimer
{
public:
    WindowTimer() = default;
    ~WindowTimer() { stop(); }
    WindowTimer(const WindowTimer &) = delete;
    WindowTimer &operator=(const WindowTimer &) = delete;

    // Restarts a running timer: the next event comes one whole period from now.
    void start(int milliseconds, QObject *receiver);
    void stop();
    bool isActive() const;
    int timerId() const; // 0 when stopped, as QBasicTimer
    int interval() const { return m_interval; }

private:
    QBasicTimer m_timer;
    int m_manualId = -1; // a ManualWindowClock's timer, or -1
    int m_interval = 0;
};

// Time for the window timers of a test. One at a time; timers started while none exists are
// real ones and stay so.
class ManualWindowClock
{
public:
    ManualWindowClock();
    ~ManualWindowClock(); // timers still running on it stop
    ManualWindowClock(const ManualWindowClock &) = delete;
    ManualWindowClock &operator=(const ManualWindowClock &) = delete;

    // Moves time on, delivering every event that falls due on the way, earliest first (those
    // due together in the order their timers started).
    void advance(int milliseconds);
    qint64 nowMs() const { return m_now; }
    int activeTimers() const { return int(m_timers.size()); }

    static ManualWindowClock *current();

private:
    friend class WindowTimer;
    struct Entry
    {
        QPointer<QObject> receiver;
        int interval = 0;
        qint64 due = 0;
        quint64 order = 0; // start order, for events due together
    };
    int add(int milliseconds, QObject *receiver);
    void remove(int id) { m_timers.erase(id); }
    bool contains(int id) const { return m_timers.count(id) != 0; }

    std::map<int, Entry> m_timers;
    qint64 m_now = 0;
    quint64 m_starts = 0;
};
