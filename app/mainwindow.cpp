/*
 * Builds the launcher form, styles its buttons, applies the stored language and starts two window
 * timers: the scan timer and the 20 ms poll that calls the link's dataLink. Device-change notices
 * re-arm the scan timer at 1000 ms. After each tick of either timer, the title is redone only when
 * the connection state has changed. Feature buttons create any missing window into its
 * program-wide pointer, then show it.
 */
#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/featurewindows.h"
#include "tuio/subw_tuio.h"
#include "windowkit/globals.h"
#include "app/signalviewwindowpeers.h"
#include "calibration/subw_calibrateconf.h"
#include "windowkit/windowsupport.h"
#include "deviceinfo/subw_productinfo.h"
#include "link/usbcomm.h"
#include "platform/devicemonitor.h"
#include "platform/displayinfo.h"
#include "platform/logline.h"
#include "views/subw_diagnostic.h"
#include "views/subw_draw.h"
#include "views/subw_signalshow.h"
#include "app/subw_about.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMouseEvent>

namespace {
const char *const buttonStyle =
    "         QPushButton { border:0; color:RoyalBlue; padding-left:68px; border-radius:2px "
    ";text-align: left;}         QPushButton:hover { background-color:lightGray; "
    "border-image:url(:/icons/right.ico); padding-left:70px; }         ";
const char *const selectorStyle =
    "QComboBox{border:none;background:lightGray; color:RoyalBlue;                               "
    "                     padding-left:45px; border-radius:4px ;}                               "
    "          QComboBox::drop-down{ width: 8px; border-left: 0px solid #ffffff; }              "
    "                           ";
} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    // The form's own size becomes the floor that a double-click returns to.
    setMinimumSize(size());

    mainWindow = this;
    // runProgram creates the link only after this window exists, so until then both timer branches
    // find null and skip it.
    HIDSendThread = nullptr;

    for (QPushButton *button :
         {ui->puBn_diag, ui->puBn_calibration, ui->puBn_tuio, ui->puBn_productInfo,
          ui->puBn_showSgn, ui->puBn_drawPoint, ui->puBn_about})
        button->setStyleSheet(QString::fromLatin1(buttonStyle));

    LOG_LINE(QDir::currentPath());

    useQtTranslations(0);
    {
        LanguageScope simplifiedChinese(0);
        if (simplifiedChinese.loaded())
            ui->retranslateUi(this);
        setTitle(false);
    }

    // A stored 1 or 2 runs the language slot; 0 is selected already.
    const int stored = storedLanguage();
    if (stored >= 0 && stored <= 2)
        ui->cmBox_laguSelect->setCurrentIndex(stored);

    // scanPending starts true, so the first 2 ms tick that finds the link runs a scan; scanDevices
    // then stops the timer until a notice restarts it.
    scanTimer.start(2, this);
    pollTimer.start(20, this);

    ui->label->hide();
    ui->nwpushButton->hide();
    ui->cmBox_laguSelect->setStyleSheet(QString::fromLatin1(selectorStyle));

    installEventFilter(this);
    mainScreenNumber = screenNumberOf(this);
}

MainWindow::~MainWindow()
{
    if (deviceMonitor)
        deviceMonitor->stop();
    delete ui;
    scanTimer.stop();
    pollTimer.stop();
}

void MainWindow::setButtonsEnabled(bool enabled)
{
    for (QPushButton *button : {ui->puBn_diag, ui->puBn_tuio, ui->puBn_productInfo,
                                ui->puBn_showSgn, ui->puBn_calibration, ui->puBn_drawPoint})
        button->setEnabled(enabled);
}

void MainWindow::retranslate()
{
    ui->retranslateUi(this);
}

void MainWindow::handleDeviceChange(int code)
{
    if (code != DeviceNodesChanged && code != DeviceArrived && code != DeviceRemoved)
        return;
    LOG_LINE(QStringLiteral("USB_CHANGED"));
    scanPending = true;
    // start() restarts a running timer: a burst gives one scan after its last notice.
    scanTimer.start(1000, this);
}

void MainWindow::attachDeviceMonitor(DeviceMonitor *monitor)
{
    // Only the first non-null monitor is kept; later calls are ignored.
    if (deviceMonitor || !monitor)
        return;
    deviceMonitor = monitor;
    connect(monitor, &DeviceMonitor::deviceChanged, this, &MainWindow::handleDeviceChange);
    // Even without notices the first scan still runs, because scanPending starts true.
    if (!monitor->start())
        LOG_LINE(QStringLiteral("no device-change notices; scanning at start only"));
}

bool MainWindow::linkConnected() const
{
    return HIDSendThread && HIDSendThread->connected != 0;
}

void MainWindow::setTitle(bool connected)
{
    setWindowTitle(tr("Diagnostic tool") + versionText +
                   (connected ? tr("Connected!") : tr("Disconnected!")));
}

