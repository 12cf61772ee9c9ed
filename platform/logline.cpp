#include "platform/logline.h"

#include <QTime>

#include <iostream>
#include <mutex>

namespace {
std::mutex &logMutex()
{
    static std::mutex mutex;
    return mutex;
}
} // namespace

QString formatLogLine(const char *file, int line, const char *function, const QString &text)
{
    return QStringLiteral("\n") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))
        + QString::fromUtf8(file) + QString::number(line) + QString::fromUtf8(function)
        + QStringLiteral(":  ") + text;
}

void writeLogText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::lock_guard<std::mutex> lock(logMutex());
    std::cout.write(bytes.constData(), bytes.size());
    std::cout.flush();
}

void writeLogLine(const char *file, int line, const char *function, const QString &text)
{
    {
        // Standard output without a buffer (as the fuzz targets set it) takes nothing: the
        // time and place are not worth formatting for nobody.
        std::lock_guard<std::mutex> lock(logMutex());
        if (!std::cout.rdbuf())
            return;
    }
    writeLogText(formatLogLine(file, line, function, text));
}
