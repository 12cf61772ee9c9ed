/*
 * Runs the TUIO dialog: a selector of the services whose names hold the filter, the selected one's
 * state, program path and process marks, and the settings file in its service folder.
 * refreshServices rebuilds m_serviceList and enumerationBuffer, and the servicecontrol functions
 * change both through TuioServices references. The selector handler turns the selected entry into
 * labels and loads its settings. Apply saves and clears the fields; after applyDelayTimer, restart
 * stops the service, restartStepTimer polls until it reads stopped and starts it, and
 * postStartTimer refreshes later. The delay timers all arrive in timerEvent, matched by id.
 */
#include "tuio/subw_tuio.h"

#include "link/usbcomm.h"
#include "platform/logline.h"
#include "tuio/servicecontrol.h"
#include "tuio/tuiobridges.h"
#include "ui_subw_tuio.h"
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"

#include <QDebug>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <QTimerEvent>

namespace {
// Also set as the minimum size, and showEvent shrinks the dialog back to it on each show.
constexpr int windowWidth = 570;
constexpr int windowHeight = 720;
// The constructor writes these into both host fields, both port fields and the level selector
// before any settings file is read.
const QString defaultHost = QStringLiteral("127.0.0.1");
const QString defaultPort = QStringLiteral("3333");
const QString defaultLogLevel = QStringLiteral("3");

// One handler shared by every dialog, held in a function-local static; setRestartHandler replaces
// it, and a successful uninstall calls it when one is set.
std::function<void()> &restartHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

void subw_tuio::setRestartHandler(std::function<void()> handler)
{
    restartHandler() = std::move(handler);
}

subw_tuio::subw_tuio(QWidget *parent, std::shared_ptr<ServiceLayer> layer)
    : QDialog(parent), ui(new Ui::subw_tuio), m_layer(std::move(layer))
{
    ui->setupUi(this);
    setCloseButtonOnly(this);
    applyLanguage();

    // One validator per kind serves both fields of that kind and is parented to the dialog. The
    // port pattern takes up to five digits and accepts an empty field.
    auto *hostValidator =
        new QRegularExpressionValidator(QRegularExpression(tuioHostPattern()), this);
    auto *portValidator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this);
    for (QLineEdit *host : {ui->lineEdit_ipUdpHost, ui->lineEdit_ipTcpHost}) {
        host->setValidator(hostValidator);
        host->setText(defaultHost);
    }
    for (QLineEdit *port : {ui->lineEdit_portUdp, ui->lineEdit_portTcp}) {
        port->setValidator(portValidator);
        port->setText(defaultPort);
    }
    ui->cmbx_logLever->addItems(
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    ui->cmbx_logLever->setCurrentText(defaultLogLevel);
    // Called directly so the fields' enabled state matches the check boxes from the start; the
    // handlers ignore their argument.
    on_checkBox_udpEnabled_stateChanged(0);
    on_checkBox_tcpEnabled_stateChanged(0);

    resize(windowWidth, windowHeight);
    setMinimumSize(windowWidth, windowHeight);
    // Hidden but still in use: serviceTable mirrors the enumeration, and win32's check state picks
    // the service kind in refreshServices.
    for (QWidget *hidden : std::initializer_list<QWidget *>{ui->serviceTable, ui->win32, ui->driver,
                                                            ui->startBtn, ui->stopBtn})
        hidden->hide();
    // The path comes from the service's configuration: shown as text, never as markup.
    ui->label_path->setTextFormat(Qt::PlainText);
}

subw_tuio::~subw_tuio() = default;

void subw_tuio::setServiceLayer(std::shared_ptr<ServiceLayer> layer)
{
    m_layer = std::move(layer);
}

void subw_tuio::applyLanguage()
{
    LanguageScope language;
    if (language.loaded())
        ui->retranslateUi(this);
}

// Refresh runs before the warning and the first-running selection because both read m_serviceList.
void subw_tuio::showEvent(QShowEvent *event)
{
    resize(minimumSize());
    centreOnMainScreen(this);
    applyLanguage();
    refreshServices();
    warnSeveralRunning(runningSuffixOnShow);
    selectFirstRunning();
    QDialog::showEvent(event);
}

// Without a layer or access to the manager, only a notice shows and the lists keep their contents.
void subw_tuio::refreshServices()
{
    LanguageScope language;
    if (language.loaded())
        ui->retranslateUi(this);
    if (!m_layer || !m_layer->reachManager().ok()) {
        noticeBox(this, tr("打开服务管理失败！ 需要管理员权限运行！") + noticeBlanks);
        return;
    }
    // After the refresh button has emptied the selector the count is 0, so previousIndex keeps the
    // value an earlier refresh saved.
    if (ui->cmbx_devices->count() > 0)
        previousIndex = ui->cmbx_devices->currentIndex();

    // Rebuilt with its signals held: the handler runs once, on the whole list.
    const QSignalBlocker blocker(ui->cmbx_devices);
    // Cleared even when the enumeration then fails, so a failed request leaves an empty selector.
    m_serviceList.clear();
    ui->cmbx_devices->clear();
    ui->serviceTable->setRowCount(0);

    const ServiceKind kind = ui->win32->isChecked() ? ServiceKind::Program : ServiceKind::Driver;
    ServiceEnumeration enumeration = enumerateServices(*m_layer, kind);
    if (!enumeration.status.ok())
        qDebug() << tr("获取服务失败") << errorKindName(enumeration.status.error)
                 << enumeration.status.detail;
    else
        qDebug() << tr("获取服务成功");
    // enumerationBuffer keeps every entry of the kind; each ServiceInfo::row indexes it and the
    // hidden table row of the same number.
    enumerationBuffer = std::move(enumeration.entries);
    m_serviceList = std::move(enumeration.services);

    ui->serviceTable->setRowCount(int(enumerationBuffer.size()));
    for (int row = 0; row < int(enumerationBuffer.size()); ++row) {
        const ServiceEntry &entry = enumerationBuffer[size_t(row)];
        ui->serviceTable->setItem(row, 0, new QTableWidgetItem(entry.name));
        ui->serviceTable->setItem(row, 1, new QTableWidgetItem(entry.displayName));
        ui->serviceTable->setItem(row, 2, new QTableWidgetItem(serviceStateText(entry.state)));
    }
    // One log line per name whose program path could not be read.
    for (const QString &name : qAsConst(enumeration.pathFailures)) {
        qDebug() << name;
        writeLogText(QStringLiteral("\nQueryServiceConfig Failed.\n"));
    }
    for (const ServiceInfo &service : m_serviceList)
        ui->cmbx_devices->addItem(service.name);
    // The blocker is still held here, so the handler is called by hand, once, with the final
    // index.
    ui->cmbx_devices->setCurrentIndex(selectionAfterRefresh(m_serviceList, previousIndex));
    on_cmbx_devices_currentIndexChanged(ui->cmbx_devices->currentIndex());
}

// Runs unblocked, so a changed index reaches the auto-connected selector handler; an empty list or
// one with none running leaves the selection as it is.
void subw_tuio::selectFirstRunning()
{
    const int index = firstRunningIndex(m_serviceList);
    if (index >= 0)
        ui->cmbx_devices->setCurrentIndex(index);
}

void subw_tuio::warnSeveralRunning(const QString &suffix)
{
    LanguageScope language;
    const QString warning = severalRunningWarning(m_serviceList, suffix);
    if (!warning.isEmpty())
        noticeBox(this, warning);
}

// Callers pass 0 only to trigger it: the labels follow currentIndex, and index only stops the call
// for an emptied selector (-1).
void subw_tuio::on_cmbx_devices_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    // The processes are rescanned and logged by name on every call, before the bounds check, so an
    // out-of-range selection still logs them.
    processText.clear();
    QStringList names;
    if (m_layer)
        processText = scanServiceProcesses(*m_layer, &names);
    for (const QString &name : qAsConst(names))
        writeLogText(QLatin1Char('\n') + name);
    const int current = ui->cmbx_devices->currentIndex();
    if (current < 0 || current >= int(m_serviceList.size()))
        return;
    const ServiceInfo &service = m_serviceList[size_t(current)];
    ui->label_status->setText(service.stateText);
    // The process marks show only for a running service.
    ui->label_exeFile->setText(service.running ? processText : QString());
    ui->label_path->setText(service.imagePath);
    // From the entry itself: an empty path must not leave the previous service's folder.
    serviceFolder = serviceFolderOf(service.imagePath);
    // An empty imagePath gives an empty folder, and loadTuioConfig then leaves the widgets as they
    // are.
    loadTuioConfig();
}

