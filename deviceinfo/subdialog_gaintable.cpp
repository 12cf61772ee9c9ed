/*
 * Shows and edits the frame's factory and user gain records. A read clears the record table and
 * polls the link every 100 ms until the device is ready. ShowParam and ShowUserParam take the
 * records, fill columns 1-3 and 4-6, choose the record in force and rebuild the per-board spin
 * boxes from the product information window's board counts. A download copies the spin boxes into
 * the record table, packs the chosen record into the link's copy, prepares the flash block and
 * starts a bulk write; the download timer waits for its end before reading again. recordsDevice
 * names the device whose records the table holds and gates writes.
 */
#include "deviceinfo/subdialog_gaintable.h"

#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "widgets/formtexts.h"
#include "deviceinfo/hardwareversion.h"
#include "deviceinfo/subdialog_batchset.h"
#include "deviceinfo/subw_productinfo.h"
#include "link/usbcomm.h"
#include "platform/logline.h"
#include "ui_subdialog_gaintable.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>

namespace {
// Period of both polls, the read timer and the download timer.
const int TIMER_MS = 100;
// The label column plus three factory columns (1-3) and three user columns (4-6).
const int RECORD_COLUMNS = 7;
const int LABEL_COLUMN_WIDTH = 90;
const char *const HEADER_STYLE =
    "QHeaderView::section,QTableCornerButton:section{                 padding:3px; margin:0px;  "
    "border:1px solid #c1c1c1;         border-left-width:0px; border-right-width:1px; "
    "border-top-width:0px; border-bottom-width:1px;     "
    "background:qlineargradient(spread:pad,x1:0,y1:0,x2:0,y2:1,stop:0 #646464,stop:1 #525252); "
    "background-color:#e1e1e1;}";

usbcommuncation *link()
{
    return HIDSendThread;
}

bool linkConnected()
{
    return HIDSendThread && HIDSendThread->connected;
}

QSpinBox *newSpinBox(int maximum, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setMaximum(maximum);
    return box;
}

QTableWidgetItem *labelItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// A missing cell reads 0, as does text that is no integer.
int cellNumber(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text().toInt() : 0;
}

// With the report off, the combo is disabled and shows the first entry whatever the stored
// protocol.
void setPair(QCheckBox *check, QComboBox *combo, bool on, int protocol)
{
    check->setChecked(on);
    combo->setEnabled(on);
    combo->setCurrentIndex(on ? protocol : 0);
}

// Creates the product information window on first use with this dialog as parent, and keeps it in
// the global pointer.
subw_productInfo *productInfo(QWidget *parent)
{
    if (!productInfoWindow)
        productInfoWindow = new subw_productInfo(parent);
    return productInfoWindow;
}
} // namespace

subDialog_gainTable::subDialog_gainTable(QWidget *parent)
    : QDialog(parent), ui(new Ui::subDialog_gainTable)
{
    ui->setupUi(this);
    // Hidden parent for the power spin boxes, which have no column in the per-board table.
    spareBoxes = new QWidget(this);
    spareBoxes->hide();

    for (QTableWidget *table : {ui->gainTable, ui->gainTableCur}) {
        QTableWidgetItem *corner = table->horizontalHeaderItem(0);
        corner->setTextAlignment(Qt::AlignJustify | Qt::AlignVCenter);
        corner->setBackground(QColor(66, 66, 66, 100));
        table->setColumnWidth(0, LABEL_COLUMN_WIDTH);
        for (int column = 1; column < table->columnCount(); ++column)
            table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setStyleSheet(QString::fromLatin1(HEADER_STYLE));
        // Both tables start with sixty labelled rows; addBoardRow later replaces the rows of the
        // per-board table.
        table->setRowCount(GAIN_BOARD_COUNT);
        for (int row = 0; row < GAIN_BOARD_COUNT; ++row)
            table->setItem(row, 0, labelItem(QString::number(row + 1)));
    }
    // A board's spin boxes come with its row (addBoardRow): boxes made here for all sixty boards
    // were only ever replaced there.
    ui->label_runSta->hide();
    ui->checkBox_gainAixSelfCur->hide();
    ui->checkBox_gainBalanceCur->hide();
    ui->pushButton_batchSet->hide();
    ui->pushButton_reboot->hide();

    setMinimumSize(size() - QSize(550, 200));
    setCloseButtonOnly(this);
    LanguageScope language;
    applyTexts(language);
}

subDialog_gainTable::~subDialog_gainTable()
{
    // Both polls stop before the dialog's members go.
    readTimer.stop();
    downloadTimer.stop();
}

void subDialog_gainTable::applyTexts(const LanguageScope &language)
{
    // When applyFormTexts reports that nothing was applied, the headers are left as they are.
    if (!applyFormTexts(language, *ui, this))
        return;
    // The form names the third value of every board after one kind of hardware; it is the
    // transmit power or the sample point of this frame.
    const bool power = hasTransmitPower(hardwareVersion());
    // Headers 3 and 6 name the third value of the factory and the user columns.
    ui->gainTable->horizontalHeaderItem(3)->setText(power ? tr("发射功率") : tr("采样点"));
    ui->gainTable->horizontalHeaderItem(6)->setText(power ? tr("发射功率[用户]")
                                                          : tr("采样点[用户]"));
}