void MainWindow::on_cmBox_laguSelect_currentIndexChanged(int index)
{
    LanguageScope language(index);
    if (language.loaded())
        retranslate();
    // Other windows read this global index; for example, the about box picks its manual by it.
    languageIndex = index;
    if (!useQtTranslations(index))
        LOG_LINE(QStringLiteral("no Qt translation for language ") + QString::number(index));
    if (!storeLanguage(index))
        LOG_LINE(QStringLiteral("language not stored: ") + AppPaths::settingsFile());
    setTitle(linkConnected());
}

void MainWindow::on_puBn_about_clicked()
{
    if (!aboutWindow)
        aboutWindow = new subw_about(this);
    aboutWindow->show();
}

void MainWindow::on_puBn_productInfo_clicked()
{
    if (!productInfoWindow)
        productInfoWindow = new subw_productInfo(this);
    productInfoWindow->show();
}

void MainWindow::on_puBn_showSgn_clicked()
{
    // Stateless, and it must outlive the view, which goes with this window's children.
    static SignalViewWindowPeers peers;
    if (!signalShowWindow) {
        signalShowWindow = new subw_signalShow(this);
        signalShowWindow->setPeers(&peers);
    }
    signalShowWindow->show();
}

void MainWindow::on_puBn_calibration_clicked()
{
    // Static, so the pointer given to the calibration window stays valid for the program's life.
    static const QtDisplayInfo display;
    if (!calibrateConfWindow)
        calibrateConfWindow = new subw_calibrateConf(this, &display);
    calibrateConfWindow->show();
}

void MainWindow::on_puBn_tuio_clicked()
{
    createTuioWindow(this)->show();
}

void MainWindow::on_puBn_diag_clicked()
{
    createDiagnosticWindow(this)->resetDiagnosticState();
    diagnosticWindow->show();
}

void MainWindow::on_puBn_drawPoint_clicked()
{
    createDrawWindow(this)->openFullScreen();
}

void MainWindow::scanDevices()
{
    // Needs a link; timerEvent only calls this once HIDSendThread is set.
    const std::size_t before = HIDSendThread->Devices.size();
    HIDSendThread->refreshDevices();
    const std::size_t after = HIDSendThread->Devices.size();
    LOG_LINE(QStringLiteral("HIDSendThread->Devices.size():") + QString::number(after));
    for (const HidDevice &device : HIDSendThread->Devices)
        LOG_LINE(QString::fromLocal8Bit(device.path));
    // The product window's list is refreshed only while that window is shown.
    if (productInfoWindow && !productInfoWindow->isHidden())
        productInfoWindow->refreshDeviceList();
    // Only a changed device count re-announces the panel state. Going from 2 devices to 1 with the
    // link down calls panelUnconnect; a swap that keeps the count calls neither.
    if (after != before) {
        if (HIDSendThread->connected)
            HIDSendThread->panelConnect();
        else
            HIDSendThread->panelUnconnect();
    }
    scanPending = false;
    // Clearing the flag and stopping the timer means no further scan runs until handleDeviceChange
    // restarts it.
    scanTimer.stop();
    if (!productInfoWindow)
        productInfoWindow = new subw_productInfo(this);
}

void MainWindow::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    if (id == scanTimer.timerId()) {
        // A pending scan without a link returns before the title check and retries on the next
        // tick.
        if (scanPending) {
            if (!HIDSendThread)
                return;
            scanDevices();
        }
    } else if (id == pollTimer.timerId()) {
        if (HIDSendThread)
            HIDSendThread->dataLink();
    } else {
        QMainWindow::timerEvent(event);
        return;
    }

    const bool connected = linkConnected();
    // The title is rebuilt only on a change of connection state, so the 20 ms poll does not
    // rebuild it each time.
    if (lastTitleState != quint8(connected)) {
        LanguageScope language;
        if (language.loaded())
            retranslate();
        setTitle(connected);
        lastTitleState = quint8(connected);
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    // Move keeps the screen number current and still reaches the window.
    case QEvent::Move:
        mainScreenNumber = screenNumberOf(this);
        return false;
    case QEvent::Resize:
        // Resize is consumed here, so the window's own resize handling never sees it.
        return true;
    case QEvent::HoverEnter:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
        // Hover entry and title-bar mouse events are marked ignored and consumed here.
        event->ignore();
        return true;
    default:
        return false;
    }
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragOrigin = event->globalPos();
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !dragAllowed())
        return;
    // Moves the window by the cursor's travel since the last event. With origin (100,100) and
    // cursor (110,95), the window moves by (10,-5) and (110,95) becomes the new origin.
    move(pos() + event->globalPos() - dragOrigin);
    dragOrigin = event->globalPos();
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent *)
{
    // A double-click also rescans devices directly, bypassing the pending flag and the timer.
    if (HIDSendThread)
        HIDSendThread->refreshDevices();
    resize(minimumSize());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Without a running I/O thread nobody would end the program: close here.
    if (!HIDSendThread || !HIDSendThread->isRunning()) {
        event->accept();
        QCoreApplication::exit(0);
        return;
    }
    // With the I/O thread running, the window stays open and the thread is asked to leave its loop
    // instead.
    HIDSendThread->quitRequested = true;
    event->ignore();
}
