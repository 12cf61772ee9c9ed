#pragma once
// The one way the device link reaches windows. The application implements it over its window
// pointers; tests record the calls. The link never includes a widget header.
//
// Thread: every member is called on the GUI thread only. The I/O thread never calls a hook.

#include <QString>
#include <QtGlobal>

struct DiagnosticResult;
struct TouchPoint;

class LinkHooks
{
public:
    virtual ~LinkHooks() = default;

    // Gain table. ShowParam/ShowUserParam create the table when it does not exist yet and hand
    // it the 107-byte record; showNotConnected is only called while the table exists.
    virtual void gainTableShowParam(const quint8 *record, int length) = 0;
    virtual void gainTableShowUserParam(const quint8 *record, int length) = 0;
    virtual void gainTableShowNotConnected() = 0;
    virtual bool gainTableExists() const = 0;

    // Touch points: the draw test repaints while visible; the calibration target takes the
    // points while it is not hidden.
    virtual bool drawWindowExists() const = 0;
    virtual bool drawWindowActive() const = 0;
    virtual void drawWindowRepaint() = 0; // no-op unless the draw window is visible
    virtual void calibrationPushTouchFrame(int count, const TouchPoint *points) = 0;

    // Windows whose being active changes what the connect step does.
    virtual bool productInfoActive() const = 0;
    virtual bool signalViewActive() const = 0;
    // Rebuilds the product information window's board list when that window exists.
    virtual void buildBoardList() = 0;
    // The probe has ended on the device it opened: the product information window's device list
    // names that one.
    virtual void probeEnded() {}
    virtual void setButtonsEnabled(bool enabled) = 0;

    // AD recording: the signal view's switch and where the file name is shown.
    virtual bool signalViewLogOn() const = 0;
    virtual void showLogFileName(const QString &fileName) = 0;

    // The self-test window's results, or null while its check timer is not running.
    virtual DiagnosticResult *diagnosticTarget() = 0;

    // A box without parent and with an empty title; the text goes out as given. The link posts
    // these calls, so a box never opens inside its reply handling.
    enum class NoticeKind { About, InformationOk };
    virtual void showNotice(const QString &text, NoticeKind kind) = 0;

    // The translation file of the current language, loaded while the link decodes the device
    // texts; empty: the texts stay as written.
    virtual QString translationFile() const { return QString(); }
};