// Reached through label_status's text. Other, such as the starting text, disables start, stop and
// both bridge buttons; the LanguageScope loads the translations statusClass compares against.
void subw_tuio::on_label_status_textChanged(const QString &arg1)
{
    LanguageScope language;
    const StatusClass status = statusClass(arg1);
    ui->pushButton_start->setEnabled(status == StatusClass::Stopped);
    const bool running = status == StatusClass::Running;
    ui->pushButton_stop->setEnabled(running);
    ui->pushButton_startFlosc->setEnabled(running);
    ui->pushButton_startUdpTcpBridge->setEnabled(running);
}

// The selector is emptied at once with its signals held and the fields are cleared; the rebuild
// waits for refreshDelayTimer. An empty selector ignores the click.
void subw_tuio::on_pushButton_refresh_clicked()
{
    if (ui->cmbx_devices->count() == 0)
        return;
    {
        const QSignalBlocker blocker(ui->cmbx_devices);
        ui->cmbx_devices->clear();
    }
    clearTuioSettings();
    refreshDelayTimer.start(refreshDelayMs, this);
}

// timerEvent has already stopped the timer; the stop here covers a direct call.
void subw_tuio::refreshSettings()
{
    refreshServices();
    warnSeveralRunning(runningSuffixOnRefresh);
    selectFirstRunning();
    refreshDelayTimer.stop();
}

