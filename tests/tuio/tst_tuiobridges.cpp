// The bridge programs: started from the service folder with argument lists, ended by process
// (the OSC bridge's own java processes only), start-up files removed; through the window and
// through the widget-free calls over the fake layer.

#include "tuiobench.h"

#include "tuio/tuiobridges.h"

using namespace tuiotest;

namespace {
// A running service whose folder holds both bridges.
struct BridgeBench : Bench
{
    QString folder;
    explicit BridgeBench(const QString &folderName = QStringLiteral("OvexService1.0"),
                         int state = ServiceState::Running)
    {
        folder = dir.filePath(folderName);
        layer->addService(QStringLiteral("OvexService1.0"), state,
                          folder + QStringLiteral("/OvexService"));
        writeAll(folder + QStringLiteral("/tuioIni.sh"), "java -jar KXFloscV2.jar\n");
        writeAll(folder + QStringLiteral("/flash_bridges/udp-tcp-bridge-linux/udp-tcp-bridge"),
                 "bridge");
    }
};
} // namespace

class tst_tuiobridges : public QObject
{
    Q_OBJECT
private slots:
    void init() { languageIndex = 0; }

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
        QCOMPARE(bench.window.serviceFolder, bench.folder);
        bench.click("pushButton_startFlosc");
        bench.click("pushButton_startUdpTcpBridge");
        QVERIFY(bench.notices.isEmpty());
        QCOMPARE(int(bench.layer->detachedStarts.size()), 2);
        const FakeServiceLayer::DetachedStart &flosc = bench.layer->detachedStarts[0];
        QCOMPARE(flosc.program, QStringLiteral("/bin/sh"));
        QCOMPARE(flosc.arguments, QStringList{bench.folder + QStringLiteral("/tuioIni.sh")});
        QCOMPARE(flosc.workingDirectory, bench.folder);
        const FakeServiceLayer::DetachedStart &bridge = bench.layer->detachedStarts[1];
        const QString bridgeFolder = bench.folder + "/flash_bridges/udp-tcp-bridge-linux";
        QCOMPARE(bridge.program, bridgeFolder + "/udp-tcp-bridge");
        QCOMPARE(bridge.arguments, QStringList());
        QCOMPARE(bridge.workingDirectory, bridgeFolder);
    }

    void bridgesStartOnlyForARunningServiceWithAFolder()
    {
        {
            BridgeBench stopped(QStringLiteral("OvexService1.0"), ServiceState::Stopped);
            stopped.window.show();
            QVERIFY(!stopped.enabled("pushButton_startFlosc"));
            QMetaObject::invokeMethod(&stopped.window, "on_pushButton_startFlosc_clicked");
            QMetaObject::invokeMethod(&stopped.window, "on_pushButton_startUdpTcpBridge_clicked");
            QVERIFY(stopped.layer->detachedStarts.empty());
        }
        {
            Bench noFolder;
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
            QVERIFY(empty.layer->calls.isEmpty());
        }
    }

    void aMissingBridgeIsReported()
    {
        BridgeBench bench;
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
        QTest::newRow("exact and prefixed") << "udp-tcp-bridge" << QList<int>{0, 1, 3};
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
        const qint64 bridgeJava = bench.layer->addProcess(
            QStringLiteral("java"), 1, {"java", "-jar", bench.folder + "/KXFloscV2.jar"},
            bench.folder);
        const qint64 bridgeChild = bench.layer->addProcess(QStringLiteral("sh"), bridgeJava);
        const qint64 startedByJar = bench.layer->addProcess(
            QStringLiteral("java"), 1, {"java", "-jar", "/home/u/Startup/KXFloscV2.jar"}, "/");
        const qint64 unrelated = bench.layer->addProcess(
            QStringLiteral("java"), 1, {"java", "-jar", "/opt/ide/ide.jar"}, "/opt/ide");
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
        QVERIFY(QDir(autostart.path()).isEmpty());
        QVERIFY(bench.window.refreshDelayTimer.isActive()); // 刷 新 follows

        // Nothing left to do is a success too.
        bench.clock.advance(subw_tuio::refreshDelayMs);
        QVERIFY(!bench.window.refreshDelayTimer.isActive());
        bench.notices.clear();
        bench.click("pushButton_uninstall_flosc");
        QCOMPARE(bench.notices, QStringList{QStringLiteral("删除 flosc 成功！       ")});
    }

    void removalThatFailsSaysSo()
    {
        BridgeBench bench;
        QTemporaryDir autostart;
        bench.layer->autostart = autostart.path();
        const QString jar = autostart.filePath(TuioBridgeNames::floscJar);
        QVERIFY(writeAll(jar, "x"));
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
        QVERIFY(bench.notices.first().contains(QString::number(java)));
    }

    void stoppingTheUdpTcpBridge()
    {
        BridgeBench bench;
        bench.window.show();
        bench.click("pushButton_uninstall_udpTcpBridge");
        QCOMPARE(bench.notices, QStringList{QStringLiteral("停止 UDP-TCP-Brudge 成功！       ")});

        const qint64 bridge = bench.layer->addProcess(QStringLiteral("udp-tcp-bridge"));
        const qint64 stuck = bench.layer->addProcess(QStringLiteral("my-udp-tcp-bridge"));
        bench.layer->unendable << stuck;
        bench.window.refreshSettings();
        bench.notices.clear();
        bench.click("pushButton_uninstall_udpTcpBridge");
        QVERIFY(!bench.layer->hasProcess(bridge));
        QCOMPARE(bench.notices.size(), 1);
        QVERIFY(bench.notices.first().startsWith(QStringLiteral("停止 UDP-TCP-Bridge 失败：")));
    }
};

QTEST_MAIN(tst_tuiobridges)
#include "tst_tuiobridges.moc"
