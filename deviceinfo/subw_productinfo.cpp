#include "deviceinfo/subw_productinfo.h"

#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "widgets/formtexts.h"
#include "deviceinfo/devicewindowhooks.h"
#include "deviceinfo/lamplistlayout.h"
#include "deviceinfo/reportprotocol.h"
#include "deviceinfo/subdialog_gaintable.h"
#include "link/usbcomm.h"
#include "ui_subw_productinfo.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimerEvent>

namespace {
const int STATUS_POLL_MS = 100;
const int MIRROR_MS = 1000;
const int RETRY_MS = 1000;
const int SWITCH_WAIT_MS = 50;
const QString NOT_AVAILABLE = QStringLiteral("N/A");

bool linkConnected()
{
    return HIDSendThread && HIDSendThread->connected;
}

} // namespace

subw_productInfo::subw_productInfo(QWidget *parent) : QDialog(parent), ui(new Ui::subw_productInfo)
{
    ui->setupUi(this);
    setCloseButtonOnly(this);
    LanguageScope language;
    applyTexts(language);
    setMinimumSize(size());
    designedLampFieldWidth = ui->lineEdit_xPcbLeds->width();
    designedGroupWidth = ui->groupBox->width();
    ui->label_2->hide();
    ui->lineEdit_productSize->hide();
}

subw_productInfo::~subw_productInfo() = default;

void subw_productInfo::applyTexts(const LanguageScope &language)
{
    if (!applyFormTexts(language, *ui, this))
        return;
    // The form gives the current combo the display texts; it shows the key texts, at the entry
    // it stands on.
    const QStringList keys = translatedReportProtocolKeyTexts();
    for (int i = 0; i < ui->cmbx_uartReportCur->count() && i < keys.size(); ++i)
        ui->cmbx_uartReportCur->setItemText(i, keys.at(i));
}

subw_productInfo::SerialReportPair subw_productInfo::factoryPair() const
{
    return {ui->checkBox_uartOn, ui->cmbx_uartReport};
}

subw_productInfo::SerialReportPair subw_productInfo::userPair() const
{
    return {ui->checkBox_uartOnUser, ui->cmbx_uartReportUser};
}

subw_productInfo::SerialReportPair subw_productInfo::currentPair() const
{
    return {ui->checkBox_uartOnCur, ui->cmbx_uartReportCur};
}

subw_productInfo::SerialReportPair subw_productInfo::sourcePair() const
{
    return ui->checkBox_uartOn->isEnabled() ? factoryPair() : userPair();
}

bool subw_productInfo::refreshRetryPending() const
{
    return refreshRetryTimer.isActive();
}

void subw_productInfo::startStatusPoll()
{
    statusPollTimer.start(STATUS_POLL_MS, this);
}

// ---- Show and hide ------------------------------------------------------------------------------

void subw_productInfo::showEvent(QShowEvent *event)
{
    resize(minimumSize());
    centreOnMainScreen(this);
    LanguageScope language;
    applyTexts(language);
    if (linkConnected()) {
        refreshDeviceList();
        startStatusPoll();
    } else {
        clearDeviceInfo();
        refreshDeviceList();
    }
    ui->checkBox_uartOn->hide();
    ui->cmbx_uartReport->hide();
    ui->checkBox_uartOnUser->hide();
    ui->cmbx_uartReportUser->hide();
    ui->label_7->hide();
    uartMirrorTimer.start(MIRROR_MS, this);

    // The current combo shows the key texts. Refilled without its change handler, which would
    // push entry 0 into the factory and user combos, and a download before the re-read ends
    // would then write protocol 0; it shows the protocol the frame's record holds instead.
    {
        const QSignalBlocker blocker(ui->cmbx_uartReportCur);
        ui->cmbx_uartReportCur->clear();
        ui->cmbx_uartReportCur->addItems(translatedReportProtocolKeyTexts());
        ui->cmbx_uartReportCur->setCurrentIndex(0);
        const int recorded = sourcePair().protocol->currentIndex();
        if (recorded >= 0)
            ui->cmbx_uartReportCur->setCurrentIndex(recorded);
    }
    ui->cmbx_uartReportCur->setEnabled(ui->checkBox_uartOnCur->isChecked());
    QDialog::showEvent(event);
}

