// The service list's rules without the window: folders, the selection after a refresh, the
// enumeration over the fake layer and the process marks.

#include "platform/fakeservicelayer.h"
#include "tuio/servicelist.h"

#include <QtTest>

// The list's rules called straight, with no window: each case builds its input and checks one
// function's result, and only the enumeration and process cases need a FakeServiceLayer.
class tst_servicelist : public QObject
{
    Q_OBJECT
private slots:
    // The folder is the path cut once at its last '/': "/opt/a/a/a" loses only its last "/a". A
    // path without '/' is its own folder, a program right under the root gives "/", and an empty
    // path stays empty.
    void folderOfAProgramPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::newRow("program in a folder") << "/opt/ovex/bin/OvexService"
                                             << "/opt/ovex/bin";
        QTest::newRow("repeated part cut once") << "/opt/a/a/a"
                                                << "/opt/a/a";
        QTest::newRow("blanks") << "/opt/Ovex Service/run"
                                << "/opt/Ovex Service";
        QTest::newRow("no separator") << "OvexService"
                                      << "OvexService";
        QTest::newRow("root folder") << "/OvexService"
                                     << "/";
        QTest::newRow("empty") << ""
                               << "";
    }
    void folderOfAProgramPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QCOMPARE(serviceFolderOf(path), folder);
    }

    // Each row gives the running flag of each listed service, the index selected before the
    // refresh and the index expected after it. An empty list gives -1 whatever came before. A
    // previous 1 inside the list is kept even when that service is stopped. A previous 0, or one
    // past the end, falls back to the first running service, and to 0 when none runs.
    void selection_data()
    {
        QTest::addColumn<QList<bool>>("running");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("selected");
        QTest::newRow("empty") << QList<bool>{} << 2 << -1;
        QTest::newRow("none running, no previous") << QList<bool>{false, false} << -1 << 0;
        QTest::newRow("first running") << QList<bool>{false, false, true, true} << -1 << 2;
        QTest::newRow("previous 0 is not restored") << QList<bool>{false, true} << 0 << 1;
        QTest::newRow("previous 1 is") << QList<bool>{false, false, true} << 1 << 1;
        QTest::newRow("previous past the end") << QList<bool>{false, true} << 2 << 1;
    }
    void selection()
    {
        QFETCH(QList<bool>, running);
        QFETCH(int, previous);
        QFETCH(int, selected);
        // Only the running flag is set on each entry, so the selection can depend on nothing but
        // the flags and the count.
        std::vector<ServiceInfo> services;
        for (bool on : running) {
            ServiceInfo info;
            info.running = on;
            services.push_back(info);
        }
        QCOMPARE(selectionAfterRefresh(services, previous), selected);
    }

    // Three services go in. entries keeps all three, while services keeps only the two named
    // OvexService. row is each one's index in entries, 1 and 2. The service added without a
    // program path is still listed, and start pending counts as running, but its name goes to
    // pathFailures.
    void enumerationKeepsRowsAndPathFailures()
    {
        FakeServiceLayer layer;
        layer.addService(QStringLiteral("a"), ServiceState::Running, QStringLiteral("/a"));
        layer.addService(QStringLiteral("OvexService1.0"), ServiceState::Paused,
                         QStringLiteral("/opt/x"));
        layer.addService(QStringLiteral("OvexService1.1"), ServiceState::StartPending);
        const ServiceEnumeration result = enumerateServices(layer, ServiceKind::Program);
        QVERIFY(result.status.ok());
        QCOMPARE(int(result.entries.size()), 3);
        QCOMPARE(int(result.services.size()), 2);
        QCOMPARE(result.services[0].row, 1);
        QCOMPARE(result.services[0].imagePath, QStringLiteral("/opt/x"));
        QCOMPARE(result.services[0].stateText, QStringLiteral("暂停"));
        QVERIFY(!result.services[0].running);
        QCOMPARE(result.services[1].row, 2);
        QVERIFY(result.services[1].running);
        QCOMPARE(result.pathFailures, QStringList{QStringLiteral("OvexService1.1")});

        // A failing list call gives Failed with both lists empty, and the Driver kind gives
        // Unsupported from the fake layer.
        layer.listFails = true;
        const ServiceEnumeration failed = enumerateServices(layer, ServiceKind::Program);
        QCOMPARE(failed.status.error, ServiceErrorKind::Failed);
        QVERIFY(failed.entries.empty() && failed.services.empty());
        QCOMPARE(enumerateServices(layer, ServiceKind::Driver).status.error,
                 ServiceErrorKind::Unsupported);
    }

    // The two processes named OvexService are both returned in names, while the string for the log
    // shows the name once. The "*" comes from the second process's stopped thread. bash is neither
    // returned nor shown.
    void processNamesForTheLog()
    {
        FakeServiceLayer layer;
        layer.addProcess(QStringLiteral("OvexService"));
        layer.addProcess(QStringLiteral("bash"));
        const qint64 second = layer.addProcess(QStringLiteral("OvexService"));
        layer.threadStates[second] = ThreadStopState::Stopped;
        QStringList names;
        QCOMPARE(scanServiceProcesses(layer, &names), QStringLiteral("[OvexService]*"));
        QCOMPARE(names,
                 (QStringList{QStringLiteral("OvexService"), QStringLiteral("OvexService")}));
    }
};

QTEST_GUILESS_MAIN(tst_servicelist)
#include "tst_servicelist.moc"
