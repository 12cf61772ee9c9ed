// The multi-area window's editor, canvas and layout files, driven through its buttons, its
// table and mouse events sent to the area widgets.

#include "calibration/subw_calibrateconf.h"
#include "calibration/subw_multicalibrate.h"
#include "platform/displayinfo.h"
#include "widgets/nwidgetresize.h"
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "windowkit/windowtimer.h"

#include "support/filebytes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Object names of the window's seven layout line edits, in layout-field order, so an index such as
// TouchX or AreaCount picks its box; fields() reads them in this order, which is the order
// defaultFields is written in.
const char *const fieldNames[LayoutFieldCount] = {
    "lineEdit_1_frameX",  "lineEdit_2_frameY",  "lineEdit_3_displayX", "lineEdit_4_displayY",
    "lineEdit_7_dispOffX", "lineEdit_8_dispOffY", "lineEdit_5_areas"};

// The window shown in a scratch working directory, its boxes and file dialogs answered.
struct Editor
{
    QTemporaryDir work;
    // Taken during member initialisation, before the constructor body moves into the scratch
    // directory, so the destructor can restore it.
    QString previousDirectory = QDir::currentPath();
    // Declared after work, so it is destroyed before the temporary directory is removed.
    subw_multiCalibrate window;
    QStringList notices;
    // What both the open and the save dialog return on their next use; set it before clicking
    // export or import.
    QString nextFileName;
    // The folder and filter the last dialog was asked with, for checking what the window passed.
    QString dialogFolder;
    QString dialogFilter;

    Editor()
    {
        // The window writes and reads relative paths such as "calibrate/", so they land inside the
        // temporary directory.
        QDir::setCurrent(work.path());
        setNoticeHandlerForTests([this](QWidget *, const QString &text) { notices << text; });
        const auto answer = [this](QWidget *, const QString &, const QString &folder,
                                   const QString &filter) {
            dialogFolder = folder;
            dialogFilter = filter;
            return nextFileName;
        };
        // One handler serves both dialogs, so an export followed by an import reads back the same
        // nextFileName.
        setSaveFileHandlerForTests(answer);
        setOpenFileHandlerForTests(answer);
        window.show();
    }

    ~Editor()
    {
        window.hide();
        // The handlers capture this Editor; clearing them keeps a later notice or dialog from
        // writing into a destroyed object.
        setNoticeHandlerForTests({});
        setSaveFileHandlerForTests({});
        setOpenFileHandlerForTests({});
        // Restored before the temporary directory is removed, so the process is not left in a
        // deleted folder.
        QDir::setCurrent(previousDirectory);
    }

    // Returns null when no child has that name.
    QLineEdit *field(int index) const { return window.findChild<QLineEdit *>(fieldNames[index]); }
    QStringList fields() const
    {
        QStringList texts;
        for (int i = 0; i < LayoutFieldCount; ++i)
            texts << field(i)->text();
        return texts;
    }
    void click(const char *name) { window.findChild<QPushButton *>(name)->click(); }
    QTableView *table() const { return window.findChild<QTableView *>("tableView_grid"); }
    QAbstractItemModel *model() const { return table()->model(); }
    QString cell(int row, int column) const
    {
        return model()->index(row, column).data().toString();
    }
    // The nine columns, as the tests read them: the area number, the frame rectangle x0 y0 x1 y1,
    // then the display rectangle x0 y0 x1 y1.
    QStringList row(int r) const
    {
        QStringList texts;
        for (int column = 0; column < 9; ++column)
            texts << cell(r, column);
        return texts;
    }
    QStringList allRows() const
    {
        QStringList texts;
        // Each row joined by spaces, for example "A1 0.0 0.0 3450.0 2819.0 0.0 0.0 3233.1 2819.0".
        for (int r = 0; r < model()->rowCount(); ++r)
            texts << row(r).join(' ');
        return texts;
    }
    QLineEdit *box(const char *name) const { return window.findChild<QLineEdit *>(name); }

