/*
 * Holds the fourteen protocol rows in one table and answers lookups by index, by key text or by
 * display text. It also lists either text in index order. Each row's index equals its array
 * position, which reportProtocolAt relies on.
 */
#include "deviceinfo/reportprotocol.h"

#include <QCoreApplication>

namespace {
// Key texts are marked for the product information window's context; the display texts come
// with the forms.
const ReportProtocol PROTOCOLS[REPORT_PROTOCOL_COUNT] = {
    {0, "OVX串口协议", QT_TRANSLATE_NOOP("subw_productInfo", "OVX串口协议")},
    {1, "Korvane串口协议", QT_TRANSLATE_NOOP("subw_productInfo", "Korvane串口协议")},
    {2, "Belmor手势协议", QT_TRANSLATE_NOOP("subw_productInfo", "Belmor手势协议")},
    {3, "BelmorOSD协议", QT_TRANSLATE_NOOP("subw_productInfo", "Belmor-OSD协议")},
    {4, "TarvikOSD协议", QT_TRANSLATE_NOOP("subw_productInfo", "Tarvik-OSD协议")},
    {5, "Dovrel中控板协议", QT_TRANSLATE_NOOP("subw_productInfo", "Dovrel中控板协议")},
    {6, "Pemtra无安卓OSD", QT_TRANSLATE_NOOP("subw_productInfo", "Pemtra无安卓OSD")},
    {7, "3M EXII 协议", QT_TRANSLATE_NOOP("subw_productInfo", "OVEX3M EXII协议")},
    {8, "Ulvane", QT_TRANSLATE_NOOP("subw_productInfo", "OrgUlvane协议")},
    {9, "Kestor定制协议", QT_TRANSLATE_NOOP("subw_productInfo", "Kestor定制协议")},
    {10, "IR军工", QT_TRANSLATE_NOOP("subw_productInfo", "IR军工")},
    {11, "PemtraQM470安卓OSD上拉手势",
     QT_TRANSLATE_NOOP("subw_productInfo", "PemtraQM470安卓OSD上拉手势")},
    {12, "新Ulvane协议", QT_TRANSLATE_NOOP("subw_productInfo", "Ulvane协议")},
    {13, "DranvikRB26主板协议", QT_TRANSLATE_NOOP("subw_productInfo", "Dranvik-RB26主板协议")},
};

// Searches the rows in order against each row text decoded as UTF-8; the first match wins, and a
// text no row has, such as an empty one, gives -1.
template <typename TextOf> int indexOf(const QString &text, TextOf textOf)
{
    for (const ReportProtocol &row : PROTOCOLS) {
        if (text == QString::fromUtf8(textOf(row)))
            return row.index;
    }
    return -1;
}

// Here the callable returns a QString, while the one given to indexOf returns the raw bytes.
template <typename TextOf> QStringList allTexts(TextOf textOf)
{
    QStringList texts;
    for (const ReportProtocol &row : PROTOCOLS)
        texts << textOf(row);
    return texts;
}
} // namespace

const ReportProtocol *reportProtocolAt(int index)
{
    // Indices 14 and 15 fit in the four flag bits but name no row, so like any negative index they
    // give null.
    if (index < 0 || index >= REPORT_PROTOCOL_COUNT)
        return nullptr;
    return &PROTOCOLS[index];
}

int reportProtocolIndexOfKey(const QString &keyText)
{
    return indexOf(keyText, [](const ReportProtocol &row) { return row.keyText; });
}

int reportProtocolIndexOfDisplay(const QString &displayText)
{
    return indexOf(displayText, [](const ReportProtocol &row) { return row.displayText; });
}

QStringList reportProtocolKeyTexts()
{
    return allTexts([](const ReportProtocol &row) { return QString::fromUtf8(row.keyText); });
}

QStringList reportProtocolDisplayTexts()
{
    return allTexts([](const ReportProtocol &row) { return QString::fromUtf8(row.displayText); });
}

// Each call translates again, so the list follows whatever translator is installed at that moment.
QStringList translatedReportProtocolKeyTexts()
{
    return allTexts([](const ReportProtocol &row) {
        return QCoreApplication::translate("subw_productInfo", row.keyText);
    });
}
