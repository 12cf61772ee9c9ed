/*
 * Runs the full-screen calibration capture: on show it lays out the targets for the screen size,
 * starts the capture machine and polls it on a timer. Each step may redraw the current target's
 * progress, and a closing step accepts when the capture is complete and rejects otherwise. Drawing
 * goes into an off-screen pixmap that paintEvent copies to the window; a one-shot timer after
 * construction creates it, and later draws resize it when needed. Touch frames reach the machine
 * through pushTouchFrame.
 */
#include "calibration/subw_calibrate.h"

#include "calibration/calibrationchecks.h"
#include "calibration/subw_calibrateconf.h"
#include "link/usbcomm.h"
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>
#include <QTimerEvent>

#include <cmath>

namespace {
const int pixmapDelayMs = 50;
const int defaultCaptureMs = 100;
// File-wide, so setCaptureIntervalForTests changes it for every later show; 0 or less starts no
// capture timer at all.
int captureIntervalMs = defaultCaptureMs;

const int crossArm = 15;
const int progressCrossArm = 30;
const int progressNeedle = 30;
} // namespace

void subw_calibrate::setCaptureIntervalForTests(int milliseconds)
{
    captureIntervalMs = milliseconds;
}

subw_calibrate::subw_calibrate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("subw_calibrate"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);
    resize(640, 480);
    setWindowIcon(QIcon(QStringLiteral(":/icons/calibration.ico")));
    setModal(true);
    applyLanguage();
    // One-shot in effect: timerEvent stops it on its first tick, so the pixmap is made about 50 ms
    // after construction.
    pixmapTimer.start(pixmapDelayMs, this);
}

void subw_calibrate::applyLanguage()
{
    LanguageScope language;
    setWindowTitle(tr("校准"));
}

int subw_calibrate::runFullScreen(const QRect &screen)
{
    // Top-level already (Qt::Window): geometry and state before the show, so the show is not
    // re-entered by a change of parent or state.
    setGeometry(screen);
    setWindowState(Qt::WindowFullScreen);
    return exec();
}

void subw_calibrate::pushTouchFrame(int count, const TouchPoint *points)
{
    machine.pushTouchFrame(count, points);
}

QSize subw_calibrate::screenSize() const
{
    // The settings window's size is used only when both sides are positive; otherwise the screen
    // the dialog is on.
    if (calibrateConfWindow && calibrateConfWindow->screenWidth > 0 &&
        calibrateConfWindow->screenHeight > 0)
        return QSize(calibrateConfWindow->screenWidth, calibrateConfWindow->screenHeight);
    return screenRect(screenNumberOf(this)).size();
}

void subw_calibrate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Devices are refreshed and switched to the calibration report before the targets are laid
    // out; hideEvent stops the report again.
    if (HIDSendThread) {
        HIDSendThread->refreshDevices();
        HIDSendThread->setCalibrationReport();
    }
    // Stored once per show; targetPixel and drawTargets use this size, not the live screen.
    layoutScreen = screenSize();
    machine.start();
    // True unless the settings window's aux-point box exists and is unchecked.
    const bool centres = !calibrateConfWindow || !calibrateConfWindow->checkBox_calibAuxPoint ||
                         calibrateConfWindow->checkBox_calibAuxPoint->isChecked();
    if (!layoutTargets(calibrationCapture, calibrationArea, targetMargins, layoutScreen.width(),
                       layoutScreen.height(), centres)) {
        // No screen size to lay the targets out on: nothing to capture.
        calibrationCapture.flags = 0;
        calibrationCapture.count = 0;
        // Queued, so the reject runs after showEvent has returned rather than inside the show.
        QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
        return;
    }
    machine.captureState = CaptureMachine::Waiting;
    // The first draw shows point 0 with no progress.
    drawTargetProgress(0, 0);
    if (captureIntervalMs > 0)
        captureTimer.start(captureIntervalMs, this);
}

void subw_calibrate::hideEvent(QHideEvent *event)
{
    if (HIDSendThread)
        HIDSendThread->stopReport();
    captureTimer.stop();
    QDialog::hideEvent(event);
}

void subw_calibrate::keyPressEvent(QKeyEvent *event)
{
    // Esc only; Enter must not end the run as a dialog's default button would.
    if (event->key() == Qt::Key_Escape)
        reject();
}

void subw_calibrate::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == pixmapTimer.timerId()) {
        pixmapTimer.stop();
        ensureCanvas();
    } else if (event->timerId() == captureTimer.timerId()) {
        capturePointStep();
    } else {
        QDialog::timerEvent(event);
    }
}

