#pragma once
// The about box: version, release date, rights notice, the user manual of the current language,
// and the supplier's optional logo, company line and web address (from lan.ini, renewed at every
// show). GUI thread only.

#include <QDialog>

#include <memory>

namespace Ui {
class subw_about;
}

class subw_about : public QDialog
{
    Q_OBJECT
public:
    explicit subw_about(QWidget *parent = nullptr);
    ~subw_about() override;

private slots:
    void on_labelWeb_linkActivated(const QString &link);
    void on_pushButton_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:

    std::unique_ptr<Ui::subw_about> ui;
};