// Opens the folder of the link's path through the layer; a failure is only logged.
void subw_tuio::on_label_path_linkActivated(const QString &link)
{
    if (link.isEmpty() || !m_layer)
        return;
    const QString folder = serviceFolderOf(link);
    qDebug() << "show folder" << folder;
    const ServiceStatus status = m_layer->showFolder(folder);
    if (!status.ok())
        qDebug() << errorKindName(status.error) << status.detail;
}

// Each value is applied only when the file has it, so a missing key keeps what the widget shows,
// cleared or not; without a folder or a file nothing changes.
void subw_tuio::loadTuioConfig()
{
    if (serviceFolder.isEmpty())
        return;
    const std::optional<TuioSettings> values = loadTuioSettings(tuioSettingsPath(serviceFolder));
    if (!values)
        return;
    if (values->logLevel)
        ui->cmbx_logLever->setCurrentText(*values->logLevel); // no such item: stays
    // The device size has no widget; it is kept for validateTuioSettings.
    if (values->sizeInch)
        deviceSizeText = *values->sizeInch;
    // Pairs each optional flag with its check box so one loop applies the flags that are present.
    const std::pair<const std::optional<bool> *, QCheckBox *> flags[] = {
        {&values->tuio, ui->checkBox_tuioEn},
        {&values->tuio5cm, ui->checkBox_tuio5cm},
        {&values->touchSize, ui->checkBox_size},
        {&values->winTouchOff, ui->checkBox_wTouchOff},
    };
    for (const auto &flag : flags)
        if (*flag.first)
            flag.second->setChecked(**flag.first);
    if (values->udp) {
        ui->lineEdit_ipUdpHost->setText(values->udp->host);
        ui->lineEdit_portUdp->setText(values->udp->port);
        ui->checkBox_udpEnabled->setChecked(values->udp->enabled);
    }
    if (values->tcp) {
        ui->lineEdit_ipTcpHost->setText(values->tcp->host);
        ui->lineEdit_portTcp->setText(values->tcp->port);
        ui->checkBox_tcpEnabled->setChecked(values->tcp->enabled);
    }
}

