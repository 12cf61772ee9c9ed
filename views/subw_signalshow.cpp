/*
 * Shows the frame's AD signals in six plots, redrawn from adDataStore by renderTimer every 100 ms.
 * A render tick with a ready link starts the AD stream once and draws every plot with the boards
 * the peers report. Every tick then fills the identity fields when the product information window
 * exists and tracks the link's connects and disconnects. The reboot path clears the fields, stops
 * the stream and rendering, has the peers refresh product information, clears deviceReady and
 * polls with refreshWaitTimer until the link is ready again. Pause, the gain table and a
 * programmatic hide stop the stream; without peers the board lists are empty.
 */
#include "views/subw_signalshow.h"

#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "widgets/formtexts.h"
#include "link/addatastore.h"
#include "link/usbcomm.h"
#include "platform/logline.h"
#include "ui_subw_signalshow.h"
#include "views/ncustomplot.h"
#include "views/signalviewpeers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimerEvent>

namespace {
constexpr int renderPeriodMs = 100;
constexpr int maxBoardCount = 200; // more X boards than this is a misread record
constexpr int boardLabelMargin = 8;
constexpr int buttonMinimumWidth = 80;
constexpr int buttonTextMargin = 12;

QColor plotColour(SignalPlot which, int plotMode)
{
    // Curve mode draws every plot in dark blue; bar mode sets the main plots apart in dark cyan
    // from the side plots in dark grey.
    if (plotMode == 1)
        return Qt::darkBlue;
    return isMainPlot(which) ? Qt::darkCyan : Qt::darkGray;
}
} // namespace

