/*
 * Turns Qt screen angles into quarter-turn orientation numbers 0 to 3, and falls back to 0 or
 * nothing when no QGuiApplication exists or no screen is found.
 */
#include "platform/displayinfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
std::optional<int> orientationOf(const QScreen *screen)
{
    if (!screen)
        return std::nullopt;
    // angleBetween counts clockwise from the screen's natural orientation.
    const int angle = screen->angleBetween(screen->nativeOrientation(), screen->orientation());
    // Negative angles are folded into 0..359 first: -90 gives 270, and 270/90 gives 3.
    return ((angle % 360) + 360) % 360 / 90;
}

bool guiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

int QtDisplayInfo::primaryOrientation() const
{
    if (!guiApplication())
        return 0;
    return orientationOf(QGuiApplication::primaryScreen()).value_or(0);
}

std::optional<int> QtDisplayInfo::screenOrientation(int screenNumber) const
{
    if (!guiApplication())
        return std::nullopt;
    const QList<QScreen *> screens = QGuiApplication::screens();
    // An out-of-range screen number reads as nothing, not an error.
    if (screenNumber < 0 || screenNumber >= screens.size())
        return std::nullopt;
    return orientationOf(screens.at(screenNumber));
}
