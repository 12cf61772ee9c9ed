// Starting, stopping, restarting, installing and uninstalling TUIO services through the window
// over the fake layer; the Linux layer refuses installers before any side effect.

#include "tuiobench.h"

#include "platform/linuxservicelayer.h"
#include "support/simulatedlinkrig.h"

#include <QSettings>
#include <QTableWidget>

using namespace tuiotest;

namespace {
// The text the window appends to a running service's name when it asks whether to stop that
// service; the tests compare whole questions as name plus this tail, so its trailing blanks count.
const QString confirmTail = QStringLiteral("正在运行，确认要停止该服务吗？       ");
// Three distinct product codes that Workplace::setCodes writes under the three settings keys, so
// an uninstall that read the wrong key would pass a different code and fail the comparison.
const QString codeA = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
const QString codeB = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
const QString codeC = QStringLiteral("{01234567-89ab-cdef-0123-456789abcdef}");

// systemctl answers with one TUIO service installed, for the Linux layer's window.
class CannedSystemctl : public CommandRunner
{
public:
    // Records every argument list and reports a started command with exit code 0. A list-units
    // query gets one loaded, running unit line, and the ExecStart property query gets one path.
    // Any other query gets empty output. The program name and the timeout are ignored.
    CommandOutcome run(const QString &, const QStringList &arguments, int) override
    {
        calls << arguments;
        CommandOutcome outcome;
        outcome.started = true;
        outcome.exitCode = 0;
        if (arguments.contains(QStringLiteral("list-units")))
            outcome.output = "OvexService1.0.service loaded active running Ovex TUIO\n";
        else if (arguments.contains(QStringLiteral("--property=ExecStart")))
            outcome.output = "{ path=/opt/ovex/OvexService ; argv[]=/opt/ovex/OvexService ; }";
        return outcome;
    }
    // Every argument list in call order; the Linux test clears it after showing the window, so
    // only what the buttons cause is counted.
    QList<QStringList> calls;
};

// The working directory and the settings file of one test.
struct Workplace
{
    // Declared before previous and built first; both exist before the constructor body changes the
    // working directory, and the destructor body restores it before this folder is removed.
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    Workplace()
    {
        QDir::setCurrent(dir.path());
        // Points the application folder at the temporary folder too, so the settings file and the
        // files the tests write are found there.
        AppPaths::setAppDirForTests(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("lan"));
    }
    ~Workplace()
    {
        QDir::setCurrent(previous);
        AppPaths::setAppDirForTests(QString());
    }
    // Writes the three product-code keys into the INI settings file that now lies in the temporary
    // folder; the QSettings object is destroyed at the end of the call, which writes the values to
    // disk before a window reads them.
    void setCodes(const QString &code10, const QString &code11, const QString &other)
    {
        QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Tuio/ProductCode10"), code10);
        settings.setValue(QStringLiteral("Tuio/ProductCode11"), code11);
        settings.setValue(QStringLiteral("Tuio/ProductCodeOther"), other);
    }
    // A path in the temporary folder, which is also the working directory, so installers and
    // uninstallers written here are the ones the window finds in the working directory.
    QString file(const QString &name) const { return dir.filePath(name); }
};

// Counts calls to the restart handler that init installs; reset before every test, and a
// successful uninstall must raise it to exactly 1.
int restartRequests = 0;
} // namespace

