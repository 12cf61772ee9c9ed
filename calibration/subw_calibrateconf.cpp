/*
 * Prepares and drives a single-area calibration. The fields give the screen area, the target
 * margins and counts, and the edge extensions, and a scaled preview is redrawn whenever any of
 * them changes. A run checks the link and firmware, validates the margins and area into
 * calibrationCapture, and shows subw_calibrate full screen. It then rotates and fits the capture
 * into coefficients, may extend the edges, and builds a block. The block is sent as a bulk write
 * that a 100 ms timer polls until the link reports an outcome, and the frame is rebooted after a
 * good one. calibrationBlock, calibrationCapture and savedCapture are reused by later downloads,
 * direction changes and export.
 */
#include "calibration/subw_calibrateconf.h"

#include "calibration/calibrationchecks.h"
#include "calibration/subw_calibrate.h"
#include "calibration/subw_multicalibrate.h"
#include "link/addatastore.h"
#include "link/usbcomm.h"
#include "platform/displayinfo.h"
#include "platform/logline.h"
#include "ui_subw_calibrateconf.h"
#include "widgets/formtexts.h"
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QTimerEvent>

namespace {
// Period of downloadStep's poll, used by both paths in sendCalibrationBlock.
const int downloadTickMs = 100;
// Pixels an area edge moves per nudge button press.
const int nudgeStep = 50;
// Half-length in preview pixels of a cross mark's arm, so each arm spans cx - 5 to cx + 5.
const int markArm = 5;

// Used when the constructor is given no display; a function-local static, built on first use and
// then shared by every form.
const QtDisplayInfo &qtDisplay()
{
    static const QtDisplayInfo display;
    return display;
}

// The arrow of a nudge button: "<" on light grey, turned by `degrees`.
QIcon arrowIcon(int degrees)
{
    // Turning this 14 x 20 "<" by 270 or 90 degrees makes the vertical arrows of the up and down
    // buttons.
    QPixmap pixmap(14, 20);
    pixmap.fill(Qt::lightGray);
    {
        // Scoped so the painter ends before transformed() reads the pixmap.
        QPainter painter(&pixmap);
        painter.setPen(Qt::black);
        painter.drawText(4, 14, QStringLiteral("<"));
    }
    return QIcon(pixmap.transformed(QTransform().rotate(degrees)));
}

int number(const QLineEdit *field)
{
    // The 64-bit field value is bounded into int, so ten nines (allowed by the validator) becomes
    // INT_MAX instead of wrapping.
    return int(qBound<qint64>(INT_MIN, fieldNumber(field->text()), INT_MAX));
}
} // namespace

// displayInfo is never null: without an argument the shared Qt display is used.
subw_calibrateConf::subw_calibrateConf(QWidget *parent, const DisplayInfo *display)
    : QDialog(parent), ui(new Ui::subw_calibrateConf), displayInfo(display ? display : &qtDisplay())
{
    ui->setupUi(this);
    // Locks the dialog to the size setupUi gave it.
    setFixedSize(size()); // the form's own size
    setCloseButtonOnly(this);
    LanguageScope language;
    retranslate(language);
    // Extension fields start at 3, 3, 0, 0; showEvent resets them again on every show.
    resetExtensionFields();
    // One validator for all twelve numeric fields, parented to the form. It takes at most ten
    // digits and no sign, and it also accepts empty text.
    auto *digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), this);
    for (QLineEdit *field :
         {ui->lineEdit_offsetX, ui->lineEdit_offsetY, ui->lineEdit_width, ui->lineEdit_height,
          ui->lineEdit_leftEx, ui->lineEdit_rightEx, ui->lineEdit_upEx, ui->lineEdit_downEx,
          ui->lineEdit_leftPxiMargin, ui->lineEdit_rightPxiMargin, ui->lineEdit_upPxiMargin,
          ui->lineEdit_downPxiMargin}) {
        field->setValidator(digits);
        // Any edit of these fields redraws the preview.
        connect(field, &QLineEdit::textChanged, this, &subw_calibrateConf::updatePreview);
    }
    connect(ui->comboBox_clibXPoints, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &subw_calibrateConf::updatePreview);
    connect(ui->comboBox_clibYPoints, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &subw_calibrateConf::updatePreview);
    connect(ui->checkBox_calibAuxPoint, &QCheckBox::stateChanged, this,
            &subw_calibrateConf::updatePreview);

    // The preview widget paints this pixmap through a raw pointer, which the destructor clears.
    // The pixmap keeps the widget's size at construction.
    previewPixmap = QPixmap(ui->widget->size());
    previewPixmap.fill(Qt::lightGray);
    ui->widget->picture = &previewPixmap;
    // The Add buttons get the 270-degree arrow and the Sub buttons the 90-degree one.
    ui->pushButton_upAdd->setIcon(arrowIcon(270));
    ui->pushButton_downAdd->setIcon(arrowIcon(270));
    ui->pushButton_upSub->setIcon(arrowIcon(90));
    ui->pushButton_downSub->setIcon(arrowIcon(90));

    // Member copies of the ui's widget pointers.
    comboBox_displayDir = ui->comboBox_displayDir;
    checkBox_displayDirAuto = ui->checkBox_displayDirAuto;
    label_curOri = ui->label_curOri;
    checkBox_calibAuxPoint = ui->checkBox_calibAuxPoint;
    // The automatic-direction controls start hidden; detectDisplayOrientation still enables or
    // clears them.
    ui->label_curOri_prefix->hide();
    ui->checkBox_displayDirAuto->hide();
    ui->label_curOri->hide();
}

