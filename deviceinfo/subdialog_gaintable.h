#pragma once
// The gain table: the frame's factory and user gain records in a hidden record table, the record
// in force as one row of spin boxes per board, and the read, download and restore of the
// records. GUI thread only; the link calls ShowParam, ShowUserParam, showNotConnected and,
// through the product information window's board list, rebuildBoardRows.

#include "deviceinfo/gaindownload.h"
#include "deviceinfo/gainparamrecord.h"
#include "link/protocol.h"
#include "link/usbcomm.h"
#include "windowkit/windowtimer.h"

#include <QByteArray>
#include <QDialog>
#include <QPoint>
#include <QPointer>

#include <array>
#include <memory>

class LanguageScope;
class QSpinBox;
class QTableWidget;

namespace Ui {
class subDialog_gainTable;
}

class subDialog_gainTable : public QDialog
{
    Q_OBJECT
public:
    explicit subDialog_gainTable(QWidget *parent = nullptr);
    ~subDialog_gainTable() override;

    // Unpack a factory or user record (GAIN_PARAM_RECORD_SIZE bytes; shorter is ignored).
    void ShowParam(const quint8 *record, int length = GAIN_PARAM_RECORD_SIZE);
    void ShowUserParam(const quint8 *record, int length = GAIN_PARAM_RECORD_SIZE);
    // Rebuild the per-board rows from the product information window's board counts.
    void rebuildBoardRows();
    // The frame went away: say so, unless the link is connected again.
    void showNotConnected();

    // Take over the product information window's serial-report pairs, then download.
    void downloadFromProductInfo();
    // Erase the user record without asking (the product information window has asked).
    void restoreFactoryParams();
    // Write the user block from the link's user record, or an erased one. True when the link
    // accepted the block write.
    bool downloadUserParams(bool restore);
    // Pack the user columns and switches into the link's user record; false (record unchanged)
    // when a board is out of range.
    bool packUserParams();

    // The record table (60 boards, columns 1-3 factory, 4-6 user) and the per-board table.
    QTableWidget *recordTable() const;
    QTableWidget *boardTable() const;

    bool readRunning() const { return readTimer.isActive(); }
    // An accepted block write of this window has not been seen to end yet.
    bool writePending() const { return downloadTimer.isActive(); }

    // 0 while the factory record is in force (columns 1-3), 3 while the user record is.
    int activeBase = 0;
    std::array<QPointer<QSpinBox>, GAIN_BOARD_COUNT> gain1Boxes;
    std::array<QPointer<QSpinBox>, GAIN_BOARD_COUNT> gain2Boxes;
    // Transmit power or sample point: not shown, carried through a download.
    std::array<QPointer<QSpinBox>, GAIN_BOARD_COUNT> powerBoxes;
    // Header of the window's block writes; the link advances its address while it writes.
    BlockWriteHeader paramHeader;

private slots:
    void on_pushButton_read_clicked();
    void on_pushButton_download_clicked();
    void on_pushButton_gainAuto_stateChanged(int state);
    void on_pushButton_reboot_clicked();
    void on_pushButton_restore_clicked();
    void on_checkBox_userGainAuto_stateChanged(int state);
    void on_pushButton_batchSet_clicked();
    void on_gainTable_cellChanged(int row, int column);
    void on_checkBox_uartOnUser_stateChanged(int state);
    void on_checkBox_uartOn_stateChanged(int state);
    void on_checkBox_gainAutoCur_stateChanged(int state);
    void on_checkBox_gainAixSelfCur_stateChanged(int state);
    void on_checkBox_gainBalanceCur_stateChanged(int state);

protected:
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    enum Record { Factory = 0, User = 1 };

    void applyTexts(const LanguageScope &language);
    void fitHeaders();
    // One tick of the read and of the wait for a block write; nothing while stopped.
    void readTick();
    void downloadTick();
    quint16 hardwareVersion() const;
    void unpackRecord(Record which, const quint8 *record);
    // The values of one record's columns and switches, ready to pack.
    BoardGainTable columnValues(Record which) const;
    GainSwitches switchValues(Record which) const;
    // Shows the check's notice; true when the write may go ahead.
    bool allowed(const ParamBlockCheck &check);
    bool gateAllowsWrite(bool needRecords);
    void download();
    bool startParamWrite(quint8 blockType, quint32 address, int blockSize, int blankedColumns);
    void blankColumns(int lastColumn);
    void setRecordWidgetsEnabled(bool factoryInForce);
    void showNotConnectedNotice();
    void addBoardRow(int row, const QString &label);
    QStringList boardRowLabels() const;
    void startRead();

    std::unique_ptr<Ui::subDialog_gainTable> ui;
    WindowTimer readTimer;
    WindowTimer downloadTimer;
    usbcommuncation::BulkJob paramJob = 0; // the block write downloadTimer follows
    QPoint dragOrigin;
    // Protocol bits of each record as read: a protocol no combo entry names (14, 15) is written
    // back as it was.
    int recordProtocol[2] = {0, 0};
    // Path of the frame whose records the table holds, empty while a read is under way.
    QByteArray recordsDevice;
    // Holds the third spin boxes, which have no column to sit in.
    QWidget *spareBoxes = nullptr;
};
