// Starts the whole program on the simulated frame under the offscreen platform, waits for the
// connection in the title and the end of the status query, looks at the windows made at start,
// closes the main window and checks the orderly end. Own main: the
// program creates its windows, link and log redirection itself. A watchdog ends a hung run
// with exit code 99.

#include "windowkit/globals.h"
#include "app/mainwindow.h"
#include "app/programstart.h"
#include "calibration/subw_multicalibrate.h"
#include "windowkit/windowsupport.h"
#include "deviceinfo/subdialog_gaintable.h"
#include "deviceinfo/subw_productinfo.h"
#include "link/linkglobals.h"
#include "link/usbcomm.h"
#include "tuio/subw_tuio.h"
#include "views/subw_diagnostic.h"
#include "views/subw_draw.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>

#include "support/wholeprogramrun.h"

using namespace wholeprogram;

int main(int argc, char **argv)
{
    // The program starts and quits for real here (its I/O thread, the event loop, the frame on
    // the real clock), so it takes real time; the watchdog only ends a run that hangs.
    startWatchdog();

    qputenv("TOUCHFRAME_SIMULATOR", "1");
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);

    QTemporaryDir folder;
    useAppFolder(folder, QStringLiteral(BUILT_LAN_DIR));

    // Standard output for the run: the program writes its whole log to the log widget, so
    // nothing may arrive here.
    std::stringbuf console;
    std::streambuf *const realConsole = std::cout.rdbuf(&console);
    std::streambuf *const consoleBuffer = &console;
    bool folderLineLogged = false;
    bool sawConnected = false;
    bool stayedAfterClose = false;
    bool redirected = false;
    bool startWindowsHidden = false;
    bool startWindowsOwned = false;
    bool multiAreaWindowFirst = false;
    bool selfTestNamesFrame = false;
    bool featureButtonsEnabled = false;
    bool startWindowsOrdered = false;
    bool drawTestLeftMainWindow = false;

    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!mainWindow || stayedAfterClose)
            return;
        redirected = std::cout.rdbuf() != consoleBuffer;
        // The main window logs the working folder before the log widget exists.
        for (auto *log :
             mainWindow->findChildren<QTextEdit *>(QString(), Qt::FindDirectChildrenOnly))
            folderLineLogged = folderLineLogged ||
                               log->toPlainText().contains("MainWindow:  " + QDir::currentPath());
        if (!mainWindow->windowTitle().endsWith(QStringLiteral("已连接!")))
            return;
        sawConnected = true;
        if (!HIDSendThread->deviceReady)
            return;
        QWidget *const owner = mainWindow;
        startWindowsOwned = productInfoWindow && productInfoWindow->parent() == owner &&
                            diagnosticWindow && diagnosticWindow->parent() == owner &&
                            drawWindow && drawWindow->parent() == owner &&
                            gainTableDialog && gainTableDialog->parent() == owner;
        startWindowsHidden = startWindowsOwned && productInfoWindow->isHidden() &&
                             diagnosticWindow->isHidden() && drawWindow->isHidden() &&
                             gainTableDialog->isHidden();
        // Created first of them, hidden, parent the main window: first among its children.
        const QObjectList &children = owner->children();
        multiAreaWindowFirst = multiCalibrateWindow && multiCalibrateWindow->parent() == owner &&
                               multiCalibrateWindow->isHidden() && productInfoWindow &&
                               children.indexOf(multiCalibrateWindow) >= 0 &&
                               children.indexOf(multiCalibrateWindow) <
                                   children.indexOf(productInfoWindow);
        // Then in the fixed order: self-test, draw test, gain table.
        startWindowsOrdered = startWindowsOwned &&
                              children.indexOf(diagnosticWindow) < children.indexOf(drawWindow) &&
                              children.indexOf(drawWindow) < children.indexOf(gainTableDialog);
        selfTestNamesFrame = diagnosticWindow && !HIDSendThread->modelText.isEmpty() &&
                             diagnosticWindow->reportInput().modelText == HIDSendThread->modelText;
        const auto enabled = [](const char *name) {
            auto *button = mainWindow->findChild<QPushButton *>(name);
            return button && button->isEnabled();
        };
        featureButtonsEnabled = enabled("puBn_diag") && enabled("puBn_productInfo") &&
                                enabled("puBn_showSgn") && enabled("puBn_calibration") &&
                                enabled("puBn_drawPoint") && enabled("puBn_tuio");
        // Shown once, the draw test has left the main window: teardown must still free it.
        mainWindow->findChild<QPushButton *>("puBn_drawPoint")->click();
        drawTestLeftMainWindow = drawWindow && !drawWindow->parent() && drawWindow->isVisible();
        drawWindow->hide();
        // The link's thread is running: the close is only a request, the window stays.
        mainWindow->close();
        stayedAfterClose = mainWindow && mainWindow->isVisible();
    });
    watch.start();
    QTimer::singleShot(60000, [] {
        std::fprintf(stderr, "FAIL: no connection within a minute\n");
        QCoreApplication::exit(98);
    });

    char program[] = "touchframetool";
    char option[] = "-oldAD";
    char *words[] = {program, option, nullptr};
    const int result = runProgram(2, words);
    const bool consoleBufferBack = std::cout.rdbuf() == consoleBuffer;
    std::cout.rdbuf(realConsole);

    check(result == 0, "the event loop ends with exit code 0");
    check(sawConnected, "the title shows the connection");
    check(startWindowsOwned, "product information, self-test, draw test and gain table made at start, owned by the main window");
    check(startWindowsOrdered, "the self-test, draw test and gain table made in that order");
    check(startWindowsHidden, "the windows made at start stay hidden");
    check(multiAreaWindowFirst, "the multi-area window made hidden at start, first of them");
    check(selfTestNamesFrame, "the self-test report names the frame from the link's device texts");
    check(featureButtonsEnabled,
          "the status query enables the feature buttons, calibration, draw test and TUIO among them");
    check(drawTestLeftMainWindow, "the draw test's button shows it full screen without parent");
    check(!tuioWindow, "no TUIO window without -tuio");
    check(stayedAfterClose, "closing while the link runs leaves the window until the link ends");
    check(redirected, "standard output goes to the log widget while the program runs");
    check(consoleBufferBack, "standard output has its own buffer back");
    check(folderLineLogged,
          "the main window's first line, written before the log widget existed, is in the log");
    check(console.str().empty(), "nothing reaches standard output");
    if (!console.str().empty())
        std::fprintf(stderr, "standard output got: %s\n", console.str().c_str());
    check(HIDSendThread && HIDSendThread->isFinished(), "the link's thread has ended");
    check(!mainWindow, "the main window is gone");
    check(!productInfoWindow && !diagnosticWindow && !gainTableDialog && !multiCalibrateWindow,
          "the windows made at start went with it");
    check(!drawWindow, "the draw test, without parent by then, was freed too");
    check(oldAdMode == 1, "-oldAD as first option sets the old mode");
    check(std::string(programPath) == "touchframetool", "the program path is the first word");
    std::fprintf(stderr, "%d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
