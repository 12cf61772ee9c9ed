#include "app/windowlinkhooks.h"

#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/windowsupport.h"

// The gain table, draw test, calibration target, product information, signal view and self-test
// windows are not part of the program yet: while their pointers stay null, the hooks that reach
// them have nothing to do and the questions about them answer "no".

void WindowLinkHooks::gainTableShowParam(const quint8 *, int) {}

void WindowLinkHooks::gainTableShowUserParam(const quint8 *, int) {}

void WindowLinkHooks::gainTableShowNotConnected() {}

bool WindowLinkHooks::gainTableExists() const
{
    return !gainTableDialog.isNull();
}

bool WindowLinkHooks::drawWindowExists() const
{
    return !drawWindow.isNull();
}

bool WindowLinkHooks::drawWindowActive() const
{
    return false;
}

void WindowLinkHooks::drawWindowRepaint() {}

void WindowLinkHooks::calibrationPushTouchFrame(int, const TouchPoint *) {}

bool WindowLinkHooks::productInfoActive() const
{
    return false;
}

bool WindowLinkHooks::signalViewActive() const
{
    return false;
}

void WindowLinkHooks::buildBoardList() {}

void WindowLinkHooks::setButtonsEnabled(bool enabled)
{
    if (mainWindow)
        mainWindow->setButtonsEnabled(enabled);
}

bool WindowLinkHooks::signalViewLogOn() const
{
    return false;
}

void WindowLinkHooks::showLogFileName(const QString &) {}

DiagnosticResult *WindowLinkHooks::diagnosticTarget()
{
    return nullptr;
}

void WindowLinkHooks::showNotice(const QString &text, NoticeKind kind)
{
    if (kind == NoticeKind::InformationOk)
        informationBox(nullptr, text);
    else
        noticeBox(nullptr, text);
}
