// The calibration settings window and the orientation dialog on a fake 1920 x 1080 screen,
// without a frame.

#include "calibration/calibrationrecord.h"
#include "calibration/subdialog_orientation.h"
#include "calibration/subw_calibrateconf.h"
#include "platform/displayinfo.h"
#include "widgets/nwidgetclibassistmap.h"
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
struct Notice
{
    // Window passed to the notice handler; the checks expect nullptr, so a box shown without a
    // parent is recorded as such.
    QWidget *parent;
    QString text;
};

// Test fixture: one fake display and one settings window, wired into the globals the window code
// reads, plus every notice it raised.
struct Settings
{
    // Declared before window on purpose: members are built in declaration order, so the display
    // exists before its address is handed to the window's constructor.
    FakeDisplayInfo display;
    subw_calibrateConf window;
    QList<Notice> notices;

    // The defaults (orientation 0, readable) give the landscape case; directionFromTheDisplay
    // passes other values to check how the direction combo box follows the display.
    explicit Settings(int orientation = 0, bool readable = true)
        : display(orientation), window(nullptr, &display)
    {
        // Set after construction but before any show(), so the window reads it on its first show.
        display.readable = readable;
        // Points the global at this window for as long as the fixture lives; the destructor clears
        // it so no later test reaches a destroyed window.
        calibrateConfWindow = &window;
        // Captures notices instead of letting them appear as boxes, so a test can compare the
        // exact texts and their parent windows in the order they were raised.
        setNoticeHandlerForTests([this](QWidget *parent, const QString &text) {
            notices << Notice{parent, text};
        });
    }
    // Undoes both hooks that the constructor installed, so one test's fixture cannot leak into the
    // next.
    ~Settings()
    {
        setNoticeHandlerForTests({});
        calibrateConfWindow = nullptr;
    }

    // Looks a child widget up by object name and type; a missing or differently typed widget
    // aborts the whole run with its name, instead of crashing later on a null pointer.
    template <class T = QLineEdit> T *field(const char *name) const
    {
        T *widget = window.findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no %s in the form", name);
        return widget;
    }
    // text and set default to QLineEdit, the type of every field they are used with here.
    QString text(const char *name) const { return field(name)->text(); }
    void set(const char *name, const QString &value) { field(name)->setText(value); }
    QPushButton *button(const char *name) const { return field<QPushButton>(name); }
    QCheckBox *check(const char *name) const { return field<QCheckBox>(name); }
    QStringList noticeTexts() const
    {
        QStringList texts;
        for (const Notice &notice : notices)
            texts << notice.text;
        return texts;
    }
    // Renders the assist map's picture to an image; it returns a null QImage when the map or its
    // picture is absent, which previewOfAnAreaWithoutSize treats as failure.
    QImage preview() const
    {
        const auto *map = window.findChild<NWidgetClibAssistMap *>(QStringLiteral("widget"));
        return map && map->picture ? map->picture->toImage() : QImage();
    }
};

// The eight edge nudges, in add/sub pairs for left, right, up and down; they share the window
// area's enabled state.
const char *const nudgeButtons[] = {
    "pushButton_leftAdd", "pushButton_leftSub", "pushButton_rightAdd", "pushButton_rightSub",
    "pushButton_upAdd",   "pushButton_upSub",   "pushButton_downAdd",  "pushButton_downSub"};
// Order matters: nudges and windowAreaSwitch index this array in step with x, y, width, height.
const char *const areaFields[] = {"lineEdit_offsetX", "lineEdit_offsetY", "lineEdit_width",
                                  "lineEdit_height"};
} // namespace

