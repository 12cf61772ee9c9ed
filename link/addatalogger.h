#pragma once
// Records AD frames as text while the signal view's recording switch is on: one file per
// switch-on in the working directory's "data" folder, headed with a version line and the
// store's reference rows, then one record per sample or reference frame. GUI thread only.

#include "link/adframe.h"

#include <QDateTime>
#include <QFile>
#include <QString>

#include <functional>
#include <memory>

class AdDataStore;

extern const char *const adLogVersion1;
extern const char *const adLogVersion2;
extern const char *const adLogVersion5;

// The signal view's recording switch as the logger sees it on each frame.
enum class LogSwitch { NoView, Off, On };

class AdDataLogger
{
public:
    using Clock = std::function<QDateTime()>;
    enum class Event { None, Opened, OpenFailed };

    // folder: where the files go (empty: "data" under the working directory at the time of the
    // switch-on); clock: local time for the file name (empty: the current time).
    explicit AdDataLogger(QString folder = QString(), Clock clock = Clock());
    ~AdDataLogger();
    AdDataLogger(const AdDataLogger &) = delete;
    AdDataLogger &operator=(const AdDataLogger &) = delete;

    // One checked frame of kind 0, 1 or 4. Opened: a file was created (fileName() names it; the
    // view shows it). OpenFailed: none could be; nothing is recorded until the switch cycles.
    Event logAdFrame(const AdFrame &frame, const AdDataStore &store, LogSwitch logSwitch);

    bool logActive() const { return active; }
    bool hasFile() const { return file != nullptr; }
    QString fileName() const { return file ? file->fileName() : QString(); }
    void close();

    static QString baseNameFor(const QDateTime &time); // "mtdata-yyyy-MM-dd-hh-mm-ss"

private:
    bool open();
    void writeHead(const AdFrame &frame, const AdDataStore &store);
    void writeFrameRecord(const AdFrame &frame);

    QString folder;
    Clock clock;
    std::unique_ptr<QFile> file;
    bool active = false;
};
