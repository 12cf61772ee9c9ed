#pragma once
// A translator installed for the life of the scope, without widgets: the link translates its
// device texts while it decodes a reply, and every window's LanguageScope is one of these.
// GUI thread.
//
// Installing and removing it is kept quiet: Qt would post a LanguageChange to every window,
// which would then repaint, and Qt's own widgets (a dialog button box, for one) would re-apply
// their texts when that event arrives, after this translator has gone. Only the program-wide
// swap of Qt's own translation announces a language change.

#include <QByteArray>
#include <QString>
#include <QTranslator>

class TranslatorScope
{
public:
    // file: a translation file; an empty name or a file that does not load installs nothing.
    explicit TranslatorScope(const QString &file);
    ~TranslatorScope();
    TranslatorScope(const TranslatorScope &) = delete;
    TranslatorScope &operator=(const TranslatorScope &) = delete;
    bool loaded() const { return m_loaded; }

private:
    // The file's bytes, which the translator reads in place: held here, a file that changes
    // meanwhile gives the next scope new bytes and leaves these as they are.
    QByteArray m_bytes;
    QTranslator m_translator;
    bool m_loaded = false;
};