subw_calibrateConf::~subw_calibrateConf()
{
    // The preview widget goes with the form, later; it must not keep the pixmap's address.
    ui->widget->picture = nullptr;
}

void subw_calibrateConf::retranslate(const LanguageScope &language)
{
    // Captions only: the fields' values stay (the form marks its initial values untranslated).
    applyFormTexts(language, *ui, this);
    // Only a status set through setStatus is rebuilt: its stored source is translated again and
    // the untranslated tail, such as a percentage, is appended.
    if (statusSource)
        ui->lineEdit_status->setText(tr(statusSource) + statusTail);
}

void subw_calibrateConf::setStatus(const LanguageScope &, const char *source, const QString &tail)
{
    // The untranslated source is kept so retranslate can rebuild the line in the current language.
    statusSource = source;
    statusTail = tail;
    ui->lineEdit_status->setText(tr(source) + tail);
}

void subw_calibrateConf::clearStatus()
{
    // With no source left, a later retranslate leaves the status empty.
    statusSource = nullptr;
    statusTail.clear();
    ui->lineEdit_status->clear();
}

void subw_calibrateConf::resetExtensionFields()
{
    // Defaults are 3 pixels left and right and 0 up and down. They are reapplied on each show, so
    // earlier edits do not survive a re-show.
    ui->lineEdit_leftEx->setText(QStringLiteral("3"));
    ui->lineEdit_rightEx->setText(QStringLiteral("3"));
    ui->lineEdit_upEx->setText(QStringLiteral("0"));
    ui->lineEdit_downEx->setText(QStringLiteral("0"));
}

bool subw_calibrateConf::linkConnected() const
{
    // Connected only when the global link object exists and reports itself connected.
    return HIDSendThread && HIDSendThread->connected;
}

short subw_calibrateConf::direction() const
{
    // The direction code is the combo index; it is -1 when nothing is selected, as after a failed
    // detection.
    return short(ui->comboBox_displayDir->currentIndex());
}

// ---- Arithmetic over the fields ----------------------------------------------------------------

float subw_calibrateConf::averageErrorPixels(const Coefficients &k) const
{
    // Error of k against the current capture, measured in the screen size the form last read.
    return ::averageErrorPixels(k, calibrationCapture, screenWidth, screenHeight);
}

float subw_calibrateConf::errorPixelsToMm(float pixels) const
{
    // The conversion uses the X LED count together with the screen width.
    return ::errorPixelsToMm(pixels, adDataStore.xLedCount(), screenWidth);
}

bool subw_calibrateConf::applyEdgeExtension(Coefficients &k, int left, int right, int up,
                                            int down) const
{
    // Uses the LED counts from the data store; extendEdges reports a false result.
    return ::applyEdgeExtension(k, left, right, up, down, adDataStore.xLedCount(),
                                adDataStore.yLedCount());
}

bool subw_calibrateConf::validateAreaWindow()
{
    // Overload for callers without a LanguageScope; it makes its own.
    LanguageScope language;
    return validateAreaWindow(language);
}

bool subw_calibrateConf::validateAreaWindow(const LanguageScope &)
{
    AreaFields fields;
    fields.windowArea = ui->checkBox_windowCalib->isChecked();
    fields.maskOutside = ui->checkBox_area->isChecked();
    fields.offsetX = ui->lineEdit_offsetX->text();
    fields.offsetY = ui->lineEdit_offsetY->text();
    fields.width = ui->lineEdit_width->text();
    fields.height = ui->lineEdit_height->text();
    const AreaCheck check = checkAreaWindow(fields, screenWidth, screenHeight);
    // calibrationArea is stored even when the check fails, but areaCorners changes only on
    // success.
    calibrationArea = check.area;
    if (!check.ok) {
        noticeBox(nullptr, check.message);
        return false;
    }
    areaCorners = check.corners;
    return true;
}

bool subw_calibrateConf::validateTargetMargins()
{
    LanguageScope language;
    return validateTargetMargins(language);
}

bool subw_calibrateConf::validateTargetMargins(const LanguageScope &)
{
    MarginFields fields;
    fields.left = ui->lineEdit_leftPxiMargin->text();
    fields.right = ui->lineEdit_rightPxiMargin->text();
    fields.up = ui->lineEdit_upPxiMargin->text();
    fields.down = ui->lineEdit_downPxiMargin->text();
    fields.xPoints = ui->comboBox_clibXPoints->currentText();
    fields.yPoints = ui->comboBox_clibYPoints->currentText();
    // Point counts and margins are stored before ok is tested, so the capture's counts follow even
    // a rejected check.
    const MarginCheck check = checkTargetMargins(fields, screenWidth, screenHeight);
    calibrationCapture.xPoints = check.xPoints;
    calibrationCapture.yPoints = check.yPoints;
    targetMargins = check.margins;
    if (!check.ok)
        noticeBox(nullptr, check.message);
    return check.ok;
}

void subw_calibrateConf::rotatePoints(CalibrationRecord &capture, short direction) const
{
    ::rotatePoints(capture, direction);
}

void subw_calibrateConf::detectDisplayOrientation()
{
    LanguageScope language;
    detectDisplayOrientation(language);
}