// Every field is filled, so a save writes the widgets' full state, disabled endpoints included.
TuioSettings subw_tuio::widgetValues() const
{
    TuioSettings values;
    values.logLevel = ui->cmbx_logLever->currentText();
    values.tuio = ui->checkBox_tuioEn->isChecked();
    values.tuio5cm = ui->checkBox_tuio5cm->isChecked();
    values.touchSize = ui->checkBox_size->isChecked();
    values.winTouchOff = ui->checkBox_wTouchOff->isChecked();
    values.udp = TuioEndpoint{ui->checkBox_udpEnabled->isChecked(), ui->lineEdit_ipUdpHost->text(),
                              ui->lineEdit_portUdp->text()};
    values.tcp = TuioEndpoint{ui->checkBox_tcpEnabled->isChecked(), ui->lineEdit_ipTcpHost->text(),
                              ui->lineEdit_portTcp->text()};
    return values;
}

// The checker returns an untranslated source text, or null when the input is valid; tr translates
// it in the loaded language.
bool subw_tuio::validateTuioSettings()
{
    const TuioCheckInput input{deviceSizeText,
                               ui->checkBox_udpEnabled->isChecked(),
                               ui->lineEdit_ipUdpHost->text(),
                               ui->lineEdit_portUdp->text(),
                               ui->checkBox_tcpEnabled->isChecked(),
                               ui->lineEdit_ipTcpHost->text(),
                               ui->lineEdit_portTcp->text()};
    const char *message = ::validateTuioSettings(input);
    if (!message)
        return true;
    LanguageScope language;
    noticeBox(this, tr(message));
    return false;
}

// Writes to serviceFolder; any result other than Saved shows its message and ends the Apply.
bool subw_tuio::saveTuioConfig()
{
    const TuioSaveResult result = saveTuioSettings(serviceFolder, widgetValues());
    if (result == TuioSaveResult::Saved)
        return true;
    noticeBox(this, tuioSaveMessage(result));
    return false;
}

// Used while a reload is pending, so the fields stay empty until loadTuioConfig fills them.
void subw_tuio::clearTuioSettings()
{
    for (QCheckBox *box : {static_cast<QCheckBox *>(ui->checkBox_tuioEn),
                           static_cast<QCheckBox *>(ui->checkBox_size),
                           static_cast<QCheckBox *>(ui->checkBox_tuio5cm),
                           static_cast<QCheckBox *>(ui->checkBox_wTouchOff),
                           static_cast<QCheckBox *>(ui->checkBox_tcpEnabled),
                           static_cast<QCheckBox *>(ui->checkBox_udpEnabled)})
        box->setChecked(false);
    ui->cmbx_logLever->setCurrentText(QString());
    ui->lineEdit_portTcp->clear();
    ui->lineEdit_portUdp->clear();
    ui->lineEdit_ipTcpHost->clear();
    ui->lineEdit_ipUdpHost->clear();
}

void subw_tuio::setSettingsButtonsEnabled(bool enabled)
{
    ui->pushButton_ok->setEnabled(enabled);
    ui->pushButton_cancle->setEnabled(enabled);
}