QTableWidget *subDialog_gainTable::recordTable() const
{
    return ui->gainTable;
}

QTableWidget *subDialog_gainTable::boardTable() const
{
    return ui->gainTableCur;
}

quint16 subDialog_gainTable::hardwareVersion() const
{
    // Without a link the version reads as not available, which counts as sample-point hardware.
    return link() ? frameHardwareVersion(*link()) : DeviceInfoBlock::notAvailable;
}

// ---- Show and hide ------------------------------------------------------------------------------

void subDialog_gainTable::showEvent(QShowEvent *event)
{
    // A restore from minimised is the window system's show: reading the frame again would throw
    // away the gains being edited.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    LanguageScope language;
    applyTexts(language);
    // The record table and the record widgets stay hidden: the user edits the per-board table,
    // while the hidden widgets carry the values that packing reads.
    for (QWidget *hidden : std::initializer_list<QWidget *>{
             ui->gainTable, ui->pushButton_gainAuto, ui->pushButton_gainAixSelf,
             ui->pushButton_gainAixBalance, ui->checkBox_userGainAuto, ui->checkBox__userGainSelf,
             ui->checkBox__userGainBalance, ui->checkBox_uartOn, ui->comboBox_uartReport,
             ui->checkBox_uartOnUser, ui->comboBox_uartReportUser, ui->label})
        hidden->hide();
    // The minimum size, wider where the headers of this language need it. The nested layouts
    // still count the widgets hidden just now until they are told.
    fitHeaders();
    for (QLayout *nested : findChildren<QLayout *>())
        nested->invalidate();
    // The size is the larger of the set minimum and what the layout now needs.
    resize(minimumSize().expandedTo(layout()->minimumSize()));
    centreOnMainScreen(this);
    // Each show that is not spontaneous starts a fresh read; when disconnected, this shows the
    // not-connected notice instead.
    on_pushButton_read_clicked();
    // Recomputes which dependent switches are enabled, since the read has just disabled the record
    // switches.
    on_pushButton_gainAuto_stateChanged(0);
    ui->buttonBox->setFocus();
    if (linkConnected()) {
        rebuildBoardRows();
    } else {
        // When disconnected, two placeholder rows stand in for the frame's boards.
        ui->gainTableCur->setRowCount(0);
        addBoardRow(0, QStringLiteral("%1 [YAix:1]").arg(1));
        addBoardRow(1, QStringLiteral("%1 [XAix:1]").arg(2));
    }
    QDialog::showEvent(event);
}

// The per-board table no narrower than its headers need: the label column as set, each
// stretching column as wide as the widest header text with the header's padding.
void subDialog_gainTable::fitHeaders()
{
    QTableWidget *table = ui->gainTableCur;
    const QHeaderView *header = table->horizontalHeader();
    int widest = 0;
    for (int column = 1; column < table->columnCount(); ++column)
        widest = std::max(widest, header->sectionSizeHint(column));
    // Example: a label column of 90 and five stretching columns with a widest hint of 70 need 90 +
    // 5 * 70 = 440 pixels, plus twice the frame width and the scroll bar.
    const int columns = table->columnWidth(0) + widest * (table->columnCount() - 1);
    table->setMinimumWidth(columns + 2 * table->frameWidth() +
                           table->verticalScrollBar()->sizeHint().width());
}

void subDialog_gainTable::hideEvent(QHideEvent *event)
{
    if (event->spontaneous()) { // minimised: the table is still open
        QDialog::hideEvent(event);
        return;
    }
    // A real close lets the product information window read the device information again.
    if (productInfoWindow)
        productInfoWindow->refreshDeviceInfo();
    QDialog::hideEvent(event);
}

// ---- Reading ------------------------------------------------------------------------------------

void subDialog_gainTable::showNotConnectedNotice()
{
    LanguageScope language;
    ui->label_runSta->setText(tr("设备未连接"));
    noticeBox(this, tr("设备未连接") + noticeBlanks);
}

void subDialog_gainTable::blankColumns(int lastColumn)
{
    // A lastColumn of 3 blanks only the factory columns and 6 blanks both records; the labels in
    // column 0 stay.
    for (int row = 0; row < GAIN_BOARD_COUNT; ++row) {
        for (int column = 1; column <= lastColumn; ++column)
            ui->gainTable->setItem(row, column, new QTableWidgetItem());
    }
}

void subDialog_gainTable::startRead()
{
    // Clearing recordsDevice makes downloads that need records wait for a whole new read. Clearing
    // deviceReady makes readTick poll until the link sets it again.
    recordsDevice.clear();
    link()->deviceReady = 0;
    readTimer.start(TIMER_MS, this);
}

