#pragma once
// The calibration settings window: window area, edge extension, display direction, target grid
// and margins, a preview of the screen, and the actions: single-area run, direction re-download,
// restore default, export. It owns the calibration block, its flash image and the download
// progress, which the multi-area calibration uses too.
//
// Thread: GUI thread only.

#include "calibration/calibrationblock.h"
#include "link/protocol.h"
#include "link/usbcomm.h"
#include "windowkit/windowtimer.h"

#include <QDialog>
#include <QPixmap>
#include <QPoint>

#include <array>
#include <memory>

class DisplayInfo;
class LanguageScope;
class QCheckBox;
class QComboBox;
class QLabel;

namespace Ui {
class subw_calibrateConf;
}

class subw_calibrateConf : public QDialog
{
    Q_OBJECT
public:
    // Without `display` the screens are read through Qt.
    explicit subw_calibrateConf(QWidget *parent = nullptr, const DisplayInfo *display = nullptr);
    ~subw_calibrateConf() override;

    // The arithmetic over this window's fields and screen size; boxes go without parent.
    float averageErrorPixels(const Coefficients &k) const;
    float errorPixelsToMm(float pixels) const;
    // Stretches `k` by the extensions; false, `k` unchanged, without lamps (the frame's header
    // can announce none).
    bool applyEdgeExtension(Coefficients &k, int left, int right, int up, int down) const;
    // Fill calibrationArea and areaCorners; false after showing what is wrong. The forms
    // without a scope make their own.
    bool validateAreaWindow(const LanguageScope &language);
    bool validateAreaWindow();
    // Fill the capture's point counts and targetMargins; false after showing what is wrong.
    bool validateTargetMargins(const LanguageScope &language);
    bool validateTargetMargins();
    void rotatePoints(CalibrationRecord &capture, short direction) const;
    // Presets the direction combo from the orientation of the screen that shows this window.
    void detectDisplayOrientation(const LanguageScope &language);
    void detectDisplayOrientation();

    // The link is connected and its frame takes a calibration block; shows why not in a box on
    // `boxParent` (the window that runs the operation). Blanks after the text as the caller's
    // step wants them.
    bool deviceAllowsCalibration(const LanguageScope &language, QWidget *boxParent, bool blanks);
    enum class BlockSend { Started, Busy, Refused };
    // Writes `block` when the link is idle: the image and header change only then, so a write
    // still running keeps reading what it started with. A run's block becomes the record even
    // when it cannot go out, so that the next download and the export use it; the other
    // operations change the record only with their write. A run's download shows its own
    // result (startDownloadTimer); the others end with a box. Busy: nothing written and
    // nothing shown, the caller adds busyNote to what it shows. Refused: the frame takes no
    // block, said in a box on `boxParent`.
    BlockSend sendCalibrationBlock(const LanguageScope &language, QWidget *boxParent,
                                   const CalibrationBlock &block, bool startedByRun);
    QString busyNote(const LanguageScope &language) const;
    // Clears the status, starts the progress and marks the download as a run's.
    void startDownloadTimer();
    // One progress tick (the 100 ms timer's work).
    void downloadStep();

    int screenWidth = 0;
    int screenHeight = 0;
    std::array<qint32, 4> areaCorners{0, 0, 32767, 32767};
    CalibrationBlock calibrationBlock;
    // Read by the link's I/O thread while it writes: changed only while the link is idle.
    std::array<quint8, CALIBRATION_IMAGE_SIZE> calibrationImage{};
    BlockWriteHeader calibrationHeader;
    bool calibrated = false;
    bool downloading = false;
    WindowTimer downloadTimer;
    // The block write the progress follows: this window's own, not whichever the link ran last.
    usbcommuncation::BulkJob downloadJob = 0;

    // Controls the other calibration windows read and set.
    QComboBox *comboBox_displayDir = nullptr;
    QCheckBox *checkBox_displayDirAuto = nullptr;
    QLabel *label_curOri = nullptr;
    QCheckBox *checkBox_calibAuxPoint = nullptr;

public slots:
    void updatePreview();

private slots:
    void on_pushButton_startCal_clicked();
    void on_pushButton_dirChangedDl_clicked();
    void on_pushButton_returnDefault_clicked();
    void on_pushButton_exportResult_clicked();
    void on_pushButton_mutilCal_clicked();
    void on_pushButton_windowsCal_clicked();
    void on_checkBox_windowCalib_stateChanged(int state);
    void on_checkBox_ex_stateChanged(int state);
    void on_checkBox_displayDirAuto_stateChanged(int state);
    void on_pushButton_leftAdd_clicked();
    void on_pushButton_leftSub_clicked();
    void on_pushButton_rightAdd_clicked();
    void on_pushButton_rightSub_clicked();
    void on_pushButton_upAdd_clicked();
    void on_pushButton_upSub_clicked();
    void on_pushButton_downAdd_clicked();
    void on_pushButton_downSub_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void retranslate(const LanguageScope &language);
    void resetExtensionFields();
    void followAutomaticDirection(const LanguageScope &language, bool automatic);
    void setAreaWidgetsEnabled(bool enabled);
    void setExtensionFieldsEnabled(bool enabled);
    void drawCalibrationPreview();
    // The four extensions in mm: the fields when the extension is on, else 0.
    std::array<int, 4> edgeExtensions() const;
    // Fit of calibrationCapture by the chosen direction and its error into `k`; false after
    // telling why.
    bool fitCapture(const LanguageScope &language, Coefficients &k, float &pixels,
                    float &millimetres);
    // The edge extension of the fields on `k` when it is on; false, `k` unchanged, after
    // telling why.
    bool extendEdges(const LanguageScope &language, Coefficients &k);
    QString coefficientLines(const Coefficients &k) const;
    // The mean error in pixels and mm, and the warning when it is large; translated by the
    // caller's language scope.
    QString errorLines(float pixels, float millimetres) const;
    QString largeErrorWarning(float millimetres) const;
    // The single-area block of `k` with the touch range when it is on (and its box).
    CalibrationBlock singleAreaBlock(const LanguageScope &language, const Coefficients &k);
    // The end of a run and a re-download: the block written and the result shown, or why not.
    void downloadRunBlock(const LanguageScope &language, const CalibrationBlock &block,
                          const QString &result);
    // lineEdit_status holds the translation of `source` followed by `tail`; kept as its source
    // so that a retranslation shows it in the language of the moment.
    void setStatus(const LanguageScope &language, const char *source,
                   const QString &tail = QString());
    void clearStatus();
    bool linkConnected() const;
    short direction() const;
    void nudge(int xDelta, int yDelta, int widthDelta, int heightDelta);

    std::unique_ptr<Ui::subw_calibrateConf> ui;
    const DisplayInfo *displayInfo;
    QPixmap previewPixmap;
    QPoint dragOrigin;
    bool shownOnce = false;
    const char *statusSource = nullptr;
    QString statusTail;
};
