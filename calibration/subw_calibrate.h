#pragma once
// The full-screen target window of a calibration run: lays out the targets into
// calibrationCapture, draws them, and takes the frame's touch frames until every target is
// taken, Esc is pressed or two fingers are held. The runs show it with runFullScreen and read
// calibrationCapture afterwards.
//
// Thread: GUI thread only; the link hands it touch frames from its reply handling.

#include "calibration/capturemachine.h"

#include <QBasicTimer>
#include <QDialog>
#include <QPixmap>

struct TouchPoint;

class subw_calibrate : public QDialog
{
    Q_OBJECT
public:
    explicit subw_calibrate(QWidget *parent = nullptr);

    // Covers `screen` in the full-screen state and runs modally (the settings window's screen).
    int runFullScreen(const QRect &screen);

    // One touch frame from the link: count points as the link keeps them.
    void pushTouchFrame(int count, const TouchPoint *points);
    // One capture tick (the 100 ms timer's work).
    void capturePointStep();

    void drawTargets();
    void drawTargetProgress(int point, int progress);

    const CaptureMachine &captureMachine() const { return machine; }
    const QPixmap &canvasPixmap() const { return canvas; }

    // The capture tick's period; 0 leaves the stepping to the caller (tests step it by hand).
    static void setCaptureIntervalForTests(int milliseconds);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void applyLanguage();
    QSize screenSize() const;
    QPoint targetPixel(int point) const;
    void ensureCanvas();

    CaptureMachine machine;
    QBasicTimer pixmapTimer;
    QBasicTimer captureTimer;
    QPixmap canvas;
    QSize layoutScreen; // W x H the targets were laid out for
};
