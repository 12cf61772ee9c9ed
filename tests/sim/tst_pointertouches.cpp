// Pointer touches as the simulated frame reports them, tick by tick.

#include "sim/pointertouches.h"

#include <QtTest>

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
        QTest::newRow("press, drag, release")
            << QStringList{"p 1000 2000", "t", "t", "m 3000 4000", "t", "r", "t", "t"}
            << QStringList{"0:9@1000,2000", "0:9@1000,2000", "0:9@3000,4000", "0:8@3000,4000",
                           ""};
        QTest::newRow("a click between two frames is still seen")
            << QStringList{"p 10 20", "r", "t", "t", "t"}
            << QStringList{"0:9@10,20", "0:8@10,20", ""};
        QTest::newRow("each press a new contact")
            << QStringList{"p 10 20", "t", "r", "t", "p 30 40", "t", "r", "t"}
            << QStringList{"0:9@10,20", "0:8@10,20", "1:9@30,40", "1:8@30,40"};
        QTest::newRow("a press lifts the contact held")
            << QStringList{"p 10 20", "t", "p 30 40", "t", "t"}
            << QStringList{"0:9@10,20", "0:8@10,20 1:9@30,40", "1:9@30,40"};
        QTest::newRow("moves and releases without a contact")
            << QStringList{"m 10 20", "t", "r", "t"} << QStringList{"", ""};
        QTest::newRow("a move after the release is not the contact's")
            << QStringList{"p 10 20", "t", "r", "m 50 60", "t"}
            << QStringList{"0:9@10,20", "0:8@10,20"};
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
            reported << points.join(' ');
        }
        QCOMPARE(reported, frames);
    }
};

QTEST_MAIN(tst_pointertouches)
#include "tst_pointertouches.moc"
