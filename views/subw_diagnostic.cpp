/*
 * Runs the touch frame's self-test in a dialog driven by two one-second timers. A programmatic
 * show maximises the window and, with a link, starts the diag handler. countdownTimer then prints
 * 3, 2, 1 and 0, and on its fifth tick starts the AD stream and checkTimer. While checkTimer runs,
 * diagnosticTarget hands m_result to the link. On the third check tick, writePcbaReport stops the
 * timer, writes the report through m_reportWriter, draws the board picture with its overlay labels
 * and stops the stream. A programmatic hide stops both timers and the stream and resets the run.
 */
#include "views/subw_diagnostic.h"

#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "widgets/formtexts.h"
#include "deviceinfo/boardrecord.h"
#include "link/addatastore.h"
#include "link/usbcomm.h"
#include "platform/logline.h"
#include "ui_subw_diagnostic.h"
#include "views/subdialog_report.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QTextCursor>
#include <QTimerEvent>

#include <algorithm>

namespace {
constexpr int tickMs = 1000;
constexpr int checkTicksToReport = 3;
constexpr int overlayWidth = 800;
} // namespace

subw_diagnostic::subw_diagnostic(QWidget *parent) : QDialog(parent), ui(new Ui::subw_diagnostic)
{
    ui->setupUi(this);
    LanguageScope language;
    applyTexts(language);

    // Every overlay label is overlayWidth pixels wide and stays hidden until setLabel places and
    // shows it over the picture.
    auto makeLabel = [this](int pointSize, int height) {
        auto *label = new QLabel(this);
        label->setFont(QFont(QLatin1String(boardPictureFontFamily), pointSize));
        label->resize(overlayWidth, height);
        label->hide();
        return label;
    };
    verdictLabel = makeLabel(verdictPointSize, verdictLabelHeight);
    detailLabel = makeLabel(detailPointSize, detailLabelHeight);
    xLampLabel = makeLabel(detailPointSize, lampLabelHeight);
    yLampLabel = makeLabel(detailPointSize, lampLabelHeight);

    usbMarkLabel = new QLabel(this);
    usbMarkLabel->setPixmap(QPixmap(QStringLiteral(":/icons/usb.jpg"))
                                .scaled(22, 11, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    usbMarkLabel->resize(22, 11);

    quitAction = new QAction(tr("退出"), this);
    connect(quitAction, &QAction::triggered, this, &subw_diagnostic::closeRestored);
    addAction(quitAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    setMinimumSize(907, 648);
}

subw_diagnostic::~subw_diagnostic()
{
    // The picture widget is a child and goes later; it must not keep our pixmap's address.
    ui->widget->picture = nullptr;
}

void subw_diagnostic::applyTexts(const LanguageScope &language)
{
    if (!applyFormTexts(language, *ui, this))
        return;
    if (quitAction)
        quitAction->setText(tr("退出"));
}

bool subw_diagnostic::linkConnected() const
{
    // HIDSendThread is a global that may be null; without it the window treats the device as not
    // connected.
    return HIDSendThread && HIDSendThread->connected;
}

void subw_diagnostic::resetDiagnosticState()
{
    pcbaCheckFinished = false;
    reportClosed = false;
    // The lists and marks go too: a run without frames must not show the last run's lamps.
    const quint8 arrived = m_result.resultsArrived;
    m_result = DiagnosticResult{};
    m_result.resultsArrived = arrived;
}

DiagnosticResult *subw_diagnostic::diagnosticTarget()
{
    return checkTimer.isActive() ? &m_result : nullptr;
}

void subw_diagnostic::appendReportLine(const QString &text)
{
    // Inserted as plain text: device texts such as the model must not be read as markup.
    QTextCursor cursor(ui->textEdit_info->document());
    cursor.movePosition(QTextCursor::End);
    // A new block goes in only after existing text, so the first line does not follow an empty
    // paragraph.
    if (!ui->textEdit_info->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
}

void subw_diagnostic::on_pushButton_diag_clicked()
{
    LanguageScope language;
    applyTexts(language);
    if (!linkConnected()) {
        appendReportLine(tr("设备未连接"));
        return;
    }
    // Cleared here rather than in resetDiagnosticState, so this run's picture waits for this run's
    // own frames; with pcbaCheckFinished false, imageInfoShow below blanks the last run's picture.
    m_result.resultsArrived = 0;
    pcbaCheckFinished = false;
    imageInfoShow();
    ui->textEdit_info->clear();
    appendReportLine(tr("请清空触摸框内遮挡物"));
    appendReportLine(tr("5秒钟后开始诊断..."));
    ui->pushButton_diag->setEnabled(false);
    // Each countdownTimer tick reaches countdownStep(true) through timerEvent.
    countdownTimer.start(tickMs, this);
}

void subw_diagnostic::countdownStep(bool run)
{
    if (!run) {
        diagCountdown = 4;
        return;
    }
    // Post-decrement: with diagCountdown at 4, the first four ticks print 3, 2, 1 and 0. The fifth
    // takes 0 and starts the check, about five seconds after the click.
    const int taken = diagCountdown--;
    if (taken != 0) {
        appendReportLine(QString::number(taken - 1));
        return;
    }
    LanguageScope language;
    // Rewound for the next run, since the decrement left it at -1.
    diagCountdown = 4;
    if (HIDSendThread)
        HIDSendThread->startAdStream();
    countdownTimer.stop();
    resetDiagnosticState();
    ui->textEdit_info->clear();
    applyTexts(language);
    appendReportLine(tr("正在检测,请稍等..."));
    ui->pushButton_diag->setEnabled(false);
    ui->pushButton_report->setEnabled(false);
    ui->label_reportPath->clear();
    reportPath.clear();
    // From here diagnosticTarget is non-null, so the link evaluates frames into the freshly reset
    // m_result.
    checkTimer.start(tickMs, this);
}

void subw_diagnostic::writePcbaReport(bool tick)
{
    if (!tick) {
        // The false call, from hideEvent, only rewinds the tick count and resets the run's state,
        // text and buttons. The diag button stays disabled until the next show starts a run.
        checkTickCount = 0;
        resetDiagnosticState();
        ui->textEdit_info->clear();
        ui->pushButton_diag->setEnabled(false);
        ui->pushButton_report->setEnabled(false);
        return;
    }
    ++checkTickCount;
    // With checkTicksToReport at 3, the third check tick ends the check. reportClosed, set just
    // below, keeps a second report from being written for the same run.
    if (checkTickCount >= checkTicksToReport && !reportClosed) {
        pcbaCheckFinished = true;
        verdictDetail.clear();
        xLampLine.clear();
        yLampLine.clear();
    }
    if (pcbaCheckFinished && !reportClosed) {
        reportClosed = true;
        checkTickCount = 0;
        // Stopped before the report: a notice box's event loop must not run further ticks, and
        // the link stops evaluating into a result that is now final.
        checkTimer.stop();
        writeReport();
    }
    if (m_result.resultsArrived)
        imageInfoShow();
    if (pcbaCheckFinished && HIDSendThread)
        HIDSendThread->stopReport();
}

void subw_diagnostic::checkTick()
{
    writePcbaReport(true);
    // The report write stops the timer, so the tick that writes the report adds no dot after it.
    if (checkTimer.isActive())
        ui->textEdit_info->setPlainText(ui->textEdit_info->toPlainText() + QLatin1Char('.'));
}

SelfTestReportInput subw_diagnostic::reportInput() const
{
    SelfTestReportInput input;
    const DiagnosticResult &r = m_result;
    input.resultCode = r.resultCode;
    input.resultsArrived = r.resultsArrived != 0;
    input.xFaultLeds = listedFaultPositions(r.xFaultLeds.data(), r.xFaultCount, int(r.xFaultLeds.size()));
    input.yFaultLeds = listedFaultPositions(r.yFaultLeds.data(), r.yFaultCount, int(r.yFaultLeds.size()));
    input.xBoardMarks = r.xBoardMarks;
    input.yBoardMarks = r.yBoardMarks;
    input.emitterFaultMarks = r.emitterFaultMarks;
    input.receiverFaultMarks = r.receiverFaultMarks;
    input.lowAxis = r.lowAxis;
    input.signalPresent = r.signalPresent != 0;

    // Without a link, the device texts and CPU id keep SelfTestReportInput's defaults; the scan
    // counts below come from adDataStore either way.
    if (HIDSendThread) {
        const usbcommuncation &link = *HIDSendThread;
        input.modelText = link.modelText;
        input.serialNumberText = link.serialNumberText;
        input.hardwareVersionText = link.hardwareVersionText;
        input.bootVersionText = link.bootVersionText;
        input.firmwareVersionText = link.firmwareVersionText;
        input.runStateText = link.runStateText;
        input.cpuId = link.cpuId;
        input.maxPointsNibble = link.deviceInfo[15] >> 4;
    }
    input.scanCount = adDataStore.scanCount();
    input.xScanCount = adDataStore.xScanCount();
    input.yScanCount = adDataStore.yScanCount();
    input.xLedCount = adDataStore.xLedCount();
    input.yLedCount = adDataStore.yLedCount();
    return input;
}

BoardPictureLayout subw_diagnostic::boardLayout() const
{
    BoardPictureLayout layout;
    // Without a link the layout is empty: no boards and zero counts.
    if (!HIDSendThread)
        return layout;
    const usbcommuncation &link = *HIDSendThread;
    const QVector<BoardRecord> records = buildBoardList(
        link.xBoardCount, link.xBoardLeds.data(), link.yBoardCount, link.yBoardLeds.data());
    const BoardLedSummary summary = buildLedSummary(records);
    layout.xBoardCount = summary.xPcbCount;
    layout.yBoardCount = summary.yPcbCount;
    // One picture board per record, in record order. For example, firstLed 10 with 5 lamps gives
    // lastLed 14; with no lamps it gives 9, below firstLed.
    for (const BoardRecord &record : records) {
        BoardPictureBoard board;
        board.boardIndex = record.boardIndex;
        board.axis = record.axis;
        board.firstLed = record.firstLed;
        // From the lamp count: a board without lamps has no range, not one of 65536 lamps.
        board.lastLed = int(record.firstLed) + int(record.ledCount) - 1;
        layout.boards.push_back(board);
    }
    return layout;
}

// The report's texts, the notice and the verdict are all made under this one translator.
void subw_diagnostic::writeReport()
{
    LanguageScope language;
    ui->textEdit_info->clear();
    applyTexts(language);
    // The check box is read when the report is written, not when the run started.
    const bool saveFile = ui->checkBox_report->isChecked();
    const PcbaReportOutcome outcome = m_reportWriter.write(reportInput(), saveFile);
    // The report button is enabled after any attempt to save, failed ones included; the viewer can
    // still open other reports from there.
    if (saveFile) {
        if (outcome.written) {
            reportPath = outcome.path;
            ui->label_reportPath->setText(outcome.path);
        } else {
            // The path is not shown: the viewer would open nothing or a file cut short.
            LOG_LINE(QStringLiteral("PCBA report not written: ") + outcome.errorString);
            noticeBox(this, pcbaReportFailNotice());
        }
        ui->pushButton_report->setEnabled(true);
    }
    // The diag button, disabled since the run began, comes back with the report; the report lines
    // go in after the clear above.
    ui->pushButton_diag->setEnabled(true);
    for (const QString &line : outcome.report.lines)
        appendReportLine(line);
    // Kept for the overlay labels that imageInfoShow draws, also on later resizes.
    verdictText = outcome.report.verdictText;
    verdictDetail = outcome.report.verdictDetail;
    xLampLine = outcome.report.xLampLine;
    yLampLine = outcome.report.yLampLine;
}

void subw_diagnostic::blankPicture()
{
    // The labels are emptied rather than hidden; an empty label shows nothing over the picture.
    ui->widget->pictureHidden = true;
    ui->widget->update();
    for (QLabel *label : {verdictLabel, detailLabel, xLampLabel, yLampLabel})
        label->clear();
}

void subw_diagnostic::setLabel(QLabel *label, const QString &text, const QColor &colour,
                               const QPoint &position)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setText(text);
    // Overlay positions are in picture coordinates; adding the widget's position puts the label
    // over the picture, and raise keeps it above the picture widget.
    label->move(ui->widget->pos() + position);
    label->raise();
    label->show();
}

void subw_diagnostic::imageInfoShow()
{
    // A run whose frames never arrived has no picture, also when the window is resized later.
    if (!pcbaCheckFinished || !linkConnected() || !m_result.resultsArrived) {
        blankPicture();
        verdictText.clear();
        LOG_LINE(QStringLiteral("imageInfoShow !pcbaCheckFinished"));
        return;
    }
    LOG_LINE(QStringLiteral("imageInfoShow pcbaCheckFinished"));
    const SelfTestReportInput input = reportInput();
    // The canvas size is derived from the widget's current size, so resizeEvent calls this again
    // to redraw at the new size.
    const QSize canvas = boardPictureCanvasSize(ui->widget->size());
    const QImage image = renderBoardPicture(canvas, input, boardLayout());
    if (image.isNull()) {
        blankPicture(); // no room to draw in
        return;
    }
    auto picture = std::make_unique<QPixmap>(QPixmap::fromImage(image));
    // The widget gets the new pixmap before m_picture takes it and frees the old one, so the
    // widget never points at a freed pixmap.
    ui->widget->picture = picture.get();
    m_picture = std::move(picture);
    ui->widget->pictureHidden = false;
    ui->widget->update();

    PcbaReport texts;
    texts.verdictText = verdictText;
    texts.verdictDetail = verdictDetail;
    texts.xLampLine = xLampLine;
    texts.yLampLine = yLampLine;
    // The overlay uses the same canvas and lamp counts as the rendered picture, so the labels line
    // up with what was drawn.
    const BoardPictureGeometry geometry(canvas, input.xLedCount, input.yLedCount);
    const BoardPictureOverlay overlay = boardPictureOverlay(geometry, input, texts);
    setLabel(verdictLabel, overlay.verdict, overlay.colour, overlay.verdictPosition);
    // Without details, the three detail labels keep whatever text they held; blankPicture at the
    // run's start empties them.
    if (overlay.showDetails) {
        setLabel(detailLabel, overlay.detail, overlay.colour, overlay.detailPosition);
        setLabel(xLampLabel, overlay.xLamp, overlay.colour, overlay.xLampPosition);
        setLabel(yLampLabel, overlay.yLamp, overlay.colour, overlay.yLampPosition);
    }
}

void subw_diagnostic::on_pushButton_report_clicked()
{
    // Made once and kept as a child; each later click shows the same dialog, whose own show
    // handler reloads reportPath.
    if (!reportDialog)
        reportDialog = new subDialog_report(this);
    reportDialog->show();
}

void subw_diagnostic::closeRestored()
{
    // Leaves the maximised state before closing, as the Escape and Q keys do.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    close();
}

void subw_diagnostic::on_buttonBox_clicked(QAbstractButton *)
{
    closeRestored();
}

void subw_diagnostic::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Q) {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        closeOnEscapeOrQ(this, event);
        return;
    }
    QDialog::keyPressEvent(event);
}

void subw_diagnostic::timerEvent(QTimerEvent *event)
{
    // Both WindowTimers deliver to this one handler, and their ids tell them apart; any other
    // timer goes to QDialog.
    if (event->timerId() == checkTimer.timerId())
        checkTick();
    else if (event->timerId() == countdownTimer.timerId())
        countdownStep(true);
    else
        QDialog::timerEvent(event);
}

void subw_diagnostic::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The show handler shrinks the window, then the window manager maximises it back to the
    // size it had when closed. When that size is the backing store's, Qt repaints only what was
    // marked dirty since: the places the bottom row's widgets left while hidden (a report path
    // moves them) would keep their old pixels. Paint all of it.
    update();
    const QRect picture = ui->widget->geometry();
    // The USB mark sits 5 px left of the picture, with its bottom row on the picture's last row.
    // QRect::bottom is inclusive, hence the +1: top 100 and height 400 give bottom 499 and, with
    // the mark's height of 11, y 489.
    usbMarkLabel->move(picture.left() - 5, picture.bottom() + 1 - usbMarkLabel->height());
    usbMarkLabel->raise();
    // Only a finished run's picture is redrawn at the new size; before that the picture stays
    // blank.
    if (pcbaCheckFinished)
        imageInfoShow();
}

