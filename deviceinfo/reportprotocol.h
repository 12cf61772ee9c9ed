#pragma once
// The serial touch-report protocols the frame's firmware offers. The row index is the entry of
// every protocol combo box and the value of bits 10..13 of the gain record's flag word.

#include <QString>
#include <QStringList>

struct ReportProtocol
{
    int index;
    // Text of the factory and user combo boxes; their forms carry it, translated in the
    // contexts "subw_productInfo" and "subDialog_gainTable".
    const char *displayText;
    // Text the product information window fills its current combo with, translated in the
    // context "subw_productInfo".
    const char *keyText;
};

constexpr int REPORT_PROTOCOL_COUNT = 14;

// The row of an index, or null for an index that names no row (the flag word has room for 16).
const ReportProtocol *reportProtocolAt(int index);

// Index of the row with this key or display text, or -1.
int reportProtocolIndexOfKey(const QString &keyText);
int reportProtocolIndexOfDisplay(const QString &displayText);

// All rows' texts in index order, untranslated.
QStringList reportProtocolKeyTexts();
QStringList reportProtocolDisplayTexts();

// The key texts translated in the context "subw_productInfo", in index order.
QStringList translatedReportProtocolKeyTexts();