// The order is validate, save, clear, disable OK and Cancel, then restart after applyDelayTimer;
// restart reloads the fields and enables the buttons again.
void subw_tuio::on_pushButton_ok_clicked()
{
    // The widgets stay empty until the reload: a second Apply would write them.
    if (ui->cmbx_devices->count() == 0 || applyDelayTimer.isActive())
        return;
    if (!validateTuioSettings())
        return;
    // A failed save keeps the edits on screen and leaves the service alone.
    if (!saveTuioConfig())
        return;
    clearTuioSettings();
    setSettingsButtonsEnabled(false);
    applyDelayTimer.start(applyDelayMs, this);
}

// Drops the edits by reading the settings file again.
void subw_tuio::on_pushButton_cancle_clicked()
{
    if (ui->cmbx_devices->count() == 0)
        return;
    loadTuioConfig();
}

// Only a running selected service is restarted. Its name is kept because the stop refreshes
// m_serviceList and may move the selection.
void subw_tuio::restart()
{
    const int selected = ui->cmbx_devices->currentIndex();
    if (!m_serviceList.empty() && ui->cmbx_devices->count() > 0 && selected >= 0 &&
        selected < int(m_serviceList.size()) && m_serviceList[size_t(selected)].running) {
        restartService = m_serviceList[size_t(selected)].name;
        on_pushButton_stop_clicked();
        restartPhase = false;
        restartSteps = 0;
        // With restartPhase false, the first tick is a pause before any state is read.
        restartStepTimer.start(restartStepMs, this);
    }
    // Runs whether or not a restart began: the cleared fields are filled from the saved file and
    // the buttons come back.
    applyDelayTimer.stop();
    loadTuioConfig();
    setSettingsButtonsEnabled(true);
}

// Polls once per tick after the skipped first one. restartSteps counts the ticks that found the
// service not yet stopped, and reaching restartStepLimit ends the polling with an error box.
void subw_tuio::restartStep()
{
    if (!restartPhase) {
        restartPhase = true;
        return;
    }
    // The start follows only once the service has stopped; a start during a pending stop fails.
    bool stopped = false;
    if (m_layer) {
        const ServiceResult<int> state = m_layer->serviceState(restartService);
        // Only an exact Stopped counts; a failed query or a missing layer counts as not stopped.
        stopped = state.ok() && state.value == ServiceState::Stopped;
    }
    if (!stopped && ++restartSteps < restartStepLimit)
        return;
    restartPhase = false;
    restartStepTimer.stop();
    if (stopped) {
        // The refresh after the stop may have selected another entry, and may still have read
        // this one as running.
        int index = -1;
        for (size_t i = 0; i < m_serviceList.size(); ++i)
            if (m_serviceList[i].name == restartService)
                index = int(i);
        if (index >= 0)
            ui->cmbx_devices->setCurrentIndex(index);
        // selectedStopped is true only when the name was found; it tells startSelectedService that
        // this read is newer than the list's running flag.
        startSelected(index >= 0);
    } else {
        LanguageScope language;
        noticeBox(nullptr, tr("启动服务失败!"));
    }
}

// Runs once, postStartMs after a start attempt, so the states are read after the service had time
// to change; the stop button comes back here.
void subw_tuio::postStartStep()
{
    refreshServices();
    postStartTimer.stop();
    ui->pushButton_stop->setEnabled(true);
}

// Each timer is matched by its current id. The refresh and apply timers are stopped before their
// handlers run, so each fires once; postStartStep stops its own timer, and restartStep stops its
// own when it is done.
void subw_tuio::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    if (id == postStartTimer.timerId()) {
        postStartStep();
    } else if (id == restartStepTimer.timerId()) {
        restartStep();
    } else if (id == refreshDelayTimer.timerId()) {
        refreshDelayTimer.stop();
        refreshSettings();
    } else if (id == applyDelayTimer.timerId()) {
        applyDelayTimer.stop();
        restart();
    }
}

// Column 2 holds the state text; a row outside the hidden table is ignored.
void subw_tuio::setTableState(int row, const QString &text)
{
    if (row >= 0 && row < ui->serviceTable->rowCount())
        ui->serviceTable->setItem(row, 2, new QTableWidgetItem(text));
}

