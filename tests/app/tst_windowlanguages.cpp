// Every window of the program, opened as the technician opens it over the simulated frame, in
// English and in Traditional Chinese: no text it shows may still be a source text that the
// language's .ts file translates differently. The test reads lan/en.ts and lan/cnt.ts, so it
// keeps its meaning as texts and windows are added. In all three languages, the same opened
// window also has every label and button text measured against the room its widget gives it:
// Linux fonts are wider than the ones the forms were drawn with.
//
// A new window joins by one opener and one row in windowOpeners(): the opener opens the window
// the way the program does, drives it to where its texts are worth reading (a run finished, a
// list filled), and appends to `opened.windows` every window whose texts count and to
// `opened.files` every file the window wrote. Boxes are recorded by the fixture on their own.
//
// CTest runs the program in parts, one per window and one for the other tests, so the windows
// are opened in parallel: "-parts" lists the parts and "-part NAME" runs one. Without them every
// test runs, as with any Qt Test program.

#include "app/mainwindow.h"
#include "app/subw_about.h"
#include "app/windowlinkhooks.h"
#include "calibration/calibrationrecord.h"
#include "calibration/subdialog_orientation.h"
#include "calibration/subw_calibrate.h"
#include "calibration/subw_calibrateconf.h"
#include "calibration/subw_multicalibrate.h"
#include "deviceinfo/devicewindowhooks.h"
#include "deviceinfo/gainparamrecord.h"
#include "deviceinfo/subdialog_batchset.h"
#include "deviceinfo/subdialog_gaintable.h"
#include "deviceinfo/subw_productinfo.h"
#include "link/usbcomm.h"
#include "platform/fakeservicelayer.h"
#include "tuio/subw_tuio.h"
#include "views/subdialog_report.h"
#include "views/subw_diagnostic.h"
#include "views/subw_draw.h"
#include "views/subw_signalshow.h"
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"

#include "support/simulatedlinkrig.h"
#include "support/testparts.h"

#include <qcustomplot.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {
// The source texts of a .ts file that the file translates into something else.
struct TranslatedSources
{
    QSet<QString> whole;        // trimmed sources, matched against a whole text
    QStringList withIdeographs; // found also inside a longer text (report lines, titles)
};

bool hasIdeograph(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

TranslatedSources readTranslatedSources(const QString &path, QString *error)
{
    TranslatedSources sources;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return sources;
    }
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool inForce = xml.attributes().value("type").isEmpty();
            const QString translation = xml.readElementText();
            const QString trimmed = source.trimmed();
            if (!inForce || translation.isEmpty() || translation == source || trimmed.isEmpty())
                continue;
            sources.whole.insert(trimmed);
            if (hasIdeograph(trimmed))
                sources.withIdeographs << trimmed;
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return sources;
}

// The language names stand in their own script in every language.
const QStringList languageNames = {QStringLiteral("简体中文"), QStringLiteral("繁体中文"),
                                   QStringLiteral("繁體中文"), QStringLiteral("English")};

// The texts of `texts` that still show a source text the language translates differently,
// each with where it was seen.
QStringList untranslated(const QList<QPair<QString, QString>> &texts,
                         const TranslatedSources &sources)
{
    QStringList found;
    for (const auto &seen : texts) {
        for (QString line : seen.second.split(QLatin1Char('\n'))) {
            for (const QString &name : languageNames)
                line.remove(name);
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty())
                continue;
            QString source;
            if (sources.whole.contains(trimmed)) {
                source = trimmed;
            } else {
                for (const QString &candidate : sources.withIdeographs) {
                    if (trimmed.contains(candidate)) {
                        source = candidate;
                        break;
                    }
                }
            }
            if (!source.isEmpty())
                found << QStringLiteral("%1: \"%2\" (source \"%3\")")
                             .arg(seen.first, trimmed, source);
        }
    }
    return found;
}

