#pragma once
// Routes the device link's calls to the windows, through their program-wide pointers: the gain
// table and product information window (through DeviceWindows), the signal view, the self-test
// window, the draw test, the calibration target window and the main window.
//
// Thread: GUI thread only, like every hook.

#include "link/linkhooks.h"

class WindowLinkHooks : public LinkHooks
{
public:
    void gainTableShowParam(const quint8 *record, int length) override;
    void gainTableShowUserParam(const quint8 *record, int length) override;
    void gainTableShowNotConnected() override;
    bool gainTableExists() const override;

    bool drawWindowExists() const override;
    bool drawWindowActive() const override;
    void drawWindowRepaint() override;
    void calibrationPushTouchFrame(int count, const TouchPoint *points) override;

    bool productInfoActive() const override;
    bool signalViewActive() const override;
    void buildBoardList() override;
    void probeEnded() override;
    void setButtonsEnabled(bool enabled) override;

    bool signalViewLogOn() const override;
    void showLogFileName(const QString &fileName) override;

    DiagnosticResult *diagnosticTarget() override;

    void showNotice(const QString &text, NoticeKind kind) override;

    // The .qm file of the language the main window has selected.
    QString translationFile() const override;
};
