#include "link/translatorscope.h"

#include <QCoreApplication>
#include <QEvent>

namespace {
// Swallows the LanguageChange the application sends itself while a scope installs or removes
// its translator; the application would pass it on to every window.
class QuietLanguageChange : public QObject
{
public:
    QuietLanguageChange()
    {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange;
    }
};
} // namespace

TranslatorScope::TranslatorScope(const QString &file)
{
    if (!file.isEmpty() && m_translator.load(file)) {
        const QuietLanguageChange quiet;
        QCoreApplication::installTranslator(&m_translator);
        m_loaded = true;
    }
}

TranslatorScope::~TranslatorScope()
{
    if (m_loaded) {
        const QuietLanguageChange quiet;
        QCoreApplication::removeTranslator(&m_translator);
    }
}
