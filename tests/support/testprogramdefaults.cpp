// Linked into every test program, so that one started by hand from the build folder runs as it
// does under CTest, without any environment of its own. What the caller sets still wins.

#include "support/leakcheck.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

#if TEST_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {
// Before main, so before any application object or clock reads them: headless, and dates in
// UTC, as the tests expect them.
const bool environmentDefaults =
    setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0 && setenv("TZ", "UTC", 0) == 0;
} // namespace

#if TEST_LEAK_CHECK
extern "C" const char *__asan_default_options()
{
    // The interceptor of __tls_get_addr takes this glibc's thread-local blocks for an older
    // layout, and the leak check then crashes reading a range that is none. The blocks are
    // found all the same: they are heap blocks that the thread's own vector points to.
    return "intercept_tls_get_addr=0";
}

// What the libraries keep from their own set-up. Each entry names only what their own code
// runs under: a leak under our code, on any thread, in a test function or in a slot that Qt's
// event loop calls, is still reported. Never a whole Qt library here: every slot and event
// handler of ours runs under one.
extern "C" const char *__lsan_default_suppressions()
{
    // fontconfig: the configuration it loads when Qt's font database first asks for a font, and
    // the patterns it matches for Qt's font fallback, which Qt never frees. Nothing of ours runs
    // under fontconfig.
    return "leak:libfontconfig.so\n";
}

namespace {
// Qt's offscreen platform adds its screen as the application starts and never deletes it. The
// screen is marked as no leak here, with all that hangs off it (its platform side, its cursor),
// rather than by a suppression: matching one costs every program a start of the symbolizer as
// it ends, a fifth of a second.
void keepPlatformScreens()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        for (QScreen *screen : QGuiApplication::screens())
            __lsan_ignore_object(screen);
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(keepPlatformScreens)
#endif

#if TEST_THREAD_CHECK
// Qt's own libraries are not instrumented: races inside them, which the sanitizer cannot see
// into, are not reported as ours.
extern "C" const char *__tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}
#endif