class tst_tuiocontrol : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so each starts with the index at 0, a
    // zero count, and a handler that only counts restart requests.
    void init()
    {
        languageIndex = 0;
        restartRequests = 0;
        subw_tuio::setRestartHandler([] { ++restartRequests; });
    }
    // Removes the counting handler after every test so none stays installed beyond it.
    void cleanup() { subw_tuio::setRestartHandler({}); }

    // The selector's second entry is OvexServiceB while OvexServiceA runs. A "no" to the stop
    // question must leave the layer untouched and no post-start timer running. A "yes" stops A and
    // sets it to manual start, then starts B with automatic start. The status reads as starting
    // and Stop stays disabled until one post-start step has run.
    void startAsksBeforeStoppingAnotherService()
    {
        Bench bench;
        bench.addService(QStringLiteral("A"), ServiceState::Stopped); // not listed
        bench.addService(QStringLiteral("OvexServiceA"), ServiceState::Running);
        bench.addService(QStringLiteral("OvexServiceB"), ServiceState::Stopped);
        bench.window.show();
        bench.select(1);
        QVERIFY(bench.enabled("pushButton_start"));
        bench.answers = {false};
        bench.click("pushButton_start");
        // Every question asked is recorded in order, and bench.answers supplies the replies in the
        // same order.
        QCOMPARE(bench.questions, QStringList{QStringLiteral("OvexServiceA") + confirmTail});
        QVERIFY(bench.layer->calls.isEmpty());
        QVERIFY(!bench.window.postStartTimer.isActive());

        bench.answers = {true};
        bench.click("pushButton_start");
        QCOMPARE(bench.layer->calls, (QStringList{"stop OvexServiceA", "manual OvexServiceA",
                                                  "start OvexServiceB", "automatic OvexServiceB"}));
        QCOMPARE(bench.text("label_status"), QStringLiteral("正在启动"));
        QCOMPARE(bench.child<QTableWidget>("serviceTable")->item(2, 2)->text(),
                 QStringLiteral("正在启动"));
        QVERIFY(!bench.enabled("pushButton_stop"));
        QVERIFY(bench.window.postStartTimer.isActive());
        // Runs the step the timer would run; one step stops the timer, enables Stop, shows the
        // status as running and keeps B selected.
        bench.window.postStartStep();
        QVERIFY(!bench.window.postStartTimer.isActive());
        QVERIFY(bench.enabled("pushButton_stop"));
        QCOMPARE(bench.text("label_status"), QStringLiteral("运行"));
        QCOMPARE(bench.selector()->currentText(), QStringLiteral("OvexServiceB"));
    }

    // Two other services run: the first question is answered yes and the second no. A's stop has
    // already happened and stays, and B is never started. The refreshed list shows A as stopped.
    void noOnTheSecondOfTwoRunningServices()
    {
        Bench bench;
        bench.addService(QStringLiteral("OvexServiceA"), ServiceState::Running);
        bench.addService(QStringLiteral("OvexServiceB"), ServiceState::Stopped);
        bench.addService(QStringLiteral("OvexServiceC"), ServiceState::Running);
        bench.window.show();
        bench.select(1);
        bench.answers = {true, false};
        bench.click("pushButton_start");
        QCOMPARE(bench.questions.size(), 2);
        QCOMPARE(bench.questions[1], QStringLiteral("OvexServiceC") + confirmTail);
        QCOMPARE(bench.layer->calls, (QStringList{"stop OvexServiceA", "manual OvexServiceA"}));
        QCOMPARE(bench.window.serviceList()[0].stateText, QStringLiteral("停止"));
        QVERIFY(!bench.window.serviceList()[0].running);
        QCOMPARE(bench.layer->service("OvexServiceB")->state, ServiceState::Stopped);
    }

    // A's stop fails after a "yes": one notice without a parent widget, no switch to manual start,
    // no start of B, and the list still shows A running.
    void aFailedStopOfAnotherServiceEndsTheStart()
    {
        Bench bench;
        bench.addService(QStringLiteral("OvexServiceA"), ServiceState::Running);
        bench.addService(QStringLiteral("OvexServiceB"), ServiceState::Stopped);
        bench.layer->failingStops << QStringLiteral("OvexServiceA");
        bench.window.show();
        bench.select(1);
        bench.answers = {true};
        bench.click("pushButton_start");
        QCOMPARE(bench.notices, QStringList{QStringLiteral("停止服务失败!")});
        QCOMPARE(bench.noticeParents, QList<QWidget *>{nullptr});
        QCOMPARE(bench.layer->calls, QStringList{"stop OvexServiceA"});
        QVERIFY(bench.window.serviceList()[0].running);
    }

    // The only service fails to start: no question is asked, and its start type is left alone. The
    // post-start timer runs anyway, and its step enables Stop even though the status stays
    // stopped.
    void aFailedStart()
    {
        Bench bench;
        bench.addService(QStringLiteral("OvexServiceB"), ServiceState::Stopped);
        bench.layer->failingStarts << QStringLiteral("OvexServiceB");
        bench.window.show();
        bench.click("pushButton_start");
        QCOMPARE(bench.notices, QStringList{QStringLiteral("启动服务失败!")});
        QCOMPARE(bench.noticeParents, QList<QWidget *>{nullptr});
        QCOMPARE(bench.layer->calls, QStringList{"start OvexServiceB"}); // no start type change
        QVERIFY(!bench.enabled("pushButton_stop"));
        QVERIFY(bench.window.postStartTimer.isActive());
        bench.window.postStartStep();
        QVERIFY(bench.enabled("pushButton_stop")); // whatever the status says
        QCOMPARE(bench.text("label_status"), QStringLiteral("停止"));
    }

    // Calls the slot by name, so the button's enabled state is not in the way; invokeMethod
    // returns true only when the slot exists. Stopping a stopped service makes no layer call and
    // shows no notice.
    void stopOfAStoppedServiceDoesNothing()
    {
        Bench bench;
        bench.addService(QStringLiteral("OvexServiceA"), ServiceState::Stopped);
        bench.window.show();
        QVERIFY(QMetaObject::invokeMethod(&bench.window, "on_pushButton_stop_clicked"));
        QVERIFY(bench.layer->calls.isEmpty());
        QVERIFY(bench.notices.isEmpty());
    }

    void stopRefreshesTheLinkOnlyWhileItIsNotConnected_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected") << true;
        QTest::newRow("not connected") << false;
    }
    // A frame added after any connection is found only by a scan of the link. The device count
    // grows by one only in the row without a connection, so a stop scans the link only while it is
    // not connected.
    void stopRefreshesTheLinkOnlyWhileItIsNotConnected()
    {
        QFETCH(bool, connected);
        SimulatedLinkRig<> rig;
        if (connected) {
            rig.backend.addFrame();
            QVERIFY(rig.connect());
            QVERIFY(rig.link.connected);
        }
        // The window reaches the link through this global, which is cleared again only after the
        // inner block has destroyed the window.
        HIDSendThread = &rig.link;
        const size_t before = rig.link.Devices.size();
        rig.backend.addFrame(); // found only by a scan
        {
            Bench bench;
            bench.addService(QStringLiteral("OvexServiceA"), ServiceState::Running);
            bench.window.show();
            bench.click("pushButton_stop");
            QCOMPARE(bench.layer->calls, (QStringList{"stop OvexServiceA", "manual OvexServiceA"}));
            QCOMPARE(bench.text("label_status"), QStringLiteral("停止"));
            QVERIFY(bench.notices.isEmpty());
        }
        HIDSendThread = nullptr;
        QCOMPARE(rig.link.Devices.size(), connected ? before : before + 1);
    }

    // Three state reads report the stop as still pending. Apply touches nothing until applyDelayMs
    // has passed. Then A is stopped and set to manual start, and the fields are reloaded. The
    // first restart step only enters the restart phase without querying the state. The next two
    // steps find A still stopping, and the fourth finds it stopped. That step ends the timer and
    // the phase and starts A with automatic start.
    void applyOnARunningServiceStartsItOnceItHasStopped()
    {
        Bench bench;
        bench.addService(QStringLiteral("OvexServiceA"), ServiceState::Running, true);
        bench.layer->stopPendingReads = 3;
        bench.window.show();
        bench.setText("lineEdit_portUdp", QStringLiteral("4000"));
        bench.click("pushButton_ok");
        QVERIFY(bench.layer->calls.isEmpty());
        bench.clock.advance(subw_tuio::applyDelayMs); // the delayed call after Apply
        QCOMPARE(bench.layer->calls, (QStringList{"stop OvexServiceA", "manual OvexServiceA"}));
        QCOMPARE(bench.text("lineEdit_portUdp"), QStringLiteral("4000")); // reloaded
        QVERIFY(bench.window.restartStepTimer.isActive());
        bench.clock.advance(subw_tuio::restartStepMs);
        QVERIFY(bench.window.restartPhase);
        QCOMPARE(bench.layer->stateQueries, 0);
        bench.clock.advance(subw_tuio::restartStepMs); // still stopping
        bench.clock.advance(subw_tuio::restartStepMs);
        QCOMPARE(bench.layer->calls.size(), 2);
        QVERIFY(bench.window.restartStepTimer.isActive());
        bench.clock.advance(subw_tuio::restartStepMs); // stopped now
        QVERIFY(!bench.window.restartStepTimer.isActive());
        QVERIFY(!bench.window.restartPhase);
        QCOMPARE(bench.layer->calls, (QStringList{"stop OvexServiceA", "manual OvexServiceA",
                                                  "start OvexServiceA", "automatic OvexServiceA"}));
        QVERIFY(bench.notices.isEmpty());
    }

    // A stop that stays pending beyond restartStepLimit steps ends the restart: the timer stops, a
    // start-failure notice appears, and A is never started.
    void aStopThatNeverEndsGivesUp()
    {
        Bench bench;
        bench.addService(QStringLiteral("OvexServiceA"), ServiceState::Running, true);
        bench.layer->stopPendingReads = 1000;
        bench.window.show();
        bench.window.restart();
        bench.clock.advance((subw_tuio::restartStepLimit + 1) * subw_tuio::restartStepMs);
        QVERIFY(!bench.window.restartStepTimer.isActive());
        QCOMPARE(bench.notices, QStringList{QStringLiteral("启动服务失败!")});
        QCOMPARE(bench.layer->calls, (QStringList{"stop OvexServiceA", "manual OvexServiceA"}));
    }

    // The list read right after the stop may still show the service running: the start that
    // follows asks only about the other services.
    void restartWithAListThatLagsOneRead_data()
    {
        QTest::addColumn<bool>("otherRuns");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("alone") << false << QStringList()
                               << QStringList{"stop OvexServiceA", "manual OvexServiceA",
                                              "start OvexServiceA", "automatic OvexServiceA"};
        QTest::newRow("another runs")
            << true << QStringList{"OvexServiceB" + confirmTail}
            << QStringList{"stop OvexServiceA",   "manual OvexServiceA", "stop OvexServiceB",
                           "manual OvexServiceB", "start OvexServiceA",  "automatic OvexServiceA"};
    }
    // With the list one read behind, A still shows as running right after its stop. Within two
    // steps the start runs and asks only about B, when B runs. B is stopped before A starts, and
    // the status shows starting.
    void restartWithAListThatLagsOneRead()
    {
        QFETCH(bool, otherRuns);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, calls);
        Bench bench;
        bench.addService(QStringLiteral("OvexServiceA"), ServiceState::Running, true);
        if (otherRuns)
            bench.addService(QStringLiteral("OvexServiceB"), ServiceState::Running);
        bench.layer->listLagsOneRead = true;
        bench.window.show();
        QCOMPARE(bench.selector()->currentText(), QStringLiteral("OvexServiceA"));
        bench.click("pushButton_ok");
        bench.clock.advance(subw_tuio::applyDelayMs);
        // The first two expected calls, A's stop and manual start, are the only ones made before
        // any restart step.
        QCOMPARE(bench.layer->calls, calls.mid(0, 2));
        QVERIFY(bench.window.serviceList()[0].running); // the list is behind
        // Set before the steps, because the question about B is asked during them.
        bench.answers = {true};
        bench.clock.advance(2 * subw_tuio::restartStepMs);
        QVERIFY(!bench.window.restartStepTimer.isActive());
        QCOMPARE(bench.questions, questions);
        QCOMPARE(bench.layer->calls, calls);
        QCOMPARE(bench.layer->service("OvexServiceA")->state, ServiceState::Running);
        QCOMPARE(bench.text("label_status"), QStringLiteral("正在启动"));
    }

    // Without the 1.0 package the click gives one notice with the package's full path in the
    // working directory, and no layer call. With the 1.1 package present, no question is asked:
    // every running service, A and C, is stopped and set to manual start before the install, and
    // the status is refreshed.
    void install()
    {
        Workplace work;
        Bench bench;
        bench.addService(QStringLiteral("OvexServiceA"), ServiceState::Running);
        bench.addService(QStringLiteral("OvexServiceB"), ServiceState::Stopped);
        bench.addService(QStringLiteral("OvexServiceC"), ServiceState::Running);
        bench.window.show();
        // Cleared after show so that only notices caused by the clicks are compared.
        bench.notices.clear();
        bench.click("pushButton_install10");
        QCOMPARE(bench.notices,
                 QStringList{QStringLiteral("未找到安装包：") +
                             work.file(QStringLiteral("OvexServiceInstallerTUIO1.0.msi"))});
        QVERIFY(bench.layer->calls.isEmpty());

        QVERIFY(writeAll(work.file(QStringLiteral("OvexServiceInstallerTUIO1.1.msi")), "msi"));
        bench.notices.clear();
        bench.click("pushButton_install11");
        QVERIFY(bench.questions.isEmpty());
        QCOMPARE(bench.layer->calls,
                 (QStringList{"stop OvexServiceA", "manual OvexServiceA", "stop OvexServiceC",
                              "manual OvexServiceC",
                              "install " + work.file("OvexServiceInstallerTUIO1.1.msi")}));
        QVERIFY(bench.notices.isEmpty());
        QCOMPARE(bench.text("label_status"), QStringLiteral("停止")); // refreshed
    }

    void uninstall_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("inWorkingDirectory");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("code");
        QTest::newRow("1.0 from the working directory") << "OvexService1.0" << true << 0 << codeA;
        QTest::newRow("1.1 from the service folder") << "OvexService1.1" << false << 0 << codeB;
        QTest::newRow("any other name") << "OvexService2" << true << 0 << codeC;
        QTest::newRow("failing uninstaller") << "OvexService1.0" << false << 1603 << codeA;
    }
    // The service name picks the code: 1.0 reads ProductCode10 (codeA), 1.1 reads ProductCode11
    // (codeB), any other name reads ProductCodeOther (codeC). When the working directory holds an
    // uninstaller, it is used rather than the one in the service's folder. The service is always
    // stopped and set to manual start first. Exit code 0 asks for exactly one restart, and 1603
    // gives a notice naming the code and no restart.
    void uninstall()
    {
        QFETCH(QString, service);
        QFETCH(bool, inWorkingDirectory);
        QFETCH(int, exitCode);
        QFETCH(QString, code);
        Workplace work;
        work.setCodes(codeA, codeB, codeC);
        Bench bench;
        bench.addService(service, ServiceState::Running);
        bench.layer->uninstallerExitCode = exitCode;
        const QString folder = bench.dir.filePath(service);
        const QString uninstaller = inWorkingDirectory ? work.file(QStringLiteral("uninstall.exe"))
                                                       : folder + QStringLiteral("/uninstall.exe");
        QVERIFY(writeAll(uninstaller, "exe"));
        // A second uninstaller with other content in the service folder, so the expected call path
        // proves which one was chosen.
        if (inWorkingDirectory)
            QVERIFY(writeAll(folder + QStringLiteral("/uninstall.exe"), "other"));
        bench.window.show();
        bench.click("pushButton_uninstall");
        QCOMPARE(bench.layer->calls, (QStringList{"stop " + service, "manual " + service,
                                                  "uninstall " + uninstaller + " " + code}));
        if (exitCode == 0) {
            QCOMPARE(bench.notices, QStringList{QStringLiteral("卸载完成，需要重新启动此工具！")});
            QCOMPARE(restartRequests, 1);
        } else {
            QCOMPARE(bench.notices, QStringList{QStringLiteral("卸载失败：exit code 1603")});
            QCOMPARE(restartRequests, 0);
        }
    }

    void uninstallNeedsAValidCodeAndAnUninstaller_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("uninstaller");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing code")
            << QString() << true << "产品代码设置无效：Tuio/ProductCode10";
        QTest::newRow("no braces") << "11111111-2222-3333-4444-555555555555" << true
                                   << "产品代码设置无效：Tuio/ProductCode10";
        QTest::newRow("quote inside") << "{11111111-2222-3333-4444-5555555555\"5}" << true
                                      << "产品代码设置无效：Tuio/ProductCode10";
        QTest::newRow("final line break") << codeA + "\n"
                                          << true << "产品代码设置无效：Tuio/ProductCode10";
        QTest::newRow("no uninstaller") << codeA << false << "卸载失败：uninstall.exe";
    }
    // An empty code, a code without braces, one with a quote inside, or one ending in a line break
    // gives a notice naming the ProductCode10 key. A valid code with no uninstaller gives a notice
    // naming uninstall.exe. In every row the service is not even stopped, and no restart is asked
    // for.
    void uninstallNeedsAValidCodeAndAnUninstaller()
    {
        QFETCH(QString, code);
        QFETCH(bool, uninstaller);
        QFETCH(QString, message);
        Workplace work;
        work.setCodes(code, codeB, codeC);
        Bench bench;
        bench.addService(QStringLiteral("OvexService1.0"), ServiceState::Running);
        if (uninstaller)
            QVERIFY(writeAll(work.file(QStringLiteral("uninstall.exe")), "exe"));
        bench.window.show();
        bench.click("pushButton_uninstall");
        QCOMPARE(bench.notices, QStringList{message});
        QVERIFY(bench.layer->calls.isEmpty());
        QCOMPARE(restartRequests, 0);
    }

    // Both the uninstaller and an installer exist, and the codes are valid, so the refusal cannot
    // come from a missing file or code. The selector shows the unit from list-units without its
    // .service suffix.
    void linuxRefusesInstallersBeforeAnySideEffect()
    {
        Workplace work;
        work.setCodes(codeA, codeB, codeC);
        QVERIFY(writeAll(work.file(QStringLiteral("uninstall.exe")), "exe"));
        QVERIFY(writeAll(work.file(QStringLiteral("OvexServiceInstallerTUIO1.0.msi")), "msi"));
        auto runner = std::make_shared<CannedSystemctl>();
        auto layer = std::make_shared<LinuxServiceLayer>(runner);
        subw_tuio window(nullptr, layer);
        QStringList notices;
        setNoticeHandlerForTests([&](QWidget *, const QString &text) { notices << text; });
        window.show();
        QCOMPARE(window.findChild<QComboBox *>("cmbx_devices")->currentText(),
                 QStringLiteral("OvexService1.0"));
        // Cleared after show so that the count below covers only the three clicks, each of which
        // must give the unsupported notice without running systemctl.
        runner->calls.clear();
        for (const char *button :
             {"pushButton_install10", "pushButton_install11", "pushButton_uninstall"})
            QTest::mouseClick(window.findChild<QPushButton *>(button), Qt::LeftButton);
        // The window is hidden and the notice handler removed before the comparisons, since a
        // failing QCOMPARE returns at once.
        window.hide();
        setNoticeHandlerForTests({});
        const QString unsupported = QStringLiteral("此系统不支持安装包和卸载程序。");
        QCOMPARE(notices, (QStringList{unsupported, unsupported, unsupported}));
        QCOMPARE(runner->calls.size(), 0);
        QCOMPARE(restartRequests, 0);
    }
};

// Builds a QApplication, which the widgets in these tests need.
QTEST_MAIN(tst_tuiocontrol)
#include "tst_tuiocontrol.moc"
