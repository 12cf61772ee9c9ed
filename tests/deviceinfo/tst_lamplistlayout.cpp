/*
 * Checks lampListLayout over a table of text widths: while the text leaves at least 20 pixels in
 * the 281-pixel field the form's widths stay as they are, and past that the field becomes the text
 * width plus 20.
 */
#include "deviceinfo/lamplistlayout.h"

#include <QtTest>

namespace {
// The form's widths: field 281, group box 571, window minimum 704.
const int FIELD = 281;
const int GROUP = 571;
const int WINDOW = 704;
} // namespace

class tst_lamplistlayout : public QObject
{
    Q_OBJECT
private slots:
    void widths_data()
    {
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("window");
        QTest::newRow("short text") << 30 << FIELD << GROUP << WINDOW;
        QTest::newRow("fits with exactly 20 to spare") << FIELD - 20 << FIELD << GROUP << WINDOW;
        // At 262 the field becomes 282 and group and window 552 and 685, which are the text plus
        // 290 and plus 423; the long row shows the same offsets, with 690 and 823 for 400.
        QTest::newRow("one pixel short of the margin")
            << FIELD - 19 << FIELD + 1 << GROUP - 19 << WINDOW - 19;
        QTest::newRow("long text") << 400 << 420 << GROUP + 119 << WINDOW + 119;
    }

    void widths()
    {
        QFETCH(int, textWidth);
        QFETCH(int, field);
        QFETCH(int, group);
        QFETCH(int, window);
        const LampListLayout layout = lampListLayout(FIELD, GROUP, WINDOW, textWidth);
        QCOMPARE(layout.fieldWidth, field);
        QCOMPARE(layout.groupWidth, group);
        QCOMPARE(layout.windowWidth, window);
    }
};

QTEST_APPLESS_MAIN(tst_lamplistlayout)
#include "tst_lamplistlayout.moc"
