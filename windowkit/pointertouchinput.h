#pragma once
// Mouse as touch on the simulated frame. A run on the simulated frame sets the target at start;
// then presses and drags of the left mouse button on a window that takes touches (the draw test,
// the calibration target) become touches of the simulated frame at that place on the window's
// screen, and travel the link like a real frame's touches. Without a target, attached windows
// take their mouse as before. GUI thread only.

#include <QPoint>
#include <QRect>

#include <memory>

class PointerTouches;
class QWidget;

// The simulated frame's pointer touches; null (the default) turns mouse-as-touch off.
void setPointerTouchTarget(std::shared_ptr<PointerTouches> touches);
// Left-button presses, drags and releases on `window` itself (not on its child controls) become
// touches while a target is set; hiding the window lifts a held contact. Call once per window.
void attachPointerTouches(QWidget *window);
// Frame units (0..32767 on each axis) of a global position on a screen of the given rectangle.
QPoint frameCoordinates(const QPoint &global, const QRect &screen);
