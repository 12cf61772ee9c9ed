#pragma once
// A translator installed for the life of the scope, without widgets: the link translates its
// device texts while it decodes a reply. GUI thread.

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
    QTranslator m_translator;
    bool m_loaded = false;
};
