// Starts the whole program with "-tuio" on the simulated frame: the TUIO window opens at start;
// once the frame is connected a block write begins and the restart after an uninstall is
// requested at once. The program must end in order with exit code 1, only after the write has
// ended, and start itself again once with "-tuio". Own main, like the program start test; a
// watchdog ends a hung run with exit code 99.

#include "app/mainwindow.h"
#include "app/programstart.h"
#include "link/protocol.h"
#include "link/usbcomm.h"
#include "tuio/subw_tuio.h"
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/wholeprogramrun.h"

using namespace wholeprogram;

int main(int argc, char **argv)
{
    startWatchdog();

    qputenv("TOUCHFRAME_SIMULATOR", "1");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    useAppFolder(folder, QStringLiteral(BUILT_LAN_DIR));
    // The TUIO window asks this system's service manager, which tests do not have: its box is
    // answered here.
    setNoticeHandlerForTests([](QWidget *, const QString &) {});

    QList<QStringList> starts;
    setProgramStarterForTests([&](const QString &program, const QStringList &arguments) {
        starts << (QStringList{program} + arguments);
        return true;
    });

    bool tuioShownAtStart = false;
    bool blockStarted = false;
    int blockTotal = 0;
    std::array<quint8, 256> block{};
    BlockWriteHeader header;
    header.blockType = BLOCK_USER_PARAM;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (blockStarted || !mainWindow || !HIDSendThread || !HIDSendThread->deviceReady)
            return;
        tuioShownAtStart =
            tuioWindow && tuioWindow->isVisible() && tuioWindow->parent() == mainWindow.data();
        blockTotal = int(block.size());
        blockStarted =
            HIDSendThread->startBulkWrite(1, blockTotal, block.data(), blockTotal, &header)
                .has_value();
        requestRestartWithTuio();
    });
    watch.start();

    char program[] = "touch frame tool"; // a blank in the program path changes nothing
    char option[] = "-tuio";
    char *words[] = {program, option, nullptr};
    const int result = runProgram(2, words);

    check(tuioShownAtStart, "-tuio shows the TUIO window at start, owned by the main window");
    check(blockStarted, "a block write was running when the restart was asked for");
    check(HIDSendThread && HIDSendThread->bulkSent == blockTotal,
          "the block write ran to its end before the program ended");
    check(result == 1, "the program ends with exit code 1");
    check(starts.size() == 1, "the program is started again once");
    check(!starts.isEmpty() &&
              starts.first() == (QStringList{QCoreApplication::applicationFilePath(), "-tuio"}),
          "the new instance is the program itself with -tuio");
    check(!mainWindow && !tuioWindow, "the windows went in order");
    std::fprintf(stderr, "%d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
