// Window timers: real QBasicTimers in the program, and on a test's manual clock events that come
// only as the test moves time, at their periods and in the order they fall due.
#include "windowkit/windowtimer.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QStringList>
#include <QTimerEvent>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
// Notes each timer event as "name@time" and runs what the test hooks on it.
class Receiver : public QObject
{
public:
    // Keeps the clock only to stamp each log line with its time in ms; the log is what every test
    // compares.
    Receiver(const ManualWindowClock *clock, QStringList *log) : clock(clock), log(log) {}
    WindowTimer first;
    WindowTimer second;
    // Runs inside first's event after it is logged, so a test can stop or start timers while the
    // clock is dispatching.
    std::function<void()> onFirst;

protected:
    // Compares the event's id with each timer's current id. A stopped timer reports id 0, so an
    // event reaching a stopped timer would log as unknown and fail the comparison.
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() == first.timerId()) {
            *log << QStringLiteral("first@%1").arg(clock->nowMs());
            if (onFirst)
                onFirst();
        } else if (event->timerId() == second.timerId()) {
            *log << QStringLiteral("second@%1").arg(clock->nowMs());
        } else {
            *log << QStringLiteral("unknown@%1").arg(clock->nowMs());
        }
    }

private:
    const ManualWindowClock *clock;
    QStringList *log;
};
} // namespace

