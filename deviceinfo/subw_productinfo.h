#pragma once
// The product information window: pick one of the attached frames, read its identity, board
// and lamp counts, switch its serial touch report, restart it, and start the gain table's
// download and factory restore. It owns the board list and lamp summary that the signal view,
// the gain table and the self-test picture read. GUI thread only.

#include "deviceinfo/boardrecord.h"
#include "windowkit/windowtimer.h"

#include <QDialog>
#include <QPoint>
#include <QVector>

#include <memory>

class LanguageScope;
class QCheckBox;
class QComboBox;

namespace Ui {
class subw_productInfo;
}

class subw_productInfo : public QDialog
{
    Q_OBJECT
public:
    explicit subw_productInfo(QWidget *parent = nullptr);
    ~subw_productInfo() override;

    // Rebuilds the device combo from the link's devices (after one scan of the link).
    void refreshDeviceList();
    // The link opened a device itself (the end of a probe): the combo names it, unless a pick
    // waits to be carried out.
    void showLinkDevice();
    // Fills the fields from the link's records, clears them, or arranges a retry.
    void refreshDeviceInfo();
    // All ten fields read "N/A".
    void clearDeviceInfo();
    // Runs the "读 取" button's handler.
    void clickRefresh();

    // Rebuilds the board list and the lamp summary from the link's board tables, then lets the
    // gain table rebuild its rows.
    void buildBoardList();

    // One serial-report switch and protocol: factory and user pairs are hidden and carry the
    // frame's records; the current pair is the one the technician sees.
    struct SerialReportPair
    {
        QCheckBox *check = nullptr;
        QComboBox *protocol = nullptr;
    };
    SerialReportPair factoryPair() const;
    SerialReportPair userPair() const;
    SerialReportPair currentPair() const;

    bool statusPollRunning() const { return statusPollTimer.isActive(); }
    // A frame chosen in the device combo while a block write runs is opened once it has ended.
    bool switchPending() const { return switchWaitTimer.isActive(); }
    bool refreshRetryPending() const;

    // Board list and lamp summary, read directly by the other windows.
    QVector<BoardRecord> boardsA;
    quint8 xPcbCount = 0;
    quint8 yPcbCount = 0;
    quint16 xLedTotal = 0;
    quint16 yLedTotal = 0;
    QString xPcbLedsText;
    QString yPcbLedsText;
    QVector<quint16> xPcbLeds;
    QVector<quint16> yPcbLeds;

private slots:
    void on_cmbx_devices_currentIndexChanged(const QString &text);
    void on_pushButton_refresh_clicked();
    void on_pushButton_reboot_clicked();
    void on_checkBox_uartOnUser_stateChanged(int state);
    void on_checkBox_uartOn_stateChanged(int state);
    void on_pushButton_restore_clicked();
    void on_pushButton_download_clicked();
    void on_cmbx_devices_editTextChanged(const QString &text);
    void on_cmbx_devices_activated(const QString &text);
    void refreshTimer();
    void on_lineEdit_xPcbLeds_textChanged(const QString &text);
    void on_checkBox_uartOnCur_stateChanged(int state);
    void on_cmbx_uartReportCur_currentIndexChanged(const QString &text);

protected:
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void applyTexts(const LanguageScope &language);
    void startStatusPoll();
    // The hidden pair the current pair stands for: the factory pair while the frame works with
    // its factory record (its check box enabled), the user pair otherwise.
    SerialReportPair sourcePair() const;
    void mirrorSerialReport();
    // Re-read the frame, or rebuild the list when it lists one device twice.
    void rereadOrRebuild();
    // Fills the combo from the link's devices and selects the pick (when it is listed) or the
    // device the link works with; a pick left waiting is chosen again.
    // By value: the refill clears pendingSwitch, which callers pass.
    void fillDeviceList(QString picked);
    // The combo lists the link's devices, in its order.
    bool listMatchesLink() const;
    // Opens the frame chosen now, or once what the link owes its frame is done.
    void chooseDevice(const QString &text);
    // Closes the current frame and opens the one the combo shows, then reads it.
    void switchToSelectedDevice();
    // The combo's `text` names a frame other than the open one, in a list that matches the
    // link's devices.
    bool otherFrameChosen(const QString &text) const;
    // While the link writes a block (or still sends what follows it) the frame stays open.
    bool switchMustWait() const;
    void switchWaitTick();

    std::unique_ptr<Ui::subw_productInfo> ui;
    WindowTimer statusPollTimer;
    WindowTimer uartMirrorTimer;
    WindowTimer refreshRetryTimer;
    WindowTimer switchWaitTimer;
    QString pendingSwitch; // the combo text of the frame to open once the link is idle
    QPoint dragOrigin;
    // Designed widths of the X lamp-list field and its group box, taken at construction.
    int designedLampFieldWidth = 0;
    int designedGroupWidth = 0;
    // Set while the device combo is refilled: its change handler's refresh then does not
    // rebuild the list again, which would recurse without end while a listed device cannot be
    // opened.
    bool refillingDeviceList = false;
};