void subw_diagnostic::showEvent(QShowEvent *event)
{
    // A restore from minimised is the window system's show: the run goes on as it was.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    // Shrunk and centred before the maximise, so a later restore from maximised brings the window
    // back at its minimum size on the main screen.
    resize(minimumSize());
    centreOnMainScreen(this);
    setWindowState(windowState() | Qt::WindowMaximized);
    LanguageScope language;
    applyTexts(language);
    if (linkConnected()) {
        // Resets what the start path resets, so the last show's report path and buttons do not
        // carry over; on_pushButton_diag_clicked then begins the countdown.
        resetDiagnosticState();
        ui->textEdit_info->clear();
        ui->pushButton_diag->setEnabled(false);
        ui->pushButton_report->setEnabled(false);
        ui->label_reportPath->clear();
        reportPath.clear();
        on_pushButton_diag_clicked();
    } else {
        // Without a link the text area is not cleared; the notice follows whatever is already
        // there.
        appendReportLine(tr("设备未连接"));
    }
    QDialog::showEvent(event);
}

void subw_diagnostic::hideEvent(QHideEvent *event)
{
    // Minimising only hides the window; only a close ends the run.
    if (event->spontaneous()) {
        QDialog::hideEvent(event);
        return;
    }
    // Cleared first: resizeEvent and imageInfoShow draw only a finished run.
    pcbaCheckFinished = false;
    if (HIDSendThread)
        HIDSendThread->stopReport();
    // Both timers stop before writePcbaReport(false), so diagnosticTarget is null again and no
    // tick can follow the reset.
    countdownTimer.stop();
    checkTimer.stop();
    writePcbaReport(false);
    countdownStep(false);
    QDialog::hideEvent(event);
}
