/*
 * A LinkHooks double for link tests. Each query answers from a public field that the test sets
 * beforehand. Each action appends its name to calls, with its count, flag or text where it has
 * one, in the order the link made the calls. The data pointers passed in are not kept.
 */
#pragma once
// Link hooks for tests: answers what the test sets and records what the link asks for.

#include "link/linkhooks.h"

#include <QStringList>

class RecordingLinkHooks : public LinkHooks
{
public:
    void gainTableShowParam(const quint8 *, int) override { calls << "ShowParam"; }
    void gainTableShowUserParam(const quint8 *, int) override { calls << "ShowUserParam"; }
    void gainTableShowNotConnected() override { calls << "showNotConnected"; }
    bool gainTableExists() const override { return gainTable; }
    bool drawWindowExists() const override { return drawExists; }
    bool drawWindowActive() const override { return drawActive; }
    void drawWindowRepaint() override { calls << "repaint"; }
    // Only the number of points is kept. CalibrationLinkHooks overrides this to pass the frame on
    // to the calibration window.
    void calibrationPushTouchFrame(int count, const TouchPoint *) override
    {
        calls << QStringLiteral("pushTouchFrame %1").arg(count);
    }
    bool productInfoActive() const override { return productInfoIsActive; }
    bool signalViewActive() const override { return signalViewIsActive; }
    void buildBoardList() override { calls << "buildBoardList"; }
    void setButtonsEnabled(bool enabled) override
    {
        calls << QStringLiteral("setButtonsEnabled %1").arg(enabled);
    }
    bool signalViewLogOn() const override { return logOn; }
    void showLogFileName(const QString &name) override { calls << "showLogFileName " + name; }
    DiagnosticResult *diagnosticTarget() override { return diagnostic; }
    void showNotice(const QString &text, NoticeKind) override { calls << "notice " + text; }

    bool gainTable = false;
    bool drawExists = false;
    bool drawActive = false;
    bool productInfoIsActive = false;
    bool signalViewIsActive = false;
    bool logOn = false;
    // diagnosticTarget returns this pointer as it is, so it stays null unless the test sets it.
    DiagnosticResult *diagnostic = nullptr;
    QStringList calls;
};
