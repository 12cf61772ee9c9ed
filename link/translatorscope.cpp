#include "link/translatorscope.h"

#include <QCoreApplication>

TranslatorScope::TranslatorScope(const QString &file)
{
    if (!file.isEmpty() && m_translator.load(file)) {
        QCoreApplication::installTranslator(&m_translator);
        m_loaded = true;
    }
}

TranslatorScope::~TranslatorScope()
{
    if (m_loaded)
        QCoreApplication::removeTranslator(&m_translator);
}