void subDialog_gainTable::on_pushButton_read_clicked()
{
    LanguageScope language;
    applyTexts(language);
    if (!linkConnected()) {
        showNotConnectedNotice();
        return;
    }
    blankColumns(RECORD_COLUMNS - 1);
    // The record switches stay disabled until ShowUserParam decides which record is in force.
    for (QWidget *record : std::initializer_list<QWidget *>{
             ui->pushButton_gainAuto, ui->pushButton_gainAixSelf, ui->pushButton_gainAixBalance,
             ui->checkBox_userGainAuto, ui->checkBox__userGainSelf, ui->checkBox__userGainBalance})
        record->setEnabled(false);
    ui->label_runSta->clear();
    startRead();
}

void subDialog_gainTable::on_pushButton_reboot_clicked()
{
    if (!linkConnected()) {
        showNotConnectedNotice();
        return;
    }
    // The records are read again after the reboot command.
    link()->sendCommand(BOOT_CMD_REBOOT, nullptr, 0);
    on_pushButton_read_clicked();
}

void subDialog_gainTable::showNotConnected()
{
    if (linkConnected())
        return;
    // The records are forgotten and the status is set only when the link is gone.
    recordsDevice.clear();
    LanguageScope language;
    ui->label_runSta->setText(tr("设备未连接"));
}

void subDialog_gainTable::timerEvent(QTimerEvent *event)
{
    // The two timers share this handler and are told apart by id.
    if (event->timerId() == readTimer.timerId())
        readTick();
    else if (event->timerId() == downloadTimer.timerId())
        downloadTick();
    else
        QDialog::timerEvent(event);
}

void subDialog_gainTable::readTick()
{
    // A tick that arrives after its timer has stopped is ignored.
    if (!readTimer.isActive())
        return;
    if (link())
        link()->getDevStaOnTimer();
    // Polling ends when the link reports the device ready or the link is gone.
    if (!link() || link()->deviceReady) {
        readTimer.stop();
        if (link())
            ui->label_runSta->setText(link()->runStateText);
    }
}

void subDialog_gainTable::downloadTick()
{
    if (!downloadTimer.isActive())
        return;
    // The block has gone out (or was given up) once its job has ended with its reboot commands
    // queued; only then is the frame read again.
    const std::optional<usbcommuncation::BulkState> outcome =
        link() ? link()->bulkJobOutcome(paramJob) : std::nullopt;
    // No outcome yet means the job is still running, so the next tick asks again.
    if (link() && !outcome)
        return;
    downloadTimer.stop();
    // Without a link the table is left as it is.
    if (!link())
        return;
    if (*outcome == usbcommuncation::BulkState::Abandoned) {
        LanguageScope language;
        ui->label_runSta->setText(tr("参数下载失败！"));
        noticeBox(this, tr("参数下载失败！") + noticeBlanks);
    }
    // Whether the job finished or was abandoned, a fresh read follows so the table shows the
    // frame's records.
    startRead();
}

// ---- Records ------------------------------------------------------------------------------------

void subDialog_gainTable::unpackRecord(Record which, const quint8 *bytes)
{
    const std::optional<GainParamRecord> record =
        GainParamRecord::fromBytes(bytes, GAIN_PARAM_RECORD_SIZE);
    // The link keeps the raw record, so later packing starts from the bytes the frame holds.
    if (link())
        std::copy(record->bytes.begin(), record->bytes.end(),
                  (which == Factory ? link()->factoryParam : link()->userParam).begin());

    const GainParamValues values = unpackGainParams(*record, hardwareVersion());
    // The raw protocol bits are kept even when the serial report is off and unpacking gives 0, so
    // that switchValues can fall back to them.
    recordProtocol[which] =
        int((record->flags() & GAIN_FLAG_PROTOCOL_MASK) >> GAIN_FLAG_PROTOCOL_SHIFT);
    const GainSwitches &switches = values.switches;
    const bool factory = which == Factory;
    (factory ? ui->pushButton_gainAuto : ui->checkBox_userGainAuto)->setChecked(switches.autoGain);
    (factory ? ui->pushButton_gainAixSelf : ui->checkBox__userGainSelf)
        ->setChecked(switches.perAxisGain);
    (factory ? ui->pushButton_gainAixBalance : ui->checkBox__userGainBalance)
        ->setChecked(switches.axisBalance);

    // The product information window's pair for the same record mirrors the serial report setting.
    subw_productInfo *info = productInfo(this);
    const subw_productInfo::SerialReportPair pair =
        factory ? info->factoryPair() : info->userPair();
    setPair(factory ? ui->checkBox_uartOn : ui->checkBox_uartOnUser,
            factory ? ui->comboBox_uartReport : ui->comboBox_uartReportUser, switches.serialReport,
            switches.reportProtocol);
    setPair(pair.check, pair.protocol, switches.serialReport, switches.reportProtocol);

    // Factory values fill columns 1-3 and user values fill columns 4-6.
    const int first = factory ? 1 : 4;
    for (int row = 0; row < GAIN_BOARD_COUNT; ++row) {
        const BoardGains &gains = values.boards[size_t(row)];
        ui->gainTable->setItem(row, first, new QTableWidgetItem(QString::number(gains.gain1)));
        ui->gainTable->setItem(row, first + 1, new QTableWidgetItem(QString::number(gains.gain2)));
        ui->gainTable->setItem(row, first + 2, new QTableWidgetItem(QString::number(gains.third)));
    }
}

