/*
 * Checks the styled controls by sending key and mouse events and grabbing their pixels. The checks
 * cover the table view's key filter and the table widget's window drag, which depends on screen
 * height through a screen-rectangle override that cleanup removes. They also cover the OK text of
 * the dialog button box for each language index, the line edit's font and text colour, the push
 * button's face colours and the check box tick. Each test builds its own widgets, so the tests do
 * not depend on their order.
 */
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "widgets/ncheckbox.h"
#include "widgets/formtexts.h"
#include "widgets/ndialogbuttonbox.h"
#include "widgets/nlineedit.h"
#include "widgets/ntableview.h"
#include "widgets/ntablewidget.h"
#include "widgets/nwpushbutton.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A window as the program's windows are: a form with an OK box whose texts the constructor
// applies under its LanguageScope; nothing is translated while it paints.
struct OkForm
{
    // Created by setupUi; null until then.
    NDialogButtonBox *buttonBox = nullptr;
    void setupUi(QDialog *window)
    {
        buttonBox = new NDialogButtonBox(window);
        buttonBox->setStandardButtons(QDialogButtonBox::Ok);
        buttonBox->resize(91, 32);
    }
    void retranslateUi(QDialog *window) { window->setWindowTitle(QStringLiteral("form")); }
};

class OkWindow : public QDialog
{
public:
    explicit OkWindow(int language)
    {
        // The widgets exist before the LanguageScope is opened, so applyFormTexts can set texts on
        // the form's widgets under that language.
        form.setupUi(this);
        LanguageScope scope(language);
        applyFormTexts(scope, form, this);
    }
    // Looks the OK button up in the box on each call.
    QPushButton *ok() const { return form.buttonBox->button(QDialogButtonBox::Ok); }
    OkForm form;
};

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // Unlike the resize test's helper, this one takes integer global positions and maps them with
    // mapFromGlobal.
    QMouseEvent event(type, widget->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Reads the view's editing state.
class ProbedTableView : public NTableView
{
public:
    // Exposes the protected state() so tests can tell whether an editor is open.
    bool editing() const { return state() == EditingState; }
};

// Counts pixels with a grey level below 110 in the rectangle, including its right and bottom
// edges; for (0, 0, 22, 24) that is x 0 to 21 and y 0 to 23.
int darkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) < 110 ? 1 : 0;
    return count;
}
} // namespace

class TestStyledControls : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void tableViewKeys_data();
    void tableViewKeys();
    void tableWidgetDrag_data();
    void tableWidgetDrag();
    void buttonBoxOkFollowsLanguage_data();
    void buttonBoxOkFollowsLanguage();
    void lineEditLook();
    void pushButtonColours_data();
    void pushButtonColours();
    void checkBoxTick();
};

void TestStyledControls::cleanup()
{
    // Clears the screen-rectangle override installed by tableWidgetDrag.
    setScreenRectForTests({});
}

void TestStyledControls::tableViewKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("edits");
    // Only digits and the decimal point may start editing; navigation keys, Enter, F2, Delete,
    // letters and minus must not.
    QTest::newRow("digit 7") << int(Qt::Key_7) << "7" << true;
    QTest::newRow("digit 0") << int(Qt::Key_0) << "0" << true;
    QTest::newRow("point") << int(Qt::Key_Period) << "." << true;
    QTest::newRow("up") << int(Qt::Key_Up) << "" << false;
    QTest::newRow("down") << int(Qt::Key_Down) << "" << false;
    QTest::newRow("right") << int(Qt::Key_Right) << "" << false;
    QTest::newRow("enter") << int(Qt::Key_Return) << "\r" << false;
    QTest::newRow("f2") << int(Qt::Key_F2) << "" << false;
    QTest::newRow("delete") << int(Qt::Key_Delete) << "" << false;
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << false;
    QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << false;
}

void TestStyledControls::tableViewKeys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, edits);
    QStandardItemModel model(3, 3);
    ProbedTableView view;
    view.setModel(&model);
    // Every key trigger on, so only the filter can keep a key from editing.
    view.setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QModelIndex current = model.index(1, 1);
    view.setCurrentIndex(current);

    // The key carries its text, so an editor opened by AnyKeyPressed receives the typed character.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&view, &press);

    QCOMPARE(view.editing(), edits);
    // Even arrow keys leave the current cell unchanged.
    QCOMPARE(view.currentIndex(), current);
    if (edits) {
        auto *editor = qobject_cast<QLineEdit *>(view.indexWidget(current));
        QVERIFY(editor);
        // The editor opens holding exactly the character that was typed.
        QCOMPARE(editor->text(), text);
    }
}

void TestStyledControls::tableWidgetDrag_data()
{
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<bool>("moves");
    QTest::newRow("768 high: the window follows") << 768 << true;
    QTest::newRow("899 high: the window follows") << 899 << true;
    // The cut-off lies between 899 and 900: any screen height from 900 upward disables the window
    // drag.
    QTest::newRow("900 high: nothing moves") << 900 << false;
}

