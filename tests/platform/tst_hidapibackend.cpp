#include "platform/hidapibackend.h"

#include <QtTest>

class tst_hidapibackend : public QObject
{
    Q_OBJECT
private slots:
    // The sysfs path is built only from a plain hidraw node name; anything else is refused
    // before a file is opened.
    void describeOnlyHidrawNodes_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("climbs out") << QByteArray("/dev/hidraw0/../../etc/passwd");
        QTest::newRow("relative") << QByteArray("hidraw0");
        QTest::newRow("other node") << QByteArray("/dev/sda");
        QTest::newRow("trailing text") << QByteArray("/dev/hidraw0x");
        QTest::newRow("usb path of the libusb backend") << QByteArray("1-2:1.0");
    }
    void describeOnlyHidrawNodes()
    {
        QFETCH(QByteArray, path);
        QVERIFY(!HidapiBackend::describeNode(path).has_value());
    }

    void unknownHandleIsAnError()
    {
        HidapiBackend backend;
        quint8 buffer[64] = {};
        QVERIFY(backend.read(1234, buffer, 64, 1).status == HidIoStatus::Error);
        QVERIFY(backend.write(1234, buffer, 63, 1).status == HidIoStatus::Error);
        backend.close(1234); // harmless
        QString error;
        QCOMPARE(backend.open("/dev/hidraw-none", &error), invalidHidHandle);
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_hidapibackend)
#include "tst_hidapibackend.moc"