void subw_tuio::on_pushButton_start_clicked()
{
    startSelected(false);
}

// Nothing, Declined, AlreadyRunning and OpenFailed return with no update. OtherStopFailed only
// updates the labels; Started and StartFailed also schedule the refresh and hold the stop button
// off until then.
void subw_tuio::startSelected(bool selectedStopped)
{
    LanguageScope language;
    if (!m_layer)
        return;
    const int selected = ui->cmbx_devices->currentIndex();
    const StartOutcome outcome = startSelectedService(
        *m_layer, {m_serviceList, enumerationBuffer}, selected,
        [this](const ServiceInfo &other) {
            return confirmBox(this, other.name + tr("正在运行，确认要停止该服务吗？       "));
        },
        selectedStopped);
    switch (outcome) {
    case StartOutcome::Nothing:
    case StartOutcome::Declined:
    case StartOutcome::AlreadyRunning:
    case StartOutcome::OpenFailed:
        return;
    case StartOutcome::OtherStopFailed:
        noticeBox(nullptr, tr("停止服务失败!"));
        on_cmbx_devices_currentIndexChanged(0);
        return;
    case StartOutcome::Started:
        // selected indexes m_serviceList safely here, because Started follows only a valid
        // selection.
        setTableState(m_serviceList[size_t(selected)].row, tr("正在启动"));
        break;
    case StartOutcome::StartFailed:
        noticeBox(nullptr, tr("启动服务失败!"));
        break;
    }
    // For Started, the label shows the starting text that startSelectedService set through the
    // shared vectors.
    on_cmbx_devices_currentIndexChanged(0);
    postStartTimer.start(postStartMs, this);
    ui->pushButton_stop->setEnabled(false);
}

// Also the first step of a restart. After the outcome it updates the labels and rebuilds the list,
// so the entries of m_serviceList and their order may change.
void subw_tuio::on_pushButton_stop_clicked()
{
    LanguageScope language;
    if (!m_layer)
        return;
    const int selected = ui->cmbx_devices->currentIndex();
    const StopOutcome outcome =
        stopSelectedService(*m_layer, {m_serviceList, enumerationBuffer}, selected);
    if (outcome == StopOutcome::Nothing || outcome == StopOutcome::OpenFailed)
        return;
    if (outcome == StopOutcome::Stopped)
        setTableState(m_serviceList[size_t(selected)].row, tr("停止"));
    else
        noticeBox(nullptr, tr("停止服务失败!"));
    on_cmbx_devices_currentIndexChanged(0);
    refreshServices();
    // When the global HIDSendThread exists and is not connected, it is asked to refresh its
    // devices after the service change.
    if (HIDSendThread && !HIDSendThread->connected)
        HIDSendThread->refreshDevices();
}

// Acts on the hidden table's current row and its recorded entry, without the list or the
// one-running rule; a NotFound result is only logged.
void subw_tuio::on_startBtn_clicked()
{
    LanguageScope language;
    const int row = ui->serviceTable->currentRow();
    if (!m_layer || row < 0 || row >= int(enumerationBuffer.size()))
        return;
    ServiceEntry &entry = enumerationBuffer[size_t(row)];
    if (entry.state == ServiceState::Running)
        return;
    const ServiceStatus status = m_layer->startService(entry.name);
    if (status.error == ServiceErrorKind::NotFound) {
        qDebug() << tr("打开服务失败");
    } else if (!status.ok()) {
        qDebug() << tr("启动服务失败");
        noticeBox(nullptr, tr("启动服务失败!"));
    } else {
        qDebug() << tr("启动服务成功");
        setTableState(row, tr("运行"));
        entry.state = ServiceState::Running;
    }
}