void subDialog_gainTable::ShowParam(const quint8 *record, int length)
{
    if (!record || length < GAIN_PARAM_RECORD_SIZE)
        return;
    LOG_LINE(QStringLiteral("ShowParam  "));
    // An absent factory record is still copied to the link, so packing later sees it as absent and
    // uses the user record as base; the table keeps its values.
    if (record[GAIN_RECORD_VALID] == 0xFF) {
        if (link())
            std::copy(record, record + GAIN_PARAM_RECORD_SIZE, link()->factoryParam.begin());
        // Called while a reply is dispatched: the box must not open a nested loop there.
        QTimer::singleShot(0, [] {
            LanguageScope language;
            noticeBox(nullptr, tr("InvalidParam"));
        });
        return;
    }
    unpackRecord(Factory, record);
    rebuildBoardRows();
    if (link())
        ui->label_runSta->setText(link()->runStateText);
}

void subDialog_gainTable::setRecordWidgetsEnabled(bool factoryInForce)
{
    // activeBase is what the batch dialog adds to choose its column.
    activeBase = factoryInForce ? 0 : 3;
    const std::initializer_list<QWidget *> factorySwitches = {
        ui->pushButton_gainAuto, ui->pushButton_gainAixSelf, ui->pushButton_gainAixBalance};
    const std::initializer_list<QWidget *> userSwitches = {
        ui->checkBox_userGainAuto, ui->checkBox__userGainSelf, ui->checkBox__userGainBalance};
    for (QWidget *widget : factorySwitches)
        widget->setEnabled(factoryInForce);
    for (QWidget *widget : userSwitches)
        widget->setEnabled(!factoryInForce);
    for (int row = 0; row < GAIN_BOARD_COUNT; ++row) {
        for (int column = 1; column < RECORD_COLUMNS; ++column) {
            QTableWidgetItem *item = ui->gainTable->item(row, column);
            if (!item)
                continue;
            // Columns 1-3 belong to the factory record. The cells of the record not in force lose
            // every flag, so they can be neither edited nor selected.
            const bool inForce = (column <= 3) == factoryInForce;
            item->setFlags(inForce ? Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable
                                   : Qt::NoItemFlags);
        }
    }
    ui->checkBox_uartOn->setEnabled(factoryInForce);
    // A protocol combo is enabled only when its record is in force and its report is on.
    ui->comboBox_uartReport->setEnabled(factoryInForce && ui->checkBox_uartOn->isChecked());
    ui->checkBox_uartOnUser->setEnabled(!factoryInForce);
    ui->comboBox_uartReportUser->setEnabled(!factoryInForce &&
                                            ui->checkBox_uartOnUser->isChecked());

    subw_productInfo *info = productInfo(this);
    const subw_productInfo::SerialReportPair inForce =
        factoryInForce ? info->factoryPair() : info->userPair();
    const subw_productInfo::SerialReportPair other =
        factoryInForce ? info->userPair() : info->factoryPair();
    // In the product information window, only the pair of the record in force can be changed.
    other.check->setEnabled(false);
    other.protocol->setEnabled(false);
    inForce.check->setEnabled(true);
    inForce.protocol->setEnabled(inForce.check->isChecked());
}

void subDialog_gainTable::ShowUserParam(const quint8 *record, int length)
{
    if (!record || length < GAIN_PARAM_RECORD_SIZE)
        return;
    LOG_LINE(QStringLiteral("ShowUserParam  "));
    unpackRecord(User, record);
    // An absent user record puts the factory record in force; a present one puts the user record
    // in force.
    setRecordWidgetsEnabled(record[GAIN_RECORD_VALID] == 0xFF);
    // Enabling has changed above, so the dependent switches are recomputed.
    on_pushButton_gainAuto_stateChanged(0);
    // The user record is the last record of every read: from now on the table holds this
    // frame's records.
    if (link() && link()->currentDevice)
        recordsDevice = link()->currentDevice->path;
    // The per-board spin boxes now take the columns of the record in force.
    rebuildBoardRows();
    if (link())
        ui->label_runSta->setText(link()->runStateText);
}

// ---- Per-board rows -----------------------------------------------------------------------------

void subDialog_gainTable::addBoardRow(int row, const QString &label)
{
    QTableWidget *table = ui->gainTableCur;
    // The spin boxes are made without a parent; setCellWidget hands them to the table, which
    // deletes them with their rows.
    table->insertRow(row);
    table->setItem(row, 0, labelItem(label));
    // The power box starts at the transmit-power range; rebuildBoardRows widens it to 255 on
    // sample-point hardware.
    auto *gain1 = newSpinBox(int(MAX_GAIN1), nullptr);
    auto *gain2 = newSpinBox(int(MAX_GAIN2), nullptr);
    table->setCellWidget(row, 1, gain1);
    table->setCellWidget(row, 2, gain2);
    gain1Boxes[size_t(row)] = gain1;
    gain2Boxes[size_t(row)] = gain2;
    // The table has no column for the third value; its box waits out of sight instead of
    // leaking at every rebuild.
    delete powerBoxes[size_t(row)];
    powerBoxes[size_t(row)] = newSpinBox(int(MAX_TRANSMIT_POWER), spareBoxes);
}