subw_signalShow::subw_signalShow(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      ui(new Ui::subw_signalShow)
{
    ui->setupUi(this);
    LanguageScope language;

    for (int i = 0; i < signalPlotCount; ++i)
        plot(SignalPlot(i))->setBackground(QBrush(Qt::white));

    setContextMenuPolicy(Qt::ActionsContextMenu);
    qualityAction = new QAction(tr("强弱评估"), this);
    addAction(qualityAction);
    connect(qualityAction, &QAction::triggered, this, [] { toggleSignalQualityFlag(); });
    exitAction = new QAction(tr("退出"), this);
    addAction(exitAction);
    connect(exitAction, &QAction::triggered, this, [] { closeSignalView(); });
    applyTexts(language);

    layout()->setContentsMargins(0, 0, 0, 0);
    layout()->setSpacing(0);
    ui->groupBox_boards->layout()->setContentsMargins(0, 0, 0, 0);
    ui->groupBox_boards->layout()->setSpacing(0);
    // The row itself has no margins: its labels keep their texts off the window's edge, the
    // separator and the fields beside them.
    for (QLabel *label : {ui->label_9, ui->label_10, ui->label_11, ui->label_12})
        label->setContentsMargins(boardLabelMargin, 0, boardLabelMargin / 2, 0);
    const QString noBorder = QStringLiteral("QGroupBox{border:none}");
    ui->groupBox_bottom->setStyleSheet(noBorder);
    ui->groupBox_gain->setStyleSheet(noBorder);
    ui->groupBox_boards->setStyleSheet(noBorder);
    ui->groupBox_top->setStyleSheet(noBorder);

    ui->groupBox_gain->hide();
    ui->line_2->hide();
    ui->pushButton_continue->hide();

    // The designed size, restored on each programmatic show.
    formSize = size();
}

subw_signalShow::~subw_signalShow()
{
    delete ui;
}

usbcommuncation *subw_signalShow::link()
{
    // HIDSendThread is a global that may be null, so each caller checks the result.
    return HIDSendThread;
}

bool subw_signalShow::linkConnected()
{
    return link() && link()->connected;
}

bool subw_signalShow::linkReady()
{
    return linkConnected() && link()->deviceReady;
}

NCustomPlot *subw_signalShow::plot(SignalPlot which) const
{
    switch (which) {
    case SignalPlot::XMain:
        return ui->plotXMain;
    case SignalPlot::YMain:
        return ui->plotYMain;
    case SignalPlot::XLeft:
        return ui->plotXLeft;
    case SignalPlot::XRight:
        return ui->plotXRight;
    case SignalPlot::YLeft:
        return ui->plotYLeft;
    case SignalPlot::YRight:
        return ui->plotYRight;
    }
    // Reached only for a value outside the enum; it falls back to the X main plot.
    return ui->plotXMain;
}

void subw_signalShow::applyTexts(const LanguageScope &language)
{
    if (applyFormTexts(language, *ui, this)) {
        qualityAction->setText(tr("强弱评估"));
        exitAction->setText(tr("退出"));
        for (int i = 0; i < signalPlotCount; ++i)
            plot(SignalPlot(i))->applyTexts(language);
    }
    // The styled buttons have no padding of their own: room beside the text, in each language.
    for (QPushButton *button : {ui->pushButton_reboot, ui->pushButton_gainAable}) {
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        // A text 100 px wide gives 124 px; one 40 px wide gets the 80 px floor.
        button->setMinimumWidth(qMax(buttonMinimumWidth, textWidth + 2 * buttonTextMargin));
    }
}

void subw_signalShow::startRendering()
{
    renderTimer.start(renderPeriodMs, this);
}

void subw_signalShow::showLogFileName(const QString &fileName)
{
    ui->label_logOnFileName->setText(QStringLiteral("writing:") + fileName);
    ui->label_logOnFileName->show();
}

void subw_signalShow::on_pushButton_curve_clicked()
{
    plotMode = 1;
}

void subw_signalShow::on_pushButton_bar_clicked()
{
    plotMode = 0;
}

void subw_signalShow::on_pushButton_continue_clicked()
{
    startRendering();
}

void subw_signalShow::on_comboBox_XBoards_currentIndexChanged(int index)
{
    boardSelected(index, true);
}

void subw_signalShow::on_comboBox_YBoards_currentIndexChanged(int index)
{
    boardSelected(index, false);
}

void subw_signalShow::boardSelected(int index, bool xAxis)
{
    QLineEdit *field = xAxis ? ui->lineEdit_XLeds : ui->lineEdit_YLeds;
    // Without peers the lists are empty and the totals are 0.
    const SignalViewBoards boards = peers ? peers->boards() : SignalViewBoards();
    const QVector<int> &leds = xAxis ? boards.xPcbLeds : boards.yPcbLeds;
    // Index 0 is the All entry: it shows the axis total, and only while the link is ready. Entry n
    // shows the n-th board's lamps when the list has that many. Index -1 from a cleared combo, or
    // a board past the list, leaves the field as it was.
    if (index == 0) {
        if (linkReady())
            field->setText(QString::number(xAxis ? boards.xLedTotal : boards.yLedTotal));
    } else if (index >= 1 && leds.size() >= index) {
        field->setText(QString::number(leds.at(index - 1)));
    }
}

void subw_signalShow::on_checkBox_logOn_stateChanged(int)
{
    if (ui->checkBox_logOn->isChecked()) {
        logOn = 1;
    } else {
        logOn = 0;
        ui->label_logOnFileName->hide();
    }
}

void subw_signalShow::on_checkBox_signalQulity_stateChanged(int)
{
    signalQualityOn = ui->checkBox_signalQulity->isChecked();
}

void subw_signalShow::on_pushButton_read_clicked()
{
    if (!link())
        return;
    // The stream is stopped before the read command is sent.
    link()->stopReport();
    link()->sendCommand(BOOT_CMD_READ_PARAM, nullptr, 0);
}

void subw_signalShow::on_pushButton_table_clicked()
{
    // The table button keeps rendering on while the table runs; only the stream stops.
    runGainTable(false);
}

void subw_signalShow::on_pushButton_pause_stateChanged(int)
{
    applyPauseState();
}

// Paused: the stream is off and nothing is drawn; otherwise both run.
void subw_signalShow::applyPauseState()
{
    if (ui->pushButton_pause->isChecked()) {
        if (link())
            link()->stopReport();
        renderTimer.stop();
    } else {
        if (link())
            link()->startAdStream();
        startRendering();
    }
}

void subw_signalShow::on_pushButton_gainAable_clicked()
{
    runGainTable(true);
}

void subw_signalShow::runGainTable(bool stopRendering)
{
    // The table is created before the stream stops, and the modal run blocks here until it closes.
    if (peers)
        peers->createGainTable(this);
    if (link())
        link()->stopReport();
    if (stopRendering)
        renderTimer.stop();
    if (peers)
        peers->runGainTable(this);
    if (stopRendering) {
        if (link())
            link()->startAdStream();
        startRendering();
    }
    // The pause button has the last word: a paused view stops again whatever was restarted above.
    applyPauseState();
}

void subw_signalShow::on_pushButton_reboot_clicked()
{
    LanguageScope language;
    applyTexts(language);
    ui->lineEdit_type->clear();
    ui->lineEdit_ver->clear();
    ui->label_runSta->clear();
    ui->lineEdit_XBs->clear();
    ui->lineEdit_YBs->clear();
    ui->lineEdit_XLeds->clear();
    ui->lineEdit_YLeds->clear();
    ui->comboBox_XBoards->clear();
    ui->comboBox_YBoards->clear();

    if (!linkConnected()) {
        // Without a link, product information is still refreshed but no wait timer starts, and
        // rendering stays as it was.
        ui->label_runSta->setText(tr("设备未连接"));
        noticeBox(this, tr("设备未连接") + noticeBlanks);
        if (peers)
            peers->refreshProductInfo(this, true);
        return;
    }
    link()->stopReport();
    renderTimer.stop();
    if (peers)
        peers->refreshProductInfo(this, true);
    // deviceReady at 0 keeps linkReady false until the link sets it again. adStreamStarted false
    // makes the first ready render tick start the stream.
    link()->deviceReady = 0;
    adStreamStarted = false;
    // Polls every 100 ms; refreshTimer restarts rendering once the link is ready.
    refreshWaitTimer.start(renderPeriodMs, this);
}

void subw_signalShow::on_buttonBox_clicked(QAbstractButton *)
{
    showNormal();
    close();
}

void subw_signalShow::refreshTimer()
{
    // A view closed while it waited stays closed and silent.
    if (isHidden()) {
        refreshWaitTimer.stop();
        return;
    }
    // While the link is not ready, the timer stays on and keeps waiting.
    if (!linkReady())
        return;
    startRendering();
    refreshWaitTimer.stop();
}

void subw_signalShow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == renderTimer.timerId())
        renderTick();
    else if (event->timerId() == refreshWaitTimer.timerId())
        refreshTimer();
    else
        QDialog::timerEvent(event);
}

