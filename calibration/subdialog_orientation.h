#pragma once
// The orientation dialog: mirrors the calibration settings window's direction combo and
// auto-detection box and writes every change straight back to them, so that a re-download reads
// the chosen direction from the settings window. It keeps no direction of its own.
//
// Thread: GUI thread only.

#include <QDialog>

#include <memory>

namespace Ui {
class subDialog_orientation;
}

class subDialog_orientation : public QDialog
{
    Q_OBJECT
public:
    explicit subDialog_orientation(QWidget *parent = nullptr);
    ~subDialog_orientation() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_checkBox_displayDirAuto_stateChanged(int state);
    void on_comboBox_displayDir_currentIndexChanged(int index);

private:
    void followAutomatic(bool automatic);

    std::unique_ptr<Ui::subDialog_orientation> ui;
};