void subw_productInfo::hideEvent(QHideEvent *event)
{
    uartMirrorTimer.stop();
    QDialog::hideEvent(event);
}

// ---- Fields -------------------------------------------------------------------------------------

void subw_productInfo::clearDeviceInfo()
{
    for (QLineEdit *field :
         {ui->lineEdit_xPcbs, ui->lineEdit_xPcbLeds, ui->lineEdit_yPcbs, ui->lineEdit_yPcbLeds,
          ui->lineEdit_productSize, ui->lineEdit_customType, ui->lineEdit_hardwareInfo,
          ui->lineEdit_softwareInfo, ui->lineEdit_shipDateTime, ui->lineEdit_productSerial})
        field->setText(NOT_AVAILABLE);
}

void subw_productInfo::refreshDeviceInfo()
{
    if (!linkConnected() || !HIDSendThread->deviceReady) {
        clearDeviceInfo();
        return;
    }
    const usbcommuncation &link = *HIDSendThread;
    if (link.modelText.isEmpty() || link.hardwareVersionText.isEmpty() ||
        link.serialNumberText.isEmpty()) {
        refreshRetryTimer.start(RETRY_MS, this);
        statusPollTimer.stop();
        return;
    }
    // The board counts are limited to the link's tables here, so no count is too large to show.
    buildBoardList();
    ui->lineEdit_xPcbs->setText(QString::number(xPcbCount));
    ui->lineEdit_yPcbs->setText(QString::number(yPcbCount));
    ui->lineEdit_xPcbLeds->setText(xPcbLedsText);
    ui->lineEdit_yPcbLeds->setText(yPcbLedsText);
    BoardLedSummary summary;
    summary.xLedTotal = xLedTotal;
    summary.yLedTotal = yLedTotal;
    ui->lineEdit_productSize->setText(productSizeText(summary));
    ui->lineEdit_customType->setText(link.modelText);
    ui->lineEdit_hardwareInfo->setText(QStringLiteral("v") + link.hardwareVersionText +
                                       QStringLiteral(" [") + link.flashStateText +
                                       QStringLiteral("]"));
    ui->lineEdit_softwareInfo->setText(QStringLiteral("v") + link.softwareVersionText +
                                       QStringLiteral(" [") + link.runStateText +
                                       QStringLiteral("]"));
    ui->lineEdit_shipDateTime->setText(link.shipDateText);
    ui->lineEdit_productSerial->setText(link.serialNumberText);
    statusPollTimer.stop();
}

void subw_productInfo::refreshTimer()
{
    clickRefresh();
    refreshRetryTimer.stop();
}

void subw_productInfo::clickRefresh()
{
    ui->pushButton_refresh->click();
}

// ---- Board list ---------------------------------------------------------------------------------

void subw_productInfo::buildBoardList()
{
    if (HIDSendThread)
        boardsA = ::buildBoardList(HIDSendThread->xBoardCount, HIDSendThread->xBoardLeds.data(),
                                   HIDSendThread->yBoardCount, HIDSendThread->yBoardLeds.data());
    else
        boardsA.clear();
    const BoardLedSummary summary = buildLedSummary(boardsA);
    xPcbCount = summary.xPcbCount;
    yPcbCount = summary.yPcbCount;
    xLedTotal = summary.xLedTotal;
    yLedTotal = summary.yLedTotal;
    xPcbLedsText = summary.xPcbLedsText;
    yPcbLedsText = summary.yPcbLedsText;
    xPcbLeds = summary.xPcbLeds;
    yPcbLeds = summary.yPcbLeds;
    if (gainTableDialog)
        gainTableDialog->rebuildBoardRows();
}

