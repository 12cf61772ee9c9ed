#pragma once
// Sets one gain value on a run of consecutive boards of the gain table at once, in the columns
// of the record in force and in the boards' spin boxes. GUI thread only.

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class subDialog_batchSet;
}

class subDialog_batchSet : public QDialog
{
    Q_OBJECT
public:
    explicit subDialog_batchSet(QWidget *parent = nullptr);
    ~subDialog_batchSet() override;

private slots:
    void on_lineEdit_startAdr_editingFinished();
    void on_lineEdit_brds_editingFinished();
    void on_pushButton_set_clicked();
    void on_comboBox_item_currentIndexChanged(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::subDialog_batchSet> ui;
};
