#include "app/programstart.h"

#include "app/featurewindows.h"
#include "app/hidbackendchoice.h"
#include "app/mainwindow.h"
#include "app/qdebugstream.h"
#include "app/startoptions.h"
#include "app/windowlinkhooks.h"
#include "link/linkglobals.h"
#include "link/usbcomm.h"
#include "platform/displayinfo.h"
#include "platform/logline.h"
#include "views/subw_draw.h"
#include "tuio/subw_tuio.h"
#include "windowkit/globals.h"

#include <QApplication>
#include <QProcess>
#include <QTextCodec>
#include <QTextEdit>

#include <iostream>

namespace {
// How long teardown waits for the I/O thread to leave its loop.
constexpr unsigned long ioThreadWaitMs = 2000;

bool restartRequested = false;

ProgramStarter &starterOverride()
{
    static ProgramStarter starter;
    return starter;
}

void startAgainWithTuio()
{
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList arguments{QStringLiteral("-tuio")};
    if (starterOverride()) {
        starterOverride()(program, arguments);
        return;
    }
    if (!QProcess::startDetached(program, arguments))
        LOG_LINE(QStringLiteral("restart failed: ") + program);
}
} // namespace

void setProgramStarterForTests(ProgramStarter starter)
{
    starterOverride() = std::move(starter);
}

void requestRestartWithTuio()
{
    restartRequested = true;
    if (HIDSendThread && HIDSendThread->isRunning())
        HIDSendThread->requestQuit(1);
    else
        QCoreApplication::exit(1);
}

QTextEdit *createLogWidget(QWidget *parent)
{
    auto *log = new QTextEdit(QStringLiteral("coutTextEdit"), parent);
    log->hide();
    return log;
}

int runProgram(int argc, char **argv)
{
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // The main window and the link log before the log widget exists: their lines wait here for
    // the log stream, which takes them first.
    StartupLogBuffer startupLog(std::cout);

    auto *window = new MainWindow;
    window->show();

    // The backend, the hooks and the link live until the process ends: the link is never
    // destroyed, and its thread may still be finishing when teardown gives up waiting.
    HidBackend *backend = createHidBackend().release();
    auto *hooks = new WindowLinkHooks;
    static const QtDisplayInfo display;
    HIDSendThread = new usbcommuncation(backend, hooks, &display);
    HIDSendThread->start(QThread::InheritPriority);
    window->attachDeviceMonitor(createDeviceMonitor(backend, window));

    programPath = argc > 0 ? argv[0] : "";
    const StartOptions options = parseStartOptions(argc, argv);
    if (options.showTuio)
        createTuioWindow(window)->show();
    oldAdMode = options.oldAdMode ? 1 : 0;

    createStartupWindows(window);

    QTextEdit *coutTextEdit = createLogWidget(window);
    auto stream = std::make_unique<QDebugStream>(std::cout, coutTextEdit);

    const int result = QApplication::exec();

    // The I/O thread writes its last line while leaving; the stream must outlive that.
    if (!HIDSendThread->wait(ioThreadWaitMs)) {
        HIDSendThread->quitRequested = true;
        HIDSendThread->wait(ioThreadWaitMs);
    }
    stream.reset();
    delete window;
    // Shown once, the draw test left the main window, which therefore did not take it along.
    delete drawWindow.data();
    if (restartRequested) {
        restartRequested = false;
        startAgainWithTuio();
    }
    return result;
}
