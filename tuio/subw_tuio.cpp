#include "tuio/subw_tuio.h"

#include "platform/logline.h"
#include "ui_subw_tuio.h"
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidgetItem>

namespace {
constexpr int windowWidth = 570;
constexpr int windowHeight = 720;
const QString defaultHost = QStringLiteral("127.0.0.1");
const QString defaultPort = QStringLiteral("3333");
const QString defaultLogLevel = QStringLiteral("3");
} // namespace

subw_tuio::subw_tuio(QWidget *parent, std::shared_ptr<ServiceLayer> layer)
    : QDialog(parent), ui(new Ui::subw_tuio), m_layer(std::move(layer))
{
    ui->setupUi(this);
    setCloseButtonOnly(this);
    applyLanguage();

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
    on_checkBox_udpEnabled_stateChanged(0);
    on_checkBox_tcpEnabled_stateChanged(0);

    resize(windowWidth, windowHeight);
    setMinimumSize(windowWidth, windowHeight);
    for (QWidget *hidden : std::initializer_list<QWidget *>{ui->serviceTable, ui->win32, ui->driver,
                                                            ui->startBtn, ui->stopBtn})
        hidden->hide();
    // The path comes from the service's configuration: shown as text, never as markup.
    ui->label_path->setTextFormat(Qt::PlainText);

    refreshDelayTimer.setSingleShot(true);
    refreshDelayTimer.setInterval(refreshDelayMs);
    connect(&refreshDelayTimer, &QTimer::timeout, this, &subw_tuio::refreshSettings);
    applyDelayTimer.setSingleShot(true);
    applyDelayTimer.setInterval(applyDelayMs);
    connect(&applyDelayTimer, &QTimer::timeout, this, &subw_tuio::restart);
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

void subw_tuio::refreshServices()
{
    LanguageScope language;
    if (language.loaded())
        ui->retranslateUi(this);
    if (!m_layer || !m_layer->reachManager().ok()) {
        noticeBox(this, tr("打开服务管理失败！ 需要管理员权限运行！") + noticeBlanks);
        return;
    }
    if (ui->cmbx_devices->count() > 0)
        previousIndex = ui->cmbx_devices->currentIndex();

    // Rebuilt with its signals held: the handler runs once, on the whole list.
    const QSignalBlocker blocker(ui->cmbx_devices);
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
    enumerationBuffer = std::move(enumeration.entries);
    m_serviceList = std::move(enumeration.services);

    ui->serviceTable->setRowCount(int(enumerationBuffer.size()));
    for (int row = 0; row < int(enumerationBuffer.size()); ++row) {
        const ServiceEntry &entry = enumerationBuffer[size_t(row)];
        ui->serviceTable->setItem(row, 0, new QTableWidgetItem(entry.name));
        ui->serviceTable->setItem(row, 1, new QTableWidgetItem(entry.displayName));
        ui->serviceTable->setItem(row, 2, new QTableWidgetItem(serviceStateText(entry.state)));
    }
    for (const QString &name : qAsConst(enumeration.pathFailures)) {
        qDebug() << name;
        writeLogText(QStringLiteral("\nQueryServiceConfig Failed.\n"));
    }
    for (const ServiceInfo &service : m_serviceList)
        ui->cmbx_devices->addItem(service.name);
    ui->cmbx_devices->setCurrentIndex(selectionAfterRefresh(m_serviceList, previousIndex));
    on_cmbx_devices_currentIndexChanged(ui->cmbx_devices->currentIndex());
}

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

void subw_tuio::on_cmbx_devices_currentIndexChanged(int index)
{
    if (index < 0)
        return;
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
    ui->label_exeFile->setText(service.running ? processText : QString());
    ui->label_path->setText(service.imagePath);
    // From the entry itself: an empty path must not leave the previous service's folder.
    serviceFolder = serviceFolderOf(service.imagePath);
    loadTuioConfig();
}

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

void subw_tuio::on_pushButton_refresh_clicked()
{
    if (ui->cmbx_devices->count() == 0)
        return;
    {
        const QSignalBlocker blocker(ui->cmbx_devices);
        ui->cmbx_devices->clear();
    }
    clearTuioSettings();
    refreshDelayTimer.start();
}

void subw_tuio::refreshSettings()
{
    refreshServices();
    warnSeveralRunning(runningSuffixOnRefresh);
    selectFirstRunning();
    refreshDelayTimer.stop();
}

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

void subw_tuio::loadTuioConfig()
{
    if (serviceFolder.isEmpty())
        return;
    const std::optional<TuioSettings> values = loadTuioSettings(tuioSettingsPath(serviceFolder));
    if (!values)
        return;
    if (values->logLevel)
        ui->cmbx_logLever->setCurrentText(*values->logLevel); // no such item: stays
    if (values->sizeInch)
        deviceSizeText = *values->sizeInch;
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

bool subw_tuio::saveTuioConfig()
{
    const TuioSaveResult result = saveTuioSettings(serviceFolder, widgetValues());
    if (result == TuioSaveResult::Saved)
        return true;
    noticeBox(this, tuioSaveMessage(result));
    return false;
}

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
    applyDelayTimer.start();
}

void subw_tuio::on_pushButton_cancle_clicked()
{
    if (ui->cmbx_devices->count() == 0)
        return;
    loadTuioConfig();
}

void subw_tuio::restart()
{
    applyDelayTimer.stop();
    loadTuioConfig();
    setSettingsButtonsEnabled(true);
}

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

void subw_tuio::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragOrigin = event->globalPos();
    QDialog::mousePressEvent(event);
}

void subw_tuio::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && dragAllowed()) {
        move(pos() + event->globalPos() - dragOrigin);
        dragOrigin = event->globalPos();
    }
    QDialog::mouseMoveEvent(event);
}

void subw_tuio::keyPressEvent(QKeyEvent *event)
{
    if (!closeOnEscapeOrQ(this, event))
        QDialog::keyPressEvent(event);
}