QStringList subDialog_gainTable::boardRowLabels() const
{
    QStringList labels;
    const QTableWidget *table = ui->gainTableCur;
    // A row without a label item counts as an empty label.
    for (int row = 0; row < table->rowCount(); ++row)
        labels << (table->item(row, 0) ? table->item(row, 0)->text() : QString());
    return labels;
}

void subDialog_gainTable::rebuildBoardRows()
{
    LanguageScope language;
    // Without a product information window there are no boards.
    const int boards = productInfoWindow
                           ? int(productInfoWindow->xPcbCount) + int(productInfoWindow->yPcbCount)
                           : 0;
    const int yBoards = productInfoWindow ? productInfoWindow->yPcbCount : 0;
    QStringList labels;
    // Y boards come first: three Y and two X boards give 1 [YAxis:1] to 3 [YAxis:3], then 4
    // [XAxis:1] and 5 [XAxis:2]. More than 60 boards give no labels.
    for (int row = 0; row < boards && boards <= GAIN_BOARD_COUNT; ++row)
        labels << (row < yBoards
                       ? QStringLiteral("%1 [YAxis:%2]").arg(row + 1).arg(row + 1)
                       : QStringLiteral("%1 [XAxis:%2]").arg(row + 1).arg(row - yBoards + 1));
    // Every read of the frame comes here: the rows stay while the boards are the same, instead
    // of a hundred and more spin boxes made anew each time.
    if (boardRowLabels() != labels) {
        ui->gainTableCur->setRowCount(0);
        // A count over 60 leaves the table empty.
        if (boards > GAIN_BOARD_COUNT)
            return;
        for (int row = 0; row < boards; ++row)
            addBoardRow(row, labels.at(row));
    }
    applyTexts(language);

    // Every power box, whether in use or not, takes the range of this frame's third value.
    const bool power = hasTransmitPower(hardwareVersion());
    for (const QPointer<QSpinBox> &box : powerBoxes) {
        if (box)
            box->setMaximum(int(power ? MAX_TRANSMIT_POWER : MAX_SAMPLE_POINT));
    }

    // The enabled state of the factory report check, which setRecordWidgetsEnabled sets, tells
    // which record is in force.
    const bool factoryInForce = ui->checkBox_uartOn->isEnabled();
    const int first = factoryInForce ? 1 : 4;
    // Each box clamps the cell value to its range; rows past the board count keep their
    // record-table values.
    for (int row = 0; row < boards; ++row) {
        gain1Boxes[size_t(row)]->setValue(cellNumber(ui->gainTable, row, first));
        gain2Boxes[size_t(row)]->setValue(cellNumber(ui->gainTable, row, first + 1));
        powerBoxes[size_t(row)]->setValue(cellNumber(ui->gainTable, row, first + 2));
    }
    {
        // Showing the record in force is not a change of the user's: it must not be written
        // into the other record's switches. Mid-read (factory record in, user record still to
        // come) that would overwrite the factory switches just read with stale ones.
        const QSignalBlocker autoGain(ui->checkBox_gainAutoCur);
        const QSignalBlocker perAxis(ui->checkBox_gainAixSelfCur);
        const QSignalBlocker balance(ui->checkBox_gainBalanceCur);
        ui->checkBox_gainAutoCur->setChecked(
            (factoryInForce ? ui->pushButton_gainAuto : ui->checkBox_userGainAuto)->isChecked());
        ui->checkBox_gainAixSelfCur->setChecked(
            (factoryInForce ? ui->pushButton_gainAixSelf : ui->checkBox__userGainSelf)->isChecked());
        ui->checkBox_gainBalanceCur->setChecked(
            (factoryInForce ? ui->pushButton_gainAixBalance : ui->checkBox__userGainBalance)
                ->isChecked());
    }
    // The dependent switches can be used only while auto gain is on.
    ui->checkBox_gainAixSelfCur->setEnabled(ui->checkBox_gainAutoCur->isChecked());
    ui->checkBox_gainBalanceCur->setEnabled(ui->checkBox_gainAutoCur->isChecked());
    if (link())
        ui->label_runSta->setText(link()->runStateText);
}

// ---- Switches and cells -------------------------------------------------------------------------

void subDialog_gainTable::on_checkBox_gainAutoCur_stateChanged(int)
{
    const bool on = ui->checkBox_gainAutoCur->isChecked();
    // A change made by the user sets the switch of both records, whichever is in force.
    ui->pushButton_gainAuto->setChecked(on);
    ui->checkBox_userGainAuto->setChecked(on);
    ui->checkBox_gainAixSelfCur->setEnabled(on);
    ui->checkBox_gainBalanceCur->setEnabled(on);
}

