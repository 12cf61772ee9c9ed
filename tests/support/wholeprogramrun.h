#pragma once
// Shared pieces of the tests that run the whole program with their own main: PASS/FAIL lines,
// a watchdog for a hung run, and a private application folder holding the built translations.

#include "windowkit/windowsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace wholeprogram {
inline int failures = 0;

inline void check(bool condition, const char *what)
{
    std::fprintf(stderr, "%s: %s\n", condition ? "PASS" : "FAIL", what);
    if (!condition)
        ++failures;
}

// Ends the process with exit code 99 when the program has not ended by then.
inline void startWatchdog(int seconds = 120)
{
    std::thread([seconds] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        std::fprintf(stderr, "FAIL: watchdog: the program did not end\n");
        std::_Exit(99);
    }).detach();
}

// The application folder while the folder lives, so the language store never touches the
// build's lan/.
inline void useAppFolder(const QTemporaryDir &folder, const QString &builtLanDir)
{
    QDir(folder.path()).mkpath(QStringLiteral("lan"));
    for (const char *name : {"cns.qm", "en.qm", "cnt.qm"})
        QFile::copy(builtLanDir + QLatin1Char('/') + QLatin1String(name),
                    folder.filePath(QStringLiteral("lan/") + QLatin1String(name)));
    AppPaths::setAppDirForTests(folder.path());
}
} // namespace wholeprogram