void subw_calibrate::capturePointStep()
{
    // The machine reads and advances calibrationCapture; the step tells whether to redraw and
    // whether the run ends.
    const CaptureMachine::Step step = machine.capturePointStep(calibrationCapture);
    if (step.redraw)
        drawTargetProgress(step.point, step.progress);
    if (step.close) {
        // A closing step accepts only when complete() holds; any other ending rejects the run.
        if (calibrationCapture.complete())
            accept();
        else
            reject();
    }
}

void subw_calibrate::ensureCanvas()
{
    // Before the first show layoutScreen is an invalid QSize, so the pixmap then takes the live
    // screen size.
    const QSize size =
        layoutScreen.isValid() && !layoutScreen.isEmpty() ? layoutScreen : screenSize();
    // Reallocated and whitened only when the size differs, so repeated calls keep what was drawn.
    if (canvas.size() != size) {
        canvas = QPixmap(size);
        canvas.fill(Qt::white);
    }
}

QPoint subw_calibrate::targetPixel(int point) const
{
    const CalibrationPoint &p = calibrationCapture.points[size_t(point)];
    // Targets are in 0..32768 units; the qint64 product keeps coordinate times width from
    // overflowing. Example: 16384 on a 1920-pixel screen gives 960.
    return QPoint(int(qint64(p.targetX) * layoutScreen.width() / 32768),
                  int(qint64(p.targetY) * layoutScreen.height() / 32768));
}

void subw_calibrate::drawTargets()
{
    applyLanguage();
    ensureCanvas();
    QPainter painter(&canvas);
    painter.fillRect(QRect(QPoint(0, 0), layoutScreen), Qt::black);
    const CalibrationArea &area = calibrationArea;
    painter.fillRect(QRect(area.x, area.y, area.width, area.height), Qt::white);
    const int count = qMin<int>(calibrationCapture.count, MAX_CALIBRATION_POINTS);
    for (int i = 0; i < count; ++i) {
        // Points before the machine's current point are drawn grey.
        painter.setPen(QPen(i < machine.currentPoint ? Qt::lightGray : Qt::black, 1));
        const QPoint c = targetPixel(i);
        painter.drawLine(c.x() - crossArm, c.y(), c.x() + crossArm, c.y());
        painter.drawLine(c.x(), c.y() - crossArm, c.x(), c.y() + crossArm);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRect(c - QPoint(10, 10), c + QPoint(9, 9)));
    }
    const QString hint = tr("Press 'ESC' key or dual-touch more than 3 seconds to Exit!");
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(Qt::blue);
    // Starts the hint left of the area's centre by 3 pixels per character, 13 pixels below the
    // area's top.
    painter.drawText(area.width / 2 + area.x - 3 * hint.size(), area.y + 13, hint);
    update();
}

void subw_calibrate::drawTargetProgress(int point, int progress)
{
    // Nothing is drawn while hidden or for an index outside the capture's count.
    if (!isVisible() || point < 0 || point >= calibrationCapture.count)
        return;
    drawTargets();
    QPainter painter(&canvas);
    const QPoint c = targetPixel(point);
    // Clears the target's surroundings so the previous progress drawing does not show through.
    painter.fillRect(QRect(c.x() - 35, c.y() - 35, 95, 70), Qt::white);
    if (progress > 0) {
        painter.setBrush(Qt::green);
        painter.setPen(QPen(Qt::green, 3));
        // Angles are in sixteenths of a degree from the top; a negative span runs clockwise.
        // Example: progress 50 gives 90 - 2880 = -2790, about 174 degrees.
        painter.drawPie(QRect(c - QPoint(20, 20), QSize(40, 40)), 90 * 16,
                        90 - progress * 5760 / 100);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::red, 2));
    painter.drawLine(c.x() - progressCrossArm, c.y(), c.x() + progressCrossArm, c.y());
    painter.drawLine(c.x(), c.y() - progressCrossArm, c.x(), c.y() + progressCrossArm);
    if (progress > 0) {
        // Radians from the right-hand axis, turning clockwise with progress: 0 points up, 25
        // points right; y is subtracted because screen y grows downward.
        const double a = 1.5707963 - progress * 6.2831852 / 100;
        painter.drawLine(c, QPoint(int(std::lround(c.x() + progressNeedle * std::cos(a))),
                                   int(std::lround(c.y() - progressNeedle * std::sin(a)))));
    }
    painter.drawEllipse(QRect(c - QPoint(20, 20), c + QPoint(19, 19)));
    update();
}

void subw_calibrate::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Before the pixmap timer fires the canvas is null and nothing is painted.
    if (!canvas.isNull())
        painter.drawPixmap(0, 0, canvas);
}