class tst_subw_calibrateconf : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function: it clears the shared calibration globals and fakes a 1920 x
    // 1080 screen, whatever the screen index.
    void init()
    {
        resetCalibrationState();
        setScreenRectForTests([](int) { return QRect(0, 0, 1920, 1080); });
    }
    // Drops the fake screen hook after each test so the real lookup is restored.
    void cleanup() { setScreenRectForTests({}); }

    void firstShowDefaults()
    {
        Settings settings;
        settings.window.show();
        // show() is what fills in the screen size; the fixture's constructor alone does not.
        QCOMPARE(settings.window.screenWidth, 1920);
        QCOMPARE(settings.window.screenHeight, 1080);
        // Area fields first (offset 0,0 and the full screen size), then the left, right, up and
        // down target margins.
        const QStringList expected{"0", "0", "1920", "1080", "96", "96", "54", "54"};
        QStringList values;
        for (const char *name : areaFields)
            values << settings.text(name);
        for (const char *name : {"lineEdit_leftPxiMargin", "lineEdit_rightPxiMargin",
                                 "lineEdit_upPxiMargin", "lineEdit_downPxiMargin"})
            values << settings.text(name);
        QCOMPARE(values, expected);
        QCOMPARE(settings.field<QComboBox>("comboBox_clibXPoints")->currentText(),
                 QStringLiteral("2"));
        QCOMPARE(settings.field<QComboBox>("comboBox_clibYPoints")->currentText(),
                 QStringLiteral("2"));
        // Only the X combo's item count is checked; its current text, like Y's, is expected to be
        // "2".
        QCOMPARE(settings.field<QComboBox>("comboBox_clibXPoints")->count(), 4);
        QCOMPARE(settings.field<QLabel>("label_dispWith")->text(), QStringLiteral("1920"));
        QCOMPARE(settings.field<QLabel>("label_dispHeight")->text(), QStringLiteral("1080"));
        QVERIFY(settings.check("checkBox_calibAuxPoint")->isChecked());
        // The window area and the extension are off: their fields and the nudges too.
        for (const char *name : areaFields)
            QVERIFY2(!settings.field(name)->isEnabled(), name);
        QVERIFY(!settings.check("checkBox_area")->isEnabled());
        for (const char *name : nudgeButtons)
            QVERIFY2(!settings.button(name)->isEnabled(), name);
        QCOMPARE((QStringList{settings.text("lineEdit_leftEx"), settings.text("lineEdit_rightEx"),
                              settings.text("lineEdit_upEx"), settings.text("lineEdit_downEx")}),
                 (QStringList{"3", "3", "0", "0"}));
        QVERIFY(!settings.field("lineEdit_leftEx")->isEnabled());
        auto *directions = settings.field<QComboBox>("comboBox_displayDir");
        QCOMPARE(directions->count(), 4);
        // The fourth entry is the one that directionFromTheDisplay maps to a portrait display.
        QCOMPARE(directions->itemText(3), QStringLiteral("[逆时针旋转90°]"));
        QCOMPARE(directions->currentIndex(), 0);
        QVERIFY(settings.button("pushButton_mutilCal")->isEnabled());
        QVERIFY(settings.button("pushButton_mutilCal")->toolTip().isEmpty());
        // A clean first show raises no notice at all.
        QVERIFY(settings.notices.isEmpty());
    }

    // Each row is one click on a nudge button, with the area before and after as x, y, width,
    // height. The rows expect steps of 50 px that clamp to the 1920 x 1080 screen: leftSub from x
    // 30 stops at 0 and widens by the 30 it moved (width 500 to 530), rightAdd on width 1900 stops
    // at 1920, downAdd from y 40 stops at height 1040 so the bottom meets 1080. A nudge that would
    // leave the area too narrow or too low is ignored, as with width 50 or height 40.
    void nudges_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QRect>("before");
        QTest::addColumn<QRect>("after");
        QTest::newRow("leftSub near the edge")
            << "pushButton_leftSub" << QRect(30, 0, 500, 100) << QRect(0, 0, 530, 100);
        QTest::newRow("leftSub") << "pushButton_leftSub" << QRect(100, 0, 500, 100)
                                 << QRect(50, 0, 550, 100);
        QTest::newRow("leftAdd") << "pushButton_leftAdd" << QRect(0, 0, 500, 100)
                                 << QRect(50, 0, 450, 100);
        QTest::newRow("leftAdd at the right edge")
            << "pushButton_leftAdd" << QRect(1870, 0, 50, 100) << QRect(1870, 0, 50, 100);
        QTest::newRow("leftAdd too narrow")
            << "pushButton_leftAdd" << QRect(0, 0, 50, 100) << QRect(0, 0, 50, 100);
        QTest::newRow("rightAdd to the edge")
            << "pushButton_rightAdd" << QRect(0, 0, 1900, 100) << QRect(0, 0, 1920, 100);
        QTest::newRow("rightAdd") << "pushButton_rightAdd" << QRect(10, 0, 1000, 100)
                                  << QRect(10, 0, 1050, 100);
        QTest::newRow("rightSub") << "pushButton_rightSub" << QRect(0, 0, 500, 100)
                                  << QRect(0, 0, 450, 100);
        QTest::newRow("rightSub too narrow")
            << "pushButton_rightSub" << QRect(0, 0, 50, 100) << QRect(0, 0, 50, 100);
        QTest::newRow("upAdd") << "pushButton_upAdd" << QRect(0, 0, 100, 500)
                               << QRect(0, 50, 100, 450);
        QTest::newRow("upSub near the edge")
            << "pushButton_upSub" << QRect(0, 20, 100, 500) << QRect(0, 0, 100, 520);
        QTest::newRow("upSub") << "pushButton_upSub" << QRect(0, 300, 100, 500)
                               << QRect(0, 250, 100, 550);
        QTest::newRow("downAdd to the edge")
            << "pushButton_downAdd" << QRect(0, 40, 100, 1000) << QRect(0, 40, 100, 1040);
        QTest::newRow("downAdd") << "pushButton_downAdd" << QRect(0, 0, 100, 500)
                                 << QRect(0, 0, 100, 550);
        QTest::newRow("downSub too low")
            << "pushButton_downSub" << QRect(0, 0, 100, 40) << QRect(0, 0, 100, 40);
    }

    void nudges()
    {
        QFETCH(QString, button);
        QFETCH(QRect, before);
        QFETCH(QRect, after);
        Settings settings;
        settings.window.show();
        // The nudges are disabled until the window area is on, so this must precede the click.
        settings.check("checkBox_windowCalib")->setChecked(true);
        const int values[] = {before.x(), before.y(), before.width(), before.height()};
        for (int i = 0; i < 4; ++i)
            settings.set(areaFields[i], QString::number(values[i]));
        settings.button(qPrintable(button))->click();
        QCOMPARE(QRect(settings.text("lineEdit_offsetX").toInt(),
                       settings.text("lineEdit_offsetY").toInt(),
                       settings.text("lineEdit_width").toInt(),
                       settings.text("lineEdit_height").toInt()),
                 after);
        // The preview follows the offset fields.
        QCOMPARE(calibrationScreenOrigin.x, after.x());
        QCOMPARE(calibrationScreenOrigin.y, after.y());
    }

    void windowAreaSwitch()
    {
        Settings settings;
        settings.window.show();
        QCheckBox *windowArea = settings.check("checkBox_windowCalib");
        windowArea->setChecked(true);
        // A centred area of half the screen in each direction.
        const QStringList values{"480", "270", "960", "540"};
        for (int i = 0; i < 4; ++i) {
            QVERIFY(settings.field(areaFields[i])->isEnabled());
            settings.set(areaFields[i], values[i]);
        }
        for (const char *name : nudgeButtons)
            QVERIFY2(settings.button(name)->isEnabled(), name);
        // Inside the area, away from the target marks: dark green while the area is on.
        const QPoint inside(110, 65);
        QCOMPARE(settings.preview().pixelColor(inside), QColor(Qt::darkGreen));

        // Turning the area off disables its fields but keeps their values, as the comparison below
        // expects.
        windowArea->setChecked(false);
        QStringList kept;
        for (const char *name : areaFields) {
            QVERIFY2(!settings.field(name)->isEnabled(), name);
            kept << settings.text(name);
        }
        QCOMPARE(kept, values);
        QVERIFY(!settings.check("checkBox_area")->isEnabled());
        for (const char *name : nudgeButtons)
            QVERIFY2(!settings.button(name)->isEnabled(), name);
        // Same point as before, now gray, because the area is no longer drawn as active.
        QCOMPARE(settings.preview().pixelColor(inside), QColor(Qt::gray));
    }

    // Each time the extension is checked it raises the same warning, so two checks give two
    // notices; unchecking raises none.
    void edgeExtensionWarnsEachTime()
    {
        Settings settings;
        settings.window.show();
        QCheckBox *extension = settings.check("checkBox_ex");
        extension->setChecked(true);
        QVERIFY(settings.field("lineEdit_leftEx")->isEnabled());
        extension->setChecked(false);
        QVERIFY(!settings.field("lineEdit_leftEx")->isEnabled());
        extension->setChecked(true);
        QCOMPARE(settings.noticeTexts(),
                 (QStringList{"均匀拉升会导致定位误差！", "均匀拉升会导致定位误差！"}));
        // Only the first notice's parent is checked: nullptr, like the boxes in
        // checksShowTheirBoxWithoutParent.
        QCOMPARE(settings.notices.first().parent, nullptr);
        QVERIFY(settings.field("lineEdit_downEx")->isEnabled());
    }

    // A second show keeps the area, margins and point counts but puts the four edge extensions
    // back to 3, 3, 0, 0.
    void secondShowKeepsTheAreaAndResetsTheExtensions()
    {
        Settings settings;
        settings.window.show();
        settings.check("checkBox_windowCalib")->setChecked(true);
        settings.set("lineEdit_offsetX", "100");
        settings.set("lineEdit_leftPxiMargin", "70");
        settings.set("lineEdit_leftEx", "9");
        settings.set("lineEdit_downEx", "4");
        // Index 2 of the X point combo is expected to read "4" after the second show.
        settings.field<QComboBox>("comboBox_clibXPoints")->setCurrentIndex(2);
        settings.window.hide();
        settings.window.show();
        QCOMPARE(settings.text("lineEdit_offsetX"), QStringLiteral("100"));
        // Width was never edited, so it keeps its first-show value of the screen width.
        QCOMPARE(settings.text("lineEdit_width"), QStringLiteral("1920"));
        QCOMPARE(settings.text("lineEdit_leftPxiMargin"), QStringLiteral("70"));
        QCOMPARE(settings.field<QComboBox>("comboBox_clibXPoints")->currentText(),
                 QStringLiteral("4"));
        QCOMPARE(settings.text("lineEdit_leftEx"), QStringLiteral("3"));
        QCOMPARE(settings.text("lineEdit_downEx"), QStringLiteral("0"));
    }

    // Each row gives an area with zero or unparsable size; the empty row leaves both fields blank.
    void previewOfAnAreaWithoutSize_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::newRow("no width") << "0"
                                  << "540";
        QTest::newRow("no height") << "960"
                                   << "0";
        QTest::newRow("empty") << ""
                               << "";
    }

    void previewOfAnAreaWithoutSize()
    {
        // The marks divide by the area's size: the preview draws none instead of infinities.
        QFETCH(QString, width);
        QFETCH(QString, height);
        Settings settings;
        settings.window.show();
        settings.check("checkBox_windowCalib")->setChecked(true);
        settings.set("lineEdit_width", width);
        settings.set("lineEdit_height", height);
        // Passing only needs a non-null image; what is drawn in it is not checked here.
        QVERIFY(!settings.preview().isNull());
    }

    // Rows map the fake display's orientation to the expected combo index and label; the two
    // portrait orientations cross over (1 to index 3, 3 to index 1). An unreadable display leaves
    // no selection (-1) and an empty label.
    void directionFromTheDisplay_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::newRow("landscape") << 0 << true << 0 << "[横向]";
        QTest::newRow("portrait") << 1 << true << 3 << "[纵向]";
        QTest::newRow("landscape flipped") << 2 << true << 2 << "[横向翻转]";
        QTest::newRow("portrait flipped") << 3 << true << 1 << "[纵向翻转]";
        QTest::newRow("cannot be read") << 1 << false << -1 << "";
    }

    void directionFromTheDisplay()
    {
        QFETCH(int, orientation);
        QFETCH(bool, readable);
        QFETCH(int, index);
        QFETCH(QString, label);
        Settings settings(orientation, readable);
        settings.window.show();
        QCOMPARE(settings.field<QComboBox>("comboBox_displayDir")->currentIndex(), index);
        QCOMPARE(settings.field<QLabel>("label_curOri")->text(), label);
        // The automatic direction box is usable only when the display orientation can be read.
        QCOMPARE(settings.check("checkBox_displayDirAuto")->isEnabled(), readable);
        QVERIFY(settings.field<QLabel>("label_curOri_prefix")->isHidden());
    }

    // Both checks report failure through a notice whose parent is nullptr rather than the window.
    void checksShowTheirBoxWithoutParent()
    {
        Settings settings;
        settings.window.show();
        settings.check("checkBox_windowCalib")->setChecked(true);
        // An offset equal to the 1920 screen width is out of range, so the area check fails.
        settings.set("lineEdit_offsetX", "1920");
        QVERIFY(!settings.window.validateAreaWindow());
        settings.set("lineEdit_offsetX", "480");
        // The margin 5 lies outside the range the expected notice gives, so the check fails and
        // falls back to the default 54, which the global then holds.
        settings.set("lineEdit_upPxiMargin", "5");
        QVERIFY(!settings.window.validateTargetMargins());
        QCOMPARE(settings.noticeTexts(), (QStringList{"Window Offset x out of range!\n",
                                                      "上边距无效(36,1080), 使用默认值 54!\n"}));
        QCOMPARE(settings.notices[0].parent, nullptr);
        QCOMPARE(settings.notices[1].parent, nullptr);
        QCOMPARE(targetMargins.up, quint16(54));
        // With the area checkbox on and x 480 plus width 960 inside the screen, the area check now
        // passes and fills areaCorners and calibrationArea.
        settings.check("checkBox_area")->setChecked(true);
        settings.set("lineEdit_width", "960");
        QVERIFY(settings.window.validateAreaWindow());
        QCOMPARE(settings.window.areaCorners, (std::array<qint32, 4>{8192, 0, 24576, 32767}));
        QCOMPARE(calibrationArea.x, 480);
    }

    void windowsCalibrationIsNotOffered()
    {
        Settings settings;
        settings.window.show();
        settings.button("pushButton_windowsCal")->click();
        QCOMPARE(settings.noticeTexts(),
                 QStringList{QStringLiteral("本系统不提供Windows系统校准。") + noticeBlanks});
    }

    // The dialog reads the settings combo's index each time it is shown, and its OK button writes
    // its own index back and hides it.
    void orientationDialogMirrorsTheSettings()
    {
        Settings settings;
        settings.window.show();
        auto *settingsCombo = settings.field<QComboBox>("comboBox_displayDir");
        // Set before the dialog exists, so the dialog has to pick the value up when it is shown.
        settingsCombo->setCurrentIndex(3);
        subDialog_orientation dialog;
        dialog.show();
        auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("comboBox_displayDir"));
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->itemText(2), QStringLiteral("[旋转180°]"));
        QCOMPARE(combo->currentIndex(), 3);
        QCOMPARE(settingsCombo->currentIndex(), 3);

        combo->setCurrentIndex(2);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(dialog.isHidden());
        // The settings combo follows the dialog only after OK, not on each change in the dialog.
        QCOMPARE(settingsCombo->currentIndex(), 2);

        // Changed while the dialog is hidden; showing the dialog again must pick up 1, not keep 2.
        settingsCombo->setCurrentIndex(1);
        dialog.show();
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(settingsCombo->currentIndex(), 1);
    }
};

QTEST_MAIN(tst_subw_calibrateconf)
#include "tst_subw_calibrateconf.moc"