void subDialog_gainTable::on_checkBox_gainAixSelfCur_stateChanged(int)
{
    const bool on = ui->checkBox_gainAixSelfCur->isChecked();
    ui->pushButton_gainAixSelf->setChecked(on);
    ui->checkBox__userGainSelf->setChecked(on);
}

void subDialog_gainTable::on_checkBox_gainBalanceCur_stateChanged(int)
{
    const bool on = ui->checkBox_gainBalanceCur->isChecked();
    ui->pushButton_gainAixBalance->setChecked(on);
    ui->checkBox__userGainBalance->setChecked(on);
}

void subDialog_gainTable::on_pushButton_gainAuto_stateChanged(int)
{
    // A record's dependent switches are enabled only while its auto-gain switch is both checked
    // and enabled, that is, while its record is in force.
    const bool factory =
        ui->pushButton_gainAuto->isChecked() && ui->pushButton_gainAuto->isEnabled();
    ui->pushButton_gainAixSelf->setEnabled(factory);
    ui->pushButton_gainAixBalance->setEnabled(factory);
    const bool user =
        ui->checkBox_userGainAuto->isChecked() && ui->checkBox_userGainAuto->isEnabled();
    ui->checkBox__userGainSelf->setEnabled(user);
    ui->checkBox__userGainBalance->setEnabled(user);
}

void subDialog_gainTable::on_checkBox_userGainAuto_stateChanged(int state)
{
    // The auto switches of both records share one handler, which updates both.
    on_pushButton_gainAuto_stateChanged(state);
}

void subDialog_gainTable::on_checkBox_uartOn_stateChanged(int)
{
    ui->comboBox_uartReport->setEnabled(ui->checkBox_uartOn->isChecked());
}

void subDialog_gainTable::on_checkBox_uartOnUser_stateChanged(int)
{
    ui->comboBox_uartReportUser->setEnabled(ui->checkBox_uartOnUser->isChecked());
}

void subDialog_gainTable::on_gainTable_cellChanged(int row, int column)
{
    QTableWidgetItem *item = ui->gainTable->item(row, column);
    if (!item)
        return;
    // Writing the corrected text fires cellChanged again, but the new text is in range, so the
    // second call returns nothing: "12" in column 2 becomes "3" and stops there.
    if (const std::optional<QString> corrected =
            clampGainCell(column, item->text(), hardwareVersion()))
        item->setText(*corrected);
}

void subDialog_gainTable::on_pushButton_batchSet_clicked()
{
    // The batch dialog is made once, parented to this one, and runs modally.
    if (!batchSetDialog)
        batchSetDialog = new subDialog_batchSet(this);
    batchSetDialog->resize(batchSetDialog->minimumSize());
    batchSetDialog->exec();
}

// ---- Packing ------------------------------------------------------------------------------------

BoardGainTable subDialog_gainTable::columnValues(Record which) const
{
    BoardGainTable boards;
    const int first = which == Factory ? 1 : 4;
    for (int row = 0; row < GAIN_BOARD_COUNT; ++row) {
        auto cell = [&](int column) {
            const QTableWidgetItem *item = ui->gainTable->item(row, column);
            // A missing cell packs as 0.
            return item ? parseGainCell(item->text()) : 0u;
        };
        // All sixty rows are packed, including those past the frame's boards, which keep the
        // values read.
        boards[size_t(row)] = {cell(first), cell(first + 1), cell(first + 2)};
    }
    return boards;
}

GainSwitches subDialog_gainTable::switchValues(Record which) const
{
    const bool factory = which == Factory;
    GainSwitches switches;
    switches.serialReport = (factory ? ui->checkBox_uartOn : ui->checkBox_uartOnUser)->isChecked();
    const int shown =
        (factory ? ui->comboBox_uartReport : ui->comboBox_uartReportUser)->currentIndex();
    // A combo without an entry stands for a protocol it cannot name: keep the record's own.
    switches.reportProtocol = shown >= 0 ? shown : recordProtocol[which];
    switches.autoGain =
        (factory ? ui->pushButton_gainAuto : ui->checkBox_userGainAuto)->isChecked();
    switches.perAxisGain =
        (factory ? ui->pushButton_gainAixSelf : ui->checkBox__userGainSelf)->isChecked();
    switches.axisBalance =
        (factory ? ui->pushButton_gainAixBalance : ui->checkBox__userGainBalance)->isChecked();
    return switches;
}

bool subDialog_gainTable::packUserParams()
{
    if (!link())
        return false;
    // Both records are the link's copies as last read or packed.
    const GainParamRecord factory =
        *GainParamRecord::fromBytes(link()->factoryParam.data(), GAIN_PARAM_RECORD_SIZE);
    const GainParamRecord user =
        *GainParamRecord::fromBytes(link()->userParam.data(), GAIN_PARAM_RECORD_SIZE);
    // The base is the factory record when it is present, so the bytes that are not rebuilt follow
    // it.
    const GainPackResult packed = packGainParams(userRecordBase(factory, user), columnValues(User),
                                                 switchValues(User), hardwareVersion());
    // A board out of range leaves the link's user copy unchanged, and the notice names the board.
    if (!packed.record) {
        noticeBox(this, packed.message + noticeBlanks);
        return false;
    }
    std::copy(packed.record->bytes.begin(), packed.record->bytes.end(), link()->userParam.begin());
    return true;
}

