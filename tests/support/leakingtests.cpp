// Not a test of its own: tst_leakcheck runs it one test function at a time. With "-drop" each
// function loses 64 bytes in our code, under Qt's frames; without it the same run loses nothing
// of ours, and ends with exit code 0 only if what Qt and fontconfig keep from their own set-up
// is suppressed.

#include "link/usbcomm.h"

#include "support/scriptedhidbackend.h"

#include <QPushButton>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <vector>

namespace {
bool dropping = false;
char *volatile lastDropped = nullptr;

// The only pointer to the block is overwritten at once. Not inlined, so that the report names
// the function that called it.
[[gnu::noinline]] void dropWhenAsked()
{
    if (!dropping)
        return;
    lastDropped = new char[64];
    lastDropped = nullptr;
}

// The link's I/O thread reads through it.
class DroppingBackend : public ScriptedHidBackend
{
public:
    [[gnu::noinline]] HidIoResult read(HidHandle handle, quint8 *buffer, int capacity,
                                       int timeoutMs) override
    {
        if (readsRun++ == 0)
            dropWhenAsked();
        return ScriptedHidBackend::read(handle, buffer, capacity, timeoutMs);
    }

    std::atomic<int> readsRun{0};
};

class DroppingReceiver : public QObject
{
    Q_OBJECT
public slots:
    [[gnu::noinline]] void dropFromEventLoop() { dropWhenAsked(); }
};

class DroppingWindow : public QWidget
{
    Q_OBJECT
public:
    DroppingWindow()
    {
        button.setText(QStringLiteral("Drop"));
        connect(&button, &QPushButton::clicked, this, &DroppingWindow::dropFromButton);
    }
    QPushButton button{this};

private slots:
    [[gnu::noinline]] void dropFromButton() { dropWhenAsked(); }
};
} // namespace

class LeakingTests : public QObject
{
    Q_OBJECT
private slots:
    [[gnu::noinline]] void testFunction() { dropWhenAsked(); }

    void eventLoopSlot()
    {
        DroppingReceiver receiver;
        QEventLoop loop;
        QMetaObject::invokeMethod(&receiver, &DroppingReceiver::dropFromEventLoop,
                                  Qt::QueuedConnection);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        loop.exec();
    }

    void ioThread()
    {
        DroppingBackend backend;
        backend.interfaces = {frameInterface("/dev/hidraw4")};
        usbcommuncation link(&backend, nullptr);
        link.EnumerateHidDevice();
        QVERIFY(link.Open_Device(&link.Devices.front()));
        link.connected = 1;
        link.start();
        QDeadlineTimer limit(10000);
        while (backend.readsRun.load() == 0 && !limit.hasExpired())
            QThread::yieldCurrentThread();
        link.quitRequested = true;
        QVERIFY(link.wait(5000));
        QVERIFY(backend.readsRun.load() > 0);
    }

    void window()
    {
        DroppingWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(&window.button, Qt::LeftButton);
    }
};

int main(int argc, char *argv[])
{
    std::vector<char *> arguments(argv, argv + argc);
    for (auto argument = arguments.begin() + 1; argument != arguments.end(); ++argument) {
        if (std::strcmp(*argument, "-drop") == 0) {
            dropping = true;
            arguments.erase(argument);
            break;
        }
    }
    argc = int(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    QTEST_MAIN_IMPL(LeakingTests)
}

#include "leakingtests.moc"