void subw_signalShow::renderTick()
{
    if (linkReady()) {
        if (closeGesture.step(adDataStore.shadows(0).count)) {
            // Closing stopped the stream; the rest of the tick would start it again.
            linkWasConnected = true;
            suppressReconnectRefresh = false;
            showNormal();
            close();
            return;
        }
        // Started once per ready period. The flag is cleared whenever the link is not ready, so
        // the stream starts again after a refresh.
        if (!adStreamStarted) {
            link()->startAdStream();
            adStreamStarted = true;
        }
        const SignalViewBoards boards = peers ? peers->boards() : SignalViewBoards();
        for (int i = 0; i < signalPlotCount; ++i)
            drawPlot(SignalPlot(i), boards);
        // The box is set from signalQualityOn on each ready tick, so a change of the flag made
        // elsewhere shows on the box within a tick.
        ui->checkBox_signalQulity->setChecked(signalQualityOn);
    } else {
        adStreamStarted = false;
    }

    const bool connected = linkConnected();
    // Identity is filled once per refresh: the reboot path empties the type field, and
    // fillIdentity writes it.
    if (connected && peers && peers->productInfoExists() && ui->lineEdit_type->text().isEmpty())
        fillIdentity();
    if (!connected && linkWasConnected) {
        // Only this branch of the tick writes a text: the translator is loaded for it alone.
        LanguageScope language;
        ui->label_runSta->setText(tr("设备未连接"));
        writeLogLine(__FILE__, __LINE__, "timerEvent",
                     QStringLiteral("HIDSendThread->disConnected"));
    }
    // A reconnect seen by the tick starts a refresh unless the show has just run one; the
    // suppression lasts one tick.
    if (connected && !linkWasConnected && !suppressReconnectRefresh)
        on_pushButton_reboot_clicked();
    suppressReconnectRefresh = false;
    linkWasConnected = connected;
}