void TestStyledControls::tableWidgetDrag()
{
    QFETCH(int, screenHeight);
    QFETCH(bool, moves);
    // The override ignores its int argument and returns the same 1366-wide rectangle.
    setScreenRectForTests([screenHeight](int) { return QRect(0, 0, 1366, screenHeight); });
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    auto *table = new NTableWidget(&window);
    layout->addWidget(table);
    table->setRowCount(4);
    table->setColumnCount(4);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            table->setItem(row, column, new QTableWidgetItem(QString::number(row * 4 + column)));
    window.resize(400, 300);
    window.move(100, 120);
    QWidget *viewport = table->viewport();
    const QPoint cell = table->visualItemRect(table->item(1, 1)).center();
    const QPoint start = viewport->mapToGlobal(cell);

    sendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // The press stores its global position as the drag origin.
    QCOMPARE(table->dragOrigin, start);
    sendMouse(viewport, QEvent::MouseMove, start + QPoint(15, -10), Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, start + QPoint(25, 5), Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, start + QPoint(25, 5), Qt::LeftButton, Qt::NoButton);
    // Without the left button held nothing follows the mouse.
    sendMouse(viewport, QEvent::MouseMove, start + QPoint(80, 80), Qt::NoButton, Qt::NoButton);

    // Only the two held-button moves count: their total offset (25, 5) takes the window from (100,
    // 120) to (125, 125).
    QCOMPARE(window.pos(), moves ? QPoint(125, 125) : QPoint(100, 120));
    // The click selected nothing.
    QVERIFY(table->selectedItems().isEmpty());
    QCOMPARE(table->currentItem(), nullptr);
}

void TestStyledControls::buttonBoxOkFollowsLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("okText");
    // Language indices: 0 is Simplified Chinese, 1 English and 2 Traditional Chinese.
    QTest::newRow("Simplified Chinese") << 0 << QStringLiteral("确定");
    QTest::newRow("English") << 1 << QStringLiteral("OK");
    QTest::newRow("Traditional Chinese") << 2 << QStringLiteral("確定");
}

// The text is the language's from the first paint on, and stays when Qt's own widgets re-apply
// their texts on a language change.
void TestStyledControls::buttonBoxOkFollowsLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, okText);
    // The application directory points at the build's app directory during this test and is
    // cleared at its end.
    AppPaths::setAppDirForTests(QStringLiteral(BUILT_APP_DIR));
    OkWindow window(language);
    QPushButton *ok = window.ok();
    window.show();
    // Posted events are delivered and the window painted once before checking, so the first-paint
    // text is what is compared.
    QCoreApplication::sendPostedEvents();
    window.grab();
    // The OK button is flat and fixed at 80 x 20, although the box itself is 91 x 32.
    QCOMPARE(ok->size(), QSize(80, 20));
    QCOMPARE(ok->minimumSize(), QSize(80, 20));
    QVERIFY(ok->isFlat());
    QCOMPARE(ok->text(), okText);

    // The language change is delivered to the button box directly, not through the window.
    QCoreApplication::postEvent(window.form.buttonBox, new QEvent(QEvent::LanguageChange));
    QCoreApplication::sendPostedEvents();
    window.grab();
    QCOMPARE(ok->text(), okText);
    AppPaths::setAppDirForTests(QString());
}

void TestStyledControls::lineEditLook()
{
    QWidget form;
    auto *edit = new NLineEdit(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(edit->font().family(), QStringLiteral("Arial"));
    // Only the family changes; the point size matches a plain QLineEdit's.
    QCOMPARE(edit->font().pointSizeF(), QLineEdit().font().pointSizeF());
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(edit->palette().color(group, QPalette::Text), QColor(40, 40, 40));
}

void TestStyledControls::pushButtonColours_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("face");
    QTest::newRow("enabled") << true << QColor(0xc0, 0xc0, 0xc0);
    QTest::newRow("disabled") << false << QColor(QStringLiteral("lightgray")); // the sheet's colour name, not Qt::lightGray
}

void TestStyledControls::pushButtonColours()
{
    QFETCH(bool, enabled);
    QFETCH(QColor, face);
    NWPushButton button;
    button.resize(120, 30);
    button.setEnabled(enabled);
    const QImage image = button.grab().toImage();
    // (60, 15) is the centre of the 120 x 30 button, away from any border.
    QCOMPARE(image.pixelColor(60, 15), face);
}

void TestStyledControls::checkBoxTick()
{
    // The checked indicator shows the compiled-in tick; unchecked it stays white.
    NCheckBox box;
    box.resize(120, 24);
    // The left 22 x 24 pixels are where the indicator is expected.
    const QRect indicator(0, 0, 22, 24);
    const int unchecked = darkPixels(box.grab().toImage(), indicator);
    box.setChecked(true);
    const int checked = darkPixels(box.grab().toImage(), indicator);
    QCOMPARE(unchecked, 0);
    // Unchecked, the indicator has no dark pixels at all; checked, it needs more than 5, which
    // tolerates antialiasing of a small tick.
    QVERIFY2(checked > 5, qPrintable(QString::number(checked)));
}

QTEST_MAIN(TestStyledControls)
#include "tst_styledcontrols.moc"
