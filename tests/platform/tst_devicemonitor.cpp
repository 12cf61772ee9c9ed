/*
 * Checks the device monitors through the deviceChanged signal, read by a QSignalSpy.
 * HidrawDeviceMonitor's action-to-code mapping is called directly. Its folder-watching mode runs
 * against a temporary folder that stands in for the device folder. A helper settles the event loop
 * so that a missing notice can be asserted without a fixed wait. FakeDeviceMonitor is fired by
 * hand around start and stop.
 */
#include "platform/fakedevicemonitor.h"
#include "platform/hidrawdevicemonitor.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

class tst_devicemonitor : public QObject
{
    Q_OBJECT
private slots:
    // Only the exact lowercase "add" and "remove" get their own codes, 0x8000 and 0x8004. Any
    // other action, "ADD" in capitals, or no action at all gives 7.
    void udevActions_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<int>("code");
        QTest::newRow("add") << QByteArray("add") << false << 0x8000;
        QTest::newRow("remove") << QByteArray("remove") << false << 0x8004;
        QTest::newRow("change") << QByteArray("change") << false << 7;
        QTest::newRow("bind") << QByteArray("bind") << false << 7;
        QTest::newRow("capitals") << QByteArray("ADD") << false << 7;
        QTest::newRow("no action") << QByteArray() << true << 7;
    }
    void udevActions()
    {
        QFETCH(QByteArray, action);
        QFETCH(bool, isNull);
        QFETCH(int, code);
        // isNull passes a real null pointer instead of an empty array's data, so the no-action row
        // tests a null argument.
        QCOMPARE(HidrawDeviceMonitor::codeForAction(isNull ? nullptr : action.constData()), code);
    }

    void directoryWatchReportsOnlyHidrawChanges()
    {
        QTemporaryDir dev;
        QVERIFY(dev.isValid());
        HidrawDeviceMonitor monitor(nullptr, dev.path(),
                                    HidrawDeviceMonitor::Source::DirectoryOnly);
        QSignalSpy notices(&monitor, &DeviceMonitor::deviceChanged);
        QVERIFY(monitor.start());
        // DirectoryOnly keeps udev out, so every notice below comes from watching the folder.
        QVERIFY(!monitor.usesUdev());

        // The name is not a hidraw node, and the change has been handled by the time the count is
        // read, so zero means it was ignored rather than still pending.
        QVERIFY(touchAndSettle(dev.path(), "ttyUSB0"));
        QCOMPARE(notices.count(), 0);

        QVERIFY(touch(dev.filePath("hidraw3")));
        QVERIFY(notices.wait(5000));
        // A folder watch carries no action, so creating and removing the node both report 7, not
        // 0x8000 or 0x8004.
        QCOMPARE(notices.takeFirst().at(0).toInt(), 7);

        QVERIFY(QFile::remove(dev.filePath("hidraw3")));
        QVERIFY(notices.wait(5000));
        QCOMPARE(notices.takeFirst().at(0).toInt(), 7);
    }

    void stopFromAnotherThreadSilencesTheMonitor()
    {
        QTemporaryDir dev;
        HidrawDeviceMonitor monitor(nullptr, dev.path(),
                                    HidrawDeviceMonitor::Source::DirectoryOnly);
        QSignalSpy notices(&monitor, &DeviceMonitor::deviceChanged);
        QVERIFY(monitor.start());
        // The monitor is stopped on a separate thread; the join makes sure the stop has finished
        // before any file is made.
        std::thread other([&monitor] { monitor.stop(); });
        other.join();
        // Drains anything the stop queued, so a late notice cannot be counted as one caused by the
        // touch.
        QCoreApplication::processEvents();
        QVERIFY(touchAndSettle(dev.path(), "hidraw0"));
        QCOMPARE(notices.count(), 0);
    }

    void missingDirectoryGivesNoMonitor()
    {
        HidrawDeviceMonitor monitor(nullptr, QStringLiteral("/nonexistent-dev-folder"),
                                    HidrawDeviceMonitor::Source::DirectoryOnly);
        QVERIFY(!monitor.start());
    }

    void fakeFiresOnlyWhileStarted()
    {
        FakeDeviceMonitor monitor;
        QSignalSpy notices(&monitor, &DeviceMonitor::deviceChanged);
        // This fire comes before start and is dropped; the fire of 7 after stop is dropped too,
        // leaving only 0x8004.
        monitor.fire(0x8000);
        QCOMPARE(notices.count(), 0);
        QVERIFY(monitor.start());
        monitor.fire(0x8004);
        monitor.stop();
        monitor.fire(7);
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.at(0).at(0).toInt(), 0x8004);
    }

private:
    static bool touch(const QString &path)
    {
        QFile file(path);
        // Opening write-only creates the file if it is missing. The QFile closes it on return;
        // false means it could not be opened.
        return file.open(QIODevice::WriteOnly);
    }

    // Makes a file and returns once its change has been handled on this thread, instead of
    // waiting a while for a notice that should not come: the kernel tells every watcher of the
    // folder during the same call, so once a second watcher has seen it, one more pass of the
    // event loop has read the monitor's notice too, if it got one.
    static bool touchAndSettle(const QString &folder, const QString &name)
    {
        QFileSystemWatcher witness({folder});
        QSignalSpy seen(&witness, &QFileSystemWatcher::directoryChanged);
        if (!touch(folder + QLatin1Char('/') + name) || !seen.wait(5000))
            return false;
        QCoreApplication::processEvents();
        return true;
    }
};

QTEST_GUILESS_MAIN(tst_devicemonitor)
#include "tst_devicemonitor.moc"