void subw_signalShow::drawPlot(SignalPlot which, const SignalViewBoards &boards)
{
    const AdDataStore &store = adDataStore;
    // plotRow maps the plot to a row of the scan store; a row at or past scanCount means the
    // current frames have no such scan.
    const int row = plotRow(which, store.xScanCount(), store.yScanCount());
    NCustomPlot *widget = plot(which);
    if (row < 0 || row >= store.scanCount()) {
        // No scan for this plot: an earlier frame's data must not stay on screen.
        if (widget->plottableCount() > 0) {
            widget->clearPlottables();
            widget->replot(QCustomPlot::rpRefreshHint);
        }
        return;
    }
    widget->clearPlottables();

    PlotPoints points;
    // Below minimumSideScans X scans, the points stay empty and the plot shows nothing.
    if (store.xScanCount() >= minimumSideScans) {
        // Rows below xScanCount are X rows, and the rest are Y rows counted from there. With 3 X
        // scans, row 4 is Y row 1 and takes yScanOffset(1).
        const bool xRow = row < store.xScanCount();
        const int sampleCount = xRow ? store.xLedCount() : store.yLedCount();
        const int offset =
            xRow ? store.xScanOffset(row) : store.yScanOffset(row - store.xScanCount());
        const QComboBox *combo = xRow ? ui->comboBox_XBoards : ui->comboBox_YBoards;
        const std::optional<LampWindow> window = lampWindow(
            combo->currentIndex(), sampleCount, xRow ? boards.xPcbLeds : boards.yPcbLeds);
        // No lamp window for the selection leaves the plot empty. Samples are taken up to the
        // shorter of the axis's lamp count and the row's length.
        if (window)
            points = rowPoints(store.signalRow(row), qMin(sampleCount, store.rowLength(row)),
                               offset, *window);
    }

    const QColor colour = plotColour(which, plotMode);
    if (plotMode == 0) {
        NSignalBars *bars = new NSignalBars(widget->xAxis, widget->yAxis);
        bars->setWidth(1.0);
        bars->setPen(QPen(colour));
        bars->setBrush(QBrush(colour));
        bars->setData(points.keys, points.values);
    } else {
        QCPGraph *graph = widget->addGraph();
        graph->setPen(QPen(colour, 1));
        graph->setLineStyle(QCPGraph::lsLine);
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 2));
        graph->setData(points.keys, points.values);
    }

    // The axis ranges are cached in the widget and set only when they change; the show handler
    // zeroes the cache so the next draw sets them again.
    const int top = valueTop(widget->valueRangeTop, valueMaximum(points.values));
    if (top != widget->valueRangeTop) {
        widget->valueRangeTop = top;
        widget->yAxis->setRange(0, top);
        widget->yAxis2->setRange(0, top);
    }
    // No keys, as with an empty plot, keep the last key range.
    const std::optional<KeyRange> keys = keyRange(points.keys);
    if (keys && (keys->first != widget->keyRangeFirst || keys->last != widget->keyRangeLast)) {
        widget->keyRangeFirst = keys->first;
        widget->keyRangeLast = keys->last;
        widget->xAxis->setRange(keys->first, keys->last);
    }
    // The tick count uses the X lamp count for every plot, Y plots included.
    widget->keyTicker()->setTickCount(tickCount(screenWidth, store.xLedCount()));
    widget->replot(QCustomPlot::rpRefreshHint);
}

void subw_signalShow::fillIdentity()
{
    // The device texts as the link decoded them; the boards as the product information window
    // lists them.
    const usbcommuncation &device = *link();
    const SignalViewBoards boards = peers->boards();
    ui->lineEdit_type->setText(device.modelText);
    ui->lineEdit_ver->setText(QStringLiteral("v") + device.hardwareVersionText);
    ui->label_runSta->setText(device.runStateText);
    ui->lineEdit_XBs->setText(QString::number(boards.xPcbCount));
    ui->lineEdit_YBs->setText(QString::number(boards.yPcbCount));
    // The combos are filled from the count texts just written, before any clearing below.
    fillBoardCombo(ui->comboBox_XBoards, ui->lineEdit_XBs);
    fillBoardCombo(ui->comboBox_YBoards, ui->lineEdit_YBs);

    // A bad run state, or more than 200 X boards, empties the count and lamp fields. The
    // board-count case also asks the product information window for a re-read without the click
    // refresh.
    if (device.runStateOk == 0 || boards.xPcbCount > maxBoardCount) {
        ui->lineEdit_XBs->clear();
        ui->lineEdit_YBs->clear();
        ui->lineEdit_XLeds->clear();
        ui->lineEdit_YLeds->clear();
        if (boards.xPcbCount > maxBoardCount)
            peers->refreshProductInfo(this, false);
    }
    // Empty lamp fields are refilled from the combos' current selection, so All shows the totals
    // once the link is ready.
    if (ui->lineEdit_XLeds->text().isEmpty())
        on_comboBox_XBoards_currentIndexChanged(ui->comboBox_XBoards->currentIndex());
    if (ui->lineEdit_YLeds->text().isEmpty())
        on_comboBox_YBoards_currentIndexChanged(ui->comboBox_YBoards->currentIndex());
    // An empty model marks the device not ready and starts the refresh again, so the wait timer
    // keeps polling.
    if (device.modelText.isEmpty()) {
        link()->deviceReady = 0;
        on_pushButton_reboot_clicked();
    }
}