// The texts a window shows: title, labels, buttons, group titles, list items, table headers and
// cells, line edits, text areas, plot axis labels and context-menu actions.
QList<QPair<QString, QString>> shownTexts(QWidget *window)
{
    QList<QPair<QString, QString>> texts;
    const QString name = window->objectName();
    auto add = [&](const QObject *where, const QString &text) {
        if (!text.isEmpty())
            texts << qMakePair(name + QLatin1Char('/') + where->objectName(), text);
    };
    auto addActions = [&](const QWidget *widget) {
        if (widget->contextMenuPolicy() != Qt::ActionsContextMenu)
            return;
        for (const QAction *action : widget->actions())
            add(widget, action->text());
    };
    add(window, window->windowTitle());
    addActions(window);
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->window() != window)
            continue;
        addActions(widget);
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            add(label, Qt::mightBeRichText(label->text())
                           ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                           : label->text());
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            add(button, button->text());
        } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            add(group, group->title());
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                add(combo, combo->itemText(i));
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            add(edit, edit->text());
        } else if (auto *area = qobject_cast<QTextEdit *>(widget)) {
            add(area, area->toPlainText());
        } else if (auto *plot = qobject_cast<QCustomPlot *>(widget)) {
            for (const QCPAxis *axis : plot->axisRect()->axes())
                add(plot, axis->label());
        } else if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            const QAbstractItemModel *model = view->model();
            if (!model)
                continue;
            for (int column = 0; column < model->columnCount(); ++column)
                add(view, model->headerData(column, Qt::Horizontal).toString());
            for (int row = 0; row < model->rowCount(); ++row)
                for (int column = 0; column < model->columnCount(); ++column)
                    add(view, model->index(row, column).data().toString());
        }
    }
    return texts;
}

// The widest line of a text as the widget draws it; buttons show "&x" as an underlined x.
int widestLine(const QWidget *widget, QString text, bool mnemonic)
{
    if (mnemonic)
        text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, widget->fontMetrics().horizontalAdvance(line));
    return widest;
}

// Texts cut on purpose: the widget's object name and why.
const QMap<QString, QString> &cutOnPurpose()
{
    static const QMap<QString, QString> names = {
        {QStringLiteral("label_reportPath"), QStringLiteral("a long path is cut at its end")},
    };
    return names;
}

// Every visible plain label, check box, radio button and push button of `window` whose text is
// wider than the room the widget gives it, beyond 2 px of rounding.
QStringList cutTexts(QWidget *window, const QString &language)
{
    QStringList found;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->window() != window ||
            cutOnPurpose().contains(widget->objectName()))
            continue;
        const QStyle *style = widget->style();
        QString text;
        int needed = 0;
        int room = 0;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText &&
                               Qt::mightBeRichText(label->text()));
            if (label->wordWrap() || rich)
                continue;
            text = label->text();
            needed = widestLine(label, text, false);
            int indent = label->indent();
            if (indent < 0)
                indent = label->frameWidth() > 0
                             ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                             : 0;
            room = label->contentsRect().width() - 2 * label->margin() - indent;
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            text = button->text();
            needed = widestLine(button, text, true);
            if (!button->icon().isNull() && !text.isEmpty())
                needed += button->iconSize().width() + 4;
            if (qobject_cast<QCheckBox *>(button)) {
                room = button->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr,
                                                            button) -
                       style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
            } else if (qobject_cast<QRadioButton *>(button)) {
                room = button->width() -
                       style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) -
                       style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
            } else if (qobject_cast<QPushButton *>(button)) {
                room = button->contentsRect().width() -
                       style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            } else {
                continue;
            }
        } else {
            continue;
        }
        if (text.isEmpty() || needed <= room + 2)
            continue;
        found << QStringLiteral("%1/%2 (%3): \"%4\" needs %5 px, has %6 px")
                     .arg(QString::fromLatin1(window->metaObject()->className()),
                          widget->objectName(), language, text)
                     .arg(needed)
                     .arg(room);
    }
    return found;
}

