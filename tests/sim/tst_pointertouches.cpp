// Pointer touches as the simulated frame reports them, tick by tick.

#include "sim/pointertouches.h"

#include <QtTest>

// Drives PointerTouches with scripted pointer steps and checks the reports given for each touch
// frame, and how contact ids are numbered.
class tst_pointertouches : public QObject
{
    Q_OBJECT
private slots:
    // Steps: "p x y" press, "m x y" move, "r" release, "t" one touch frame. Each frame's
    // reports as "id:status@x,y", space separated.
    void frames_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("frames");
        // While held, the contact reports 9 on every frame at the pointer's latest position. The
        // first frame after release reports 8 at the last held position, and later frames report
        // nothing.
        QTest::newRow("press, drag, release")
            << QStringList{"p 1000 2000", "t", "t", "m 3000 4000", "t", "r", "t", "t"}
            << QStringList{"1:9@1000,2000", "1:9@1000,2000", "1:9@3000,4000", "1:8@3000,4000", ""};
        // A press and release with no frame between still yield one held report, then one released
        // report.
        QTest::newRow("a click between two frames is still seen")
            << QStringList{"p 10 20", "r", "t", "t", "t"}
            << QStringList{"1:9@10,20", "1:8@10,20", ""};
        QTest::newRow("each press a new contact")
            << QStringList{"p 10 20", "t", "r", "t", "p 30 40", "t", "r", "t"}
            << QStringList{"1:9@10,20", "1:8@10,20", "2:9@30,40", "2:8@30,40"};
        // A press while a contact is held ends that contact: the next frame carries the old id
        // released and the new id held.
        QTest::newRow("a press lifts the contact held")
            << QStringList{"p 10 20", "t", "p 30 40", "t", "t"}
            << QStringList{"1:9@10,20", "1:8@10,20 2:9@30,40", "2:9@30,40"};
        QTest::newRow("moves and releases without a contact")
            << QStringList{"m 10 20", "t", "r", "t"} << QStringList{"", ""};
        QTest::newRow("a move after the release is not the contact's")
            << QStringList{"p 10 20", "t", "r", "m 50 60", "t"}
            << QStringList{"1:9@10,20", "1:8@10,20"};
    }
    void frames()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, frames);
        PointerTouches touches;
        QStringList reported;
        for (const QString &step : steps) {
            const QStringList words = step.split(' ');
            if (words[0] == "p")
                touches.press(quint16(words[1].toInt()), quint16(words[2].toInt()));
            else if (words[0] == "m")
                touches.move(quint16(words[1].toInt()), quint16(words[2].toInt()));
            else if (words[0] == "r")
                touches.release();
            // Only a "t" step reads a frame; the other steps just change the pointer's state.
            if (words[0] != "t")
                continue;
            QStringList points;
            for (const FrameEncoder::TouchReport &point : touches.reports()) {
                points << QStringLiteral("%1:%2@%3,%4")
                              .arg(point.id)
                              .arg(point.status)
                              .arg(point.x)
                              .arg(point.y);
                QCOMPARE(point.width, PointerTouches::contactSize);
                QCOMPARE(point.height, PointerTouches::contactSize);
            }
            // A frame with no reports joins to an empty string, which is how the expected lists
            // mark an empty frame.
            reported << points.join(' ');
        }
        QCOMPARE(reported, frames);
    }

    // Ids run 1..255 and start again at 1: a contact never has id 0.
    void idsSkipZero()
    {
        PointerTouches touches;
        QList<int> ids;
        for (int press = 0; press < 257; ++press) {
            touches.press(100, 200);
            touches.release();
            for (const FrameEncoder::TouchReport &point : touches.reports())
                ids << point.id;
            // The first reports() call after press and release gave the held report, as in the
            // click row. This second call is the released one, so each press adds exactly one id.
            QCOMPARE(touches.reports().size(), size_t(1)); // its released report
        }
        QCOMPARE(ids.size(), 257);
        QCOMPARE(ids.mid(0, 2), (QList<int>{1, 2}));
        // Index 253 is the 254th press, with id 254. The 256th press wraps past 255 to 1, not 0.
        QCOMPARE(ids.mid(253), (QList<int>{254, 255, 1, 2}));
        QVERIFY(!ids.contains(0));
    }
};

QTEST_MAIN(tst_pointertouches)
#include "tst_pointertouches.moc"
