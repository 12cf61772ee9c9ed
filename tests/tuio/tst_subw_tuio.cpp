// The TUIO window over the fake service layer: the service list and its states, the selection,
// the process marks, the status buttons, the warnings, and the settings group bound to the
// service's file. Boxes are answered through the window kit's handlers; the 200 ms timers are
// checked armed and then stepped by calling their slots.

#include "heldpipe.h"
#include "hostilesettings.h"
#include "tuiobench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace tuiotest;

// Each test builds its own Bench from tuiobench.h. It holds the window over a fake service layer,
// a temporary folder for the service files, a clock the test advances by hand, and the notices the
// window would have shown as boxes.
class tst_subw_tuio : public QObject
{
    Q_OBJECT
private slots:
    // statusTextSetsTheButtons and textsInEachLanguage change languageIndex. Setting it back to 0
    // before each function and row keeps one case's language out of the next.
    void init() { languageIndex = 0; }

    // These are the form's defaults before any show. The TCP port field is disabled until its
    // check box is checked, so the enabled state follows the box rather than being fixed.
    void formHoldsItsControls()
    {
        Bench bench;
        QCOMPARE(bench.window.windowTitle(), QStringLiteral("TUIO"));
        QCOMPARE(bench.window.minimumSize(), QSize(570, 720));
        QVERIFY(bench.window.isModal());
        for (const char *hidden : {"serviceTable", "win32", "driver", "startBtn", "stopBtn"})
            QVERIFY2(bench.child<QWidget>(hidden)->isHidden(), hidden);
        QVERIFY(bench.child<QRadioButton>("win32")->isChecked());
        QCOMPARE(bench.child<QTableWidget>("serviceTable")->columnCount(), 3);
        QCOMPARE(bench.text("lineEdit_ipUdpHost"), QStringLiteral("127.0.0.1"));
        QCOMPARE(bench.text("lineEdit_portTcp"), QStringLiteral("3333"));
        QCOMPARE(bench.child<QComboBox>("cmbx_logLever")->currentText(), QStringLiteral("3"));
        QVERIFY(bench.checked("checkBox_tuioEn") && bench.checked("checkBox_tuio5cm") &&
                bench.checked("checkBox_size") && bench.checked("checkBox_udpEnabled"));
        QVERIFY(!bench.checked("checkBox_wTouchOff") && !bench.checked("checkBox_tcpEnabled"));
        QVERIFY(bench.enabled("lineEdit_portUdp"));
        QVERIFY(!bench.enabled("lineEdit_portTcp"));
        bench.child<QCheckBox>("checkBox_tcpEnabled")->setChecked(true);
        QVERIFY(bench.enabled("lineEdit_portTcp") && bench.enabled("lineEdit_ipTcpHost"));
        // Nothing is listed before the first show.
        bench.addService(QStringLiteral("OvexService1.0"), ServiceState::Running);
        QCOMPARE(bench.selector()->count(), 0);
    }