// The program in one language over one simulated frame, built in the program's order: the main
// window (it reads the stored language), then the link with the application's hooks.
struct Program
{
    explicit Program(int language)
    {
        QDir(appDir.path()).mkpath(QStringLiteral("lan"));
        for (const char *name : {"cns.qm", "en.qm", "cnt.qm"})
            QFile::copy(QStringLiteral(BUILT_LAN_DIR "/") + name,
                        appDir.filePath(QStringLiteral("lan/") + name));
        QFile settings(appDir.filePath(QStringLiteral("lan/lan.ini")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[Default]\nLanguage=" + QByteArray::number(language) + "\n");
        settings.close();
        AppPaths::setAppDirForTests(appDir.path());
        setMessageBoxHandlerForTests([this](QMessageBox &box) {
            boxes << qMakePair(QStringLiteral("box"), box.text());
            for (QAbstractButton *button : box.buttons())
                boxes << qMakePair(QStringLiteral("box button"), button->text());
            return box.button(QMessageBox::No) ? int(QMessageBox::No) : int(QMessageBox::Ok);
        });
        setOpenFileHandlerForTests(
            [this](QWidget *, const QString &caption, const QString &, const QString &) {
                boxes << qMakePair(QStringLiteral("file dialog"), caption);
                return QString();
            });

        main = std::make_unique<MainWindow>();
        frame = rig.backend.addFrame();
        HIDSendThread = &rig.link;
        connected = rig.connect();
    }

    ~Program()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            window->hide();
        delete gainTableDialog.data(); // made without parent when the records came
        main.reset();
        delete drawWindow.data(); // shown full screen, it has left the main window
        HIDSendThread = nullptr;
        setMessageBoxHandlerForTests({});
        setOpenFileHandlerForTests({});
        useQtTranslations(1);
        AppPaths::setAppDirForTests(QString());
        languageIndex = 0;
        lastTitleState = 0;
    }

    template <class T> T *child(QWidget *window, const char *name)
    {
        T *widget = window ? window->findChild<T *>(name) : nullptr;
        if (!widget)
            qWarning("no %s", name);
        return widget;
    }
    bool click(QWidget *window, const char *name)
    {
        QPushButton *button = child<QPushButton>(window, name);
        if (!button || !button->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    QTemporaryDir appDir;
    QTemporaryDir workDir;
    SimulatedLinkRig<WindowLinkHooks> rig;
    std::unique_ptr<MainWindow> main;
    std::shared_ptr<FrameSim> frame;
    bool connected = false;
    QList<QPair<QString, QString>> boxes; // texts and button texts of every box shown
};

struct Opened
{
    QList<QWidget *> windows;
    QStringList files;
};

using WindowOpener = std::function<bool(Program &, Opened &)>;

bool openMainWindow(Program &program, Opened &opened)
{
    program.main->show();
    opened.windows << program.main.get();
    return true;
}

bool openProductInformation(Program &program, Opened &opened)
{
    program.main->show();
    if (!program.click(program.main.get(), "puBn_productInfo") || !productInfoWindow)
        return false;
    productInfoWindow->refreshDeviceInfo();
    // A declined factory restore re-applies the form texts.
    if (!program.click(productInfoWindow, "pushButton_restore"))
        return false;
    opened.windows << productInfoWindow;
    return productInfoWindow->isVisible();
}

bool openGainTable(Program &program, Opened &opened)
{
    subDialog_gainTable *table = DeviceWindows::gainTable();
    table->show();
    if (!program.rig.readRecords())
        return false;
    // The second guard of the record check, for a factory record that is absent.
    std::array<quint8, GAIN_PARAM_RECORD_SIZE> absent{};
    absent.fill(0xFF);
    table->ShowParam(absent.data(), int(absent.size()));
    QCoreApplication::sendPostedEvents();
    opened.windows << table;
    return true;
}

bool openBatchSet(Program &program, Opened &opened)
{
    subDialog_gainTable *table = DeviceWindows::gainTable();
    if (!batchSetDialog)
        batchSetDialog = new subDialog_batchSet(table);
    batchSetDialog->show();
    // A start address out of range: the notice lists the fault.
    QLineEdit *start = program.child<QLineEdit>(batchSetDialog, "lineEdit_startAdr");
    if (!start)
        return false;
    start->setText(QStringLiteral("0"));
    if (!program.click(batchSetDialog, "pushButton_set"))
        return false;
    opened.windows << batchSetDialog;
    return true;
}

bool openSignalView(Program &program, Opened &opened)
{
    program.main->show();
    if (!program.click(program.main.get(), "puBn_showSgn") || !signalShowWindow)
        return false;
    // The view re-reads the frame, then draws while the stream runs.
    if (!program.rig.readRecords())
        return false;
    signalShowWindow->refreshTimer();
    for (int tick = 0; tick < 5; ++tick) {
        signalShowWindow->renderTick();
        program.rig.run(100);
    }
    opened.windows << signalShowWindow;
    return signalShowWindow->adStreamStarted;
}

bool openSelfTest(Program &program, Opened &opened)
{
    program.main->show();
    subw_diagnostic *window = nullptr;
    if (!program.click(program.main.get(), "puBn_diag") || !(window = diagnosticWindow))
        return false;
    window->setReportWriter(PcbaReportWriter({}, program.workDir.path()));
    QCheckBox *saveReport = program.child<QCheckBox>(window, "checkBox_report");
    if (!saveReport)
        return false;
    saveReport->setChecked(true);
    for (int tick = 0; tick < 5; ++tick)
        window->countdownStep(true);
    for (int tick = 0; tick < 3; ++tick) {
        program.rig.run(300);
        window->checkTick();
    }
    opened.windows << window;
    opened.files << window->reportPath;
    return window->pcbaCheckFinished && !window->reportPath.isEmpty();
}

bool openReportViewer(Program &program, Opened &opened)
{
    Opened run;
    if (!openSelfTest(program, run) || !program.click(diagnosticWindow, "pushButton_report") ||
        !reportDialog)
        return false;
    if (!program.click(reportDialog, "pushButton_reportOther"))
        return false;
    opened.windows << reportDialog;
    return !reportDialog->text().isEmpty();
}

bool openAboutBox(Program &program, Opened &opened)
{
    program.main->show();
    if (!program.click(program.main.get(), "puBn_about") || !aboutWindow)
        return false;
    opened.windows << aboutWindow;
    return true;
}

// The calibration settings window with its boxes: the tablet calibration's notice, the edge
// extension's warning, the declined restore default, the re-download and export without data.
bool openCalibrationSettings(Program &program, Opened &opened)
{
    program.main->show();
    if (!program.click(program.main.get(), "puBn_calibration") || !calibrateConfWindow)
        return false;
    QCheckBox *extension = program.child<QCheckBox>(calibrateConfWindow, "checkBox_ex");
    if (!extension)
        return false;
    extension->setChecked(true);
    for (const char *button : {"pushButton_windowsCal", "pushButton_returnDefault",
                               "pushButton_dirChangedDl", "pushButton_exportResult"})
        if (!program.click(calibrateConfWindow, button))
            return false;
    opened.windows << calibrateConfWindow;
    return true;
}

bool openOrientationDialog(Program &program, Opened &opened)
{
    program.main->show();
    if (!program.click(program.main.get(), "puBn_calibration") || !calibrateConfWindow)
        return false;
    if (!orientationDialog)
        orientationDialog = new subDialog_orientation(calibrateConfWindow);
    orientationDialog->show();
    opened.windows << orientationDialog;
    return true;
}

// The target window shown over the frame (its hint is painted, not a widget text).
bool openCalibrationTarget(Program &program, Opened &opened)
{
    program.main->show();
    if (!program.click(program.main.get(), "puBn_calibration") || !calibrateConfWindow)
        return false;
    if (!calibrateWindow)
        calibrateWindow = new subw_calibrate(calibrateConfWindow);
    calibrateWindow->show();
    program.rig.run(100);
    opened.windows << calibrateWindow;
    return calibrateWindow->captureMachine().currentPoint == 0 && calibrationCapture.count > 0;
}

bool openMultiAreaCalibration(Program &program, Opened &opened)
{
    program.main->show();
    // The program makes it at start, hidden, with the main window as parent; its show lays out
    // the default areas.
    if (!multiCalibrateWindow)
        multiCalibrateWindow = new subw_multiCalibrate(program.main.get());
    multiCalibrateWindow->show();
    // A re-download before any run: the refusal after the orientation dialog.
    QTimer::singleShot(0, [] {
        if (orientationDialog)
            orientationDialog->accept();
    });
    if (!program.click(multiCalibrateWindow, "pushButton_changeOrientation"))
        return false;
    opened.windows << multiCalibrateWindow;
    return multiCalibrateWindow->isVisible();
}

// The draw test full screen, as its button opens it.
bool openDrawTest(Program &program, Opened &opened)
{
    program.main->show();
    if (!program.click(program.main.get(), "puBn_drawPoint") || !drawWindow)
        return false;
    opened.windows << drawWindow;
    return drawWindow->isVisible();
}

bool openTuioManager(Program &program, Opened &opened)
{
    program.main->show();
    if (!program.click(program.main.get(), "puBn_tuio") || !tuioWindow)
        return false;
    // Tests have no service manager of the system: the list comes from a fake, with two running
    // services for the warning and a paused one for its state text.
    auto layer = std::make_shared<FakeServiceLayer>();
    layer->addService(QStringLiteral("OvexService1.0"), ServiceState::Running,
                      QStringLiteral("/opt/ovex/OvexService"));
    layer->addService(QStringLiteral("OvexService1.1"), ServiceState::Running);
    layer->addService(QStringLiteral("OvexService2"), ServiceState::Paused);
    tuioWindow->setServiceLayer(layer);
    tuioWindow->refreshSettings();
    opened.windows << tuioWindow;
    return tuioWindow->serviceList().size() == 3;
}

// The windows of the program; a new window joins with its opener.
const QList<QPair<const char *, WindowOpener>> &windowOpeners()
{
    static const QList<QPair<const char *, WindowOpener>> openers = {
        {"main window", openMainWindow},
        {"product information", openProductInformation},
        {"gain table", openGainTable},
        {"batch set", openBatchSet},
        {"signal view", openSignalView},
        {"self-test", openSelfTest},
        {"report viewer", openReportViewer},
        {"about box", openAboutBox},
        {"calibration settings", openCalibrationSettings},
        {"orientation dialog", openOrientationDialog},
        {"calibration target", openCalibrationTarget},
        {"multi-area calibration", openMultiAreaCalibration},
        {"draw test", openDrawTest},
        {"TUIO manager", openTuioManager},
    };
    return openers;
}

// The window of the part being run; empty, every window.
QString partWindow;

// The languages, in the order of the program's language index.
struct Language
{
    const char *name;
    const char *tsFile; // null: the source language
};
const Language languages[] = {
    {"Simplified Chinese", nullptr}, {"English", "en.ts"}, {"Traditional Chinese", "cnt.ts"}};

// Adds one row "window, language" per window of the part, with the opener's index.
void addWindowRows(int language)
{
    for (int i = 0; i < windowOpeners().size(); ++i) {
        const char *window = windowOpeners().at(i).first;
        if (partWindow.isEmpty() || partWindow == QLatin1String(window))
            QTest::addRow("%s, %s", window, languages[language].name)
                << language << QString::fromLatin1(languages[language].name) << i;
    }
}

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

class tst_windowlanguages : public QObject
{
    Q_OBJECT
private slots:
    // Every window in each language: no text it shows is still a source text that the
    // language's .ts file translates differently, and none is cut off by its widget. One program
    // a row serves both checks; all offenders of a window in one message.
    void everyTextTranslatedAndWhole_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("opener");
        for (int language = 0; language < int(std::size(languages)); ++language)
            addWindowRows(language);
    }

    void everyTextTranslatedAndWhole()
    {
        QFETCH(int, language);
        QFETCH(QString, name);
        QFETCH(int, opener);
        const char *tsFile = languages[language].tsFile;
        TranslatedSources sources;
        if (tsFile) {
            QString error;
            sources = readTranslatedSources(QStringLiteral(SOURCE_DIR "/lan/") +
                                                QLatin1String(tsFile),
                                            &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY(!sources.whole.isEmpty());
        }

        Program program(language);
        QCOMPARE(languageIndex, language);
        QVERIFY(program.connected);
        Opened opened;
        QVERIFY(windowOpeners().at(opener).second(program, opened));
        QVERIFY(!opened.windows.isEmpty());
        // What Qt posted meanwhile (a language change among it) has arrived.
        QCoreApplication::sendPostedEvents();

        // The texts as the window opened; the source language has nothing to translate.
        QStringList untranslatedTexts;
        if (tsFile) {
            QList<QPair<QString, QString>> texts = program.boxes;
            for (QWidget *window : opened.windows) {
                window->grab(); // paints as the screen would
                texts += shownTexts(window);
            }
            for (const QString &path : opened.files) {
                const QString content = readFile(path);
                QVERIFY2(!content.isEmpty(), qPrintable(path));
                texts << qMakePair(QStringLiteral("file"), content);
            }
            untranslatedTexts = untranslated(texts, sources);
        }

        QStringList cut;
        for (QWidget *window : opened.windows) {
            // A maximised window takes the 800x600 test screen even where its form needs
            // more: judge the form at its own minimum size, as a technician's screen shows it.
            if (window->width() < window->minimumWidth() ||
                window->height() < window->minimumHeight()) {
                window->setWindowState(Qt::WindowNoState);
                window->resize(window->size().expandedTo(window->minimumSize()));
            }
            window->grab(); // lays out as the screen would
            cut += cutTexts(window, name);
        }
        // QFAIL, not QVERIFY2: the latter cuts its message at 1 KiB.
        QStringList faults;
        if (!untranslatedTexts.isEmpty())
            faults << QStringLiteral("%1 texts untranslated:").arg(untranslatedTexts.size())
                   << untranslatedTexts;
        if (!cut.isEmpty())
            faults << QStringLiteral("%1 texts cut off:").arg(cut.size()) << cut;
        if (!faults.isEmpty())
            QFAIL(qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The buttons of a confirmation and of the OK box in each language: Yes and No are Qt's own
    // texts, from Qt's translations.
    void boxButtonsInTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("ok");
        QTest::newRow("Simplified Chinese") << 0 << "是(&Y)"
                                            << "否(&N)"
                                            << "确定";
        QTest::newRow("English") << 1 << "&Yes"
                                 << "&No"
                                 << "OK";
        QTest::newRow("Traditional Chinese") << 2 << "是(&Y)"
                                             << "否(&N)"
                                             << "確定";
    }

    void boxButtonsInTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        QFETCH(QString, ok);
        Program program(language);
        QVERIFY(program.connected);
        QStringList confirmation;
        setMessageBoxHandlerForTests([&](QMessageBox &box) {
            for (auto button : {QMessageBox::Yes, QMessageBox::No}) {
                if (box.button(button))
                    confirmation << box.button(button)->text();
            }
            return int(QMessageBox::No);
        });
        program.main->show();
        QVERIFY(program.click(program.main.get(), "puBn_productInfo"));
        QVERIFY(program.click(productInfoWindow, "pushButton_restore"));
        QCOMPARE(confirmation, (QStringList{yes, no}));

        auto *box = program.child<QDialogButtonBox>(productInfoWindow, "buttonBox");
        QVERIFY(box && box->button(QDialogButtonBox::Ok));
        QCoreApplication::sendPostedEvents();
        productInfoWindow->grab();
        QCOMPARE(box->button(QDialogButtonBox::Ok)->text(), ok);
    }
};

namespace {
// The test functions with a row per window; the part of a window runs them on it alone.
const char *const windowTests[] = {"everyTextTranslatedAndWhole"};
const QLatin1String otherTestsPart("other tests");

// Every test function of the class the windows' parts leave out, picked as Qt Test picks them.
QStringList otherTests()
{
    const QStringList notTests = {QStringLiteral("initTestCase"), QStringLiteral("cleanupTestCase"),
                                  QStringLiteral("init"), QStringLiteral("cleanup")};
    const QMetaObject &meta = tst_windowlanguages::staticMetaObject;
    QStringList names;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        const QString name = QString::fromLatin1(method.name());
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private ||
            method.parameterCount() != 0 || name.endsWith(QLatin1String("_data")) ||
            notTests.contains(name) ||
            std::find(std::begin(windowTests), std::end(windowTests), name) !=
                std::end(windowTests))
            continue;
        names << name;
    }
    return names;
}

QStringList partNames()
{
    QStringList names;
    for (const auto &opener : windowOpeners())
        names << QString::fromLatin1(opener.first);
    names << otherTestsPart;
    return names;
}
} // namespace

int main(int argc, char *argv[])
{
    TestParts parts(argc, argv, partNames(), [](const QString &part) {
        std::vector<QByteArray> arguments;
        if (part == otherTestsPart) {
            for (const QString &name : otherTests())
                arguments.push_back(name.toLatin1());
        } else {
            partWindow = part;
            arguments.insert(arguments.end(), std::begin(windowTests), std::end(windowTests));
        }
        return arguments;
    });
    if (parts.done())
        return parts.exitCode();
    argc = parts.argc();
    argv = parts.argv();
    QTEST_MAIN_IMPL(tst_windowlanguages)
}

#include "tst_windowlanguages.moc"
