/*
 * Each hook either forwards to the DeviceWindows functions or reaches a window through its
 * program-wide pointer. Calls that use a pointer check it first, so a window not yet made turns
 * the call into a no-op and makes queries answer false or nullptr. Drawing and calibration frames
 * are also dropped while their window is not shown.
 */
#include "app/windowlinkhooks.h"

#include "windowkit/globals.h"
#include "app/mainwindow.h"
#include "calibration/subw_calibrate.h"
#include "windowkit/windowsupport.h"
#include "deviceinfo/devicewindowhooks.h"
#include "views/subw_diagnostic.h"
#include "views/subw_draw.h"
#include "views/subw_signalshow.h"

void WindowLinkHooks::gainTableShowParam(const quint8 *record, int length)
{
    DeviceWindows::showFactoryRecord(record, length);
}

void WindowLinkHooks::gainTableShowUserParam(const quint8 *record, int length)
{
    DeviceWindows::showUserRecord(record, length);
}

void WindowLinkHooks::gainTableShowNotConnected()
{
    DeviceWindows::showNotConnected();
}

bool WindowLinkHooks::gainTableExists() const
{
    return DeviceWindows::gainTableExists();
}

bool WindowLinkHooks::drawWindowExists() const
{
    return !drawWindow.isNull();
}

bool WindowLinkHooks::drawWindowActive() const
{
    return drawWindow && drawWindow->isActiveWindow();
}

// The link stores the next frame over this one: the frame is drawn before this returns.
void WindowLinkHooks::drawWindowRepaint()
{
    // A hidden draw window skips the paint entirely, so frames that arrive while it is hidden are
    // never drawn.
    if (drawWindow && drawWindow->isVisible())
        drawWindow->drawNewTouchFrame();
}

void WindowLinkHooks::calibrationPushTouchFrame(int count, const TouchPoint *points)
{
    // Calibration frames reach the window only while it is shown; frames that arrive while it is
    // hidden are discarded, not queued.
    if (calibrateWindow && !calibrateWindow->isHidden())
        calibrateWindow->pushTouchFrame(count, points);
}

bool WindowLinkHooks::productInfoActive() const
{
    return DeviceWindows::productInfoActive();
}

bool WindowLinkHooks::signalViewActive() const
{
    return signalShowWindow && signalShowWindow->isActiveWindow();
}

void WindowLinkHooks::probeEnded()
{
    DeviceWindows::showLinkDevice();
}

void WindowLinkHooks::buildBoardList()
{
    DeviceWindows::buildBoardList();
}

void WindowLinkHooks::setButtonsEnabled(bool enabled)
{
    if (mainWindow)
        mainWindow->setButtonsEnabled(enabled);
}

bool WindowLinkHooks::signalViewLogOn() const
{
    // Any nonzero logOn counts as logging on; with no signal view, the answer is false.
    return signalShowWindow && signalShowWindow->logOn != 0;
}

void WindowLinkHooks::showLogFileName(const QString &fileName)
{
    if (signalShowWindow)
        signalShowWindow->showLogFileName(fileName);
}

DiagnosticResult *WindowLinkHooks::diagnosticTarget()
{
    // With no self-test window this returns nullptr, so callers must test the result before
    // writing into it.
    return diagnosticWindow ? diagnosticWindow->diagnosticTarget() : nullptr;
}

void WindowLinkHooks::showNotice(const QString &text, NoticeKind kind)
{
    // Only InformationOk gets the information box; every other kind gets the plain notice box, and
    // both have no parent window.
    if (kind == NoticeKind::InformationOk)
        informationBox(nullptr, text);
    else
        noticeBox(nullptr, text);
}

QString WindowLinkHooks::translationFile() const
{
    // The :: reaches the free function that takes an index; written unqualified, the name would
    // find this member instead.
    return ::translationFile(languageIndex);
}