    // The canvas at a size whose scale reads easily: with the frame 3000 mm high and 920 x 300
    // pixels, 10 mm a pixel both ways; the display starts 21 pixels in.
    void tenMillimetresAPixel()
    {
        QWidget *canvas = window.findChild<QWidget *>("widget_main");
        canvas->setFixedSize(920, 300);
        // Without activating the layout, the fixed size would not reach the canvas geometry before
        // the refresh reads it.
        window.QWidget::layout()->activate();
        field(TouchY)->setText("3000");
        field(DispY)->setText("3000");
        // The refresh reapplies the fields and places the area widgets at the new scale.
        click("pushButton_refresh");
    }

    // One drag of an area widget, as the mouse sends it: press at `at`, move by `by`, release.
    static void drag(QWidget *area, const QPoint &at, const QPoint &by, bool release = true)
    {
        const QPoint global = area->mapToGlobal(at);
        // The press carries the pressed button; the move carries no button but LeftButton held, as
        // Qt reports a drag.
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(area, &press);
        QMouseEvent move(QEvent::MouseMove, at + by, global + by, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        // Leaving the release unsent lets a test inspect the cells and boxes mid-drag.
        if (!release)
            return;
        QMouseEvent up(QEvent::MouseButtonRelease, at + by, global + by, Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(area, &up);
    }
};

bool hasChineseText(const QString &text)
{
    // Only the CJK Unified Ideographs block counts; full-width punctuation such as a wide colon
    // does not.
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// The captions the window shows: title, labels, buttons, table headers and area pictures' titles.
QStringList shownCaptions(const subw_multiCalibrate &window)
{
    QStringList texts{window.windowTitle()};
    for (const QLabel *label : window.findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        texts << button->text();
    const QAbstractItemModel *model = window.findChild<QTableView *>("tableView_grid")->model();
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->headerData(column, Qt::Horizontal).toString();
    // Empty captions are dropped, so the size check counts only visible text.
    texts.removeAll(QString());
    return texts;
}

// What each show resets the fields and table to: a 9200 mm frame split at 3450 mm into two areas,
// with the 8621.6 mm display offset 216.9 mm.
const QStringList defaultFields{"9200.0", "2819.0", "8621.6", "2819.0", "216.9", "0.0", "2"};
const QStringList defaultRows{
    "A1 0.0 0.0 3450.0 2819.0 0.0 0.0 3233.1 2819.0",
    "A2 3450.0 0.0 9200.0 2819.0 3233.1 0.0 8621.6 2819.0"};
} // namespace

class tst_subw_multicalibrate : public QObject
{
    Q_OBJECT
private slots:
    // firstResizePlacesNothing sets this global; clearing it before every test keeps other tests'
    // first resize placing normally.
    void init() { firstResizePending = false; }

    void settingsButtonOpensTheWindowAfterTheAreaCheck()
    {
        FakeDisplayInfo display;
        subw_calibrateConf settings(nullptr, &display);
        // The global is cleared at the end, so other tests do not see a destroyed window.
        calibrateConfWindow = &settings;
        QStringList notices;
        setNoticeHandlerForTests([&](QWidget *, const QString &text) { notices << text; });
        settings.show();
        auto *button = settings.findChild<QPushButton *>("pushButton_mutilCal");
        QVERIFY(button->isEnabled());
        QVERIFY(button->toolTip().isEmpty());

        // A window area that leaves the screen: the check's message and no window.
        settings.findChild<QCheckBox *>("checkBox_windowCalib")->setChecked(true);
        settings.findChild<QLineEdit *>("lineEdit_offsetX")->setText("99999");
        button->click();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices[0].contains("Window Offset x out of range!"), qPrintable(notices[0]));
        // A failed area check creates no multi-area window.
        QVERIFY(!multiCalibrateWindow);

        settings.findChild<QCheckBox *>("checkBox_windowCalib")->setChecked(false);
        bool shownModal = false;
        // The zero-delay shot runs inside the modal loop the click starts; it records that the
        // window is visible and modal, then accepts it so click() returns.
        QTimer::singleShot(0, [&] {
            shownModal = multiCalibrateWindow && multiCalibrateWindow->isVisible() &&
                         QApplication::activeModalWidget() == multiCalibrateWindow;
            if (multiCalibrateWindow)
                multiCalibrateWindow->accept();
        });
        button->click();
        QVERIFY(shownModal);
        QCOMPARE(multiCalibrateWindow->parent(), &settings);
        delete multiCalibrateWindow.data();
        settings.hide();
        calibrateConfWindow = nullptr;
        setNoticeHandlerForTests({});
    }

    void everyShowStartsFromTheDefaultLayout()
    {
        Editor editor;
        QCOMPARE(editor.fields(), defaultFields);
        QCOMPARE(editor.allRows(), defaultRows);
        QCOMPARE(editor.model()->headerData(1, Qt::Horizontal).toString(), QString("Frame x0"));
        QCOMPARE(editor.model()->headerData(0, Qt::Horizontal).toString(), QString(" No."));
        QCOMPARE(editor.table()->columnWidth(0), 50);
        QCOMPARE(editor.table()->columnWidth(8), 85);
        QCOMPARE(editor.model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::darkRed));
        QCOMPARE(editor.model()->index(0, 5).data(Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::blue));
        // Cells report no edit-role value, so the table does not fall back to its built-in editor.
        QVERIFY(!editor.model()->index(0, 1).data(Qt::EditRole).isValid());

        editor.click("pushButton_add");
        editor.field(TouchX)->setText("5000");
        // Hiding and showing again discards the added area and the edited field.
        editor.window.hide();
        editor.window.show();
        QCOMPARE(editor.fields(), defaultFields);
        QCOMPARE(editor.allRows(), defaultRows);
    }

    void captionsInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("startButton");
        QTest::newRow("Simplified Chinese") << 0 << "多区域校准" << "开始校准";
        QTest::newRow("English") << 1 << "Multi-area calibration" << "Calibrate";
        QTest::newRow("Traditional Chinese") << 2 << "多區域校準" << "開始校準";
    }