void subw_calibrateConf::detectDisplayOrientation(const LanguageScope &)
{
    // Orientation of the screen this form is on. A missing orientation or one with no direction
    // code gives -1.
    const std::optional<int> orientation = displayInfo->screenOrientation(screenNumberOf(this));
    const int code = orientation ? directionOfOrientation(*orientation) : -1;
    // Unknown orientation: automatic mode is disabled and the combo is left with no selection, so
    // direction() returns -1.
    if (code < 0) {
        ui->checkBox_displayDirAuto->setEnabled(false);
        ui->label_curOri->clear();
        ui->label_curOri_prefix->hide();
        ui->comboBox_displayDir->setCurrentIndex(-1);
        return;
    }
    ui->checkBox_displayDirAuto->setEnabled(true);
    ui->label_curOri->setText(orientationText(*orientation));
    ui->comboBox_displayDir->setCurrentIndex(code);
}

// ---- Show and the settings ---------------------------------------------------------------------

void subw_calibrateConf::showEvent(QShowEvent *event)
{
    centreOnMainScreen(this);
    // Refreshes the link's device list each time the form is shown.
    if (HIDSendThread)
        HIDSendThread->refreshDevices();
    LanguageScope language;
    retranslate(language);
    resetExtensionFields();

    // The direction list is rebuilt on each show with code 0 selected; the detection further down
    // may replace the selection.
    ui->comboBox_displayDir->clear();
    for (int code = 0; code < DISPLAY_DIRECTION_COUNT; ++code)
        ui->comboBox_displayDir->addItem(displayDirectionText(code));
    ui->comboBox_displayDir->setCurrentIndex(0);

    // The screen size is read again on every show and displayed in the labels the nudge buttons
    // read.
    const QRect screen = screenRect(screenNumberOf(this));
    screenWidth = screen.width();
    screenHeight = screen.height();
    ui->label_dispWith->setText(QString::number(screenWidth));
    ui->label_dispHeight->setText(QString::number(screenHeight));

    // First show only. The area covers the whole screen from the origin, and each margin is a
    // twentieth of its side: 1920 x 1080 gives 96 left and right and 54 up and down. Both counts
    // offer 2 to 5 and start at 2, and later shows keep the user's values.
    if (!shownOnce) {
        shownOnce = true;
        ui->lineEdit_offsetX->setText(QStringLiteral("0"));
        ui->lineEdit_offsetY->setText(QStringLiteral("0"));
        ui->lineEdit_width->setText(QString::number(screenWidth));
        ui->lineEdit_height->setText(QString::number(screenHeight));
        ui->lineEdit_leftPxiMargin->setText(QString::number(screenWidth / 20));
        ui->lineEdit_rightPxiMargin->setText(QString::number(screenWidth / 20));
        ui->lineEdit_upPxiMargin->setText(QString::number(screenHeight / 20));
        ui->lineEdit_downPxiMargin->setText(QString::number(screenHeight / 20));
        for (QComboBox *counts : {ui->comboBox_clibXPoints, ui->comboBox_clibYPoints}) {
            counts->clear();
            counts->addItems({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                              QStringLiteral("5")});
            counts->setCurrentIndex(0);
        }
    }

    // Enables the area and extension widgets to match their checkboxes, redrawing the preview
    // after each.
    setAreaWidgetsEnabled(ui->checkBox_windowCalib->isChecked());
    updatePreview();
    setExtensionFieldsEnabled(ui->checkBox_ex->isChecked());
    updatePreview();

    // Detection comes first so automatic mode, when checked, finds the combo already set.
    detectDisplayOrientation(language);
    followAutomaticDirection(language, ui->checkBox_displayDirAuto->isChecked());
    QDialog::showEvent(event);
}

void subw_calibrateConf::setAreaWidgetsEnabled(bool enabled)
{
    for (QWidget *widget : std::initializer_list<QWidget *>{
             ui->checkBox_area, ui->lineEdit_offsetX, ui->lineEdit_offsetY, ui->lineEdit_width,
             ui->lineEdit_height})
        widget->setEnabled(enabled);
}

void subw_calibrateConf::setExtensionFieldsEnabled(bool enabled)
{
    for (QLineEdit *field :
         {ui->lineEdit_leftEx, ui->lineEdit_rightEx, ui->lineEdit_upEx, ui->lineEdit_downEx})
        field->setEnabled(enabled);
}

void subw_calibrateConf::on_checkBox_windowCalib_stateChanged(int state)
{
    // The area fields and the checkBox_area mask option are editable only while window calibration
    // is checked.
    setAreaWidgetsEnabled(state == Qt::Checked);
    updatePreview();
}

void subw_calibrateConf::on_checkBox_ex_stateChanged(int state)
{
    // The warning notice appears only when extension is switched on; switching it off just
    // disables the fields.
    LanguageScope language;
    retranslate(language);
    if (state == Qt::Checked)
        noticeBox(nullptr, tr("均匀拉升会导致定位误差！"));
    setExtensionFieldsEnabled(state == Qt::Checked);
}

void subw_calibrateConf::on_checkBox_displayDirAuto_stateChanged(int state)
{
    LanguageScope language;
    followAutomaticDirection(language, state == Qt::Checked);
}