// ---- Devices ------------------------------------------------------------------------------------

void subw_productInfo::refreshDeviceList()
{
    if (!HIDSendThread)
        return;
    HIDSendThread->refreshDevices();
    // A pick still waiting outlives the refill while its frame is listed.
    fillDeviceList(pendingSwitch);
}

void subw_productInfo::showLinkDevice()
{
    // A pick still waiting names the device it opens once it is carried out.
    if (!HIDSendThread || !isVisible() || refillingDeviceList || switchPending())
        return;
    fillDeviceList(QString());
}

void subw_productInfo::fillDeviceList(QString picked)
{
    const bool outer = !refillingDeviceList;
    refillingDeviceList = true;
    const int previous = ui->cmbx_devices->currentIndex();
    ui->cmbx_devices->clear();
    for (const HidDevice &device : HIDSendThread->Devices)
        ui->cmbx_devices->addItem(QString::fromLocal8Bit(device.path));
    const int count = ui->cmbx_devices->count();
    const bool keepPick = !picked.isEmpty() && ui->cmbx_devices->findText(picked) >= 0;
    const QString wanted =
        keepPick ? picked : QString::fromLocal8Bit(HIDSendThread->workedWithPath());
    if (count > 0 && !wanted.isEmpty()) {
        const int before = ui->cmbx_devices->currentIndex();
        for (int i = 0; i < count; ++i) {
            if (ui->cmbx_devices->itemText(i) == wanted)
                ui->cmbx_devices->setCurrentIndex(i);
        }
        // The change handler did not run for the pick: its entry was selected already.
        if (keepPick && ui->cmbx_devices->currentIndex() == before)
            chooseDevice(picked);
    } else if (count > 0 && previous == -1) {
        ui->cmbx_devices->setCurrentIndex(0);
    }
    if (outer)
        refillingDeviceList = false;
}

bool subw_productInfo::listMatchesLink() const
{
    const std::vector<HidDevice> &listed = HIDSendThread->Devices;
    if (ui->cmbx_devices->count() != int(listed.size()))
        return false;
    for (size_t i = 0; i < listed.size(); ++i) {
        if (ui->cmbx_devices->itemText(int(i)) != QString::fromLocal8Bit(listed[i].path))
            return false;
    }
    return true;
}

void subw_productInfo::rereadOrRebuild()
{
    // A list that names its first device twice is stale: rebuild it instead of reading.
    const int count = ui->cmbx_devices->count();
    for (int i = 1; i < count; ++i) {
        if (ui->cmbx_devices->itemText(i) == ui->cmbx_devices->itemText(0)) {
            if (!refillingDeviceList)
                refreshDeviceList();
            return;
        }
    }
    HIDSendThread->deviceReady = 0;
    startStatusPoll();
}

void subw_productInfo::on_pushButton_refresh_clicked()
{
    if (!linkConnected()) {
        clearDeviceInfo();
        if (!refillingDeviceList)
            refreshDeviceList();
        return;
    }
    rereadOrRebuild();
}

void subw_productInfo::on_cmbx_devices_currentIndexChanged(const QString &chosen)
{
    const QString text = chosen; // the refresh may refill the combo
    clickRefresh();
    const int count = ui->cmbx_devices->count();
    if (count == 0)
        clearDeviceInfo();
    // The refresh rebuilt the list, or the link changed its list under this one (the probe
    // dropped a device that did not answer): the list first, then the choice, while its frame is
    // listed.
    if (HIDSendThread && !refillingDeviceList && count > 0 &&
        (!listMatchesLink() || ui->cmbx_devices->currentText() != text)) {
        pendingSwitch.clear();
        switchWaitTimer.stop();
        fillDeviceList(text);
        return;
    }
    chooseDevice(text);
}