    void captionsInEveryLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QString, startButton);
        // Set before the window is built, because the captions are chosen then.
        languageIndex = language;
        Editor editor;
        const QStringList captions = shownCaptions(editor.window);
        // Reset before any comparison can return early, so a failure does not leave later tests in
        // another language.
        languageIndex = 0;
        QCOMPARE(editor.window.windowTitle(), title);
        QCOMPARE(editor.window.findChild<QPushButton *>("pushButton_start")->text(), startButton);
        QVERIFY(captions.size() > 25);
        if (language == 1) {
            for (const QString &caption : captions)
                QVERIFY2(!hasChineseText(caption), qPrintable(caption));
        }
        if (language == 2) {
            // None of these Simplified captions may appear when Traditional Chinese is chosen.
            for (const char *simplified : {"触摸框总长:", "删 除", "自动排列", "全部隐藏"})
                QVERIFY2(!captions.contains(QString::fromUtf8(simplified)), simplified);
        }
    }

    void addRemoveAndArrange()
    {
        Editor editor;
        editor.click("pushButton_add");
        // A new area starts at a fixed 2000 x 2000 frame and 1000 x 1000 display at the origin,
        // not fitted to the layout.
        QCOMPARE(editor.row(2), (QStringList{"A3", "0.0", "0.0", "2000.0", "2000.0", "0.0",
                                             "0.0", "1000.0", "1000.0"}));
        QCOMPARE(editor.field(AreaCount)->text(), QString("3"));
        QVERIFY(editor.window.frameAreaWidgets[2]->isVisibleTo(&editor.window));

        editor.click("pushButton_grid");
        // Equal thirds: 9200 / 3 = 3066.7 mm for the frame and 8621.6 / 3 = 2873.9 mm for the
        // display; the display x values start at 0, not at the offset.
        QCOMPARE(editor.allRows(),
                 (QStringList{"A1 0.0 0.0 3066.7 2819.0 0.0 0.0 2873.9 2819.0",
                              "A2 3066.7 0.0 6133.3 2819.0 2873.9 0.0 5747.7 2819.0",
                              "A3 6133.3 0.0 9200.0 2819.0 5747.7 0.0 8621.6 2819.0"}));

        // Without a current row a remove only renumbers.
        editor.table()->setCurrentIndex(QModelIndex());
        editor.click("pushButton_remove");
        QCOMPARE(editor.model()->rowCount(), 3);
        // Removing the current row 0 drops A1; the old A2 keeps its values and is renumbered A1.
        editor.table()->setCurrentIndex(editor.model()->index(0, 2));
        editor.click("pushButton_remove");
        QCOMPARE(editor.model()->rowCount(), 2);
        QCOMPARE(editor.row(0).mid(0, 2), (QStringList{"A1", "3066.7"}));
        QCOMPARE(editor.row(1).mid(0, 2), (QStringList{"A2", "6133.3"}));
        QCOMPARE(editor.field(AreaCount)->text(), QString("2"));
        QVERIFY(!editor.window.frameAreaWidgets[2]->isVisibleTo(&editor.window));

        // Adds stop at maxAreaCount (25) without any notice.
        for (int i = 0; i < 30; ++i)
            editor.click("pushButton_add");
        QCOMPARE(editor.model()->rowCount(), maxAreaCount);
        QCOMPARE(editor.field(AreaCount)->text(), QString("25"));
        QCOMPARE(editor.row(24).first(), QString("A25"));
        QVERIFY(editor.notices.isEmpty());
    }

    void refreshAppliesTheClamps()
    {
        Editor editor;
        // Out-of-range fields clamp on refresh: NaN frame width and zero display width become
        // 100.0, and an infinite offset becomes 0.0.
        editor.field(TouchX)->setText("nan");
        editor.field(DispX)->setText("0");
        editor.field(DispXOff)->setText("inf");
        // A2's frame x0 is set to 9150; after the width clamps to 100 the row reads 0.0 to 100.0.
        editor.model()->setData(editor.model()->index(1, 1), "9150", Qt::EditRole);
        editor.click("pushButton_refresh");
        QCOMPARE(editor.fields(),
                 (QStringList{"100.0", "2819.0", "100.0", "2819.0", "0.0", "0.0", "2"}));
        QCOMPARE(editor.row(1).mid(1, 4), (QStringList{"0.0", "0.0", "100.0", "2819.0"}));
        QCOMPARE(editor.window.layout.touchx, 100.0f);
    }

    void canvasPlacement()
    {
        Editor editor;
        editor.tenMillimetresAPixel();
        // A1's 3450 mm frame width is 345 pixels at 10 mm a pixel.
        const QRect frameA1 = editor.window.frameAreaWidgets[0]->geometry();
        QCOMPARE(frameA1.left(), 0);
        QCOMPARE(frameA1.left() + frameA1.width(), 345);
        QCOMPARE(editor.window.displayAreaWidgets[0]->x(), 21);
        // A2 spans 3450 to 9200 mm, so it is 575 pixels wide; the 2819 mm height truncates to 281
        // pixels.
        QCOMPARE(editor.window.frameAreaWidgets[1]->geometry(), QRect(345, 0, 575, 281));
        QVERIFY(editor.window.frameAreaWidgets[0]->picture);
        QVERIFY(!editor.window.frameAreaWidgets[2]->isVisibleTo(&editor.window));
        // The display areas lie above the frame areas.
        const QObjectList &order = editor.window.frameAreaWidgets[0]->parentWidget()->children();
        // A later child is drawn on top, so a display area stays clickable where it overlaps a
        // frame area.
        QVERIFY(order.indexOf(editor.window.displayAreaWidgets[0]) >
                order.indexOf(editor.window.frameAreaWidgets[1]));
    }

    void dragEdgesWritesCellsAndShowsBoxes()
    {
        Editor editor;
        editor.tenMillimetresAPixel();
        QLineEdit *boxA = editor.box("TextOutA");
        QLineEdit *boxB = editor.box("TextOutB");
        NWidgetTouch *frameA2 = editor.window.frameAreaWidgets[1];
        const QStringList before = editor.row(1);

        // The left edge of A2's frame area, 10 pixels right: only Frame x0 changes.
        Editor::drag(frameA2, QPoint(1, 100), QPoint(10, 0), false);
        QCOMPARE(frameA2->gripCode, 21);
        QStringList expected = before;
        expected[1] = "3550.0";
        QCOMPARE(editor.row(1), expected);
        QVERIFY(boxA->isVisible());
        QVERIFY(!boxB->isVisible());
        // Only box A shows, since only an x value changed.
        QCOMPARE(boxA->text(), QString("3550.0"));
        QCOMPARE(boxA->pos(), QPoint(355 - 20, 140 + 35));
        // The records follow only at the release, which applies and hides the boxes.
        QCOMPARE(editor.window.areaRecords[1].frameRect[0], 3450.0f);
        QMouseEvent up(QEvent::MouseButtonRelease, QPoint(11, 100),
                       frameA2->mapToGlobal(QPoint(11, 100)), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(frameA2, &up);
        QVERIFY(!boxA->isVisible());
        QCOMPARE(editor.window.areaRecords[1].frameRect[0], 3550.0f);
        QCOMPARE(frameA2->x(), 355);

        // The bottom-right corner of A1's frame area: Frame x1 and y1, both boxes.
        NWidgetTouch *frameA1 = editor.window.frameAreaWidgets[0];
        const QPoint corner(frameA1->width() - 2, frameA1->height() - 2);
        // The cell values come from the widget's new pixel size: width 345 - 5 = 340 gives 3400
        // mm, and height 281 - 31 = 250 gives 2500 mm, not 2819 - 310.
        Editor::drag(frameA1, corner, QPoint(-5, -31), false);
        QCOMPARE(frameA1->gripCode, 33);
        QCOMPARE(editor.row(0).mid(1, 4), (QStringList{"0.0", "0.0", "3400.0", "2500.0"}));
        QVERIFY(boxA->isVisible());
        QVERIFY(boxB->isVisible());
        QCOMPARE(boxB->text(), QString("2500.0"));
    }

    void moveWritesThreeDecimalsPastTheOrigin()
    {
        Editor editor;
        editor.tenMillimetresAPixel();
        NWidgetImage *displayA1 = editor.window.displayAreaWidgets[0];
        const QPoint inside(displayA1->width() / 2, displayA1->height() / 2);
        // Left of the display's origin: the x pair stays, the y pair is written.
        Editor::drag(displayA1, inside, QPoint(-6, 4), false);
        QCOMPARE(displayA1->gripCode, gripInside);
        QCOMPARE(editor.row(0).mid(5, 4), (QStringList{"0.0", "40.000", "3233.1", "2850.000"}));
        QVERIFY(!editor.box("TextOutA")->isVisible());
        // The release rewrites the cells with one decimal.
        QMouseEvent up(QEvent::MouseButtonRelease, inside, displayA1->mapToGlobal(inside),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(displayA1, &up);
        QCOMPARE(editor.row(0).mid(5, 4), (QStringList{"0.0", "40.0", "3233.1", "2850.0"}));

        NWidgetImage *displayA2 = editor.window.displayAreaWidgets[1];
        // A2's display widget moves from pixel 344 to 347; minus the 21-pixel offset that is 326,
        // so x0 = 3260. Adding the 538-pixel width gives x1 = 8640; y would go above the origin,
        // so it stays.
        Editor::drag(displayA2, QPoint(100, 100), QPoint(3, -50), false);
        QCOMPARE(editor.row(1).mid(5, 4),
                 (QStringList{"3260.000", "0.0", "8640.000", "2819.0"}));
    }

    void cellEditMovesItsWidgetLater()
    {
        // The manual clock makes the window's timers fire only when advance() is called.
        ManualWindowClock clock;
        Editor editor;
        editor.tenMillimetresAPixel();
        NItemDelegate *delegate = editor.window.numberDelegate();
        const QModelIndex index = editor.model()->index(1, 1);
        QStyleOptionViewItem option;
        QWidget *widget = delegate->createEditor(editor.table()->viewport(), option, index);
        auto *line = qobject_cast<QLineEdit *>(widget);
        QVERIFY(line);
        QCOMPARE(line->text(), QString("3450.0"));
        int position = 0;
        QString signedText = "-5";
        // The editor's validator rejects a minus sign.
        QCOMPARE(line->validator()->validate(signedText, position), QValidator::Invalid);

        // The same text changes nothing.
        delegate->setModelData(line, editor.model(), index);
        // Committing the unchanged text starts no timer and records no edited cell.
        QVERIFY(!delegate->commitTimer->isActive());
        QCOMPARE(editor.window.editedIndex, QPoint(-1, -1));

        line->setText("4000");
        delegate->setModelData(line, editor.model(), index);
        // The edited cell is recorded as (row 1, column 1).
        QCOMPARE(editor.window.editedIndex, QPoint(1, 1));
        QVERIFY(delegate->commitTimer->isActive());
        // After one step the widget has not moved; after the second the commit runs, moving it to
        // 4000 mm / 10 = 400 pixels and rewriting the cell with one decimal.
        clock.advance(1);
        QCOMPARE(editor.window.frameAreaWidgets[1]->x(), 345);
        clock.advance(1);
        QCOMPARE(editor.window.frameAreaWidgets[1]->x(), 400);
        QCOMPARE(editor.cell(1, 1), QString("4000.0"));
        QVERIFY(!delegate->commitTimer->isActive());
        // The editor was created by hand, so the test deletes it.
        delete widget;
    }

    void firstResizePlacesNothing()
    {
        Editor editor;
        QWidget *canvas = editor.window.findChild<QWidget *>("widget_main");
        const QRect before = editor.window.frameAreaWidgets[1]->geometry();
        canvas->setFixedSize(920, 300);
        editor.window.QWidget::layout()->activate();
        firstResizePending = true;
        QResizeEvent resize(editor.window.size(), editor.window.size());
        // While the flag is set, the first resize only clears it and leaves every area where it
        // was.
        QApplication::sendEvent(&editor.window, &resize);
        QVERIFY(!firstResizePending);
        QCOMPARE(editor.window.frameAreaWidgets[1]->geometry(), before);
        QApplication::sendEvent(&editor.window, &resize);
        // The second resize places the areas; A2 now ends at the canvas's last pixel, 920 - 1.
        QCOMPARE(editor.window.frameAreaWidgets[1]->geometry().right(), 919);
    }

    void hiddenAreasAreNotRepainted()
    {
        Editor editor;
        const QPixmap *painted = editor.window.frameAreaWidgets[0]->picture;
        editor.click("pushButton_hide");
        QVERIFY(!editor.window.frameAreaWidgets[0]->isVisibleTo(&editor.window));
        // Hidden areas are not repainted, so the picture pointer stays the same.
        editor.window.drawAreaLabels();
        QCOMPARE(editor.window.frameAreaWidgets[0]->picture, painted);
        // The refresh shows the areas again and paints a new picture.
        editor.click("pushButton_refresh");
        QVERIFY(editor.window.frameAreaWidgets[0]->isVisibleTo(&editor.window));
        QVERIFY(editor.window.frameAreaWidgets[0]->picture != painted);
    }

    void labelsOfRowsTheTableNoLongerHolds()
    {
        Editor editor;
        editor.model()->removeRows(0, 2);
        // Both areas' widgets are still placed; their rows read as zeros.
        editor.window.drawAreaLabels();
        QVERIFY(editor.window.displayAreaWidgets[1]->picture);
    }

    void exportRightAfterOpeningMatchesTheGoldenFile()
    {
        Editor editor;
        const QString folder = QDir::currentPath() + "/calibrate/";
        // The folder must not exist yet, so the check below shows that the export creates it.
        QVERIFY(!QFileInfo::exists(folder));
        editor.nextFileName = folder + "layout.txt";
        editor.click("pushButton_export");
        QCOMPARE(editor.dialogFolder, folder);
        QCOMPARE(editor.dialogFilter, QString("配置文件(*.txt)"));
        // The notice carries the full path that was written.
        QCOMPARE(editor.notices, QStringList{"export：\n" + editor.nextFileName});
        QCOMPARE(fileBytes(editor.nextFileName),
                 fileBytes(TEST_DATA_DIR "/multiarea_layout_default.txt"));
    }

    void exportAddsTheExtension()
    {
        Editor editor;
        editor.nextFileName = QDir::currentPath() + "/calibrate/layout1";
        editor.click("pushButton_export");
        const QString saved = editor.nextFileName + ".txt";
        QCOMPARE(editor.notices, QStringList{"export：\n" + saved});
        QCOMPARE(fileBytes(saved), fileBytes(TEST_DATA_DIR "/multiarea_layout_default.txt"));
        // ".txt" is appended to a name without it, and the bare name is never created.
        QVERIFY(!QFileInfo::exists(editor.nextFileName));
    }

    void cancelledDialogsDoNothing()
    {
        Editor editor;
        editor.click("pushButton_export");
        editor.click("pushButton_import");
        QVERIFY(editor.notices.isEmpty());
        QCOMPARE(editor.allRows(), defaultRows);
        // The import does not make the folder; the export does, before it asks.
        QVERIFY(QFileInfo(QDir::currentPath() + "/calibrate/").isDir());
    }

    void importRestoresAnExport()
    {
        Editor editor;
        editor.click("pushButton_add");
        // A change that differs from the default, so the import has something to restore.
        editor.field(DispXOff)->setText("100");
        editor.click("pushButton_refresh");
        const QStringList fields = editor.fields();
        const QStringList rows = editor.allRows();
        editor.nextFileName = QDir::currentPath() + "/three.txt";
        editor.click("pushButton_export");
        // Showing again resets the window to the defaults before the import.
        editor.window.hide();
        editor.window.show();
        QCOMPARE(editor.allRows(), defaultRows);
        editor.notices.clear();
        editor.click("pushButton_import");
        QCOMPARE(editor.dialogFilter, QString("配置文件 text (*.txt)"));
        QCOMPARE(editor.notices, QStringList{"配置及参数导入成功"});
        QCOMPARE(editor.fields(), fields);
        QCOMPARE(editor.allRows(), rows);
        QCOMPARE(editor.window.layout.areas, 3);
    }

    void importOfThreeAreasWithTwoGroups()
    {
        Editor editor;
        editor.nextFileName = QDir::currentPath() + "/two.txt";
        QVERIFY(writeBytes(editor.nextFileName,
                           "[Layout]\ntouchx=9200\ntouchy=2819\ndispx=8621.6\ndispy=2819\n"
                           "dispxoff=216.9\ndispyoff=0\nareas=3\n"
                           "[Area1]\nframex0=0\nframey0=0\nframex1=3450\nframey1=2819\n"
                           "dispx0=0\ndispy0=0\ndispx1=3233.1\ndispy1=2819\n"
                           "[Area2]\nframex0=3450\nframey0=0\nframex1=9200\nframey1=2819\n"
                           "dispx0=3233.1\ndispy0=0\ndispx1=8621.6\ndispy1=2819\n"));
        editor.click("pushButton_import");
        // areas=3 with only two [AreaN] groups: the third row gets 0,0,100,100 for both
        // rectangles.
        QCOMPARE(editor.allRows(),
                 defaultRows + QStringList{"A3 0.0 0.0 100.0 100.0 0.0 0.0 100.0 100.0"});
        QCOMPARE(editor.fields(), (QStringList{"9200.0", "2819.0", "8621.6", "2819.0", "216.9",
                                               "0.0", "3"}));
    }

    void importRefusals_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // "<none>": no file
        QTest::addColumn<QString>("notice");
        QTest::newRow("missing file") << QByteArray("<none>") << QString("无法读取文件！       ");
        QTest::newRow("not a layout") << QByteArray("[General]\nx=1\n")
                                      << QString("文件中没有区域布局！       ");
        // 26 exceeds maxAreaCount (25), so the file is refused.
        QTest::newRow("26 areas") << QByteArray("[Layout]\ntouchx=5000\nareas=26\n")
                                  << QString("区域太多！\n");
        QTest::newRow("ten million areas") << QByteArray("[Layout]\nareas=10000000\n")
                                           << QString("区域太多！\n");
    }

    void importRefusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, notice);
        Editor editor;
        editor.field(DispXOff)->setText("123");
        editor.nextFileName = QDir::currentPath() + "/refused.txt";
        if (bytes != "<none>")
            QVERIFY(writeBytes(editor.nextFileName, bytes));
        editor.click("pushButton_import");
        QCOMPARE(editor.notices, QStringList{notice});
        // A refused import leaves even the unapplied edit of 123 as it was.
        QCOMPARE(editor.field(DispXOff)->text(), QString("123"));
        QCOMPARE(editor.fields().mid(0, 4), defaultFields.mid(0, 4));
        QCOMPARE(editor.allRows(), defaultRows);
        // Import never creates the calibrate folder.
        QVERIFY(!QFileInfo::exists(QDir::currentPath() + "/calibrate/"));
    }

    void exportFailureIsNotShownAsSuccess()
    {
        Editor editor;
        // A plain file where the folder should be makes creating the output file fail, and only
        // the failure notice is shown.
        QVERIFY(writeBytes(QDir::currentPath() + "/plain", "x"));
        editor.nextFileName = QDir::currentPath() + "/plain/layout.txt";
        editor.click("pushButton_export");
        QCOMPARE(editor.notices, QStringList{"无法创建文件！       "});
    }
};

QTEST_MAIN(tst_subw_multicalibrate)
#include "tst_subw_multicalibrate.moc"
