#pragma once
// The self-test window: a five-second countdown, three seconds of AD stream during which the
// link evaluates every sample frame into this window's DiagnosticResult, then the report (text
// area and, when asked, a PCBA report file), the board picture and the end of the stream.
// Everything here runs on the GUI thread, the link's evaluation included.

#include "link/diagnosticresult.h"
#include "views/boardpicture.h"
#include "views/pcbareport.h"
#include "windowkit/windowtimer.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <memory>

class LanguageScope;
class QAbstractButton;
class QAction;
class QLabel;

namespace Ui {
class subw_diagnostic;
}

class subw_diagnostic : public QDialog
{
    Q_OBJECT
public:
    explicit subw_diagnostic(QWidget *parent = nullptr);
    ~subw_diagnostic() override;

    // Clears the run's flags and the result; keeps resultsArrived, which a start clears.
    void resetDiagnosticState();

    // The result the link evaluates sample frames into: non-null only while the check timer
    // runs. The application's link hooks hand this to the frame processor.
    DiagnosticResult *diagnosticTarget();
    const DiagnosticResult &result() const { return m_result; }

    // One countdown tick (false: only rewind the countdown).
    void countdownStep(bool run);
    // One check tick (false: reset the run, as a hide does).
    void writePcbaReport(bool tick);
    // What the check timer does each second: the check tick, then a dot while still checking.
    void checkTick();
    void imageInfoShow();
    void appendReportLine(const QString &text);

    bool countdownRunning() const { return countdownTimer.isActive(); }
    bool checkRunning() const { return checkTimer.isActive(); }

    // Clock and working directory of the report file.
    void setReportWriter(const PcbaReportWriter &writer) { m_reportWriter = writer; }

    // The report's input from the result, the link's records and device texts, and the scan
    // store.
    SelfTestReportInput reportInput() const;
    // The boards of the frame for the picture, from the board counts the link holds.
    BoardPictureLayout boardLayout() const;

    // State of the last run, read by the report viewer and the picture.
    bool pcbaCheckFinished = false;
    bool reportClosed = false;
    QString reportPath;
    QString verdictText;
    QString verdictDetail;
    QString xLampLine;
    QString yLampLine;
    int diagCountdown = 4;
    int checkTickCount = 0;

public slots:
    void on_pushButton_diag_clicked();
    void on_pushButton_report_clicked();
    void on_buttonBox_clicked(QAbstractButton *button);

protected:
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void applyTexts(const LanguageScope &language);
    void writeReport();
    void blankPicture();
    void closeRestored();
    void setLabel(QLabel *label, const QString &text, const QColor &colour, const QPoint &position);
    bool linkConnected() const;

    std::unique_ptr<Ui::subw_diagnostic> ui;
    DiagnosticResult m_result;
    WindowTimer checkTimer;
    WindowTimer countdownTimer;
    QLabel *verdictLabel = nullptr;
    QLabel *detailLabel = nullptr;
    QLabel *xLampLabel = nullptr;
    QLabel *yLampLabel = nullptr;
    QLabel *usbMarkLabel = nullptr;
    QAction *quitAction = nullptr;
    std::unique_ptr<QPixmap> m_picture; // the picture widget shows it; the window owns it
    PcbaReportWriter m_reportWriter;
};