void subw_calibrateConf::followAutomaticDirection(const LanguageScope &language, bool automatic)
{
    // Automatic mode locks the combo and refills it from the detected orientation; manual mode
    // unlocks it.
    ui->comboBox_displayDir->setEnabled(!automatic);
    ui->label_curOri_prefix->setEnabled(automatic);
    ui->label_curOri->setEnabled(automatic);
    if (automatic)
        detectDisplayOrientation(language);
}

void subw_calibrateConf::on_pushButton_mutilCal_clicked()
{
    // The area must validate first. The multi-area window is made once, parented to this form, and
    // reused for every later click.
    if (!validateAreaWindow())
        return;
    if (!multiCalibrateWindow)
        multiCalibrateWindow = new subw_multiCalibrate(this);
    multiCalibrateWindow->exec();
}

void subw_calibrateConf::on_pushButton_windowsCal_clicked()
{
    // Windows' own tablet calibration has no counterpart here: say so, start nothing.
    LanguageScope language;
    noticeBox(this, tr("本系统不提供Windows系统校准。") + noticeBlanks);
}

// ---- Preview and nudges ------------------------------------------------------------------------

void subw_calibrateConf::updatePreview()
{
    // Every field, combo and checkbox change arrives here.
    drawCalibrationPreview();
}

void subw_calibrateConf::drawCalibrationPreview()
{
    // Redraws the preview at the scale of the preview pixmap to the screen, and refreshes
    // calibrationScreenOrigin from the offset fields.
    ui->label_dispWith->setText(QString::number(screenWidth));
    ui->label_dispHeight->setText(QString::number(screenHeight));
    calibrationScreenOrigin = {number(ui->lineEdit_offsetX), number(ui->lineEdit_offsetY)};
    const bool windowArea = ui->checkBox_windowCalib->isChecked();
    // The nudge buttons work only for a window area.
    for (QPushButton *button :
         {ui->pushButton_leftAdd, ui->pushButton_leftSub, ui->pushButton_rightAdd,
          ui->pushButton_rightSub, ui->pushButton_upAdd, ui->pushButton_upSub,
          ui->pushButton_downAdd, ui->pushButton_downSub})
        button->setEnabled(windowArea);

    const int PW = previewPixmap.width(), PH = previewPixmap.height();
    previewPixmap.fill(Qt::lightGray);
    // Without a screen size the preview stays plain grey, since the scale would divide by zero.
    if (screenWidth > 0 && screenHeight > 0) {
        QPainter painter(&previewPixmap);
        // Screen-to-preview scale; a 192-pixel-wide preview on a 1920-pixel screen gives sx = 0.1.
        const float sx = float(PW) / float(screenWidth), sy = float(PH) / float(screenHeight);
        const float x = float(fieldNumber(ui->lineEdit_offsetX->text()));
        const float y = float(fieldNumber(ui->lineEdit_offsetY->text()));
        const float w = float(fieldNumber(ui->lineEdit_width->text()));
        const float h = float(fieldNumber(ui->lineEdit_height->text()));
        const QRectF area(QPointF(sx * x, sy * y), QPointF(sx * (x + w), sy * (y + h)));

        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::gray);
        // Frame of the preview, which ends at PW - 2 and PH - 2.
        painter.drawRect(QRect(QPoint(0, 0), QPoint(PW - 2, PH - 2)));
        painter.fillRect(area, windowArea ? Qt::darkGreen : Qt::gray);
        // Each edge line is drawn twice, solid grey first and then dashed black over it.
        for (Qt::PenStyle style : {Qt::SolidLine, Qt::DashLine}) {
            painter.setPen(QPen(style == Qt::SolidLine ? Qt::gray : Qt::black, 1, style));
            painter.drawLine(QLineF(area.left(), 0, area.left(), PH));
            painter.drawLine(QLineF(area.right(), 0, area.right(), PH));
            painter.drawLine(QLineF(0, area.top(), PW, area.top()));
            painter.drawLine(QLineF(0, area.bottom(), PW, area.bottom()));
        }
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(0, 0), QPoint(PW - 2, PH - 2)));

        // The marks divide by the area's size: none without one.
        if (w > 0 && h > 0) {
            // Margins are converted to preview pixels by the area's preview size over its screen
            // size. A 96-pixel margin at scale 0.1 puts xl about 9.6 pixels in from area.left(),
            // truncated to int.
            const int xl =
                int(area.left() + float(fieldNumber(ui->lineEdit_leftPxiMargin->text())) *
                                      float(area.width()) / w);
            const int xr =
                int(area.right() - float(fieldNumber(ui->lineEdit_rightPxiMargin->text())) *
                                       float(area.width()) / w);
            const int yt = int(area.top() + float(fieldNumber(ui->lineEdit_upPxiMargin->text())) *
                                                float(area.height()) / h);
            const int yb =
                int(area.bottom() - float(fieldNumber(ui->lineEdit_downPxiMargin->text())) *
                                        float(area.height()) / h);
            // Counts below 2 are raised to 2, so the divisor nX - 1 is at least 1.
            const int nX = qMax(2, ui->comboBox_clibXPoints->currentText().toInt());
            const int nY = qMax(2, ui->comboBox_clibYPoints->currentText().toInt());
            // Integer steps place the inner marks, and the last one is pinned to xr so the
            // rounding cannot leave it short. With xl 9, xr 182 and 4 points the step is 57,
            // giving columns 9, 66, 123 and 182.
            const int stepX = (xr - xl) / (nX - 1), stepY = (yb - yt) / (nY - 1);
            auto mark = [&painter](int cx, int cy) {
                painter.drawLine(cx - markArm, cy, cx + markArm, cy);
                painter.drawLine(cx, cy - markArm, cx, cy + markArm);
            };
            QList<int> columns{xl}, rows{yt};
            for (int i = 1; i < nX - 1; ++i)
                columns << xl + i * stepX;
            columns << xr;
            for (int j = 1; j < nY - 1; ++j)
                rows << yt + j * stepY;
            rows << yb;
            for (int cx : columns)
                for (int cy : rows)
                    mark(cx, cy);
            // Auxiliary marks sit at the centre of each grid cell, which adds (nX - 1) x (nY - 1)
            // marks.
            if (ui->checkBox_calibAuxPoint->isChecked())
                for (int i = 0; i + 1 < columns.size(); ++i)
                    for (int j = 0; j + 1 < rows.size(); ++j)
                        mark((columns[i] + columns[i + 1]) / 2, (rows[j] + rows[j + 1]) / 2);
        }
    }
    // The widget paints the pixmap on its next repaint.
    ui->widget->update();
}

