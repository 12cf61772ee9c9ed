#include "link/translatorscope.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {
// Every window opens a scope whenever it re-applies its texts. Loading the file each time maps
// and unmaps it, which stalls every core of the machine to flush its mappings; the bytes are
// read once instead, and again only when the file has changed.
struct CachedFile
{
    QDateTime modified;
    qint64 size = -1;
    QByteArray bytes;
};

// The bytes of `file` as it is now, shared with the cache; null when it cannot be read.
QByteArray translationBytes(const QString &file)
{
    static QMutex mutex;
    static QHash<QString, CachedFile> cache;
    const QFileInfo info(file);
    if (!info.isFile())
        return QByteArray();
    const QMutexLocker locker(&mutex);
    CachedFile &cached = cache[file];
    if (cached.size != info.size() || cached.modified != info.lastModified()) {
        QFile reading(file);
        if (!reading.open(QIODevice::ReadOnly)) {
            cache.remove(file);
            return QByteArray();
        }
        cached.bytes = reading.readAll();
        cached.size = info.size();
        cached.modified = info.lastModified();
    }
    return cached.bytes;
}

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
    if (file.isEmpty())
        return;
    // A name that is no file as it stands goes to Qt's lookup, which tries suffixes.
    m_bytes = translationBytes(file);
    const bool loaded =
        !m_bytes.isNull()
            ? m_translator.load(reinterpret_cast<const uchar *>(m_bytes.constData()), m_bytes.size())
            : m_translator.load(file);
    if (loaded) {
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
