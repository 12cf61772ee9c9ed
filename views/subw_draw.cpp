/*
 * A frameless, maximised draw test that paints the link's touch frames onto a window-sized white
 * pixmap. Each show refreshes the link's devices, puts it in draw report mode, lays out the
 * buttons, starts a fresh canvas, starts holdTimer every 100 ms and reads the pen widths. A hide
 * stops the report and the timer. drawNewTouchFrame paints each new frame into the canvas through
 * TouchDrawing's paintTouchFrame, while paintEvent only copies the canvas out. holdTick clicks or
 * toggles the buttons TouchDrawing finds held, and the context menu actions and check boxes follow
 * each other.
 */
#include "views/subw_draw.h"

#include "link/addatastore.h"
#include "link/usbcomm.h"
#include "ui_subw_draw.h"
#include "windowkit/globals.h"
#include "windowkit/pointertouchinput.h"
#include "windowkit/windowsupport.h"

#include <QAction>
#include <QDateTime>
#include <QKeyEvent>
#include <QPainter>
#include <QTimerEvent>

subw_draw::subw_draw(QWidget *parent)
    : QDialog(parent), ui(new Ui::subw_draw),
      clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);

    lineAction = new QAction(this);
    lineAction->setCheckable(true);
    lineAction->setChecked(lineMode);
    // The action clicks the box instead of changing the mode itself; the box's stateChanged
    // handler then sets the action's check and flips the mode, so both stay in step.
    connect(lineAction, &QAction::triggered, ui->checkBox_line, &QCheckBox::click);
    fixSizeAction = new QAction(this);
    fixSizeAction->setCheckable(true);
    // Checked means fixed size, the opposite of bigTouchErases.
    fixSizeAction->setChecked(!bigTouchErases);
    connect(fixSizeAction, &QAction::triggered, ui->checkBox_fixSize, &QCheckBox::click);
    addAction(lineAction);
    addAction(fixSizeAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    applyLanguage();

    // With the simulated frame the mouse draws.
    attachPointerTouches(this);
}

subw_draw::~subw_draw() = default;

void subw_draw::applyLanguage()
{
    LanguageScope language;
    if (language.loaded())
        ui->retranslateUi(this);
    lineAction->setText(tr("画线"));
    fixSizeAction->setText(tr("固定大小"));
}

void subw_draw::setClock(std::function<qint64()> milliseconds)
{
    clock = std::move(milliseconds);
}

void subw_draw::openFullScreen()
{
    // Passing the current flags keeps the frameless window flags while the parent is dropped.
    if (parentWidget())
        setParent(nullptr, windowFlags());
    showFullScreen();
}

void subw_draw::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (HIDSendThread) {
        HIDSendThread->refreshDevices();
        HIDSendThread->setDrawReport();
    }
    applyLanguage();
    layoutButtons();
    // Nulled so remakeCanvas cannot keep the last session's drawing when the size is unchanged;
    // the canvas starts white.
    canvas = QPixmap();
    remakeCanvas();
    holdTimer.start(holdIntervalMs, this);
    readPenWidths(AppPaths::settingsFile(), &penWidthFixSize, &penWidth);
    // Clearing also resets the strokes TouchDrawing keeps, after the pen widths are read.
    on_pushButton_clear_clicked();
}

void subw_draw::hideEvent(QHideEvent *event)
{
    if (HIDSendThread)
        HIDSendThread->stopReport();
    holdTimer.stop();
    QDialog::hideEvent(event);
}

void subw_draw::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutButtons();
    remakeCanvas();
}

void subw_draw::layoutButtons()
{
    const int halfWidth = width() / 2;
    const int halfHeight = height() / 2;
    // The hidden set button serves only as a reference: its size centres the group. A 1920 by 1080
    // window with a 100 by 40 reference gives left 910 and top 520, so quit goes to (840, 544) and
    // clear to (840, 452).
    const int referenceHalfWidth = ui->pushButton_set->width() / 2;
    const int referenceHalfHeight = ui->pushButton_set->height() / 2;
    const int left = halfWidth - referenceHalfWidth;
    const int top = halfHeight - referenceHalfHeight;
    ui->pushButton_quit->move(left - 70, top + 24);
    ui->pushButton_set->hide();
    // The boxes keep the form's size: it fits their texts in every language.
    ui->checkBox_line->move(left + 60, top - 83);
    ui->checkBox_fixSize->move(left + 60, top + 26);
    ui->pushButton_clear->move(left - 70, top - 68);
}