void subw_productInfo::chooseDevice(const QString &text)
{
    // A new choice replaces one still waiting.
    pendingSwitch.clear();
    switchWaitTimer.stop();
    if (!HIDSendThread || !otherFrameChosen(text))
        return;
    if (switchMustWait()) {
        pendingSwitch = text;
        switchWaitTimer.start(SWITCH_WAIT_MS, this);
        return;
    }
    switchToSelectedDevice();
}

bool subw_productInfo::otherFrameChosen(const QString &text) const
{
    const int count = ui->cmbx_devices->count();
    if (count == 0 || count != int(HIDSendThread->Devices.size()))
        return false;
    const QByteArray worked = HIDSendThread->workedWithPath();
    return worked.isEmpty() || QString::fromLocal8Bit(worked) != text;
}

bool subw_productInfo::switchMustWait() const
{
    // A block write goes whole to the frame it started on, and so do the reboots that follow
    // it, the link's and those its writer still owes; closing the frame under it would leave
    // half a block in its flash.
    usbcommuncation &link = *HIDSendThread;
    // The probe asks the new devices and returns to the frame worked with: a pick follows once it
    // has ended. When it cannot return, the pick takes its place; what was owed to a frame that
    // did not come back is dropped, as when it leaves the list.
    if (link.probeRunning())
        return !link.probeCannotReturn() || link.bulkIdle != 1;
    return link.frameOwed() || (link.connected && link.queuedReports() > 0);
}

void subw_productInfo::switchWaitTick()
{
    if (!HIDSendThread) {
        switchWaitTimer.stop();
        return;
    }
    if (switchMustWait())
        return;
    switchWaitTimer.stop();
    const QString chosen = pendingSwitch;
    pendingSwitch.clear();
    if (ui->cmbx_devices->currentText() != chosen)
        return;
    // The link's list changed meanwhile: the frame still chosen is opened once the list shows
    // it again.
    if (!listMatchesLink()) {
        fillDeviceList(chosen);
        return;
    }
    if (otherFrameChosen(chosen))
        switchToSelectedDevice();
}

void subw_productInfo::switchToSelectedDevice()
{
    usbcommuncation &link = *HIDSendThread;
    // Only a probe that cannot return gets here: the pick ends its retrying.
    if (link.probeRunning())
        link.stopProbe();
    link.Close_Current_Hid();
    // The entry's place in the list names the device, never its text.
    const int index = ui->cmbx_devices->currentIndex();
    if (index >= 0 && index < int(link.Devices.size()) &&
        link.Open_Device(&link.Devices[size_t(index)])) {
        // Also after a switch that failed, or a probe that found nothing to open.
        link.connected = 1;
        link.panelConnect();
    } else {
        link.panelUnconnect();
        link.connected = 0;
        {
            // No device is open, so the list names none.
            const QSignalBlocker blocker(ui->cmbx_devices);
            ui->cmbx_devices->setCurrentIndex(-1);
        }
        LanguageScope language;
        noticeBox(this, tr("设备无法打开！") + noticeBlanks);
    }
    link.deviceReady = 0;
    startStatusPoll();
}

void subw_productInfo::on_cmbx_devices_editTextChanged(const QString &)
{
    clickRefresh();
}

void subw_productInfo::on_cmbx_devices_activated(const QString &)
{
    clickRefresh();
}

// ---- Actions ------------------------------------------------------------------------------------

void subw_productInfo::on_pushButton_reboot_clicked()
{
    if (!linkConnected()) {
        LanguageScope language;
        noticeBox(this, tr("设备未连接") + noticeBlanks);
        return;
    }
    HIDSendThread->sendCommand(BOOT_CMD_REBOOT, nullptr, 0);
    if (HIDSendThread->runStateOk)
        HIDSendThread->sendCommand(BOOT_CMD_REBOOT, nullptr, 0);
    if (!linkConnected()) {
        clearDeviceInfo();
        refreshDeviceList();
        return;
    }
    rereadOrRebuild();
}

void subw_productInfo::on_pushButton_download_clicked()
{
    if (!linkConnected()) {
        LanguageScope language;
        noticeBox(this, tr("设备未连接") + noticeBlanks);
        return;
    }
    DeviceWindows::gainTable()->downloadFromProductInfo();
}

