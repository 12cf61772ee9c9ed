/*
 * Mirrors the settings window's display-direction combo and auto box into this dialog on each
 * show, and pushes this dialog's choices back. showEvent copies items, index, auto state and
 * orientation label with signals blocked, then followAutomatic applies the auto state; later
 * changes go through the two slots into the settings window. Every step that touches the settings
 * window is skipped while calibrateConfWindow is null.
 */
#include "calibration/subdialog_orientation.h"

#include "calibration/subw_calibrateconf.h"
#include "ui_subdialog_orientation.h"
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"

#include <QSignalBlocker>

subDialog_orientation::subDialog_orientation(QWidget *parent)
    : QDialog(parent), ui(new Ui::subDialog_orientation)
{
    ui->setupUi(this);
    setFixedSize(560, 266);
    setCloseButtonOnly(this);
    LanguageScope language;
    if (language.loaded())
        ui->retranslateUi(this);
    // Hidden, yet their states are still mirrored and drive followAutomatic.
    ui->checkBox_displayDirAuto->hide();
    ui->label_curOri_prefix->hide();
    ui->label_curOri->hide();
}

subDialog_orientation::~subDialog_orientation() = default;

void subDialog_orientation::showEvent(QShowEvent *event)
{
    // Re-translated on every show, so a language change since construction shows up.
    LanguageScope language;
    if (language.loaded())
        ui->retranslateUi(this);
    subw_calibrateConf *settings = calibrateConfWindow;
    if (settings) {
        // Read the settings first and refill without signals: the refill's index changes would
        // otherwise write -1 and 0 back into the settings before they are mirrored.
        const int index = settings->comboBox_displayDir->currentIndex();
        {
            const QSignalBlocker comboBlocker(ui->comboBox_displayDir);
            const QSignalBlocker boxBlocker(ui->checkBox_displayDirAuto);
            ui->comboBox_displayDir->clear();
            for (int i = 0; i < settings->comboBox_displayDir->count(); ++i)
                ui->comboBox_displayDir->addItem(settings->comboBox_displayDir->itemText(i));
            ui->comboBox_displayDir->setCurrentIndex(index);
            ui->checkBox_displayDirAuto->setChecked(settings->checkBox_displayDirAuto->isChecked());
            ui->label_curOri->setText(settings->label_curOri->text());
        }
        // Runs once the blockers are gone; with auto on, the index it copies fires the combo slot,
        // which writes that same index back.
        followAutomatic(ui->checkBox_displayDirAuto->isChecked());
    }
    QDialog::showEvent(event);
}

void subDialog_orientation::followAutomatic(bool automatic)
{
    subw_calibrateConf *settings = calibrateConfWindow;
    // Automatic mode locks the combo and enables the detected-orientation labels; manual mode does
    // the reverse.
    ui->comboBox_displayDir->setEnabled(!automatic);
    ui->label_curOri_prefix->setEnabled(automatic);
    ui->label_curOri->setEnabled(automatic);
    if (!settings)
        return;
    if (automatic) {
        // Detection runs in the settings window first, so the index and label copied next are the
        // detected ones.
        settings->detectDisplayOrientation();
        ui->comboBox_displayDir->setCurrentIndex(settings->comboBox_displayDir->currentIndex());
        ui->label_curOri->setText(settings->label_curOri->text());
    } else {
        // Manual mode makes this dialog's choice the settings window's.
        settings->comboBox_displayDir->setCurrentIndex(ui->comboBox_displayDir->currentIndex());
        settings->checkBox_displayDirAuto->setChecked(ui->checkBox_displayDirAuto->isChecked());
    }
}

void subDialog_orientation::on_checkBox_displayDirAuto_stateChanged(int state)
{
    followAutomatic(state == Qt::Checked);
}

void subDialog_orientation::on_comboBox_displayDir_currentIndexChanged(int index)
{
    if (!calibrateConfWindow)
        return;
    // Each index change, by the user or by followAutomatic, is written straight back together with
    // the auto state.
    calibrateConfWindow->comboBox_displayDir->setCurrentIndex(index);
    calibrateConfWindow->checkBox_displayDirAuto->setChecked(
        ui->checkBox_displayDirAuto->isChecked());
}
