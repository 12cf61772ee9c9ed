/*
 * Feeds HID report descriptors to parseReportDescriptor and checks both outcomes: well-formed ones
 * must yield the expected top-level collections and, through preferred(), the shape of the chosen
 * collection, while malformed, oversized or truncated ones must yield no value. Descriptors come
 * from the shared descriptor helpers, joined with +, with short prefixes or cuts that each break
 * one rule in the rejected rows. A seeded random run then checks that whatever the parser accepts
 * has at least one collection and report lengths within a fixed bound.
 */
#include "platform/reportdescriptor.h"

#include "support/reportdescriptors.h"

#include <QRandomGenerator>
#include <QtTest>

using Bytes = std::vector<quint8>;
// Registers the byte vector with Qt's meta-type system so it can be a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(Bytes)

using descriptors::operator+;

namespace {
// Thin wrapper over descriptors::vendor; in every row its first two counts come back as input and
// output lengths one larger, such as 63 giving 64 and 62 giving 63.
Bytes vendorDescriptor(int inCount, int outCount, bool ids)
{
    return descriptors::vendor(inCount, outCount, ids);
}
const Bytes bootKeyboard = descriptors::bootKeyboard();
} // namespace

class tst_reportdescriptor : public QObject
{
    Q_OBJECT
private slots:
    void accepted_data()
    {
        QTest::addColumn<Bytes>("descriptor");
        QTest::addColumn<int>("usagePage");
        QTest::addColumn<int>("inputLength");
        QTest::addColumn<int>("outputLength");
        QTest::addColumn<bool>("inputButton");
        QTest::addColumn<bool>("outputValue");
        QTest::addColumn<int>("inputId");
        QTest::addColumn<int>("outputId");
        QTest::addColumn<int>("collections");
        const Bytes touchScreen = descriptors::touchScreen();
        // One hidraw node, two top-level collections: the vendor one is the frame's.
        QTest::newRow("touch screen and frame collections")
            << touchScreen + vendorDescriptor(63, 62, true) << 0xFF00 << 64 << 63 << true << true
            << 2 << 3 << 2;
        QTest::newRow("touch screen alone")
            << touchScreen << 0x0D << 4 << 0 << true << false << 1 << 0 << 1;
        QTest::newRow("frame") << vendorDescriptor(63, 62, true) << 0xFF00 << 64 << 63 << true
                               << true << 2 << 3 << 1;
        // Without report ids both ids read as 0, yet the lengths stay 64 and 63, the same as with
        // ids.
        QTest::newRow("frame without ids")
            << vendorDescriptor(63, 62, false) << 0xFF00 << 64 << 63 << true << true << 0 << 0 << 1;
        QTest::newRow("64-byte output")
            << vendorDescriptor(63, 63, true) << 0xFF00 << 64 << 64 << true << true << 2 << 3 << 1;
        QTest::newRow("keyboard") << bootKeyboard << 0x01 << 9 << 2 << true << false << 0 << 0 << 1;
        // The long item must be stepped over as a whole, data bytes included, so the frame after
        // it still parses.
        QTest::newRow("long item skipped")
            << Bytes{0xFE, 0x02, 0x10, 0xAA, 0xBB} + vendorDescriptor(63, 62, true) << 0xFF00 << 64
            << 63 << true << true << 2 << 3 << 1;
        // Filler bytes bring the total to exactly maxReportDescriptorSize; the matching rejected
        // row adds one byte to land just past the limit.
        QTest::newRow("largest allowed size")
            << Bytes(size_t(maxReportDescriptorSize) - vendorDescriptor(63, 62, true).size(),
                     0x08) +
                   vendorDescriptor(63, 62, true)
            << 0xFF00 << 64 << 63 << true << true << 2 << 3 << 1;
        // Push and pop restore the report size for the output field.
        QTest::newRow("push and pop")
            << Bytes{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0xA4, 0x75,
                     0x01, 0x95, 0x08, 0x81, 0x02, 0xB4, 0x95, 0x3E, 0x91, 0x02, 0xC0}
            << 0xFF00 << 2 << 63 << true << true << 0 << 0 << 1;
    }
    void accepted()
    {
        QFETCH(Bytes, descriptor);
        QFETCH(int, usagePage);
        QFETCH(int, inputLength);
        QFETCH(int, outputLength);
        QFETCH(bool, inputButton);
        QFETCH(bool, outputValue);
        QFETCH(int, inputId);
        QFETCH(int, outputId);
        QFETCH(int, collections);
        const auto info = parseReportDescriptor(descriptor.data(), int(descriptor.size()));
        QVERIFY(info.has_value());
        QCOMPARE(int(info->collections.size()), collections);
        // All expected values describe this one collection; in the two-collection row it must be
        // the 0xFF00 one, not the touch screen that comes first.
        const HidCollectionShape &shape = info->preferred();
        QCOMPARE(int(shape.usagePage), usagePage);
        QCOMPARE(shape.inputReportLength, inputLength);
        QCOMPARE(shape.outputReportLength, outputLength);
        QCOMPARE(shape.hasInputButton, inputButton);
        QCOMPARE(shape.hasOutputValue, outputValue);
        QCOMPARE(int(shape.inputReportId), inputId);
        QCOMPARE(int(shape.outputReportId), outputId);
        // The descriptor-wide flag must agree with whether the preferred collection carries an
        // input report id.
        QCOMPARE(info->usesReportIds, inputId != 0);
    }