void subw_calibrateConf::nudge(int xDelta, int yDelta, int widthDelta, int heightDelta)
{
    // A zero delta leaves its field untouched. Each field that is set fires textChanged, and so a
    // preview redraw, of its own.
    if (xDelta)
        ui->lineEdit_offsetX->setText(QString::number(number(ui->lineEdit_offsetX) + xDelta));
    if (yDelta)
        ui->lineEdit_offsetY->setText(QString::number(number(ui->lineEdit_offsetY) + yDelta));
    if (widthDelta)
        ui->lineEdit_width->setText(QString::number(number(ui->lineEdit_width) + widthDelta));
    if (heightDelta)
        ui->lineEdit_height->setText(QString::number(number(ui->lineEdit_height) + heightDelta));
}

void subw_calibrateConf::on_pushButton_leftAdd_clicked()
{
    // Moves the left edge in by 50 and keeps the right edge, so x grows and w shrinks. This needs
    // x + 50 to stay below the displayed width and w to stay above 50.
    const int x = number(ui->lineEdit_offsetX), w = number(ui->lineEdit_width);
    if (x + nudgeStep < ui->label_dispWith->text().toInt() && w > nudgeStep)
        nudge(nudgeStep, 0, -nudgeStep, 0);
}

void subw_calibrateConf::on_pushButton_leftSub_clicked()
{
    // Moves the left edge out by 50, or only to 0 when x is within 50: x = 30 gives x = 0 and w +
    // 30.
    const int x = number(ui->lineEdit_offsetX);
    if (x <= nudgeStep)
        nudge(-x, 0, x, 0);
    else
        nudge(-nudgeStep, 0, nudgeStep, 0);
}

void subw_calibrateConf::on_pushButton_rightAdd_clicked()
{
    const int x = number(ui->lineEdit_offsetX), w = number(ui->lineEdit_width);
    const int W = ui->label_dispWith->text().toInt();
    // Widens by 50 unless that reaches the screen edge, which clamps the right edge to W: with W
    // 1920, x 0 and w 1900, 1950 is not below 1920, so w becomes 1920.
    if (w + x + nudgeStep < W)
        nudge(0, 0, nudgeStep, 0);
    else
        ui->lineEdit_width->setText(QString::number(W - x));
}

void subw_calibrateConf::on_pushButton_rightSub_clicked()
{
    // Narrows by 50 only while the width stays positive.
    if (number(ui->lineEdit_width) > nudgeStep)
        nudge(0, 0, -nudgeStep, 0);
}

void subw_calibrateConf::on_pushButton_upAdd_clicked()
{
    // The vertical counterpart of leftAdd: the top edge moves down and the height shrinks.
    const int y = number(ui->lineEdit_offsetY), h = number(ui->lineEdit_height);
    if (y + nudgeStep < ui->label_dispHeight->text().toInt() && h > nudgeStep)
        nudge(0, nudgeStep, 0, -nudgeStep);
}

void subw_calibrateConf::on_pushButton_upSub_clicked()
{
    // The top edge moves up by 50, or to 0, and the bottom edge stays put.
    const int y = number(ui->lineEdit_offsetY);
    if (y <= nudgeStep)
        nudge(0, -y, 0, y);
    else
        nudge(0, -nudgeStep, 0, nudgeStep);
}

void subw_calibrateConf::on_pushButton_downAdd_clicked()
{
    const int y = number(ui->lineEdit_offsetY), h = number(ui->lineEdit_height);
    const int H = ui->label_dispHeight->text().toInt();
    // Grows by 50, or clamps the bottom edge to the displayed height H.
    if (h + y + nudgeStep < H)
        nudge(0, 0, 0, nudgeStep);
    else
        ui->lineEdit_height->setText(QString::number(H - y));
}

void subw_calibrateConf::on_pushButton_downSub_clicked()
{
    // Shrinks by 50 only while the height stays positive.
    if (number(ui->lineEdit_height) > nudgeStep)
        nudge(0, 0, 0, -nudgeStep);
}

// ---- Runs and downloads ------------------------------------------------------------------------

