#include "platform/hidapibackend.h"

#include "support/reportdescriptors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

// A device behind the hidapi calls: what the backend writes, what a read returns and with which
// errno a call fails.
struct FakeHidapi : HidapiCalls
{
    hid_device_ *openPath(const char *) override { return token(); }
    void close(hid_device_ *) override { ++closes; }
    int write(hid_device_ *device, const unsigned char *data, size_t length) override
    {
        if (device != token())
            return -1;
        written.append(reinterpret_cast<const char *>(data), int(length));
        errno = result < 0 ? failureErrno : 0;
        return result < 0 ? -1 : int(length);
    }
    int readTimeout(hid_device_ *device, unsigned char *data, size_t length, int) override
    {
        if (device != token())
            return -1;
        readRoom = int(length);
        errno = result < 0 ? failureErrno : 0;
        if (result <= 0)
            return result;
        const int n = std::min(int(length), report.size());
        std::memcpy(data, report.constData(), size_t(n));
        return n;
    }
    const wchar_t *openError() override { return nullptr; }
    static hid_device_ *token()
    {
        static char device;
        return reinterpret_cast<hid_device_ *>(&device);
    }

    int result = 1;        // < 0: the call fails with failureErrno; 0: a read times out
    int failureErrno = 0;
    QByteArray report;     // what a read returns, as hidraw gives it
    QByteArray written;
    int readRoom = 0;
    int closes = 0;
};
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
        QTest::newRow("final line break") << QByteArray("/dev/hidraw0\n");
        QTest::newRow("usb path of the libusb backend") << QByteArray("1-2:1.0");
    }
    void describeOnlyHidrawNodes()
    {
        QFETCH(QByteArray, path);
        QTemporaryDir root;
        // Even a folder named like the path's last part (without a line break) under the root is
        // never looked at.
        const QString decoy = QString::fromLatin1(path).section('/', -1).trimmed();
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

    // hidraw hands a device without report ids its data alone: byte 0 of what the backend
    // returns is then the id 0, put in front. Writes pass the report as the link built it, id
    // byte first (0 without ids).
    void reportIdByteOnReadAndWrite_data()
    {
        QTest::addColumn<bool>("ids");
        QTest::newRow("device with report ids") << true;
        QTest::newRow("device without report ids") << false;
    }
    void reportIdByteOnReadAndWrite()
    {
        QFETCH(bool, ids);
        QTemporaryDir root;
        writeNode(root.path(), "hidraw3", toBytes(descriptors::vendor(63, 62, ids)));
        FakeHidapi device;
        HidapiBackend backend(root.path(), &device);
        QString error;
        const HidHandle handle = backend.open("/dev/hidraw3", &error);
        QVERIFY(handle != invalidHidHandle);

        device.report = ids ? QByteArray("\x02\x10\x05\x06", 4) : QByteArray("\x10\x05\x06", 3);
        quint8 buffer[64];
        std::fill(std::begin(buffer), std::end(buffer), quint8(0xEE));
        const HidIoResult read = backend.read(handle, buffer, 64, 10);
        const QByteArray expected = ids ? device.report : QByteArray(1, '\0') + device.report;
        QVERIFY(read.status == HidIoStatus::Ok);
        QCOMPARE(read.bytes, expected.size());
        QCOMPARE(device.readRoom, ids ? 64 : 63); // room left for the id put in front
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer), read.bytes), expected);

        QByteArray report(63, '\x55');
        report[0] = ids ? '\x03' : '\0';
        const HidIoResult written = backend.write(
            handle, reinterpret_cast<const quint8 *>(report.constData()), report.size(), 100);
        QVERIFY(written.status == HidIoStatus::Ok);
        QCOMPARE(written.bytes, 63);
        QCOMPARE(device.written, report);

        backend.close(handle);
        QCOMPARE(device.closes, 1);
        QVERIFY(backend.read(handle, buffer, 64, 10).status == HidIoStatus::Error);
    }

    // How hidapi's failures reach the link: the kernel's USB time-out on a write is a time-out
    // (the chunk is tried again), anything else an error (the device is gone); a read that
    // returns nothing in time is a time-out.
    void failuresAreMapped_data()
    {
        QTest::addColumn<bool>("isWrite");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("failureErrno");
        QTest::addColumn<int>("status");
        QTest::newRow("write timed out") << true << -1 << ETIMEDOUT << int(HidIoStatus::Timeout);
        QTest::newRow("write, device gone") << true << -1 << ENODEV << int(HidIoStatus::Error);
        QTest::newRow("write, pipe error") << true << -1 << EPIPE << int(HidIoStatus::Error);
        QTest::newRow("read timed out") << false << 0 << 0 << int(HidIoStatus::Timeout);
        QTest::newRow("read, device gone") << false << -1 << ENODEV << int(HidIoStatus::Error);
    }
    void failuresAreMapped()
    {
        QFETCH(bool, isWrite);
        QFETCH(int, result);
        QFETCH(int, failureErrno);
        QFETCH(int, status);
        QTemporaryDir root;
        writeNode(root.path(), "hidraw3", toBytes(descriptors::vendor()));
        FakeHidapi device;
        device.result = result;
        device.failureErrno = failureErrno;
        HidapiBackend backend(root.path(), &device);
        QString error;
        const HidHandle handle = backend.open("/dev/hidraw3", &error);
        quint8 buffer[64] = {3};
        const HidIoResult outcome = isWrite ? backend.write(handle, buffer, 63, 100)
                                            : backend.read(handle, buffer, 64, 10);
        QCOMPARE(int(outcome.status), status);
        QCOMPARE(outcome.bytes, 0);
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
