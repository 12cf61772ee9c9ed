/*
 * Runs QtDisplayInfo on Qt's offscreen screen. The primary screen and screen 0 report orientation
 * 0. A negative index, or one equal to the screen count, gives no value.
 */
#include "platform/displayinfo.h"

#include <QGuiApplication>
#include <QtTest>

class tst_displayinfo : public QObject
{
    Q_OBJECT
private slots:
    void qtScreens()
    {
        // The offscreen platform has one screen in its natural orientation.
        const QtDisplayInfo display;
        QCOMPARE(display.primaryOrientation(), 0);
        QCOMPARE(display.screenOrientation(0), std::optional<int>(0));
        QCOMPARE(display.screenOrientation(QGuiApplication::screens().size()), std::nullopt);
        QCOMPARE(display.screenOrientation(-1), std::nullopt);
    }
};

QTEST_MAIN(tst_displayinfo)
#include "tst_displayinfo.moc"
