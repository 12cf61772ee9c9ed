// The bridge programs: started from the service folder with argument lists, ended by process
// (the OSC bridge's own java processes only), start-up files removed; through the window and
// through the widget-free calls over the fake layer, and with real processes over the Linux
// layer.

#include "tuiobench.h"

#include "platform/linuxservicelayer.h"
#include "tuio/tuiobridges.h"

#include <QProcess>

#include <algorithm>

using namespace tuiotest;

namespace {
// A running service whose folder holds both bridges.
struct BridgeBench : Bench
{
    // Path of the service folder under the bench's dir; the rows that use it may put blanks,
    // quotes and shell characters in its name.
    QString folder;
    // The service is always registered as OvexService1.0, whatever folderName is, so only the
    // folder's path changes between rows. The constructor also writes the start-up script and the
    // UDP-TCP bridge program where the window looks for them.
    explicit BridgeBench(const QString &folderName = QStringLiteral("OvexService1.0"),
                         int state = ServiceState::Running)
    {
        folder = dir.filePath(folderName);
        // The program path lies inside the folder, so the window takes the service folder from it;
        // a service added without one has no folder.
        layer->addService(QStringLiteral("OvexService1.0"), state,
                          folder + QStringLiteral("/OvexService"));
        // The script's content is never run by these tests; only its path reaching /bin/sh is
        // checked.
        writeAll(folder + QStringLiteral("/tuioIni.sh"), "java -jar KXFloscV2.jar\n");
        writeAll(folder + QStringLiteral("/flash_bridges/udp-tcp-bridge-linux/udp-tcp-bridge"),
                 "bridge");
    }
};

// The Linux layer, blind to every java process this test did not start (so nobody else's can be
// hit), with its autostart folder in a temporary folder; it notes the processes it ends.
class OwnJavaLayer : public LinuxServiceLayer
{
public:
    // Pids of the java processes this test started itself; only these survive the filter in
    // processSnapshot.
    QList<qint64> own;
    QString autostart;
    // Every pid handed to endProcessTree, in call order, whether or not ending it succeeds.
    QList<qint64> ended;

    // Takes the real snapshot from the Linux layer, then drops each java process whose pid is not
    // in own; processes of any other name pass through untouched.
    ServiceResult<std::vector<ProcessEntry>> processSnapshot() override
    {
        ServiceResult<std::vector<ProcessEntry>> snapshot = LinuxServiceLayer::processSnapshot();
        // A process is foreign when its executable name contains the java process name and its pid
        // was not noted in own.
        auto foreign = [this](const ProcessEntry &process) {
            return process.exeName.contains(TuioBridgeNames::javaProcess) &&
                   !own.contains(process.pid);
        };
        // Erase-remove keeps the order of the remaining entries and leaves the snapshot's status
        // as the base layer returned it.
        snapshot.value.erase(std::remove_if(snapshot.value.begin(), snapshot.value.end(), foreign),
                             snapshot.value.end());
        return snapshot;
    }
    ServiceStatus endProcessTree(const ProcessEntry &process) override
    {
        // Noted before delegating, so a test can tell which processes were aimed at even if ending
        // one fails.
        ended << process.pid;
        return LinuxServiceLayer::endProcessTree(process);
    }
    ServiceResult<QString> autostartFolder() override { return autostart; }
};

// Starts the stand-in java with this command line (argument 0 included) in the folder; true
// once it runs under its own name.
bool startJava(QProcess &process, const QStringList &commandLine, const QString &folder)
{
    // The working directory set here is what the snapshot later reports for the process.
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("/bin/bash"),
                  QStringList{QStringLiteral("-c"), QStringLiteral("exec -a \"$0\" \"$@\""),
                              commandLine.first(), QStringLiteral(STANDIN_JAVA)} +
                      commandLine.mid(1));
    // Waiting for the first output as well as the start means exec has finished and the process
    // shows its new command line; either wait timing out after 5 s gives false.
    return process.waitForStarted(5000) && process.waitForReadyRead(5000);
}
} // namespace