bool subw_calibrateConf::deviceAllowsCalibration(const LanguageScope &, QWidget *boxParent,
                                                 bool blanks)
{
    // When blanks is set, each notice text gets noticeBlanks appended.
    const QString tail = blanks ? noticeBlanks : QString();
    if (!linkConnected()) {
        noticeBox(boxParent, tr("设备未连接") + tail);
        return false;
    }
    // Firmware support is judged from deviceInfo[0] and the flash map's calibration size.
    if (!calibrationFirmwareSupported(HIDSendThread->deviceInfo[0],
                                      HIDSendThread->flashMap.calibrationSize)) {
        noticeBox(boxParent, tr("固件版本太低，不支持该功能。") + tail);
        return false;
    }
    return true;
}

std::array<int, 4> subw_calibrateConf::edgeExtensions() const
{
    // An unchecked extension contributes zeros on all four sides.
    if (!ui->checkBox_ex->isChecked())
        return {0, 0, 0, 0};
    return {number(ui->lineEdit_leftEx), number(ui->lineEdit_rightEx), number(ui->lineEdit_upEx),
            number(ui->lineEdit_downEx)};
}

bool subw_calibrateConf::fitCapture(const LanguageScope &, Coefficients &k, float &pixels,
                                    float &millimetres)
{
    // Rotates calibrationCapture in place, so a second call would rotate it again. The
    // direction-change path therefore restores savedCapture first.
    rotatePoints(calibrationCapture, direction());
    // fitted is seeded with the stored block's first coefficients before fitAffine fills it. On
    // failure k and the outputs are left as they were.
    Coefficients fitted = calibrationBlock.k[0].K;
    if (!fitAffine(fitted, calibrationCapture)) {
        noticeBox(this, tr("CalibrationFalied"));
        return false;
    }
    pixels = averageErrorPixels(fitted);
    millimetres = errorPixelsToMm(pixels);
    k = fitted;
    return true;
}

bool subw_calibrateConf::extendEdges(const LanguageScope &, Coefficients &k)
{
    if (!ui->checkBox_ex->isChecked())
        return true;
    const std::array<int, 4> ex = edgeExtensions();
    if (!applyEdgeExtension(k, ex[0], ex[1], ex[2], ex[3])) {
        noticeBox(this, tr("未读到触摸框的灯数，无法进行边缘坐标扩展。") + noticeBlanks);
        return false;
    }
    return true;
}

QString subw_calibrateConf::coefficientLines(const Coefficients &k) const
{
    QString text;
    // Six coefficients, one "K<i>:" line each, with six significant digits.
    for (int i = 0; i < 6; ++i)
        text += QStringLiteral("K%1: %2\n").arg(i).arg(double(k[size_t(i)]), 0, 'g', 6);
    return text;
}

QString subw_calibrateConf::largeErrorWarning(float millimetres) const
{
    return largeCalibrationError(millimetres) ? tr("误差较大！建议重新校准！") : QString();
}

QString subw_calibrateConf::errorLines(float pixels, float millimetres) const
{
    // Pixel error to five significant digits and millimetres to six, followed by the large-error
    // warning when it applies.
    return tr("平均误差:") + QStringLiteral(" %1").arg(double(pixels), 0, 'g', 5) + tr("像素") +
           QStringLiteral(" / %2mm\n").arg(double(millimetres), 0, 'g', 6) +
           largeErrorWarning(millimetres);
}

CalibrationBlock subw_calibrateConf::singleAreaBlock(const LanguageScope &, const Coefficients &k)
{
    // Works on a copy of the current block. Without the mask option the block gets no range; with
    // it, the area corners are rotated by the direction, used as the range and shown.
    CalibrationBlock block = calibrationBlock;
    if (!ui->checkBox_area->isChecked()) {
        setSingleAreaBlock(block, k, std::nullopt);
        return block;
    }
    std::array<qint32, 4> range = areaCorners;
    rotateAreaRect(range, direction());
    setSingleAreaBlock(block, k, range);
    noticeBox(this, tr("触摸坐标范围：") + QStringLiteral("(%1,%2) to (%3,%4)")
                                               .arg(range[0])
                                               .arg(range[1])
                                               .arg(range[2])
                                               .arg(range[3]));
    return block;
}

void subw_calibrateConf::on_pushButton_startCal_clicked()
{
    LanguageScope language;
    clearStatus();
    // The order matters: the device check, then margins (which set the capture's counts), then the
    // area, and only then the screen size.
    if (!deviceAllowsCalibration(language, this, true))
        return;
    if (!validateTargetMargins(language) || !validateAreaWindow(language))
        return;
    // Falls back to reading the screen again when showEvent has not recorded a size.
    if (screenWidth <= 0 || screenHeight <= 0) {
        const QRect screen = screenRect(screenNumberOf(this));
        screenWidth = screen.width();
        screenHeight = screen.height();
    }
    if (screenWidth <= 0 || screenHeight <= 0) {
        noticeBox(this, tr("无法读取屏幕尺寸！") + noticeBlanks);
        return;
    }
    if (!calibrateWindow)
        calibrateWindow = new subw_calibrate(this);
    // Modal; it returns once the window closes. An incomplete capture, after Esc or two fingers,
    // ends the run without a notice.
    calibrateWindow->runFullScreen(screenRect(screenNumberOf(this)));
    if (!calibrationCapture.complete())
        return;

    // The unrotated capture is kept for a later download in another direction.
    savedCapture = calibrationCapture;
    Coefficients k;
    float pixels = 0, millimetres = 0;
    if (!fitCapture(language, k, pixels, millimetres) || !extendEdges(language, k))
        return;

    QString result = tr("CalibrationFinished") + QLatin1Char('\n') + coefficientLines(k) +
                     QLatin1Char('\n') + errorLines(pixels, millimetres);
    const CalibrationBlock block = singleAreaBlock(language, k);
    // Set before the download, so a busy or refused send still allows a later direction-change
    // download.
    calibrated = true;
    downloadRunBlock(language, block, result);
}