    // Each row gives the state number the fake layer reports, the text shown for it and whether it
    // counts as running. Only 2 (start pending) and 4 (running) count as running. Stop pending
    // shows as stopped, continue pending has its own text without running, and 9, no known state,
    // falls into the "other" text.
    void listAndStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("stateText");
        QTest::addColumn<bool>("running");
        QTest::newRow("1 stopped") << 1 << "停止" << false;
        QTest::newRow("2 start pending") << 2 << "运行" << true;
        QTest::newRow("3 stop pending") << 3 << "停止" << false;
        QTest::newRow("4 running") << 4 << "运行" << true;
        QTest::newRow("5 continue pending") << 5 << "继续" << false;
        QTest::newRow("6 pause pending") << 6 << "暂停" << false;
        QTest::newRow("7 paused") << 7 << "暂停" << false;
        QTest::newRow("9 other") << 9 << "其他" << false;
    }
    // The selector keeps only names holding "OvexService", with case counted. So "ovexservice" is
    // dropped while "xOvexServicey" stays. The table and enumerationBuffer keep all four services,
    // and each listed entry's row points into them (2 and 3). The selection is entry 0 either way:
    // it is the first running one, or nothing runs.
    void listAndStates()
    {
        QFETCH(int, state);
        QFETCH(QString, stateText);
        QFETCH(bool, running);
        Bench bench;
        bench.addService(QStringLiteral("cron"), ServiceState::Running);
        bench.addService(QStringLiteral("ovexservice"), ServiceState::Running); // case differs
        bench.addService(QStringLiteral("OvexService1.0"), state);
        bench.addService(QStringLiteral("xOvexServicey"), ServiceState::Stopped);
        bench.window.show();
        QCOMPARE(bench.selectorItems(),
                 (QStringList{QStringLiteral("OvexService1.0"), QStringLiteral("xOvexServicey")}));
        const std::vector<ServiceInfo> &list = bench.window.serviceList();
        QCOMPARE(int(list.size()), 2);
        QCOMPARE(list[0].stateText, stateText);
        QCOMPARE(list[0].running, running);
        QCOMPARE(list[0].row, 2);
        QCOMPARE(list[1].row, 3);
        QCOMPARE(list[1].running, false);
        auto *table = bench.child<QTableWidget>("serviceTable");
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(table->item(2, 0)->text(), QStringLiteral("OvexService1.0"));
        QCOMPARE(table->item(2, 2)->text(), stateText);
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("运行"));
        QCOMPARE(int(bench.window.enumerationBuffer.size()), 4);
        QCOMPARE(bench.text("label_status"), stateText);
    }

    // Of the four services only index 2 runs, so the first show selects 2. The test then selects
    // previous and refreshes with servicesAfter of them left. Previous 0 is not kept and goes back
    // to 2, while 1 and 3 are kept. Previous 3 with three services left is past the end, so the
    // selection goes back to 2.
    void selectionAfterRefresh_data()
    {
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("servicesAfter");
        QTest::addColumn<int>("selected");
        QTest::newRow("previous 0: first running") << 0 << 4 << 2;
        QTest::newRow("previous 1: kept") << 1 << 4 << 1;
        QTest::newRow("previous 3: kept") << 3 << 4 << 3;
        QTest::newRow("beyond the list: first running") << 3 << 3 << 2;
    }
    void selectionAfterRefresh()
    {
        QFETCH(int, previous);
        QFETCH(int, servicesAfter);
        QFETCH(int, selected);
        Bench bench;
        for (int i = 0; i < 4; ++i)
            bench.addService(QStringLiteral("OvexService%1").arg(i),
                             i == 2 ? ServiceState::Running : ServiceState::Stopped);
        bench.window.show();
        QCOMPARE(bench.selector()->currentIndex(), 2);
        bench.select(previous);
        // Trimming the fake layer's list drops the last services before the refresh, as if they
        // had been removed.
        bench.layer->services.resize(size_t(servicesAfter));
        bench.window.refreshServices();
        QCOMPARE(bench.selector()->currentIndex(), selected);
        // The status label follows the new selection, not the one made before the refresh.
        QCOMPARE(bench.text("label_status"),
                 bench.window.serviceList()[size_t(selected)].stateText);
    }

    // Three languages times six source texts makes 18 rows. The expected buttons follow the status
    // text alone: the running text, the stopped text, and everything else, the starting text
    // included, as "other".
    void statusTextSetsTheButtons_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("expected"); // 0 running, 1 stopped, 2 other
        for (int language = 0; language < 3; ++language) {
            const struct
            {
                const char *source;
                int expected;
            } rows[] = {{"运行", 0}, {"停止", 1}, {"正在启动", 2},
                        {"继续", 2}, {"暂停", 2}, {"其他", 2}};
            for (const auto &row : rows)
                QTest::addRow("language %d %s", language, row.source)
                    << language << QByteArray(row.source) << row.expected;
        }
    }
    void statusTextSetsTheButtons()
    {
        QFETCH(int, language);
        QFETCH(QByteArray, source);
        QFETCH(int, expected);
        Bench bench;
        languageIndex = language;
        // translatedIn gives the text the window shows in that language. For language 1 the check
        // for Han characters makes sure the row sets a real translation, not the source text
        // falling through untranslated.
        const QString shown = translatedIn(language, source.constData());
        if (language == 1)
            QVERIFY2(!shown.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))),
                     qPrintable(shown));
        // From another class first, so the change is seen.
        bench.setText("label_status",
                      expected == 1 ? QStringLiteral("x") : translatedIn(language, "停止"));
        bench.setText("label_status", shown);
        // Start is enabled only for the stopped text. Stop and the two start buttons are enabled
        // only for the running text, so an "other" status disables all four.
        QCOMPARE(bench.enabled("pushButton_start"), expected == 1);
        for (const char *button :
             {"pushButton_stop", "pushButton_startFlosc", "pushButton_startUdpTcpBridge"})
            QCOMPARE(bench.enabled(button), expected == 0);
    }

    // Running and start pending both count as running, so two services give one notice naming
    // both, and the first of them is selected.
    void warningAboutSeveralRunningServices()
    {
        Bench bench;
        bench.addService(QStringLiteral("OvexService1.0"), ServiceState::Running);
        bench.addService(QStringLiteral("OvexService1.1"), ServiceState::Stopped);
        bench.addService(QStringLiteral("OvexService2"), ServiceState::StartPending);
        bench.window.show();
        QCOMPARE(bench.notices,
                 QStringList{QStringLiteral("有多个 TUIO 服务正在运行状态！请检查。       "
                                            "[OvexService1.0 Running] [OvexService2 Running] ")});
        QCOMPARE(bench.selector()->currentIndex(), 0);

        bench.notices.clear();
        // The refresh empties the list at once and fills it again only when the 200 ms delay is
        // over. The notice from the delayed refresh is pinned word for word as it stands, and it
        // differs from the first show's in its state word.
        bench.click("pushButton_refresh");
        QCOMPARE(bench.selector()->count(), 0); // empty until the delayed refresh
        bench.clock.advance(199);
        QCOMPARE(bench.selector()->count(), 0);
        QVERIFY(bench.notices.isEmpty());
        bench.clock.advance(1); // 200 ms after the click, once
        QVERIFY(!bench.window.refreshDelayTimer.isActive());
        QCOMPARE(bench.notices,
                 QStringList{QStringLiteral("有多个 TUIO 服务正在运行状态！请检查。       "
                                            "[OvexService1.0 Runnig] [OvexService2 Runnig] ")});
        QCOMPARE(bench.selector()->count(), 3);
        // A further second adds no notice, because the delay runs once per click.
        bench.clock.advance(1000);
        QCOMPARE(bench.notices.size(), 1);

        // One running service: no box.
        bench.layer->service(QStringLiteral("OvexService2"))->state = ServiceState::Stopped;
        bench.notices.clear();
        // Hiding and showing lists the services afresh. With one running service, neither that
        // listing nor the refresh after the delay adds a notice.
        bench.window.hide();
        bench.window.show();
        bench.click("pushButton_refresh");
        bench.clock.advance(subw_tuio::refreshDelayMs);
        QCOMPARE(bench.selector()->count(), 3);
        QVERIFY(bench.notices.isEmpty());
    }

    // When the manager cannot be reached, the refresh gives the administrator notice and keeps the
    // previous list, although the fake layer's services were cleared.
    void managerThatCannotBeReached()
    {
        Bench bench;
        bench.addService(QStringLiteral("OvexService1.0"), ServiceState::Running);
        bench.window.show();
        QCOMPARE(bench.selector()->count(), 1);
        bench.layer->reachable = false;
        bench.layer->services.clear();
        bench.window.refreshServices();
        QCOMPARE(bench.notices,
                 QStringList{QStringLiteral("打开服务管理失败！ 需要管理员权限运行！       ")});
        QCOMPARE(bench.selectorItems(), QStringList{QStringLiteral("OvexService1.0")});
        QCOMPARE(int(bench.window.serviceList().size()), 1);

        // A window built on its own, outside Bench, also gets the failure notice from its show,
        // and only one: hiding adds none. The handler set here collects it.
        subw_tuio without;
        QStringList seen;
        setNoticeHandlerForTests([&](QWidget *, const QString &text) { seen << text; });
        without.show();
        without.hide();
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen.first().startsWith(QStringLiteral("打开服务管理失败！")));
    }

    // threads gives a ThreadStopState for each process, as an int. The label shows each process
    // name that holds "OvexService", with case counted, once per name. It adds "*" when a shown
    // process has a stopped thread or a failed query; a vanished one adds none. Stopped threads in
    // processes that are not shown add no "*". A stopped service shows nothing at all.
    void processMarks_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("threads"); // a ThreadStopState per process
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("shown");
        const int none = int(ThreadStopState::NotStopped);
        const int stopped = int(ThreadStopState::Stopped);
        const int failed = int(ThreadStopState::QueryFailed);
        const int gone = int(ThreadStopState::Gone);
        QTest::newRow("one healthy")
            << QStringList{"OvexService"} << QList<int>{none} << 4 << "[OvexService]";
        QTest::newRow("two of one name, one suspended")
            << QStringList{"OvexService", "OvexService"} << QList<int>{none, stopped} << 4
            << "[OvexService]*";
        QTest::newRow("query failed")
            << QStringList{"OvexService"} << QList<int>{failed} << 4 << "[OvexService]*";
        QTest::newRow("vanished") << QStringList{"OvexService"} << QList<int>{gone} << 4
                                  << "[OvexService]";
        QTest::newRow("others not shown")
            << QStringList{"java", "OvexServiceHelper", "ovexservice"}
            << QList<int>{stopped, none, stopped} << 4 << "[OvexServiceHelper]";
        QTest::newRow("stopped service shows none")
            << QStringList{"OvexService"} << QList<int>{stopped} << 1 << "";
    }
    // Each process is added to the fake layer before the show, and its thread state is stored
    // under the id the layer returns.
    void processMarks()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, threads);
        QFETCH(int, state);
        QFETCH(QString, shown);
        Bench bench;
        bench.addService(QStringLiteral("OvexService1.0"), state);
        for (int i = 0; i < names.size(); ++i)
            bench.layer->threadStates[bench.layer->addProcess(names[i])] =
                ThreadStopState(threads[i]);
        bench.window.show();
        QCOMPARE(bench.text("label_exeFile"), shown);
    }

    // With true, Bench gives the service a program in its own folder under bench.dir, next to a
    // copy of exampleConfig. The folder is therefore the program path without "/OvexService", and
    // the size 65 is read from that file.
    void folderComesFromTheSelectedEntry()
    {
        Bench bench;
        bench.addService(QStringLiteral("OvexService1.0"), ServiceState::Running, true);
        bench.layer->addService(QStringLiteral("OvexService1.1"), ServiceState::Stopped, QString());
        bench.layer->addService(QStringLiteral("OvexService2"), ServiceState::Stopped,
                                QStringLiteral("OvexService"));
        bench.window.show();
        QCOMPARE(bench.window.serviceFolder, bench.dir.filePath("OvexService1.0"));
        QCOMPARE(bench.text("label_path"),
                 bench.dir.filePath("OvexService1.0") + QStringLiteral("/OvexService"));
        QCOMPARE(bench.window.deviceSizeText, QStringLiteral("65"));

        // No program path: no folder, no load (the edited widgets stay).
        bench.setText("lineEdit_portUdp", QStringLiteral("5000"));
        bench.select(1);
        QCOMPARE(bench.window.serviceFolder, QString());
        QCOMPARE(bench.text("label_path"), QString());
        QCOMPARE(bench.text("lineEdit_portUdp"), QStringLiteral("5000"));
        bench.click("pushButton_ok"); // size 65 from the first file: the save is refused
        QCOMPARE(bench.notices.last(), QStringLiteral("VantropeConfig Path error!"));
        // The refused save leaves the first service's file byte for byte as it was.
        QCOMPARE(readAll(bench.configOf("OvexService1.0")), readAll(exampleConfig));

        // A path without separator is the folder itself.
        bench.select(2);
        QCOMPARE(bench.window.serviceFolder, QStringLiteral("OvexService"));
    }

    // The path is shown as plain text, so markup in it appears literally. The link slot is called
    // by name. It cuts its argument the way serviceFolderOf does ("/opt/a/a/a" becomes "/opt/a/a")
    // and asks the layer to show that folder.
    void pathIsShownAsTextAndItsLinkOpensTheFolder()
    {
        Bench bench;
        bench.layer->addService(QStringLiteral("OvexService1.0"), ServiceState::Running,
                                QStringLiteral("/opt/<b>x</b>/OvexService"));
        bench.window.show();
        auto *path = bench.child<QLabel>("label_path");
        QCOMPARE(path->textFormat(), Qt::PlainText);
        QCOMPARE(path->text(), QStringLiteral("/opt/<b>x</b>/OvexService"));
        QVERIFY(QMetaObject::invokeMethod(&bench.window, "on_label_path_linkActivated",
                                          Q_ARG(QString, QStringLiteral("/opt/a/a/a"))));
        QCOMPARE(bench.layer->shownFolders, QStringList{QStringLiteral("/opt/a/a")});
    }

    // With no OvexService listed the labels stay empty. Refresh arms no delay, and Apply and
    // Cancel do nothing, giving neither a notice nor a reload. Listing happens on show, so a
    // service added while hidden appears at the next show.
    void noServiceListed()
    {
        Bench bench;
        bench.addService(QStringLiteral("cron"), ServiceState::Running);
        bench.window.show();
        QCOMPARE(bench.selector()->count(), 0);
        QCOMPARE(bench.text("label_status"), QString());
        QCOMPARE(bench.text("label_path"), QString());
        QCOMPARE(bench.text("label_exeFile"), QString());
        bench.click("pushButton_refresh");
        QVERIFY(!bench.window.refreshDelayTimer.isActive());
        bench.click("pushButton_ok");
        bench.click("pushButton_cancle");
        QVERIFY(bench.notices.isEmpty());
        QVERIFY(!bench.window.applyDelayTimer.isActive());

        bench.window.hide();
        bench.addService(QStringLiteral("OvexService1.0"), ServiceState::Stopped);
        bench.window.show();
        QCOMPARE(bench.selectorItems(), QStringList{QStringLiteral("OvexService1.0")});
    }

    // Before the show the widgets are moved away from their defaults, so any value a load does not
    // set shows as untouched. In the second row, a UDP element without a port empties the port
    // field, the TCP fields are kept because there is no TCP element, level 5 leaves the box at 0
    // and size 40 clears the size box. Every file that cannot be read, has no VantropeConfig, or
    // is one of the hostile shapes changes nothing. The entity file holds about 20,000 references
    // to a 1000-character entity, some 20 million characters if it were expanded.
    void loadingTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");
        // udp on, udp host, udp port, tcp on, tcp host, tcp port, level, tuio, 5cm, size, native
        const QStringList untouched{"0", "9.9.9.9", "9999", "1", "8.8.8.8", "8888",
                                    "0", "0",       "1",    "0", "1"};
        QTest::newRow("full file")
            << readAll(exampleConfig)
            << QStringList{"1", "127.0.0.1", "3333", "0", "127.0.0.1", "3333",
                           "3", "1",         "1",    "1", "0"};
        QTest::newRow("no TUIO5CM, UDP without port, level 5")
            << QByteArray("<VantropeConfig logLevel=\"5\" sizeInch=\"40\"><TUIO enabled=\"1\"/>"
                          "<UDP enabled=\"1\" host=\"1.2.3.4\"/></VantropeConfig>")
            << QStringList{"1", "1.2.3.4", "", "1", "8.8.8.8", "8888", "0", "1", "1", "0", "1"};
        QTest::newRow("not XML") << QByteArray("logLevel=3") << untouched;
        QTest::newRow("no VantropeConfig")
            << QByteArray("<Config><UDP enabled=\"1\" host=\"1.1.1.1\" port=\"1\"/></Config>")
            << untouched;
        QTest::newRow("missing") << QByteArray() << untouched;
        QTest::newRow("document type") << hostilesettings::documentType() << untouched;
        QTest::newRow("internal entity referenced many times")
            << hostilesettings::entityReferencedManyTimes(60 * 1024, 1000) << untouched;
        QTest::newRow("60,000 attributes")
            << hostilesettings::manyAttributes(589 * 1024) << untouched;
    }
    // The "missing" row writes no file at all.
    void loadingTheSettingsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        Bench bench;
        bench.addService(QStringLiteral("OvexService1.0"), ServiceState::Stopped);
        if (!content.isEmpty())
            QVERIFY(writeAll(bench.configOf("OvexService1.0"), content));
        bench.child<QCheckBox>("checkBox_udpEnabled")->setChecked(false);
        bench.setText("lineEdit_ipUdpHost", QStringLiteral("9.9.9.9"));
        bench.setText("lineEdit_portUdp", QStringLiteral("9999"));
        bench.child<QCheckBox>("checkBox_tcpEnabled")->setChecked(true);
        bench.setText("lineEdit_ipTcpHost", QStringLiteral("8.8.8.8"));
        bench.setText("lineEdit_portTcp", QStringLiteral("8888"));
        bench.child<QComboBox>("cmbx_logLever")->setCurrentText(QStringLiteral("0"));
        bench.child<QCheckBox>("checkBox_tuioEn")->setChecked(false);
        bench.child<QCheckBox>("checkBox_size")->setChecked(false);
        bench.child<QCheckBox>("checkBox_wTouchOff")->setChecked(true);
        bench.window.show();
        auto flag = [&](const char *name) { return bench.checked(name) ? "1" : "0"; };
        const QStringList seen{flag("checkBox_udpEnabled"),
                               bench.text("lineEdit_ipUdpHost"),
                               bench.text("lineEdit_portUdp"),
                               flag("checkBox_tcpEnabled"),
                               bench.text("lineEdit_ipTcpHost"),
                               bench.text("lineEdit_portTcp"),
                               bench.child<QComboBox>("cmbx_logLever")->currentText(),
                               flag("checkBox_tuioEn"),
                               flag("checkBox_tuio5cm"),
                               flag("checkBox_size"),
                               flag("checkBox_wTouchOff")};
        QCOMPARE(seen, expected);
        // The port fields' enabled state follows the loaded check boxes, the same way it follows
        // clicks.
        QCOMPARE(bench.enabled("lineEdit_portUdp"), expected[0] == "1");
        QCOMPARE(bench.enabled("lineEdit_portTcp"), expected[3] == "1");
    }

    // Apply writes the edits into the service's file, which holds a Thresholds element as well as
    // the new port. It then clears the form and disables Apply and Cancel until a reload 200 ms
    // later.
    void applySavesThenReloads()
    {
        Bench bench;
        bench.addService(QStringLiteral("OvexService1.0"), ServiceState::Stopped, true);
        bench.window.show();
        bench.setText("lineEdit_portUdp", QStringLiteral("4000"));
        bench.child<QCheckBox>("checkBox_wTouchOff")->setChecked(true);
        bench.click("pushButton_ok");
        QVERIFY(bench.notices.isEmpty());
        const QByteArray saved = readAll(bench.configOf("OvexService1.0"));
        QVERIFY(saved.contains("port=\"4000\""));
        QVERIFY(saved.contains("<Thresholds "));
        // Cleared until the reload; Apply and Cancel wait for it.
        QCOMPARE(bench.text("lineEdit_portUdp"), QString());
        QVERIFY(!bench.checked("checkBox_tuioEn"));
        QVERIFY(!bench.enabled("pushButton_ok") && !bench.enabled("pushButton_cancle"));
        bench.clock.advance(199);
        // The click reaches a disabled button, and the slot is also invoked directly. Neither
        // writes the file again nor brings the reload forward.
        bench.click("pushButton_ok"); // a second Apply within the 200 ms
        QMetaObject::invokeMethod(&bench.window, "on_pushButton_ok_clicked");
        QCOMPARE(readAll(bench.configOf("OvexService1.0")), saved);
        QCOMPARE(bench.text("lineEdit_portUdp"), QString());
        bench.clock.advance(1); // the reload, 200 ms after the first Apply
        QVERIFY(!bench.window.applyDelayTimer.isActive());
        QCOMPARE(bench.text("lineEdit_portUdp"), QStringLiteral("4000"));
        QVERIFY(bench.checked("checkBox_wTouchOff"));
        QVERIFY(bench.enabled("pushButton_ok") && bench.enabled("pushButton_cancle"));
        // The service is stopped, so Apply makes no call to stop or start it.
        QVERIFY(bench.layer->calls.isEmpty()); // a stopped service is neither stopped nor started

        // Cancel brings the file back.
        bench.setText("lineEdit_portUdp", QStringLiteral("5000"));
        bench.click("pushButton_cancle");
        QCOMPARE(bench.text("lineEdit_portUdp"), QStringLiteral("4000"));
    }

    // The checks run in order and the first failure ends Apply. With both values wrong, only the
    // host notice appears. Once the host is valid, port 65536 is refused. The file stays as it was
    // and no reload is armed.
    void applyStopsAtTheFirstFailedCheck()
    {
        Bench bench;
        bench.addService(QStringLiteral("OvexService1.0"), ServiceState::Stopped, true);
        bench.window.show();
        bench.setText("lineEdit_ipUdpHost", QStringLiteral("1.2.3"));
        bench.setText("lineEdit_portUdp", QStringLiteral("65536"));
        bench.click("pushButton_ok");
        QCOMPARE(bench.notices, QStringList{QStringLiteral("Invalid UDP Host IP Address")});
        bench.setText("lineEdit_ipUdpHost", QStringLiteral("1.2.3.4"));
        bench.click("pushButton_ok");
        QCOMPARE(bench.notices.last(), QStringLiteral("UDP Port Number Select: [1024 ~ 65536]"));
        QCOMPARE(readAll(bench.configOf("OvexService1.0")), readAll(exampleConfig));
        QVERIFY(!bench.window.applyDelayTimer.isActive());
    }

    // A file whose root element is not VantropeConfig gives the write error. A file that cannot be
    // parsed, is gone or has one of the hostile shapes gives the XML error.
    void failedSaveKeepsTheEdits_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("no root element")
            << QByteArray("<Config sizeInch=\"65\"/>") << "Write VantropeConfig error!";
        QTest::newRow("unreadable") << QByteArray("<<<") << "Save VantropeConfig XML error!";
        QTest::newRow("gone") << QByteArray() << "Save VantropeConfig XML error!";
        QTest::newRow("document type")
            << hostilesettings::documentType() << "Save VantropeConfig XML error!";
        QTest::newRow("internal entity referenced many times")
            << hostilesettings::entityReferencedManyTimes(60 * 1024, 1000)
            << "Save VantropeConfig XML error!";
        QTest::newRow("60,000 attributes")
            << hostilesettings::manyAttributes(589 * 1024) << "Save VantropeConfig XML error!";
    }
    // The window first loads a good file, and then the file is replaced or removed underneath it.
    // The failed Apply keeps the edits and arms no reload. It leaves the file's bytes as they were
    // and makes no call on the running service.
    void failedSaveKeepsTheEdits()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        Bench bench;
        bench.addService(QStringLiteral("OvexService1.0"), ServiceState::Running, true);
        bench.window.show();
        const QString path = bench.configOf("OvexService1.0");
        if (content.isEmpty())
            QVERIFY(QFile::remove(path));
        else
            QVERIFY(writeAll(path, content));
        bench.setText("lineEdit_portUdp", QStringLiteral("4000"));
        bench.click("pushButton_ok");
        QCOMPARE(bench.notices, QStringList{message});
        QCOMPARE(bench.text("lineEdit_portUdp"), QStringLiteral("4000"));
        QVERIFY(bench.checked("checkBox_tuioEn"));
        QVERIFY(!bench.window.applyDelayTimer.isActive());
        QCOMPARE(readAll(path), content);
        QVERIFY(bench.layer->calls.isEmpty());
        // The window goes on: a readable file loads again.
        QVERIFY(writeAll(path, readAll(exampleConfig)));
        bench.click("pushButton_cancle");
        // 3333 is the port in exampleConfig, so Cancel reloaded the restored file.
        QCOMPARE(bench.text("lineEdit_portUdp"), QStringLiteral("3333"));
    }

    // A named pipe in the file's place: each load of the window (the reload after Apply, Cancel)
    // returns at once and takes nothing from it, Apply says the save failed, and the window goes
    // on once a file is back.
    void aNamedPipeForTheFileHoldsNothingUp()
    {
        Bench bench;
        bench.addService(QStringLiteral("OvexService1.0"), ServiceState::Stopped, true);
        bench.window.show();
        const QString path = bench.configOf("OvexService1.0");
        bench.setText("lineEdit_portUdp", QStringLiteral("4000"));
        bench.click("pushButton_ok");
        QVERIFY(bench.notices.isEmpty());
        const QByteArray saved = readAll(path);
        // The file is swapped for a pipe holding the saved bytes. The pipe is open at both ends,
        // so the window's open neither blocks nor finds it empty.
        QVERIFY(QFile::remove(path));
        HeldPipe pipe(path, saved);
        QVERIFY(pipe.isOpen());
        bench.clock.advance(200); // the reload after Apply
        QVERIFY(!bench.window.applyDelayTimer.isActive());
        QVERIFY(bench.enabled("pushButton_ok") && bench.enabled("pushButton_cancle"));
        // The reload took nothing from the pipe, so the fields stay cleared from the Apply.
        QCOMPARE(bench.text("lineEdit_portUdp"), QString());
        bench.click("pushButton_ok");
        QCOMPARE(bench.notices, QStringList{QStringLiteral("Save VantropeConfig XML error!")});
        // Every byte is still unread: neither the reload nor the failed save read from the pipe.
        QCOMPARE(pipe.unread(), saved);
        // Without a writer, an open that waits for one would never return.
        pipe.release();
        // Even with no writer left, Cancel returns, and it leaves the fields empty.
        bench.click("pushButton_cancle");
        QCOMPARE(bench.text("lineEdit_portUdp"), QString());
        // The pipe is replaced by a regular file again, and the next Cancel loads its port of
        // 4000.
        QVERIFY(QFile::remove(path));
        QVERIFY(writeAll(path, saved));
        bench.click("pushButton_cancle");
        QCOMPARE(bench.text("lineEdit_portUdp"), QStringLiteral("4000"));
    }

    // Both host fields share one rule. A whole address is acceptable and a partial one is
    // intermediate. A trailing line break, a part over 255 or letters are invalid.
    void hostFieldsTakeOnlyAnAddress_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("state");
        QTest::newRow("address") << "192.168.1.20" << int(QValidator::Acceptable);
        QTest::newRow("on the way to one") << "192.168." << int(QValidator::Intermediate);
        QTest::newRow("final line break") << "127.0.0.1\n" << int(QValidator::Invalid);
        QTest::newRow("part over 255") << "10.256" << int(QValidator::Invalid);
        QTest::newRow("letters") << "localhost" << int(QValidator::Invalid);
    }
    void hostFieldsTakeOnlyAnAddress()
    {
        QFETCH(QString, input);
        QFETCH(int, state);
        Bench bench;
        for (const char *name : {"lineEdit_ipUdpHost", "lineEdit_ipTcpHost"}) {
            const QValidator *validator = bench.child<QLineEdit>(name)->validator();
            QVERIFY(validator);
            // Validation runs with the cursor at the end of the text, as while typing.
            int position = input.size();
            QString text = input;
            QCOMPARE(int(validator->validate(text, position)), state);
        }
    }

    // Per the row names, language 1 is English and 2 is Traditional Chinese. Language 0, the
    // source texts, is not checked here.
    void textsInEachLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 1;
        QTest::newRow("Traditional Chinese") << 2;
    }
    void textsInEachLanguage()
    {
        QFETCH(int, language);
        Bench bench;
        languageIndex = language;
        // Two running services also produce the several-running notice, so its translated text
        // joins the texts checked below.
        bench.addService(QStringLiteral("OvexService1.0"), ServiceState::Stopped);
        bench.addService(QStringLiteral("OvexService1.1"), ServiceState::Running);
        bench.addService(QStringLiteral("OvexService1.2"), ServiceState::Running);
        bench.window.show();
        QStringList texts{bench.window.windowTitle()};
        for (QAbstractButton *button : bench.window.findChildren<QAbstractButton *>())
            if (!button->text().isEmpty())
                texts << button->text();
        for (QLabel *label : bench.window.findChildren<QLabel *>())
            texts << label->text();
        texts << bench.child<QGroupBox>("groupBox")->title() << bench.text("label_status");
        auto *table = bench.child<QTableWidget>("serviceTable");
        for (int column = 0; column < 3; ++column)
            texts << table->horizontalHeaderItem(column)->text() << table->item(0, 2)->text();
        texts << bench.notices;
        // Simplified characters that the two other languages never show.
        static const QRegularExpression simplified(
            QStringLiteral("[务选择态启动删开机载当设显状运继暂个检]"));
        static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        for (const QString &text : qAsConst(texts)) {
            QVERIFY2(!text.contains(simplified), qPrintable(text));
            if (language == 1)
                QVERIFY2(!text.contains(han), qPrintable(text));
        }
        // The uninstall text must equal the loaded translation and differ from the source, which
        // proves a translation was loaded and not merely a missing one.
        QCOMPARE(bench.child<QPushButton>("pushButton_uninstall")->text(),
                 translatedIn(language, "卸载当前服务"));
        QVERIFY(bench.child<QPushButton>("pushButton_uninstall")->text() !=
                QStringLiteral("卸载当前服务"));
        // The first running service is selected; the buttons follow the translated status.
        QCOMPARE(bench.text("label_status"), translatedIn(language, "运行"));
        QVERIFY(bench.enabled("pushButton_stop"));
        QVERIFY(!bench.enabled("pushButton_start"));
        // Selecting the stopped service shows its translated status, and the buttons follow that
        // text.
        bench.select(0);
        QCOMPARE(bench.text("label_status"), translatedIn(language, "停止"));
        QVERIFY(bench.enabled("pushButton_start"));
        QVERIFY(!bench.enabled("pushButton_stop"));
    }
};

// QTEST_MAIN creates a full application object, which the widgets in these tests need.
QTEST_MAIN(tst_subw_tuio)
#include "tst_subw_tuio.moc"
