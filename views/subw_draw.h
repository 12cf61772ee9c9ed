#pragma once
// The draw test: a frameless full-screen canvas on which the frame's touches are drawn as they
// arrive, as coloured touch ellipses or as smoothed strokes, with on-screen buttons that a held
// touch presses as well. The frame is in the draw report mode while the window is shown. The
// link hands over every touch frame through drawNewTouchFrame; the drawing itself is
// TouchDrawing's. GUI thread only.

#include "views/touchdrawing.h"
#include "windowkit/windowtimer.h"

#include <QDialog>
#include <QPixmap>

#include <functional>
#include <memory>

class QAction;

namespace Ui {
class subw_draw;
}

class subw_draw : public QDialog, public TouchDrawing
{
    Q_OBJECT
public:
    explicit subw_draw(QWidget *parent = nullptr);
    ~subw_draw() override;

    // Leaves the parent and shows full screen. Both happen before the show: a change of parent
    // inside the show handler would hide the window again.
    void openFullScreen();
    // The link's new touch frame drawn into the canvas at once, then put on the screen; nothing
    // without a new frame. Called for every frame, before the link stores the next one.
    void drawNewTouchFrame();
    // One tick of holdTimer: presses the buttons a touch has held long enough.
    void holdTick();
    // Milliseconds between touch frames are measured on this clock (the system's by default).
    void setClock(std::function<qint64()> clock);

    static constexpr int holdIntervalMs = 100;

    QPixmap canvas; // window-sized; what is drawn stays here and the paint shows it
    WindowTimer holdTimer;

public slots:
    void on_pushButton_quit_clicked();
    void on_pushButton_clear_clicked();
    void on_checkBox_line_stateChanged(int state);
    void on_checkBox_fixSize_stateChanged(int state);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyLanguage();
    // Buttons around the window's centre; the canvas made anew at the window's size, keeping
    // what it holds.
    void layoutButtons();
    void remakeCanvas();
    std::array<QRect, holdButtonCount> holdRects() const;

    std::unique_ptr<Ui::subw_draw> ui;
    QAction *lineAction = nullptr;
    QAction *fixSizeAction = nullptr;
    std::function<qint64()> clock;
};
