#pragma once
// The TUIO service manager: the TUIO services installed here, the selected one's state, program
// path and processes, and its settings file. The lists, the settings file and the checks live
// in the widget-free files beside it; the service layer comes from the program or the test.
// GUI thread only.

#include "platform/servicelayer.h"
#include "tuio/servicelist.h"
#include "tuio/tuiosettings.h"
#include "windowkit/windowtimer.h"

#include <QDialog>
#include <QPoint>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class subw_tuio;
}

class subw_tuio : public QDialog
{
    Q_OBJECT
public:
    explicit subw_tuio(QWidget *parent = nullptr, std::shared_ptr<ServiceLayer> layer = nullptr);
    ~subw_tuio() override;

    // Before the first show; a window without a layer reads as one whose manager cannot be
    // reached.
    void setServiceLayer(std::shared_ptr<ServiceLayer> layer);

    // Enumerates anew and rebuilds the list, the selector and the hidden table, then runs the
    // selection handler.
    void refreshServices();
    void selectFirstRunning();
    void warnSeveralRunning(const QString &suffix);

    void loadTuioConfig();
    bool validateTuioSettings();
    bool saveTuioConfig();
    void clearTuioSettings();

    const std::vector<ServiceInfo> &serviceList() const { return m_serviceList; }
    std::vector<ServiceEntry> enumerationBuffer;
    QString serviceFolder;
    QString processText;
    int previousIndex = -1;
    QString deviceSizeText;

    // Called after a successful uninstall: the program ends in order and starts again with
    // "-tuio". An empty function leaves the program running.
    static void setRestartHandler(std::function<void()> handler);

    static constexpr int postStartMs = 300;
    static constexpr int restartStepMs = 200;
    // The start after Apply waits for the stop this many steps at most (about 5 s).
    static constexpr int restartStepLimit = 25;
    WindowTimer postStartTimer;
    WindowTimer restartStepTimer;
    bool restartPhase = false;
    // What the two timers do when they fire; tests step them here.
    void postStartStep();
    void restartStep();

    static constexpr int refreshDelayMs = 200;
    static constexpr int applyDelayMs = 200;
    // One-shot: each stops before its call, so a box the call shows cannot bring it round again.
    WindowTimer refreshDelayTimer; // into refreshSettings()
    WindowTimer applyDelayTimer;   // into restart()

public slots:
    void restart();
    void refreshSettings();

private slots:
    void on_startBtn_clicked();
    void on_stopBtn_clicked();
    void on_pushButton_start_clicked();
    void on_pushButton_stop_clicked();
    void on_cmbx_devices_currentIndexChanged(int index);
    void on_checkBox_udpEnabled_stateChanged(int arg1);
    void on_checkBox_tcpEnabled_stateChanged(int arg1);
    void on_pushButton_cancle_clicked();
    void on_pushButton_ok_clicked();
    void on_pushButton_install10_clicked();
    void on_pushButton_install11_clicked();
    void on_pushButton_uninstall_clicked();
    void on_pushButton_refresh_clicked();
    void on_pushButton_startFlosc_clicked();
    void on_label_status_textChanged(const QString &arg1);
    void on_pushButton_startUdpTcpBridge_clicked();
    void on_pushButton_uninstall_flosc_clicked();
    void on_pushButton_uninstall_udpTcpBridge_clicked();
    void on_label_path_linkActivated(const QString &link);

protected:
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyLanguage();
    TuioSettings widgetValues() const;
    void setSettingsButtonsEnabled(bool enabled);
    void installService(const QString &package);
    bool bridgeStartAllowed() const;
    void setTableState(int row, const QString &text);
    void showUnsupported();
    // selectedStopped: the restart has just read the selected service as stopped.
    void startSelected(bool selectedStopped);
    int restartSteps = 0;
    QString restartService;

    std::unique_ptr<Ui::subw_tuio> ui;
    std::shared_ptr<ServiceLayer> m_layer;
    std::vector<ServiceInfo> m_serviceList;
    QPoint dragOrigin;
};
