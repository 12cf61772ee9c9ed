/*
 * Picks a start board, a board count, an item (gain 1, gain 2, or power on transmit-power
 * hardware) and a value. Set writes that value into the gain table dialog's record table, in the
 * columns of the record in force, and into the spin boxes of the boards in use. It reaches the
 * table through the global gainTableDialog and does nothing when there is none.
 */
#include "deviceinfo/subdialog_batchset.h"

#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "widgets/formtexts.h"
#include "deviceinfo/gainparamrecord.h"
#include "deviceinfo/hardwareversion.h"
#include "deviceinfo/subdialog_gaintable.h"
#include "link/usbcomm.h"
#include "ui_subdialog_batchset.h"

#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableWidget>

namespace {
// Index of the power entry in the item combo; the entry is removed when the frame lacks transmit
// power.
const int POWER_ITEM = 2;

void limitBoardField(QLineEdit *field)
{
    // Empty text reads 0 and becomes 1; the validator allows two digits, so 99 becomes 60.
    const int value = field->text().toInt();
    if (value > GAIN_BOARD_COUNT)
        field->setText(QString::number(GAIN_BOARD_COUNT));
    else if (value <= 0)
        field->setText(QStringLiteral("1"));
}
} // namespace

subDialog_batchSet::subDialog_batchSet(QWidget *parent)
    : QDialog(parent), ui(new Ui::subDialog_batchSet)
{
    setCloseButtonOnly(this);
    ui->setupUi(this);
    setMinimumSize(size());
    LanguageScope language;
    applyFormTexts(language, *ui, this);
    ui->lineEdit_startAdr->setText(QStringLiteral("1"));
    ui->lineEdit_brds->setText(QStringLiteral("5"));
    ui->comboBox_item->setCurrentIndex(0);
    // Called directly so that the value list is filled even when the index was already 0 and no
    // signal fires.
    on_comboBox_item_currentIndexChanged(0);
    ui->comboBox_value->setCurrentIndex(2);
    const QRegularExpression twoDigits(QStringLiteral("[0-9]{1,2}"));
    ui->lineEdit_startAdr->setValidator(new QRegularExpressionValidator(twoDigits, this));
    ui->lineEdit_brds->setValidator(new QRegularExpressionValidator(twoDigits, this));
}

subDialog_batchSet::~subDialog_batchSet() = default;

void subDialog_batchSet::showEvent(QShowEvent *event)
{
    centreOnMainScreen(this);
    LanguageScope language;
    // The power item is put back before the form's texts, which name it in the language chosen
    // now; a text kept from an earlier show would keep that show's language.
    bool powerItem = ui->comboBox_item->count() > POWER_ITEM;
    // Without a connection the power item stays only if it was there before this show; a
    // placeholder added now is removed again.
    if (!powerItem)
        ui->comboBox_item->addItem(QString());
    applyFormTexts(language, *ui, this);
    if (HIDSendThread && HIDSendThread->connected)
        powerItem = hasTransmitPower(frameHardwareVersion(*HIDSendThread));
    if (!powerItem)
        ui->comboBox_item->removeItem(POWER_ITEM);
    QDialog::showEvent(event);
}

void subDialog_batchSet::on_comboBox_item_currentIndexChanged(int index)
{
    ui->comboBox_value->clear();
    // The value lists follow the stored widths: 0..7 for gain 1 and power, 0..3 for gain 2.
    const int highest = index == 0 || index == POWER_ITEM ? 7 : 3;
    for (int value = 0; value <= highest; ++value)
        ui->comboBox_value->addItem(QString::number(value));
    ui->comboBox_value->setCurrentText(index == POWER_ITEM ? QStringLiteral("7")
                                                           : QStringLiteral("2"));
}

void subDialog_batchSet::on_lineEdit_startAdr_editingFinished()
{
    limitBoardField(ui->lineEdit_startAdr);
}

void subDialog_batchSet::on_lineEdit_brds_editingFinished()
{
    limitBoardField(ui->lineEdit_brds);
}

void subDialog_batchSet::on_pushButton_set_clicked()
{
    LanguageScope language;
    applyFormTexts(language, *ui, this);
    const int start = ui->lineEdit_startAdr->text().toInt();
    const int count = ui->lineEdit_brds->text().toInt();
    const int item = ui->comboBox_item->currentIndex();
    // The value entries run 0..n in order, so the index is the value itself.
    const int value = ui->comboBox_value->currentIndex();
    QString message;
    if (start < 1 || start > GAIN_BOARD_COUNT)
        message += tr("起始地址超出范围") + QStringLiteral("[1,%1]\n").arg(GAIN_BOARD_COUNT);
    if (count < 1)
        message +=
            tr("设定板数超出范围") + QStringLiteral("[1,%1]\n").arg(GAIN_BOARD_COUNT + 1 - start);
    if (item < 0)
        message += tr("选择正确的设定项目") + QLatin1Char('\n');
    if (value < 0)
        message += tr("选择正确的设定参数") + QLatin1Char('\n');
    if (!message.isEmpty()) {
        noticeBox(this, message);
        return;
    }
    ui->lineEdit_startAdr->setText(QString::number(start));
    ui->lineEdit_brds->setText(QString::number(count));
    if (!gainTableDialog)
        return;
    subDialog_gainTable *table = gainTableDialog;
    // activeBase is 0 or 3, so gain 2 with the user record in force goes to column 5.
    const int column = table->activeBase + item + 1;
    const auto &boxes = item == 0   ? table->gain1Boxes
                        : item == 1 ? table->gain2Boxes
                                    : table->powerBoxes;
    const int rowsInUse = table->boardTable()->rowCount();
    // Boards past 60 are dropped: start 58 with count 5 sets boards 58 to 60.
    for (int board = start; board < start + count && board <= GAIN_BOARD_COUNT; ++board) {
        const int row = board - 1;
        table->recordTable()->setItem(row, column, new QTableWidgetItem(QString::number(value)));
        // The download takes the spin boxes of the boards in use: set them too, or the value
        // would be lost there.
        if (row < rowsInUse && boxes[size_t(row)])
            boxes[size_t(row)]->setValue(table->recordTable()->item(row, column)->text().toInt());
    }
}