void subw_calibrateConf::downloadRunBlock(const LanguageScope &language,
                                          const CalibrationBlock &block, const QString &result)
{
    if (!linkConnected()) {
        // With no link the block is only recorded, for a later export.
        calibrationBlock = block;
        noticeBox(this, tr("设备未连接"));
        return;
    }
    // startedByRun stores the block in calibrationBlock even when the send turns out busy.
    switch (sendCalibrationBlock(language, this, block, true)) {
    case BlockSend::Started:
        noticeBox(this, result);
        break;
    case BlockSend::Busy:
        // The fit stands and its block waits in the record for the next download or export.
        noticeBox(this, result + QLatin1Char('\n') + busyNote(language));
        break;
    // Refused adds no notice of its own here.
    case BlockSend::Refused:
        break;
    }
}

void subw_calibrateConf::on_pushButton_dirChangedDl_clicked()
{
    LanguageScope language;
    retranslate(language);
    // Needs an earlier run; it fits the saved capture again for the direction now selected.
    if (!calibrated) {
        noticeBox(this, tr("无校准数据，请先校准！") + noticeBlanks);
        return;
    }
    clearStatus();
    if (!deviceAllowsCalibration(language, this, true))
        return;
    if (!calibrationCapture.complete())
        return;
    // Restored before fitting, so the rotation inside fitCapture starts from unrotated points.
    calibrationCapture = savedCapture;
    LOG_LINE(QStringLiteral(" displayDir ") + ui->comboBox_displayDir->currentText() +
             QStringLiteral("   ") + QString::number(direction()) + QStringLiteral("  \n"));
    Coefficients k;
    float pixels = 0, millimetres = 0;
    if (!fitCapture(language, k, pixels, millimetres))
        return;
    QString coefficients = QStringLiteral(" CalibParam[0].k ");
    for (int i = 0; i < 6; ++i)
        coefficients +=
            (i ? QStringLiteral("  ") : QString()) + QString::number(double(k[size_t(i)]));
    LOG_LINE(coefficients + QLatin1Char('\n'));
    if (!extendEdges(language, k))
        return;

    QString result = tr("校准完成！") + QLatin1Char('\n') + coefficientLines(k);
    // Language 0 uses the translated error lines; any other language gets fixed English text.
    if (languageIndex == 0)
        result += QLatin1Char('\n') + errorLines(pixels, millimetres);
    else
        result += QStringLiteral("\nAverage calibration error: %1 Pxis / %2 mm\n")
                      .arg(double(pixels), 0, 'g', 5)
                      .arg(double(millimetres), 0, 'g', 6) +
                  largeErrorWarning(millimetres);
    downloadRunBlock(language, singleAreaBlock(language, k), result);
}

void subw_calibrateConf::on_pushButton_returnDefault_clicked()
{
    LanguageScope language;
    retranslate(language);
    if (!confirmBox(this, tr("清除校准数据"),
                    tr("确定清除校准数据吗？") + QLatin1Char('\n') +
                        tr("清除后触摸点将恢复原始位置。"),
                    ConfirmIcon::Warning))
        return;
    // The firmware check is skipped when no link object exists, and the default block is then just
    // stored.
    if (HIDSendThread && !calibrationFirmwareSupported(HIDSendThread->deviceInfo[0],
                                                       HIDSendThread->flashMap.calibrationSize)) {
        noticeBox(this, tr("固件版本太低，不支持该功能。"));
        return;
    }
    const CalibrationBlock block = CalibrationBlock::restoreDefault();
    if (!linkConnected()) {
        calibrationBlock = block;
        noticeBox(this, tr("设备未连接"));
        return;
    }
    // startedByRun is false, so the block is stored only once the busy check passes. The timer is
    // started without the downloading flag, so downloadStep shows its own finish notice.
    if (sendCalibrationBlock(language, this, block, false) == BlockSend::Busy)
        noticeBox(this, busyNote(language));
}

void subw_calibrateConf::on_pushButton_exportResult_clicked()
{
    LanguageScope language;
    // Export needs a complete capture. It writes whatever calibrationBlock holds, which may be
    // defaults or a block that was never downloaded.
    if (!calibrationCapture.complete()) {
        noticeBox(this, tr("校准尚未完成，校准数据无效！") + noticeBlanks);
        return;
    }
    // Folder under the current working directory, created when absent.
    const QString folder = QDir::currentPath() + QStringLiteral("/calibrate/");
    QDir().mkpath(folder);
    const QString path =
        saveFileDialog(this, QStringLiteral("save as"), folder, QStringLiteral("cfg files(*.cfg)"));
    if (path.isEmpty())
        return;
    // The path as chosen: no conversion to a code page that could name another file.
    const QByteArray cfg = calibrationCfg(calibrationBlock);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A short write
    // or a failed commit leaves any earlier file as it was.
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(cfg) == cfg.size() && file.commit();
    if (!written)
        warningBox(this, QString(), tr("无法创建文件！") + noticeBlanks);
}