// Mirrors the start button for a stop; an entry already recorded as stopped is left alone.
void subw_tuio::on_stopBtn_clicked()
{
    LanguageScope language;
    const int row = ui->serviceTable->currentRow();
    if (!m_layer || row < 0 || row >= int(enumerationBuffer.size()))
        return;
    ServiceEntry &entry = enumerationBuffer[size_t(row)];
    if (entry.state == ServiceState::Stopped)
        return;
    const ServiceStatus status = m_layer->stopService(entry.name);
    if (status.error == ServiceErrorKind::NotFound) {
        qDebug() << tr("打开服务失败");
    } else if (!status.ok()) {
        qDebug() << tr("停止服务失败");
        noticeBox(nullptr, tr("停止服务失败!"));
    } else {
        qDebug() << tr("停止服务成功");
        setTableState(row, tr("停止"));
        entry.state = ServiceState::Stopped;
    }
}

void subw_tuio::showUnsupported()
{
    LanguageScope language;
    noticeBox(this, tr("此系统不支持安装包和卸载程序。"));
}

// Unsupported is checked before installPackage can stop anything, so this box never appears after
// services were stopped.
void subw_tuio::installService(const QString &package)
{
    // Said before anything is stopped.
    if (!m_layer || !m_layer->installersSupported()) {
        showUnsupported();
        return;
    }
    LanguageScope language;
    QString detail;
    const InstallOutcome outcome =
        installPackage(*m_layer, {m_serviceList, enumerationBuffer},
                       QDir::current().absoluteFilePath(package), &detail);
    if (outcome == InstallOutcome::PackageMissing) {
        noticeBox(this, tr("未找到安装包：") + detail);
        return;
    }
    if (outcome == InstallOutcome::Unsupported) {
        showUnsupported();
        return;
    }
    if (outcome == InstallOutcome::Failed)
        noticeBox(this, tr("安装失败：") + detail);
    // Also reached after Failed, because services may have been stopped for the install.
    refreshServices();
    selectFirstRunning();
}

void subw_tuio::on_pushButton_install10_clicked()
{
    installService(tuioPackage10);
}

void subw_tuio::on_pushButton_install11_clicked()
{
    installService(tuioPackage11);
}

void subw_tuio::on_pushButton_uninstall_clicked()
{
    if (ui->cmbx_devices->count() == 0)
        return;
    if (!m_layer || !m_layer->installersSupported()) {
        showUnsupported();
        return;
    }
    LanguageScope language;
    // Everything is checked before the first side effect.
    const QString name = ui->cmbx_devices->currentText();
    // The key follows the selected name, and a missing or malformed code names that key in the
    // notice.
    const std::optional<QString> code = productCode(AppPaths::settingsFile(), name);
    if (!code) {
        noticeBox(this, tr("产品代码设置无效：") + productCodeKey(name));
        return;
    }
    const QString uninstaller = findUninstaller(QDir::currentPath(), serviceFolder);
    if (uninstaller.isEmpty()) {
        noticeBox(this, tr("卸载失败：") + tuioUninstallerName);
        return;
    }
    // Failures here are logged and do not stop the uninstall.
    const BridgeReport bridge = removeFloscAutostart(*m_layer, serviceFolder);
    if (!bridge.ok())
        LOG_LINE(bridge.failures.join(QStringLiteral("; ")));
    const int selected = ui->cmbx_devices->currentIndex();
    if (selected >= 0 && selected < int(m_serviceList.size()) &&
        m_serviceList[size_t(selected)].running)
        on_pushButton_stop_clicked();
    // Success needs both a completed run and exit code 0; otherwise the notice shows the exit code
    // or the layer's detail.
    const ServiceResult<int> result = m_layer->runUninstaller(uninstaller, *code);
    if (!result.ok() || result.value != 0) {
        noticeBox(this,
                  tr("卸载失败：") + (result.ok() ? QStringLiteral("exit code %1").arg(result.value)
                                                  : result.detail));
        return;
    }
    noticeBox(this, tr("卸载完成，需要重新启动此工具！"));
    // With no handler set, the dialog stays open after the notice.
    if (restartHandler())
        restartHandler()();
}

