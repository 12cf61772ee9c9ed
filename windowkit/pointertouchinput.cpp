/*
 * Turns left-button mouse input on attached windows into touches on one shared PointerTouches
 * target. Each filter is owned by its window and sees only that window's own events. It reads the
 * target afresh on every event and never consumes one, so the window still gets its mouse.
 */
#include "windowkit/pointertouchinput.h"

#include "sim/pointertouches.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int frameRange = 32768;

std::shared_ptr<PointerTouches> &target()
{
    static std::shared_ptr<PointerTouches> touches;
    return touches;
}

class PointerTouchFilter : public QObject
{
public:
    explicit PointerTouchFilter(QWidget *window) : QObject(window), window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The copy keeps the target alive through this event even if it is replaced meanwhile.
        const std::shared_ptr<PointerTouches> touches = target();
        if (watched != window || !touches)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // The second press of a double click is reported as a press too.
        case QEvent::MouseButtonDblClick: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                const QPoint at = framePosition(mouse->globalPos());
                // frameCoordinates keeps both values in 0..32767, so the quint16 casts never wrap.
                touches->press(quint16(at.x()), quint16(at.y()));
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->buttons() & Qt::LeftButton) {
                const QPoint at = framePosition(mouse->globalPos());
                touches->move(quint16(at.x()), quint16(at.y()));
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                touches->release();
            break;
        case QEvent::Hide:
            // No release reaches a hidden window: the contact would stay down.
            touches->release();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPoint framePosition(const QPoint &global) const
    {
        QScreen *screen = window->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        // Falls back to the primary screen, then to the window's own geometry.
        return frameCoordinates(global, screen ? screen->geometry() : window->geometry());
    }

    QWidget *window;
};
} // namespace

void setPointerTouchTarget(std::shared_ptr<PointerTouches> touches)
{
    target() = std::move(touches);
}

void attachPointerTouches(QWidget *window)
{
    window->installEventFilter(new PointerTouchFilter(window));
}

QPoint frameCoordinates(const QPoint &global, const QRect &screen)
{
    // An empty rectangle would divide by zero, so (0, 0) is returned instead.
    if (screen.width() <= 0 || screen.height() <= 0)
        return QPoint();
    const auto scale = [](int offset, int length) {
        // qint64 keeps offset * 32768 from overflowing; x = 960 on a 1920-wide screen at left 0
        // gives 16384, and offsets off the screen are clamped into range.
        return std::clamp(int(qint64(offset) * frameRange / length), 0, frameRange - 1);
    };
    return QPoint(scale(global.x() - screen.left(), screen.width()),
                  scale(global.y() - screen.top(), screen.height()));
}
