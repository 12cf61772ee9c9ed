#include "platform/fakedevicemonitor.h"
#include "platform/hidrawdevicemonitor.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

class tst_devicemonitor : public QObject
{
    Q_OBJECT
private slots:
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
        QVERIFY(!monitor.usesUdev());

        QVERIFY(touch(dev.filePath("ttyUSB0")));
        QVERIFY(!notices.wait(300));

        QVERIFY(touch(dev.filePath("hidraw3")));
        QVERIFY(notices.wait(5000));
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
        std::thread other([&monitor] { monitor.stop(); });
        other.join();
        QCoreApplication::processEvents();
        QVERIFY(touch(dev.filePath("hidraw0")));
        QVERIFY(!notices.wait(500));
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
        return file.open(QIODevice::WriteOnly);
    }
};

QTEST_GUILESS_MAIN(tst_devicemonitor)
#include "tst_devicemonitor.moc"