// Both bridge starts need a selected running service, a known folder and a layer.
bool subw_tuio::bridgeStartAllowed() const
{
    const int selected = ui->cmbx_devices->currentIndex();
    return !m_serviceList.empty() && ui->cmbx_devices->count() > 0 && selected >= 0 &&
           selected < int(m_serviceList.size()) && m_serviceList[size_t(selected)].running &&
           !serviceFolder.isEmpty() && m_layer;
}

void subw_tuio::on_pushButton_startFlosc_clicked()
{
    if (!bridgeStartAllowed())
        return;
    const ServiceStatus status = startFlosc(*m_layer, serviceFolder);
    if (!status.ok()) {
        LanguageScope language;
        noticeBox(this, tr("无法启动桥接程序：") + status.detail);
    }
}

void subw_tuio::on_pushButton_startUdpTcpBridge_clicked()
{
    if (!bridgeStartAllowed())
        return;
    const ServiceStatus status = startUdpTcpBridge(*m_layer, serviceFolder);
    if (!status.ok()) {
        LanguageScope language;
        noticeBox(this, tr("无法启动桥接程序：") + status.detail);
    }
}

void subw_tuio::on_pushButton_uninstall_flosc_clicked()
{
    if (ui->cmbx_devices->count() == 0 || !m_layer)
        return;
    LanguageScope language;
    const BridgeReport report = removeFloscAutostart(*m_layer, serviceFolder);
    if (report.ok())
        noticeBox(this, tr("删除 flosc 成功！       "));
    else
        noticeBox(this,
                  tr("删除 flosc 开机启动失败：") + report.failures.join(QStringLiteral("; ")));
    // Ends in the refresh button's delayed rebuild; the selector cannot be empty here, since the
    // check above passed.
    on_pushButton_refresh_clicked();
}

void subw_tuio::on_pushButton_uninstall_udpTcpBridge_clicked()
{
    if (ui->cmbx_devices->count() == 0 || !m_layer)
        return;
    LanguageScope language;
    const BridgeReport report = stopUdpTcpBridge(*m_layer);
    if (report.ok())
        noticeBox(this, tr("停止 UDP-TCP-Brudge 成功！       "));
    else
        noticeBox(this,
                  tr("停止 UDP-TCP-Bridge 失败：") + report.failures.join(QStringLiteral("; ")));
    on_pushButton_refresh_clicked();
}

// Reads the box itself, so any argument works, which the constructor's call with 0 relies on.
void subw_tuio::on_checkBox_udpEnabled_stateChanged(int)
{
    const bool on = ui->checkBox_udpEnabled->isChecked();
    ui->lineEdit_ipUdpHost->setEnabled(on);
    ui->lineEdit_portUdp->setEnabled(on);
}

void subw_tuio::on_checkBox_tcpEnabled_stateChanged(int)
{
    const bool on = ui->checkBox_tcpEnabled->isChecked();
    ui->lineEdit_ipTcpHost->setEnabled(on);
    ui->lineEdit_portTcp->setEnabled(on);
}

// The global position of a left press is where a drag starts.
void subw_tuio::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragOrigin = event->globalPos();
    QDialog::mousePressEvent(event);
}

void subw_tuio::mouseMoveEvent(QMouseEvent *event)
{
    // dragOrigin moves with each step, so each move adds only the distance since the last event.
    if ((event->buttons() & Qt::LeftButton) && dragAllowed()) {
        move(pos() + event->globalPos() - dragOrigin);
        dragOrigin = event->globalPos();
    }
    QDialog::mouseMoveEvent(event);
}

// Keys the helper does not take go to QDialog's default handling.
void subw_tuio::keyPressEvent(QKeyEvent *event)
{
    if (!closeOnEscapeOrQ(this, event))
        QDialog::keyPressEvent(event);
}