void subw_productInfo::on_pushButton_restore_clicked()
{
    LanguageScope language;
    if (!linkConnected()) {
        noticeBox(this, tr("设备未连接") + noticeBlanks);
        return;
    }
    applyTexts(language);
    if (!confirmBox(this, tr("用户参数将被删除，且不可恢复，确定吗？")))
        return;
    DeviceWindows::gainTable()->restoreFactoryParams();
}

// ---- Serial report ------------------------------------------------------------------------------

void subw_productInfo::mirrorSerialReport()
{
    const SerialReportPair source = sourcePair();
    ui->checkBox_uartOnCur->setChecked(source.check->isChecked());
    ui->cmbx_uartReportCur->setCurrentIndex(source.protocol->currentIndex());
    ui->cmbx_uartReportCur->setEnabled(ui->checkBox_uartOnCur->isChecked());
}

void subw_productInfo::on_checkBox_uartOnCur_stateChanged(int)
{
    sourcePair().check->setChecked(ui->checkBox_uartOnCur->isChecked());
    ui->cmbx_uartReportCur->setEnabled(ui->checkBox_uartOnCur->isChecked());
}

void subw_productInfo::on_cmbx_uartReportCur_currentIndexChanged(const QString &)
{
    const int index = ui->cmbx_uartReportCur->currentIndex();
    ui->cmbx_uartReport->setCurrentIndex(index);
    ui->cmbx_uartReportUser->setCurrentIndex(index);
}

void subw_productInfo::on_checkBox_uartOn_stateChanged(int)
{
    ui->cmbx_uartReport->setEnabled(ui->checkBox_uartOn->isChecked());
}

void subw_productInfo::on_checkBox_uartOnUser_stateChanged(int)
{
    ui->cmbx_uartReportUser->setEnabled(ui->checkBox_uartOnUser->isChecked());
}

// ---- Lamp list width ----------------------------------------------------------------------------

void subw_productInfo::on_lineEdit_xPcbLeds_textChanged(const QString &text)
{
    const int textWidth = QFontMetrics(ui->lineEdit_xPcbLeds->font()).boundingRect(text).width();
    const LampListLayout layout =
        lampListLayout(designedLampFieldWidth, designedGroupWidth, minimumWidth(), textWidth);
    ui->lineEdit_xPcbLeds->resize(layout.fieldWidth, ui->lineEdit_xPcbLeds->height());
    ui->groupBox->resize(layout.groupWidth, ui->groupBox->height());
    if (layout.fieldWidth == designedLampFieldWidth)
        resize(minimumSize());
    else
        resize(layout.windowWidth, height());
}

// ---- Timers, mouse and keys ---------------------------------------------------------------------

void subw_productInfo::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == statusPollTimer.timerId()) {
        if (HIDSendThread)
            HIDSendThread->getDevStaOnTimer();
        refreshDeviceInfo();
    } else if (event->timerId() == uartMirrorTimer.timerId()) {
        mirrorSerialReport();
    } else if (event->timerId() == refreshRetryTimer.timerId()) {
        refreshTimer();
    } else if (event->timerId() == switchWaitTimer.timerId()) {
        switchWaitTick();
    } else {
        QDialog::timerEvent(event);
    }
}

void subw_productInfo::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragOrigin = event->globalPos();
    QDialog::mousePressEvent(event);
}

void subw_productInfo::mouseDoubleClickEvent(QMouseEvent *) {}

void subw_productInfo::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && dragAllowed()) {
        move(pos() + event->globalPos() - dragOrigin);
        dragOrigin = event->globalPos();
    }
    QDialog::mouseMoveEvent(event);
}

void subw_productInfo::keyPressEvent(QKeyEvent *event)
{
    if (!closeOnEscapeOrQ(this, event))
        QDialog::keyPressEvent(event);
}
