/*
 * Checks the report protocol table row by row. Each index gives a row whose display and key texts
 * look each other up. The product information window, opened once per language over a connected
 * simulated frame, must list each key text as that language's translation file has it. Indices 14,
 * 15 and -1 give no row, and a text is found only as the kind of text it is.
 */
#include "deviceinfo/reportprotocol.h"
#include "deviceinfo/devicewindowhooks.h"
#include "deviceinfo/subw_productinfo.h"
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"

#include "support/recordinglinkhooks.h"
#include "support/simulatedlinkrig.h"

#include <QComboBox>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <map>

namespace {
// The link reaches the product information window as the application's hooks do.
class ProductInfoLinkHooks : public RecordingLinkHooks
{
public:
    // Both calls go to DeviceWindows, so the link reaches the product information window the test
    // opens.
    bool productInfoActive() const override { return DeviceWindows::productInfoActive(); }
    void buildBoardList() override { DeviceWindows::buildBoardList(); }
};

// The combo's item texts at two moments; both lists stay empty if the simulated frame never
// connected, and then every row's comparison fails.
struct ShownKeyTexts
{
    QStringList atShow;
    QStringList afterRestoreDeclined;
};

// Item texts in combo order; an empty combo gives an empty list.
QStringList items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// What the product information window's current protocol list shows in a language, over a
// connected simulated frame: when shown, and after the factory restore was answered No.
ShownKeyTexts shownKeyTexts(int language)
{
    ShownKeyTexts shown;
    AppPaths::setAppDirForTests(QStringLiteral(BUILT_APP_DIR));
    // languageIndex is a global, so it is set before the window is built and put back to 0 at the
    // end.
    languageIndex = language;
    SimulatedLinkRig<ProductInfoLinkHooks> rig;
    rig.backend.addFrame();
    HIDSendThread = &rig.link;
    // If the connection fails, no window is opened, but the teardown below still runs.
    if (rig.connect()) {
        subw_productInfo window;
        productInfoWindow = &window;
        window.show();
        const auto *combo = window.findChild<QComboBox *>("cmbx_uartReportCur");
        shown.atShow = items(combo);
        // Every confirmation is answered No, so the restore click stops at its question; the
        // second snapshot is taken after it.
        setConfirmHandlerForTests([](QWidget *, const QString &) { return false; });
        QTest::mouseClick(window.findChild<QPushButton *>("pushButton_restore"), Qt::LeftButton);
        shown.afterRestoreDeclined = items(combo);
        window.hide();
        productInfoWindow = nullptr;
    }
    // Reset whether or not the window opened, so later tests see the default handler, no link and
    // the default language.
    setConfirmHandlerForTests({});
    HIDSendThread = nullptr;
    languageIndex = 0;
    AppPaths::setAppDirForTests(QString());
    return shown;
}

// Opened once per language for all rows.
const ShownKeyTexts &shownIn(int language)
{
    // Static for the whole process: the first row that asks for a language opens the window, and
    // every later row reuses that result, so the window opens at most once per language.
    static std::map<int, ShownKeyTexts> opened;
    auto found = opened.find(language);
    if (found == opened.end())
        found = opened.emplace(language, shownKeyTexts(language)).first;
    return found->second;
}

// The key text as the language's translation file has it.
QString translatedKey(int language, const QString &key)
{
    const char *const files[] = {"/lan/cns.qm", "/lan/en.qm", "/lan/cnt.qm"};
    QTranslator translator;
    // The language indexes this array, so only 0, 1 and 2 are valid. A missing file gives a
    // placeholder that no combo item matches, so the row fails visibly.
    if (!translator.load(QStringLiteral(BUILT_APP_DIR) + QLatin1String(files[language])))
        return QStringLiteral("<no translation file>");
    const QString text = translator.translate("subw_productInfo", key.toUtf8().constData());
    // QTranslator returns an empty string for a text it has no entry for, and then the
    // untranslated key is expected.
    return text.isEmpty() ? key : text;
}
} // namespace