// Each test function builds its own bench or layer, so no state carries between them except what
// init resets.
class tst_tuiobridges : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function, so each starts from the same language index whatever an
    // earlier test changed.
    void init() { languageIndex = 0; }

    // The second row's folder name holds characters a shell would split or expand; it must still
    // arrive as one unchanged path.
    void bridgesStartFromTheServiceFolder_data()
    {
        QTest::addColumn<QString>("folderName");
        QTest::newRow("plain") << "OvexService1.0";
        QTest::newRow("blanks, quote, substitution, semicolon") << "Ovex \"x\" $(x); y";
    }
    void bridgesStartFromTheServiceFolder()
    {
        QFETCH(QString, folderName);
        BridgeBench bench(folderName);
        bench.window.show();
        // The window takes the service folder from the registered program's path.
        QCOMPARE(bench.window.serviceFolder, bench.folder);
        bench.click("pushButton_startFlosc");
        bench.click("pushButton_startUdpTcpBridge");
        // No notice means neither start reported a failure.
        QVERIFY(bench.notices.isEmpty());
        QCOMPARE(int(bench.layer->detachedStarts.size()), 2);
        const FakeServiceLayer::DetachedStart &flosc = bench.layer->detachedStarts[0];
        // The OSC bridge is started as /bin/sh with the script's path as its only argument, so the
        // folder name is never parsed by a shell.
        QCOMPARE(flosc.program, QStringLiteral("/bin/sh"));
        QCOMPARE(flosc.arguments, QStringList{bench.folder + QStringLiteral("/tuioIni.sh")});
        QCOMPARE(flosc.workingDirectory, bench.folder);
        const FakeServiceLayer::DetachedStart &bridge = bench.layer->detachedStarts[1];
        const QString bridgeFolder = bench.folder + "/flash_bridges/udp-tcp-bridge-linux";
        // The UDP-TCP bridge is started directly, with no arguments, from its own folder rather
        // than the service folder.
        QCOMPARE(bridge.program, bridgeFolder + "/udp-tcp-bridge");
        QCOMPARE(bridge.arguments, QStringList());
        QCOMPARE(bridge.workingDirectory, bridgeFolder);
    }

    // Three cases where nothing may start: a stopped service, a running service with no folder,
    // and no service at all.
    void bridgesStartOnlyForARunningServiceWithAFolder()
    {
        {
            BridgeBench stopped(QStringLiteral("OvexService1.0"), ServiceState::Stopped);
            stopped.window.show();
            QVERIFY(!stopped.enabled("pushButton_startFlosc"));
            // Calling the slots directly gets past the disabled button; they must still refuse to
            // start anything.
            QMetaObject::invokeMethod(&stopped.window, "on_pushButton_startFlosc_clicked");
            QMetaObject::invokeMethod(&stopped.window, "on_pushButton_startUdpTcpBridge_clicked");
            QVERIFY(stopped.layer->detachedStarts.empty());
        }
        {
            Bench noFolder;
            // No program path is given, so the window knows no service folder and the click does
            // nothing, with no notice.
            noFolder.layer->addService(QStringLiteral("OvexService1.0"), ServiceState::Running);
            noFolder.window.show();
            noFolder.click("pushButton_startFlosc");
            QVERIFY(noFolder.layer->detachedStarts.empty());
            QVERIFY(noFolder.notices.isEmpty());
        }
        {
            Bench empty;
            empty.window.show();
            QMetaObject::invokeMethod(&empty.window, "on_pushButton_startFlosc_clicked");
            // With no service the slot must not even reach the layer.
            QVERIFY(empty.layer->calls.isEmpty());
        }
    }

    void aMissingBridgeIsReported()
    {
        BridgeBench bench;
        // With the script gone the click reports the missing path in one notice and starts
        // nothing.
        QVERIFY(QFile::remove(bench.folder + QStringLiteral("/tuioIni.sh")));
        bench.window.show();
        bench.click("pushButton_startFlosc");
        QCOMPARE(bench.notices, QStringList{QStringLiteral("无法启动桥接程序：") + bench.folder +
                                            QStringLiteral("/tuioIni.sh")});
        QVERIFY(bench.layer->detachedStarts.empty());
    }

    void findProcessIdsByName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("indexes");
        // The first and last processes share one name and both are found; the second contains the
        // text inside its name and is found as well.
        QTest::newRow("exact and prefixed") << "udp-tcp-bridge" << QList<int>{0, 1, 3};
        // Matching is case-sensitive: "UDP" finds only the upper-case name.
        QTest::newRow("case-sensitive") << "UDP" << QList<int>{2};
        QTest::newRow("none") << "flosc" << QList<int>{};
    }
    void findProcessIdsByName()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, indexes);
        FakeServiceLayer layer;
        QList<qint64> all;
        for (const char *name :
             {"udp-tcp-bridge", "x-udp-tcp-bridge", "UDP-TCP-BRIDGE", "udp-tcp-bridge"})
            all << layer.addProcess(QString::fromLatin1(name));
        QList<qint64> expected;
        for (int index : indexes)
            expected << all[index];
        QList<qint64> ids;
        // The result is true exactly when at least one id was found; ids come back in the order
        // the processes were added.
        QCOMPARE(findProcessIds(layer, text, ids), !indexes.isEmpty());
        QCOMPARE(ids, expected);
    }

    void removingTheOscBridgeAutostart()
    {
        BridgeBench bench;
        QTemporaryDir autostart;
        bench.layer->autostart = autostart.path();
        for (const QString &name : TuioBridgeNames::floscStartupFiles)
            QVERIFY(writeAll(autostart.filePath(name), "x"));
        // Java started from the service folder with the bridge's jar there; it and its child below
        // must end.
        const qint64 bridgeJava = bench.layer->addProcess(
            QStringLiteral("java"), 1, {"java", "-jar", bench.folder + "/KXFloscV2.jar"},
            bench.folder);
        const qint64 bridgeChild = bench.layer->addProcess(QStringLiteral("sh"), bridgeJava);
        // Started elsewhere, but it runs the bridge's own archive name, so it ends too.
        const qint64 startedByJar = bench.layer->addProcess(
            QStringLiteral("java"), 1, {"java", "-jar", "/home/u/Startup/KXFloscV2.jar"}, "/");
        const qint64 unrelated = bench.layer->addProcess(
            QStringLiteral("java"), 1, {"java", "-jar", "/opt/ide/ide.jar"}, "/opt/ide");
        // Its folder only begins with the service folder's path followed by "2", which must not
        // count as the service folder.
        const qint64 neighbour =
            bench.layer->addProcess(QStringLiteral("java"), 1,
                                    {"java", "-jar", bench.folder + "2/x.jar"}, bench.folder + "2");
        bench.window.show();
        bench.click("pushButton_uninstall_flosc");
        QCOMPARE(bench.notices, QStringList{QStringLiteral("删除 flosc 成功！       ")});
        QVERIFY(!bench.layer->hasProcess(bridgeJava));
        QVERIFY(!bench.layer->hasProcess(bridgeChild));
        QVERIFY(!bench.layer->hasProcess(startedByJar));
        QVERIFY(bench.layer->hasProcess(unrelated));
        QVERIFY(bench.layer->hasProcess(neighbour));
        // Every start-up file in the autostart folder is removed.
        QVERIFY(QDir(autostart.path()).isEmpty());
        // A finished removal arms the delayed refresh.
        QVERIFY(bench.window.refreshDelayTimer.isActive()); // 刷 新 follows

        // Nothing left to do is a success too.
        bench.clock.advance(subw_tuio::refreshDelayMs);
        QVERIFY(!bench.window.refreshDelayTimer.isActive());
        bench.notices.clear();
        // With no matching process and no start-up file left, the removal still reports success.
        bench.click("pushButton_uninstall_flosc");
        QCOMPARE(bench.notices, QStringList{QStringLiteral("删除 flosc 成功！       ")});
    }

    // The rows pin down the rules: a working folder equal to the service folder after cleaning
    // counts, but not a folder below it, and not when both are the root folder. A jar straight
    // inside the service folder counts, relative jars resolved against a working folder other than
    // root. The archive named KXFloscV2.jar counts anywhere, even with no service folder, but not
    // as part of a longer name. Anything not started with -jar never counts.
    void belongsToTheOscBridge_data()
    {
        QTest::addColumn<QString>("serviceFolder");
        QTest::addColumn<QString>("workingFolder");
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<bool>("belongs");
        const QString folder = QStringLiteral("/opt/ovex");
        const QStringList app{"java", "-jar", "/srv/app.jar"};
        QTest::newRow("started by the script")
            << folder << folder << QStringList{"java", "-jar", "KXFloscV2.jar"} << true;
        QTest::newRow("in the service folder, written unclean")
            << folder + "/"
            << "/opt/x/../ovex/." << app << true;
        QTest::newRow("in a folder under the service folder")
            << folder << "/opt/ovex/lib" << app << false;
        QTest::newRow("in the root folder, the service folder too") << "/"
                                                                    << "/" << app << false;
        QTest::newRow("a jar in the service folder")
            << folder << "/" << QStringList{"java", "-jar", "/opt/ovex/flosc.jar"} << true;
        QTest::newRow("a jar in the root folder, the service folder")
            << "/"
            << "/srv" << QStringList{"java", "-jar", "/flosc.jar"} << true;
        // ../flosc.jar from /opt/ovex/lib resolves to /opt/ovex/flosc.jar, straight inside the
        // service folder.
        QTest::newRow("a relative jar, from its working folder")
            << folder << "/opt/ovex/lib" << QStringList{"java", "-jar", "../flosc.jar"} << true;
        QTest::newRow("a relative jar from the root folder, the service folder")
            << "/"
            << "/" << QStringList{"java", "-jar", "app.jar"} << false;
        QTest::newRow("a relative jar from the root folder, into the service folder")
            << folder << "/" << QStringList{"java", "-jar", "opt/ovex/flosc.jar"} << false;
        QTest::newRow("a relative jar, no working folder known")
            << folder << "" << QStringList{"java", "-jar", "flosc.jar"} << false;
        QTest::newRow("a jar climbing out")
            << folder << "/" << QStringList{"java", "-jar", "/opt/ovex/../ovexx/app.jar"} << false;
        QTest::newRow("a jar in a folder whose name goes on")
            << folder << "/" << QStringList{"java", "-jar", "/opt/ovexx/app.jar"} << false;
        QTest::newRow("a jar in a folder under the service folder")
            << folder << "/" << QStringList{"java", "-jar", "/opt/ovex/lib/app.jar"} << false;
        QTest::newRow("not a jar")
            << folder << "/" << QStringList{"java", "-cp", "/opt/ovex/classes", "Main"} << false;
        QTest::newRow("the runtime in the service folder")
            << "/usr/bin"
            << "/" << QStringList{"/usr/bin/java", "-jar", "/srv/app.jar"} << false;
        QTest::newRow("the bridge's archive anywhere")
            << folder << "/home/u" << QStringList{"java", "-jar", "/home/u/Startup/KXFloscV2.jar"}
            << true;
        QTest::newRow("the bridge's archive, no service folder")
            << ""
            << "" << QStringList{"java", "-jar", "KXFloscV2.jar"} << true;
        QTest::newRow("the archive's name inside another")
            << folder << "/" << QStringList{"java", "-jar", "/srv/KXFloscV2.jar.old"} << false;
    }
    void belongsToTheOscBridge()
    {
        QFETCH(QString, serviceFolder);
        QFETCH(QString, workingFolder);
        QFETCH(QStringList, commandLine);
        QFETCH(bool, belongs);
        // Pid and executable name are fixed, so only the folders and the command line decide each
        // row.
        ProcessEntry process;
        process.pid = 100;
        process.exeName = QStringLiteral("java");
        process.arguments = commandLine;
        process.workingDirectory = workingFolder;
        QCOMPARE(belongsToFlosc(process, serviceFolder), belongs);
    }

    // The service's program in a folder others share: a java process of another program
    // survives, the bridge's own ends.
    void onlyTheBridgesOwnJavaEnds_data()
    {
        QTest::addColumn<QString>("serviceFolder");
        QTest::addColumn<QStringList>("otherCommandLine");
        QTest::addColumn<QStringList>("bridgeCommandLine");
        const QStringList app{"/usr/bin/java", "-jar", "/srv/app.jar"};
        const QStringList bridge{"java", "-jar", "KXFloscV2.jar"};
        // ExecStart=/usr/bin/java -jar /opt/ovex/OvexService.jar
        QTest::newRow("/usr/bin") << "/usr/bin" << app << bridge;
        QTest::newRow("/usr/bin, the service itself")
            << "/usr/bin" << QStringList{"/usr/bin/java", "-jar", "/opt/ovex/OvexService.jar"}
            << bridge;
        QTest::newRow("root folder") << "/" << app << bridge;
    }
    void onlyTheBridgesOwnJavaEnds()
    {
        QFETCH(QString, serviceFolder);
        QFETCH(QStringList, otherCommandLine);
        QFETCH(QStringList, bridgeCommandLine);
        // Real processes over the Linux layer; only the two started here are visible to the code
        // under test.
        QTemporaryDir autostart;
        for (const QString &name : TuioBridgeNames::floscStartupFiles)
            QVERIFY(writeAll(autostart.filePath(name), "x"));
        OwnJavaLayer layer;
        layer.autostart = autostart.path();
        QProcess other, bridge;
        // Started from the root folder, the way a daemon would be.
        QVERIFY(startJava(other, otherCommandLine, QStringLiteral("/"))); // as a daemon runs
        QVERIFY(startJava(bridge, bridgeCommandLine, serviceFolder));     // as the script runs it
        // Set only after both have started, since their pids are known only then.
        layer.own = {other.processId(), bridge.processId()};
        // The system shows them as the programs they stand in for.
        int seen = 0;
        for (const ProcessEntry &process : layer.processSnapshot().value) {
            const bool isOther = process.pid == other.processId();
            if (!isOther && process.pid != bridge.processId())
                continue;
            ++seen;
            QVERIFY(process.exeName.contains(TuioBridgeNames::javaProcess));
            QCOMPARE(process.arguments, isOther ? otherCommandLine : bridgeCommandLine);
            QCOMPARE(process.workingDirectory, isOther ? QStringLiteral("/") : serviceFolder);
        }
        QCOMPARE(seen, 2);

        // Called without the window; found counts the processes judged to belong to the OSC
        // bridge, here just the one.
        const BridgeReport report = removeFloscAutostart(layer, serviceFolder);
        QVERIFY2(report.ok(), qPrintable(report.failures.join("; ")));
        QCOMPARE(report.found, 1);
        // Only the bridge's pid was aimed at; the other java process sharing the runtime's folder
        // was never touched.
        QCOMPARE(layer.ended, QList<qint64>{bridge.processId()});
        QVERIFY(bridge.waitForFinished(5000));
        // The bridge ended by a signal, hence a crash exit rather than a normal one.
        QCOMPARE(bridge.exitStatus(), QProcess::CrashExit);
        // Alive until its input closes, then it ends on its own.
        QCOMPARE(other.state(), QProcess::Running);
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(5000));
        // A normal exit shows the other process was never signalled.
        QCOMPARE(other.exitStatus(), QProcess::NormalExit);
        QVERIFY(QDir(autostart.path()).isEmpty());
    }

    // One start-up file that cannot be removed and one java process that cannot be ended must
    // produce one failure notice naming both.
    void removalThatFailsSaysSo()
    {
        BridgeBench bench;
        QTemporaryDir autostart;
        bench.layer->autostart = autostart.path();
        const QString jar = autostart.filePath(TuioBridgeNames::floscJar);
        QVERIFY(writeAll(jar, "x"));
        // The fake layer refuses to remove paths in unremovable; unendable does the same for pids.
        bench.layer->unremovable << jar;
        const qint64 java =
            bench.layer->addProcess(QStringLiteral("java"), 1, {"java", "-jar", "KXFloscV2.jar"});
        bench.layer->unendable << java;
        bench.window.show();
        bench.click("pushButton_uninstall_flosc");
        QCOMPARE(bench.notices.size(), 1);
        QVERIFY2(bench.notices.first().startsWith(QStringLiteral("删除 flosc 开机启动失败：")),
                 qPrintable(bench.notices.first()));
        QVERIFY(bench.notices.first().contains(jar));
        // The failure notice names the stuck process by its pid.
        QVERIFY(bench.notices.first().contains(QString::number(java)));
    }

    void stoppingTheUdpTcpBridge()
    {
        BridgeBench bench;
        bench.window.show();
        // With no bridge process running, stopping still reports success.
        bench.click("pushButton_uninstall_udpTcpBridge");
        QCOMPARE(bench.notices, QStringList{QStringLiteral("停止 UDP-TCP-Brudge 成功！       ")});

        const qint64 bridge = bench.layer->addProcess(QStringLiteral("udp-tcp-bridge"));
        const qint64 stuck = bench.layer->addProcess(QStringLiteral("my-udp-tcp-bridge"));
        // Both names contain the bridge's name, so both are aimed at; only the stuck one survives.
        bench.layer->unendable << stuck;
        bench.window.refreshSettings();
        bench.notices.clear();
        bench.click("pushButton_uninstall_udpTcpBridge");
        QVERIFY(!bench.layer->hasProcess(bridge));
        QCOMPARE(bench.notices.size(), 1);
        // The one notice carries the failure prefix although the other bridge process did end.
        QVERIFY(bench.notices.first().startsWith(QStringLiteral("停止 UDP-TCP-Bridge 失败：")));
    }
};

// The test class is declared in this file, so its moc output has to be included here for Q_OBJECT
// to link.
QTEST_MAIN(tst_tuiobridges)
#include "tst_tuiobridges.moc"
