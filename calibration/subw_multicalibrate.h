#pragma once
// The multi-area calibration window: the layout of up to 25 areas in a table and on a canvas
// to scale, the run that calibrates each area on the target window, the re-download with
// another display direction, and the layout files. The arithmetic is in multiarealayout.h,
// multiareacanvas.h and layoutfile.h. GUI thread only.

#include "calibration/calibrationblock.h"
#include "calibration/calibrationrecord.h"
#include "calibration/multiareacanvas.h"
#include "calibration/multiarealayout.h"
#include "windowkit/windowtimer.h"

#include <QDialog>
#include <QItemDelegate>
#include <QModelIndex>
#include <QPoint>
#include <QStandardItemModel>

#include <array>
#include <memory>

class NWidgetImage;
class NWidgetTouch;
class QPixmap;
class LanguageScope;
class QTimerEvent;
class subw_calibrateConf;
class subw_multiCalibrate;

namespace Ui {
class subw_multiCalibrate;
}

// True until the first resize of the multi-area window in the program's run, which places
// nothing: the window has not been shown then.
extern bool firstResizePending;

// The area table: texts centred, frame columns dark red, display columns blue, no edit value.
class MyModel : public QStandardItemModel
{
    Q_OBJECT
public:
    using QStandardItemModel::QStandardItemModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// Column 0, the area names: no editor.
class ReadOnlyDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

// Columns 1-8: unsigned decimal numbers. A changed cell moves its area widget 2 ms later, once
// the view has stored the edit.
class NItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    NItemDelegate(subw_multiCalibrate *window, QObject *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

    std::unique_ptr<WindowTimer> commitTimer;

public slots:
    void dataChanged();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    subw_multiCalibrate *m_window;
};

class subw_multiCalibrate : public QDialog
{
    Q_OBJECT
public:
    explicit subw_multiCalibrate(QWidget *parent = nullptr);
    ~subw_multiCalibrate() override;

    // The apply step; then the widgets are placed with `area` raised and the coordinates follow.
    void applyAreaTable(QWidget *area);
    void updateAreaCoordinates();
    void layoutAreaWidgets(QWidget *area);
    void showAreaWidgets();
    void drawAreaLabels();
    void updateAreaFromWidget(QWidget *area);
    // Calibrates every area of `areaLayout` on the target window and downloads the block; a
    // layout without areas is refused before anything is shown or sent.
    void runMultiCalibration(MultiAreaLayout *areaLayout);

    // The layout of the last apply and its area records.
    MultiAreaLayout layout;
    AreaRecords areaRecords{};
    CanvasScale scale;
    // Row and column of the cell the editor changed last.
    QPoint editedIndex{-1, -1};
    bool pendingApply = false;

    std::array<NWidgetImage *, maxAreaCount> displayAreaWidgets{};
    std::array<NWidgetTouch *, maxAreaCount> frameAreaWidgets{};

    // The run's captures per area, before rotation; kept for the re-download.
    std::array<CalibrationRecord, maxAreaCount> areaCaptures{};
    bool capturesStored = false;

    QStandardItemModel *areaModel() const { return m_model.get(); }
    NItemDelegate *numberDelegate() const { return m_numberDelegate.get(); }
    // The seven layout fields and table columns 1-8 as they stand.
    LayoutTexts currentTexts() const;

public slots:
    void on_pushButton_refresh_clicked();
    void onAreaResized(QWidget *area);
    void onAreaMouseRelease(QWidget *area);
    void on_pushButton_add_clicked();
    void on_pushButton_remove_clicked();
    void on_pushButton_grid_clicked();
    void on_pushButton_hide_clicked();
    void on_tableView_grid_clicked(const QModelIndex &index);
    void on_pushButton_start_clicked();
    void on_pushButton_changeOrientation_clicked();
    void on_pushButton_export_clicked();
    void on_pushButton_import_clicked();
    void on_buttonBox_accepted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void retranslateCaptions(const LanguageScope &language);
    void setHeaders(const LanguageScope &language);
    void showTexts(const LayoutTexts &texts);
    void setAreaRow(int row, const AreaCells &cells);
    void newAreaModel(const LanguageScope &language);
    void placeAreaWidgets(QWidget *raisedOnly);
    void paintAreaPicture(int row, bool displayArea);
    QString cellText(int row, int column) const;
    void refuseTooManyAreas(const LanguageScope &language);
    // The areas one after the other, then the block and the report: a run (captures from the
    // target window) or a re-download (from areaCaptures).
    void calibrateAreas(subw_calibrateConf &settings, const MultiAreaLayout &areaLayout, bool run,
                        const LanguageScope &language);
    // Done: every area fitted. Ended: an area check failed and said why; nothing more is shown.
    // Stopped: a capture was left or a fit failed; no block, the report so far is shown.
    enum class AreaFits { Done, Ended, Stopped };
    // Fits each area's capture into its set of `block`, appending the report lines.
    AreaFits fitAreas(subw_calibrateConf &settings, const MultiAreaLayout &areaLayout,
                      CalibrationBlock &block, bool run, QString &report,
                      const LanguageScope &language);
    // Assembles and downloads the block after the fits; false when the run ended without the
    // report.
    bool downloadAreaBlock(subw_calibrateConf &settings, const MultiAreaLayout &areaLayout,
                           CalibrationBlock &block, bool run, const LanguageScope &language);
    // True, after saying so, when the layout has no areas to calibrate.
    bool refuseWithoutAreas(const MultiAreaLayout &areaLayout, const LanguageScope &language);
    // The settings window, made (parent the main window) when it does not exist.
    subw_calibrateConf &settingsWindow();

    std::unique_ptr<Ui::subw_multiCalibrate> ui;
    std::unique_ptr<MyModel> m_model;
    std::unique_ptr<ReadOnlyDelegate> m_nameDelegate;
    std::unique_ptr<NItemDelegate> m_numberDelegate;
    std::array<std::unique_ptr<QPixmap>, maxAreaCount> m_displayPictures;
    std::array<std::unique_ptr<QPixmap>, maxAreaCount> m_framePictures;
    QPoint dragOrigin;
};
