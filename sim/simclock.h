#pragma once
// Time as the simulated frame sees it: a manual clock that tests move explicitly, or the real
// monotonic clock for interactive runs. Microseconds from the clock's start.

#include <QElapsedTimer>
#include <QtGlobal>

#include <atomic>

class SimClock
{
public:
    virtual ~SimClock() = default;
    // Any thread.
    virtual qint64 nowMicroseconds() const = 0;
    virtual bool isManual() const = 0;
};

class ManualSimClock : public SimClock
{
public:
    qint64 nowMicroseconds() const override { return m_now.load(); }
    bool isManual() const override { return true; }
    // Any thread; time never goes back.
    void advanceMicroseconds(qint64 microseconds)
    {
        if (microseconds > 0)
            m_now.fetch_add(microseconds);
    }

private:
    std::atomic<qint64> m_now{0};
};

class RealSimClock : public SimClock
{
public:
    RealSimClock() { m_timer.start(); }
    qint64 nowMicroseconds() const override { return m_timer.nsecsElapsed() / 1000; }
    bool isManual() const override { return false; }

private:
    QElapsedTimer m_timer;
};