// ---- Download and restore -----------------------------------------------------------------------

bool subDialog_gainTable::allowed(const ParamBlockCheck &check)
{
    if (check.allowed())
        return true;
    // A refusal for no connection also sets the status label; other refusals show the check's own
    // text.
    if (check.refusal == ParamBlockRefusal::NotConnected)
        showNotConnectedNotice();
    else
        noticeBox(this, check.text);
    return false;
}

bool subDialog_gainTable::gateAllowsWrite(bool needRecords)
{
    LanguageScope language;
    GainLinkState state;
    state.connected = linkConnected();
    if (state.connected) {
        state.deviceReady = link()->deviceReady;
        // A read of this dialog or the product information window's status poll counts as a read
        // running.
        state.readRunning =
            readTimer.isActive() || (productInfoWindow && productInfoWindow->statusPollRunning());
        // A running download poll or a busy bulk channel counts as a write pending.
        state.writePending = downloadTimer.isActive() || link()->bulkIdle == 0;
        // Unless records are not needed, as for a restore, the table's records must come from the
        // device connected now.
        state.recordsCurrent = !needRecords || (!recordsDevice.isEmpty() && link()->currentDevice &&
                                                link()->currentDevice->path == recordsDevice);
    }
    return allowed(checkDownloadGate(state));
}

bool subDialog_gainTable::startParamWrite(quint8 blockType, quint32 address, int blockSize,
                                          int blankedColumns)
{
    // The header is reset for each write so that no field of an earlier block carries over.
    paramHeader = BlockWriteHeader();
    paramHeader.blockType = blockType;
    paramHeader.flashAddress = address;
    // No job means the link is busy, and nothing else changes.
    const std::optional<usbcommuncation::BulkJob> job = link()->startBulkWrite(
        1, blockSize, link()->downloadImage.data(), int(link()->downloadImage.size()), &paramHeader);
    if (!job) {
        LanguageScope language;
        noticeBox(this, tr("设备忙，请稍后再试！") + noticeBlanks);
        return false;
    }
    paramJob = *job;
    // The written record's columns are blanked and recordsDevice is cleared, so a further download
    // waits for the read that follows the job.
    blankColumns(blankedColumns);
    ui->label_runSta->clear();
    recordsDevice.clear();
    downloadTimer.start(TIMER_MS, this);
    return true;
}

bool subDialog_gainTable::downloadUserParams(bool restore)
{
    LanguageScope language;
    applyTexts(language);
    if (!linkConnected()) {
        showNotConnectedNotice();
        return false;
    }
    const FlashMap map = link()->flashMap;
    // The block size is capped at the largest int.
    const int blockSize = int(std::min<quint32>(map.paramBlockSize, 0x7FFFFFFF));
    quint8 *buffer = link()->downloadImage.data();
    const int bufferSize = int(link()->downloadImage.size());
    const GainParamRecord record =
        *GainParamRecord::fromBytes(link()->userParam.data(), GAIN_PARAM_RECORD_SIZE);
    // A restore prepares an erased block; otherwise the link's user copy is packed into the image.
    const ParamBlockCheck check =
        restore ? prepareRestoreBlock(buffer, bufferSize, map.userParamAddress, blockSize,
                                      map.flashSize)
                : prepareParamBlock(buffer, bufferSize, record, map.userParamAddress, blockSize,
                                    map.flashSize);
    if (!allowed(check))
        return false;
    if (!startParamWrite(USER_PARAM_BLOCK_TYPE, map.userParamAddress, blockSize,
                         RECORD_COLUMNS - 1))
        return false;
    // The switches read unchecked until the read after the write fills them again.
    for (QCheckBox *gainSwitch :
         {ui->pushButton_gainAuto, ui->pushButton_gainAixSelf, ui->pushButton_gainAixBalance,
          ui->checkBox_userGainAuto, ui->checkBox__userGainSelf, ui->checkBox__userGainBalance})
        gainSwitch->setChecked(false);
    // The erased record is the link's copy only once the block is on its way.
    if (restore)
        link()->userParam.fill(0xFF);
    return true;
}

