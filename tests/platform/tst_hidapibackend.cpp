#include "platform/hidapibackend.h"

#include "support/reportdescriptors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <hidapi/hidapi.h>

using descriptors::Bytes;
using descriptors::operator+;

namespace {
// A stand-in for /sys/class/hidraw with one node whose descriptor is given.
void writeNode(const QString &root, const QString &node, const QByteArray &descriptor)
{
    QVERIFY(QDir(root).mkpath(node + "/device"));
    QFile file(root + "/" + node + "/device/report_descriptor");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(descriptor);
}

QByteArray toBytes(const Bytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}
} // namespace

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
        QTemporaryDir root;
        // Even a folder named like the path's last part under the root is never looked at.
        const QString decoy = QString::fromLatin1(path).section('/', -1);
        if (!decoy.isEmpty() && decoy != "..")
            writeNode(root.path(), decoy, toBytes(descriptors::vendor()));
        QVERIFY(!HidapiBackend::describeNode(path, root.path()).has_value());
    }

    void describeReadsTheNodesDescriptor_data()
    {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<bool>("described");
        QTest::addColumn<int>("usagePage");
        QTest::newRow("frame") << toBytes(descriptors::vendor()) << true << 0xFF00;
        QTest::newRow("keyboard") << toBytes(descriptors::bootKeyboard()) << true << 0x01;
        QTest::newRow("oversized")
            << toBytes(Bytes(5000, 0x08) + descriptors::vendor()) << false << 0;
        QTest::newRow("garbage") << QByteArray("\xFF\xFF\xFF", 3) << false << 0;
    }
    void describeReadsTheNodesDescriptor()
    {
        QFETCH(QByteArray, descriptor);
        QFETCH(bool, described);
        QFETCH(int, usagePage);
        QTemporaryDir root;
        writeNode(root.path(), "hidraw7", descriptor);
        const auto info = HidapiBackend::describeNode("/dev/hidraw7", root.path());
        QCOMPARE(info.has_value(), described);
        if (info)
            QCOMPARE(int(info->preferred().usagePage), usagePage);
        QVERIFY(!HidapiBackend::describeNode("/dev/hidraw8", root.path()).has_value());
    }

    // hidapi lists a node once per top-level collection; the backend lists it once.
    void listNodesMergesCollections()
    {
        QTemporaryDir root;
        // The frame behind a touch screen collection on the same node.
        writeNode(root.path(), "hidraw1",
                  toBytes(descriptors::touchScreen() + descriptors::vendor()));
        writeNode(root.path(), "hidraw2", toBytes(descriptors::bootKeyboard()));
        char first[] = "/dev/hidraw1", second[] = "/dev/hidraw2";
        hid_device_info entries[4] = {};
        entries[0].path = first;
        entries[0].vendor_id = 0x1111;
        entries[0].product_id = 0x2222;
        entries[1].path = second;
        entries[2].path = first;
        entries[2].vendor_id = 0x9999;
        entries[3].path = nullptr;
        for (int i = 0; i < 3; ++i)
            entries[i].next = &entries[i + 1];

        const std::vector<HidInterfaceInfo> nodes = HidapiBackend::listNodes(entries, root.path());
        QCOMPARE(nodes.size(), size_t(2));
        QCOMPARE(nodes[0].path, QByteArray(first));
        QCOMPARE(nodes[0].vendorId, quint16(0x1111));
        QCOMPARE(nodes[0].productId, quint16(0x2222));
        QCOMPARE(nodes[0].usagePage, quint16(0xFF00));
        QCOMPARE(nodes[0].inputReportId, quint8(2));
        QCOMPARE(nodes[0].outputReportId, quint8(3));
        QCOMPARE(nodes[0].inputReportLength, 64);
        QCOMPARE(nodes[0].outputReportLength, 63);
        QVERIFY(nodes[0].hasInputButton && nodes[0].hasOutputValue);
        QCOMPARE(nodes[1].path, QByteArray(second));
        QCOMPARE(nodes[1].usagePage, quint16(0x01));
        QVERIFY(!nodes[1].hasOutputValue);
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