void subw_draw::remakeCanvas()
{
    // At the same size the pixmap is kept. Otherwise the old picture is copied to the top left,
    // cropped when the window is smaller and padded with white when it is larger.
    if (canvas.size() == size())
        return;
    QPixmap fresh(size());
    fresh.fill(Qt::white);
    if (!canvas.isNull()) {
        QPainter painter(&fresh);
        painter.drawPixmap(0, 0, canvas);
    }
    canvas = fresh;
    update();
}

void subw_draw::paintEvent(QPaintEvent *)
{
    // Always the canvas: an expose between touch frames must not wipe the picture.
    QPainter painter(this);
    painter.drawPixmap(0, 0, canvas);
}

std::array<QRect, TouchDrawing::holdButtonCount> subw_draw::holdRects() const
{
    std::array<QRect, holdButtonCount> rects;
    rects[HoldQuit] = ui->pushButton_quit->geometry();
    rects[HoldClear] = ui->pushButton_clear->geometry();
    rects[HoldLine] = ui->checkBox_line->geometry();
    rects[HoldFixSize] = ui->checkBox_fixSize->geometry();
    return rects;
}

void subw_draw::drawNewTouchFrame()
{
    if (!HIDSendThread || !HIDSendThread->touchPointsNew)
        return;
    // Brought to the window's size first, so frame.size matches the window the buttons are laid
    // out in.
    remakeCanvas();
    Frame frame;
    frame.size = canvas.size();
    frame.orientation = HIDSendThread->displayOrientation;
    frame.xLedCount = adDataStore.xLedCount();
    frame.yLedCount = adDataStore.yLedCount();
    frame.nowMs = clock();
    frame.holdRects = holdRects();
    {
        // The painter is scoped so it ends before the frame is marked handled and the widget is
        // repainted.
        QPainter painter(&canvas);
        paintTouchFrame(painter, HIDSendThread->touchPoints.data(),
                        HIDSendThread->touchPointCount, frame);
    }
    // Cleared after drawing, so each frame is drawn once; the next call does nothing until the
    // link sets the flag again.
    HIDSendThread->touchPointsNew = 0;
    update();
}

void subw_draw::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == holdTimer.timerId())
        holdTick();
    else
        QDialog::timerEvent(event);
}

void subw_draw::holdTick()
{
    const std::array<bool, holdButtonCount> pressed = holdTimerStep();
    if (pressed[HoldQuit])
        ui->pushButton_quit->click();
    if (pressed[HoldClear])
        ui->pushButton_clear->click();
    // setChecked rather than setting the mode directly: the state change still runs the box's
    // handler, which keeps the action and the mode in step.
    if (pressed[HoldLine])
        ui->checkBox_line->setChecked(!ui->checkBox_line->isChecked());
    if (pressed[HoldFixSize])
        ui->checkBox_fixSize->setChecked(!ui->checkBox_fixSize->isChecked());
}

void subw_draw::keyPressEvent(QKeyEvent *event)
{
    if (closeOnEscapeOrQ(this, event))
        return;
    if (event->key() == Qt::Key_C) {
        ui->pushButton_clear->click();
        return;
    }
    // Other keys are ignored so they go on to the parent.
    event->ignore();
}

void subw_draw::on_pushButton_quit_clicked()
{
    close();
}

void subw_draw::on_pushButton_clear_clicked()
{
    canvas.fill(Qt::white);
    update();
    clearStrokes();
}

void subw_draw::on_checkBox_line_stateChanged(int state)
{
    lineAction->setChecked(state != Qt::Unchecked);
    lineMode = !lineMode;
}

void subw_draw::on_checkBox_fixSize_stateChanged(int state)
{
    fixSizeAction->setChecked(state != Qt::Unchecked);
    bigTouchErases = !bigTouchErases;
    // fixedSize follows the state directly, while bigTouchErases flips on each change, like
    // lineMode.
    fixedSize = state == Qt::Checked;
}