    void rejected_data()
    {
        QTest::addColumn<Bytes>("descriptor");
        const Bytes frame = vendorDescriptor(63, 62, true);
        QTest::newRow("empty") << Bytes{};
        QTest::newRow("one byte over the limit")
            << Bytes(size_t(maxReportDescriptorSize) + 1 - frame.size(), 0x08) + frame;
        // Dropping the last three bytes ends inside an item, while dropping only the last byte
        // leaves a collection unclosed, so the two rows reach different checks.
        QTest::newRow("cut inside an item") << Bytes(frame.begin(), frame.end() - 3);
        QTest::newRow("collection left open") << Bytes(frame.begin(), frame.end() - 1);
        QTest::newRow("end without collection") << Bytes{0xC0} + frame;
        QTest::newRow("no collection") << Bytes{0x75, 0x08, 0x95, 0x3F, 0x81, 0x00};
        QTest::newRow("pop without push") << Bytes{0xB4} + frame;
        QTest::newRow("push too deep") << Bytes(17, 0xA4) + frame;
        QTest::newRow("report size over 256") << Bytes{0x76, 0x01, 0x02} + frame;
        QTest::newRow("report count over the kernel's") << Bytes{0x96, 0x21, 0x4E} + frame;
        QTest::newRow("report id 0") << Bytes{0x85, 0x00} + frame;
        QTest::newRow("report over 16 KiB")
            << Bytes{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x76,
                     0x00, 0x01, 0x96, 0x00, 0x30, 0x81, 0x02, 0xC0};
        // Unlike the row above, the fields here are refused only for their total, so the limit has
        // to be checked across a report's fields together.
        QTest::newRow("sum of fields over 16 KiB")
            << Bytes{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x76, 0x00, 0x01, 0x96, 0x00,
                     0x02, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02, 0xC0};
        // These three rows end with an item whose header promises more bytes than remain.
        QTest::newRow("long item cut") << frame + Bytes{0xFE, 0x10, 0x01, 0x00};
        QTest::newRow("long item header cut") << frame + Bytes{0xFE, 0x10};
        QTest::newRow("four-byte item cut") << frame + Bytes{0x27, 0xFF, 0xFF};
        QTest::newRow("text") << Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    }
    void rejected()
    {
        QFETCH(Bytes, descriptor);
        QVERIFY(!parseReportDescriptor(descriptor.data(), int(descriptor.size())).has_value());
    }

    void nullAndNegative()
    {
        // A null buffer must give no value even with a positive length, and a negative length even
        // with a valid frame.
        QVERIFY(!parseReportDescriptor(nullptr, 10).has_value());
        const Bytes frame = vendorDescriptor(63, 62, true);
        QVERIFY(!parseReportDescriptor(frame.data(), -1).has_value());
    }

    // Whatever comes from a device, the answer stays within what a report can be. The bytes
    // are drawn from item prefixes so that many inputs get past the first item.
    void randomBytesStayBounded()
    {
        // A fixed seed makes every run draw the same 3000 inputs, so a failure repeats.
        QRandomGenerator random(20261214);
        const quint8 prefixes[] = {0x06, 0x09, 0xA1, 0xC0, 0x75, 0x95, 0x85, 0x81,
                                   0x91, 0xB1, 0xA4, 0xB4, 0xFE, 0x27, 0x96, 0x76};
        int accepted = 0;
        for (int round = 0; round < 3000; ++round) {
            // The upper end of bounded is exclusive, so lengths run from 1 to 199.
            Bytes bytes(random.bounded(1, 200));
            for (quint8 &b : bytes)
                b = random.bounded(3) == 0 ? prefixes[random.bounded(int(sizeof prefixes))]
                                           : quint8(random.bounded(256));
            const auto info = parseReportDescriptor(bytes.data(), int(bytes.size()));
            if (!info)
                continue;
            ++accepted;
            QVERIFY(!info->collections.empty());
            for (const HidCollectionShape &shape : info->collections) {
                QVERIFY(shape.inputReportLength >= 0 && shape.inputReportLength <= 16385);
                QVERIFY(shape.outputReportLength >= 0 && shape.outputReportLength <= 16385);
                QVERIFY(shape.featureReportLength >= 0 && shape.featureReportLength <= 16385);
            }
        }
        // At least one input must be refused, so a parser that accepted everything would fail
        // here.
        QVERIFY(accepted < 3000);
    }
};

QTEST_GUILESS_MAIN(tst_reportdescriptor)
#include "tst_reportdescriptor.moc"
