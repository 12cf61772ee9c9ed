#pragma once
// The signal view: the live receiver samples of the straight, right and left scans of each axis
// as bars or curves, a board selection per axis, pause, quality marks and the recording switch
// that the AD data logger follows. One instance, signalShowWindow. GUI thread only: its timers,
// slots and reads of adDataStore all run there.

#include "views/signalplotlogic.h"
#include "windowkit/windowtimer.h"

#include <QDialog>
#include <QSize>

class LanguageScope;
class NCustomPlot;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class SignalViewPeers;
struct SignalViewBoards;
class usbcommuncation;

namespace Ui {
class subw_signalShow;
}

class subw_signalShow : public QDialog
{
    Q_OBJECT
public:
    explicit subw_signalShow(QWidget *parent = nullptr);
    ~subw_signalShow() override;

    // The product information window, gain table and device texts; may stay null.
    void setPeers(SignalViewPeers *peers) { this->peers = peers; }

    // Called by the AD data logger when it has opened a file.
    void showLogFileName(const QString &fileName);

    // One tick of the 100 ms render loop (the timer calls it; tests call it directly).
    void renderTick();

    NCustomPlot *plot(SignalPlot which) const;

    quint8 logOn = 0; // the recording switch; the AD data logger reads it on every frame
    int plotMode = 1; // 0 bars, 1 curves
    WindowTimer renderTimer;
    WindowTimer refreshWaitTimer;
    int screenWidth = 1000;
    QSize formSize;
    bool adStreamStarted = false;
    bool suppressReconnectRefresh = false;
    CloseGesture closeGesture;
    bool linkWasConnected = false;

public slots:
    void on_pushButton_curve_clicked();
    void on_pushButton_bar_clicked();
    void on_pushButton_continue_clicked();
    void on_comboBox_XBoards_currentIndexChanged(int index);
    void on_comboBox_YBoards_currentIndexChanged(int index);
    void on_checkBox_logOn_stateChanged(int state);
    void on_checkBox_signalQulity_stateChanged(int state);
    void on_pushButton_read_clicked();
    void on_pushButton_table_clicked();
    void on_pushButton_pause_stateChanged(int state);
    void on_pushButton_gainAable_clicked();
    void on_pushButton_reboot_clicked();
    void on_buttonBox_clicked(QAbstractButton *button);
    void refreshTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static usbcommuncation *link();
    static bool linkConnected();
    static bool linkReady();
    void applyTexts(const LanguageScope &language);
    void startRendering();
    void drawPlot(SignalPlot which, const SignalViewBoards &boards);
    void fillIdentity();
    void boardSelected(int index, bool xAxis);
    void fillBoardCombo(QComboBox *combo, const QLineEdit *countField);
    void runGainTable(bool stopRendering);
    void applyPauseState();

    Ui::subw_signalShow *ui;
    SignalViewPeers *peers = nullptr;
    QAction *qualityAction = nullptr;
    QAction *exitAction = nullptr;
};
