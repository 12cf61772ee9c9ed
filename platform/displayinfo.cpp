#include "platform/displayinfo.h"

#include <QGuiApplication>
#include <QScreen>

int QtDisplayInfo::primaryOrientation() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    // angleBetween counts clockwise from the screen's natural orientation.
    const int angle = screen->angleBetween(screen->nativeOrientation(), screen->orientation());
    const int quarter = ((angle % 360) + 360) % 360 / 90;
    return quarter >= 1 && quarter <= 3 ? quarter : 0;
}