class tst_reportprotocol : public QObject
{
    Q_OBJECT
private slots:
    void rows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("key");
        // Each row pairs a display text with a key text. Rows 3, 4, 7, 8, 12 and 13 have two
        // different texts, which lets the lookups below tell the two kinds apart.
        const char *const rows[][2] = {
            {"OVX串口协议", "OVX串口协议"},
            {"Korvane串口协议", "Korvane串口协议"},
            {"Belmor手势协议", "Belmor手势协议"},
            {"BelmorOSD协议", "Belmor-OSD协议"},
            {"TarvikOSD协议", "Tarvik-OSD协议"},
            {"Dovrel中控板协议", "Dovrel中控板协议"},
            {"Pemtra无安卓OSD", "Pemtra无安卓OSD"},
            {"3M EXII 协议", "OVEX3M EXII协议"},
            {"Ulvane", "OrgUlvane协议"},
            {"Kestor定制协议", "Kestor定制协议"},
            {"IR军工", "IR军工"},
            {"PemtraQM470安卓OSD上拉手势", "PemtraQM470安卓OSD上拉手势"},
            {"新Ulvane协议", "Ulvane协议"},
            {"DranvikRB26主板协议", "Dranvik-RB26主板协议"},
        };
        // A row's position in the array is its index, and each test row is named by it.
        for (int i = 0; i < int(sizeof rows / sizeof rows[0]); ++i) {
            QTest::addRow("%d", i)
                << i << QString::fromUtf8(rows[i][0]) << QString::fromUtf8(rows[i][1]);
        }
    }

    void rows()
    {
        QFETCH(int, index);
        QFETCH(QString, display);
        QFETCH(QString, key);
        const ReportProtocol *row = reportProtocolAt(index);
        QVERIFY(row != nullptr);
        QCOMPARE(row->index, index);
        QCOMPARE(QString::fromUtf8(row->displayText), display);
        QCOMPARE(QString::fromUtf8(row->keyText), key);
        // Both lookups must lead back to the same index, so a text repeated in either column fails
        // here.
        QCOMPARE(reportProtocolIndexOfKey(key), index);
        QCOMPARE(reportProtocolIndexOfDisplay(display), index);
        // QList::value gives an empty string past the end, so a short list fails the comparison
        // instead of crashing.
        QCOMPARE(reportProtocolKeyTexts().value(index), key);
        QCOMPARE(reportProtocolDisplayTexts().value(index), display);

        // The product information window lists the key text in the chosen language, also
        // after a re-application of its form texts, whose combo items are the display texts.
        for (int language : {0, 1, 2}) {
            const QString expected = translatedKey(language, key);
            QCOMPARE(shownIn(language).atShow.value(index), expected);
            QCOMPARE(shownIn(language).afterRestoreDeclined.value(index), expected);
        }
    }

    void listsHoldExactlyTheRows()
    {
        // The translated list must have one text per row, like the other two lists.
        QCOMPARE(reportProtocolKeyTexts().size(), REPORT_PROTOCOL_COUNT);
        QCOMPARE(reportProtocolDisplayTexts().size(), REPORT_PROTOCOL_COUNT);
        QCOMPARE(translatedReportProtocolKeyTexts().size(), REPORT_PROTOCOL_COUNT);
    }

    // The flag word has room for 16 values; 14 and 15 name no row.
    void indicesWithoutRow_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("14") << 14;
        QTest::newRow("15") << 15;
        // -1 as an index gives a null row as well.
        QTest::newRow("no entry") << -1;
    }

    void indicesWithoutRow()
    {
        QFETCH(int, index);
        QVERIFY(reportProtocolAt(index) == nullptr);
    }

    // The two texts of a row are separate keys: one does not find the other's row.
    void textsLookUpOnlyTheirOwnKind_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("byKey");
        QTest::addColumn<int>("byDisplay");
        // Row 3's display text differs from its key, so it is found only as a display text.
        QTest::newRow("display only") << "BelmorOSD协议" << -1 << 3;
        QTest::newRow("key only") << "Dranvik-RB26主板协议" << 13 << -1;
        // Row 12's key is no row's display text, although it is part of row 12's own display text.
        QTest::newRow("key of one, not display of another") << "Ulvane协议" << 12 << -1;
        QTest::newRow("unknown") << "RS232" << -1 << -1;
        // The empty text matches neither kind.
        QTest::newRow("empty") << "" << -1 << -1;
    }

    void textsLookUpOnlyTheirOwnKind()
    {
        QFETCH(QString, text);
        QFETCH(int, byKey);
        QFETCH(int, byDisplay);
        QCOMPARE(reportProtocolIndexOfKey(text), byKey);
        QCOMPARE(reportProtocolIndexOfDisplay(text), byDisplay);
    }
};

QTEST_MAIN(tst_reportprotocol)
#include "tst_reportprotocol.moc"