// Each test makes its own ManualWindowClock, which is current until destroyed; timers started
// while it lives run on it and fire only as it advances.
class tst_windowtimer : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives two periods, the time to advance and the expected log in order; a tie goes to
    // the timer started first.
    void eventsComeAtTheirPeriodsInOrder_data()
    {
        QTest::addColumn<int>("firstPeriod");
        QTest::addColumn<int>("secondPeriod");
        QTest::addColumn<int>("advance");
        QTest::addColumn<QStringList>("events");
        // The 100 ms timer fires ten times by 1000; at 1000 both are due, and first comes before
        // second.
        QTest::newRow("100 and 1000 ms over one second")
            << 100 << 1000 << 1000
            << QStringList{"first@100", "first@200", "first@300", "first@400", "first@500",
                           "first@600", "first@700", "first@800", "first@900", "first@1000",
                           "second@1000"};
        QTest::newRow("due together: the earlier started first")
            << 50 << 50 << 100
            << QStringList{"first@50", "second@50", "first@100", "second@100"};
        // The due times merge: first at 30, 60 and 90, second at 40 and 80; its next time, 120,
        // lies past the 90 ms advance.
        QTest::newRow("interleaved periods") << 30 << 40 << 90
                                             << QStringList{"first@30", "second@40", "first@60",
                                                            "second@80", "first@90"};
        // 99 ms is one short of the first period, so nothing fires and the log stays empty.
        QTest::newRow("not yet due") << 100 << 1000 << 99 << QStringList{};
    }
    void eventsComeAtTheirPeriodsInOrder()
    {
        QFETCH(int, firstPeriod);
        QFETCH(int, secondPeriod);
        QFETCH(int, advance);
        QFETCH(QStringList, events);
        ManualWindowClock clock;
        QStringList log;
        Receiver receiver(&clock, &log);
        // Both start at time 0, first before second, and that order settles ties.
        receiver.first.start(firstPeriod, &receiver);
        receiver.second.start(secondPeriod, &receiver);
        QCOMPARE(receiver.first.interval(), firstPeriod);
        QVERIFY(receiver.first.isActive());
        // timerEvent relies on distinct ids to tell the two timers apart.
        QVERIFY(receiver.first.timerId() != receiver.second.timerId());
        // Small steps and one big step give the same events.
        for (int t = 0; t < advance; t += 10)
            clock.advance(qMin(10, advance - t));
        QCOMPARE(log, events);
        // The loop steps by 10 and ends with the remainder; for 99 that is nine steps of 10 and
        // one of 9, so the clock stands exactly at the advance.
        QCOMPARE(clock.nowMs(), qint64(advance));
    }

    void restartWaitsAWholePeriodAgain()
    {
        ManualWindowClock clock;
        QStringList log;
        Receiver receiver(&clock, &log);
        receiver.first.start(1000, &receiver);
        clock.advance(600);
        receiver.first.start(1000, &receiver); // a burst: the last start counts
        // Counted from the restart at 600, the timer is due at 1600; at 1599 nothing has fired, so
        // the due time at 1000 was dropped.
        clock.advance(999);
        QVERIFY(log.isEmpty());
        // The last millisecond brings the single event at 1600.
        clock.advance(1);
        QCOMPARE(log, QStringList{"first@1600"});
    }

    // Both timers have period 100 and first starts first, so at 100 first runs and stops second
    // before second's event at that same time.
    void stoppedTimerGivesNoEvents()
    {
        ManualWindowClock clock;
        QStringList log;
        Receiver receiver(&clock, &log);
        receiver.first.start(100, &receiver);
        receiver.second.start(100, &receiver);
        // The first stops the second from its own event, as a window's handler may.
        receiver.onFirst = [&] { receiver.second.stop(); };
        clock.advance(300);
        QCOMPARE(log, (QStringList{"first@100", "first@200", "first@300"}));
        QVERIFY(!receiver.second.isActive());
        // Once stopped, a timer is inactive and reports id 0.
        QCOMPARE(receiver.second.timerId(), 0);
        receiver.first.stop();
        clock.advance(1000);
        QCOMPARE(log.size(), 3);
        // activeTimers counts the timers the clock still holds; with both stopped it is 0, and the
        // later 1000 ms add nothing to the log.
        QCOMPARE(clock.activeTimers(), 0);
    }

    // Started from first's event at 100 with period 50, second counts from 100 and fires at 150
    // and 200 within the same advance; first, stopped by then, gives nothing at 200.
    void timerStartedInAnEventCountsFromThen()
    {
        ManualWindowClock clock;
        QStringList log;
        Receiver receiver(&clock, &log);
        receiver.first.start(100, &receiver);
        receiver.onFirst = [&] {
            receiver.first.stop();
            receiver.second.start(50, &receiver);
        };
        clock.advance(200);
        QCOMPARE(log, (QStringList{"first@100", "second@150", "second@200"}));
    }

    // Destroying the receiver takes its timer off the clock, from 1 to 0, so advancing 500 ms logs
    // nothing.
    void receiverGoneEndsItsTimers()
    {
        ManualWindowClock clock;
        QStringList log;
        auto receiver = std::make_unique<Receiver>(&clock, &log);
        receiver->first.start(100, receiver.get());
        QCOMPARE(clock.activeTimers(), 1);
        receiver.reset();
        QCOMPARE(clock.activeTimers(), 0);
        clock.advance(500);
        QVERIFY(log.isEmpty());
    }

    // A clock becomes current when made and clears that when destroyed; its timers become inactive
    // with id 0, and a further stop on them changes nothing.
    void clockGoneStopsItsTimers()
    {
        QStringList log;
        auto clock = std::make_unique<ManualWindowClock>();
        QCOMPARE(ManualWindowClock::current(), clock.get());
        Receiver receiver(clock.get(), &log);
        receiver.first.start(100, &receiver);
        clock.reset();
        QVERIFY(!ManualWindowClock::current());
        QVERIFY(!receiver.first.isActive());
        QCOMPARE(receiver.first.timerId(), 0);
        receiver.first.stop(); // harmless
        // A later clock does not take the stopped timer for one of its own.
        ManualWindowClock next;
        // Only the timer started after next was made counts toward its timers; the old one stays
        // inactive.
        receiver.second.start(100, &receiver);
        QVERIFY(!receiver.first.isActive());
        QCOMPARE(next.activeTimers(), 1);
    }

    // With no current clock, start registers a real timer with the thread's event dispatcher; a
    // later clock does not take it over, and stop unregisters it.
    void withoutClockItIsARealTimer()
    {
        QVERIFY(!ManualWindowClock::current());
        QStringList log;
        Receiver receiver(nullptr, &log);
        receiver.first.start(250, &receiver);
        QVERIFY(receiver.first.isActive());
        QCOMPARE(receiver.first.interval(), 250);
        // Registered with the thread's event dispatcher under its id, at its period.
        const QList<QAbstractEventDispatcher::TimerInfo> timers =
            QAbstractEventDispatcher::instance()->registeredTimers(&receiver);
        QCOMPARE(timers.size(), 1);
        QCOMPARE(timers.front().timerId, receiver.first.timerId());
        QCOMPARE(timers.front().interval, 250);
        // A clock made later leaves it a real timer.
        ManualWindowClock clock;
        QVERIFY(receiver.first.isActive());
        QCOMPARE(clock.activeTimers(), 0);
        receiver.first.stop();
        QVERIFY(!receiver.first.isActive());
        QVERIFY(QAbstractEventDispatcher::instance()->registeredTimers(&receiver).isEmpty());
    }
};

// QTEST_GUILESS_MAIN makes a QCoreApplication, which gives the thread the event dispatcher that
// the real-timer test reads.
QTEST_GUILESS_MAIN(tst_windowtimer)
#include "tst_windowtimer.moc"
