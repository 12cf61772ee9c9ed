#pragma once
// The launcher: feature buttons, language selector, connection state in the title. It also
// drives the device link from the GUI thread: device scans (once at start, then 1000 ms after
// the last device-change notice) and the 20 ms receive poll.
//
// Thread: GUI thread only.

#include "windowkit/windowtimer.h"

#include <QMainWindow>
#include <QList>
#include <QPoint>

namespace Ui {
class MainWindow;
}

class DeviceMonitor;
class QPushButton;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Enables or disables the feature buttons (not the about button).
    void setButtonsEnabled(bool enabled);

    // A device-change notice: arrival (0x8000), completed removal (0x8004) or a node change (7)
    // schedules one scan 1000 ms after the last of a burst; other codes are ignored.
    void handleDeviceChange(int code);
    // Takes notices from a monitor; the monitor is started here and stopped with the window.
    void attachDeviceMonitor(DeviceMonitor *monitor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_cmBox_laguSelect_currentIndexChanged(int index);
    void on_puBn_about_clicked();
    void on_puBn_productInfo_clicked();
    void on_puBn_showSgn_clicked();
    void on_puBn_diag_clicked();
    void on_puBn_tuio_clicked();
    void on_puBn_calibration_clicked();
    void on_puBn_drawPoint_clicked();

private:
    void scanDevices();
    // The form's texts.
    void retranslate();
    void setTitle(bool connected);
    bool linkConnected() const;

    Ui::MainWindow *ui;
    WindowTimer scanTimer;
    WindowTimer pollTimer;
    bool scanPending = true;
    QPoint dragOrigin;
    DeviceMonitor *deviceMonitor = nullptr;
};