void subw_signalShow::fillBoardCombo(QComboBox *combo, const QLineEdit *countField)
{
    const QString countText = countField->text();
    const int count = countText.toInt();
    // A combo that already holds All plus count entries is kept, so the selection survives; a
    // count of 4 means 5 items. An empty count text leaves the combo alone, and a non-numeric one
    // gives 0 and only All.
    if (combo->count() == count + 1 || countText.isEmpty())
        return;
    combo->clear();
    combo->addItem(QStringLiteral("All"));
    // At most 200 board entries, the same limit fillIdentity checks.
    for (int board = 1; board <= qMin(count, maxBoardCount); ++board)
        combo->addItem(QString::number(board));
}

void subw_signalShow::showEvent(QShowEvent *event)
{
    // A restore from minimised (or the desktop shown again) is the window system's show: the
    // view goes on as it was, recording included.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    LanguageScope language;
    applyTexts(language);

    resize(formSize);
    centreOnMainScreen(this);
    screenWidth = screenRect(mainScreenNumber).width();

    logOn = ui->checkBox_logOn->isChecked() ? 1 : 0;
    if (!logOn)
        ui->label_logOnFileName->hide();

    const QString labels[signalPlotCount] = {tr("X直扫描"), tr("Y直扫描"), tr("X左扫描"),
                                             tr("X右扫描"), tr("Y左扫描"), tr("Y右扫描")};
    for (int i = 0; i < signalPlotCount; ++i) {
        NCustomPlot *widget = plot(SignalPlot(i));
        // The key axis is reset to 1..100 below, so the next draw must apply the lamp range again
        // or lamps past 100 stay out of sight until the board selection changes.
        widget->valueRangeTop = 0;
        widget->keyRangeFirst = 0;
        widget->keyRangeLast = 0;
        widget->clearPlottables();
        widget->clearGraphs();
        widget->yAxis->setLabel(labels[i]);
        widget->yAxis2->setRange(1, 200);
        widget->xAxis->setRange(1, 100);
        widget->xAxis->setNumberFormat(QStringLiteral("f"));
        widget->xAxis->setNumberPrecision(0);
    }

    ui->lineEdit_type->clear();
    ui->lineEdit_ver->clear();
    ui->label_runSta->clear();
    // When the box was checked, setChecked(false) fires its slot, which sets logOn to 0 and hides
    // the file name.
    ui->checkBox_logOn->setChecked(false);
    ui->pushButton_pause->setChecked(false);

    setWindowState(windowState() | Qt::WindowMaximized);
    // With a link, the refresh runs here, and suppressReconnectRefresh keeps the first render tick
    // from starting a second one. Without a link, rendering starts at once so a tick can see a
    // later connection.
    on_pushButton_reboot_clicked();
    if (linkConnected())
        suppressReconnectRefresh = true;
    else
        startRendering();
    QDialog::showEvent(event);
}

// Closing during a refresh must not leave the wait timer to restart rendering and the stream.
void subw_signalShow::hideEvent(QHideEvent *event)
{
    // Minimised, the stream and a recording go on; only a close ends them.
    if (event->spontaneous()) {
        QDialog::hideEvent(event);
        return;
    }
    if (link())
        link()->stopReport();
    renderTimer.stop();
    refreshWaitTimer.stop();
    QDialog::hideEvent(event);
}

void subw_signalShow::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click toggles between maximised and normal.
    if (isMaximized())
        showNormal();
    else
        showMaximized();
    QDialog::mouseDoubleClickEvent(event);
}

void subw_signalShow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Q) {
        // Leaves the maximised state before closing, as the button box does.
        showNormal();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