// The notices of the checks and of the packing are made under this function's translator.
void subDialog_gainTable::download()
{
    LanguageScope language;
    if (!linkConnected()) {
        showNotConnectedNotice();
        return;
    }
    applyTexts(language);
    // A download needs the table's records to belong to this device.
    if (!gateAllowsWrite(true))
        return;
    if (!confirmBox(this, tr("下载参数，请确认？"), ConfirmIcon::Information))
        return;
    const int boards = productInfoWindow
                           ? int(productInfoWindow->xPcbCount) + int(productInfoWindow->yPcbCount)
                           : 0;
    // A board count over 60 ends the download without a notice.
    if (boards > GAIN_BOARD_COUNT)
        return;
    // Each board's spin boxes go into the columns of both records, so whichever record is packed
    // carries the edited values; a missing box writes 0.
    for (int row = 0; row < boards; ++row) {
        const QSpinBox *values[3] = {gain1Boxes[size_t(row)], gain2Boxes[size_t(row)],
                                     powerBoxes[size_t(row)]};
        for (int value = 0; value < 3; ++value) {
            const QString text = QString::number(values[value] ? values[value]->value() : 0);
            ui->gainTable->setItem(row, 1 + value, new QTableWidgetItem(text));
            ui->gainTable->setItem(row, 4 + value, new QTableWidgetItem(text));
        }
    }

    const GainParamRecord factory =
        *GainParamRecord::fromBytes(link()->factoryParam.data(), GAIN_PARAM_RECORD_SIZE);
    const GainParamRecord user =
        *GainParamRecord::fromBytes(link()->userParam.data(), GAIN_PARAM_RECORD_SIZE);
    // chooseGainDownload decides from the two records which one is written.
    const GainDownloadKind kind = chooseGainDownload(factory, user);
    // On the user-record path the user columns are packed and the user block is written.
    if (kind == GainDownloadKind::UserRecord) {
        if (packUserParams())
            downloadUserParams(false);
        return;
    }

    // On the other paths the factory columns are packed over the factory record.
    const GainPackResult packed =
        packGainParams(factory, columnValues(Factory), switchValues(Factory), hardwareVersion());
    if (!packed.record) {
        noticeBox(this, packed.message + noticeBlanks);
        return;
    }
    const FlashMap map = link()->flashMap;
    const int blockSize = int(std::min<quint32>(map.paramBlockSize, 0x7FFFFFFF));
    const ParamBlockTarget target =
        paramBlockTarget(kind, map.factoryParamAddress, map.userParamAddress);
    // Checked before anything is committed, so a refused block leaves the records as they were.
    if (!allowed(checkParamBlockTarget(target.address, blockSize, map.flashSize)))
        return;
    // The link's factory copy is replaced only after the target has passed its check.
    std::copy(packed.record->bytes.begin(), packed.record->bytes.end(),
              link()->factoryParam.begin());
    if (kind == GainDownloadKind::FirstUserRecord) {
        // The edited factory values become the frame's first user record.
        std::copy(packed.record->bytes.begin(), packed.record->bytes.end(),
                  link()->userParam.begin());
        // The user block is written from the copy just set.
        downloadUserParams(false);
        return;
    }
    if (!allowed(prepareParamBlock(link()->downloadImage.data(), int(link()->downloadImage.size()),
                                   *packed.record, target.address, blockSize, map.flashSize)))
        return;
    // Columns 1-3 are blanked, the columns of the factory values packed here.
    startParamWrite(target.blockType, target.address, blockSize, 3);
}

void subDialog_gainTable::on_pushButton_download_clicked()
{
    download();
}

void subDialog_gainTable::downloadFromProductInfo()
{
    subw_productInfo *info = productInfo(this);
    // The product information window's serial report settings become the settings of both records
    // before the usual download.
    ui->checkBox_uartOn->setChecked(info->factoryPair().check->isChecked());
    ui->comboBox_uartReport->setCurrentIndex(info->factoryPair().protocol->currentIndex());
    ui->checkBox_uartOnUser->setChecked(info->userPair().check->isChecked());
    ui->comboBox_uartReportUser->setCurrentIndex(info->userPair().protocol->currentIndex());
    download();
}

void subDialog_gainTable::on_pushButton_restore_clicked()
{
    LanguageScope language;
    if (!linkConnected()) {
        showNotConnectedNotice();
        return;
    }
    applyTexts(language);
    if (!gateAllowsWrite(false))
        return;
    if (!confirmBox(this, tr("用户参数将被删除，且不可恢复，确定吗？")))
        return;
    downloadUserParams(true);
}

void subDialog_gainTable::restoreFactoryParams()
{
    // Unlike the button, this asks for no confirmation; downloadUserParams still checks the
    // connection.
    if (gateAllowsWrite(false))
        downloadUserParams(true);
}

// ---- Mouse --------------------------------------------------------------------------------------

void subDialog_gainTable::mousePressEvent(QMouseEvent *event)
{
    // The press position anchors the drag in mouseMoveEvent.
    if (event->button() == Qt::LeftButton)
        dragOrigin = event->globalPos();
    QDialog::mousePressEvent(event);
}

// Double clicks are swallowed without reaching QDialog.
void subDialog_gainTable::mouseDoubleClickEvent(QMouseEvent *) {}

void subDialog_gainTable::mouseMoveEvent(QMouseEvent *event)
{
    // Each move shifts the window by the distance since the last event, then re-anchors the drag
    // there.
    if ((event->buttons() & Qt::LeftButton) && dragAllowed()) {
        move(pos() + event->globalPos() - dragOrigin);
        dragOrigin = event->globalPos();
    }
    QDialog::mouseMoveEvent(event);
}