QString subw_calibrateConf::busyNote(const LanguageScope &) const
{
    return tr("设备忙，请稍后再试！") + noticeBlanks;
}

subw_calibrateConf::BlockSend
subw_calibrateConf::sendCalibrationBlock(const LanguageScope &, QWidget *boxParent,
                                         const CalibrationBlock &block, bool startedByRun)
{
    // A run's block is recorded before any check, so busy or refused sends still keep it.
    if (startedByRun)
        calibrationBlock = block;
    if (!HIDSendThread)
        return BlockSend::Refused;
    // The I/O thread may still read the image and header of the last write; and until the last
    // download's end has been seen, the reboots it owes its frame are still to send.
    if (!HIDSendThread->bulkIdle || downloadTimer.isActive())
        return BlockSend::Busy;
    // The flash map is copied at send time; its size and address shape the image and the header.
    const FlashMap map = HIDSendThread->flashMap;
    std::array<quint8, CALIBRATION_IMAGE_SIZE> image;
    // An image that cannot be built for the calibration size is treated as unsupported firmware.
    if (!buildCalibrationImage(block, map.calibrationSize, image.data())) {
        noticeBox(boxParent, tr("固件版本太低，不支持该功能。") + noticeBlanks);
        return BlockSend::Refused;
    }
    calibrationBlock = block;
    // Kept in members because the bulk write reads the image and header through their addresses
    // after this call returns.
    calibrationImage = image;
    calibrationHeader = BlockWriteHeader();
    calibrationHeader.blockType = BLOCK_CALIBRATION;
    calibrationHeader.blockFlag = BLOCK_FLAG;
    calibrationHeader.flashAddress = map.calibrationAddress;
    const std::optional<usbcommuncation::BulkJob> job =
        HIDSendThread->startBulkWrite(1, int(map.calibrationSize), calibrationImage.data(),
                                      int(calibrationImage.size()), &calibrationHeader);
    // No job means the link did not accept the write; the caller treats this as busy.
    if (!job)
        return BlockSend::Busy;
    downloadJob = *job;
    // The download's end restarts the frame (downloadStep): that frame stays open till then.
    HIDSendThread->expectRebootAfterDownload(downloadJob);
    if (startedByRun) {
        // A run clears the status and sets downloading, so downloadStep skips the finish notice
        // the run has already shown with its result.
        startDownloadTimer();
    } else {
        downloadTimer.start(downloadTickMs, this);
    }
    return BlockSend::Started;
}

void subw_calibrateConf::startDownloadTimer()
{
    clearStatus();
    downloadTimer.start(downloadTickMs, this);
    downloading = true;
}

void subw_calibrateConf::timerEvent(QTimerEvent *event)
{
    // Only the download timer is handled here; other timers go to QDialog.
    if (event->timerId() == downloadTimer.timerId())
        downloadStep();
    else
        QDialog::timerEvent(event);
}

void subw_calibrateConf::downloadStep()
{
    LanguageScope language;
    retranslate(language);
    // One poll. When the link is gone the timer stops without a notice. When there is an outcome
    // the timer stops and the result is reported; otherwise progress is shown.
    usbcommuncation *link = HIDSendThread;
    if (!link) {
        downloadTimer.stop();
        return;
    }
    if (const std::optional<usbcommuncation::BulkState> outcome =
            link->bulkJobOutcome(downloadJob)) {
        downloadTimer.stop();
        // Read before the reset, since the flag decides whether a finish notice is still owed.
        const bool byRun = downloading;
        downloading = false;
        if (*outcome == usbcommuncation::BulkState::Abandoned) {
            // The frame went away mid-write: its flash holds no finished block.
            static const char *const failed = QT_TR_NOOP("校准数据下载失败！");
            setStatus(language, failed);
            noticeBox(this, tr(failed) + noticeBlanks);
            return;
        }
        setStatus(language, QT_TR_NOOP("DownloadFinish"));
        // The reboot is requested only after a successful write, never after an abandoned one.
        link->rebootAfterDownload(downloadJob);
        if (!byRun)
            noticeBox(this, tr("DownloadFinish"));
        return;
    }
    const int total = link->bulkTotal;
    // 64-bit so that bulkSent * 100 cannot overflow, and a zero total gives 0: 3000 of 12000 shows
    // 25%.
    const int percent = total ? int(qint64(link->bulkSent) * 100 / total) : 0;
    setStatus(language, QT_TR_NOOP("DownloadWait"), QString::number(percent) + QLatin1Char('%'));
    // Each progress line also goes to the log.
    LOG_LINE(ui->lineEdit_status->text());
}

// ---- Window conventions ------------------------------------------------------------------------

void subw_calibrateConf::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragOrigin = event->globalPos();
    QDialog::mousePressEvent(event);
}

void subw_calibrateConf::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && dragAllowed()) {
        // Moves by the distance since the last event, then takes that point as the new origin.
        move(pos() + event->globalPos() - dragOrigin);
        dragOrigin = event->globalPos();
    }
    QDialog::mouseMoveEvent(event);
}

void subw_calibrateConf::keyPressEvent(QKeyEvent *event)
{
    // Esc or Q closes the form; other keys go to the default handling.
    if (!closeOnEscapeOrQ(this, event))
        QDialog::keyPressEvent(event);
}
