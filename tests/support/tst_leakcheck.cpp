// The sanitized build's leak check: 64 bytes that our code loses fail the test program that
// lost them, on the link's I/O thread, in a test function, in a slot that Qt's event loop calls
// and in a window, while what Qt and fontconfig keep from their own set-up is suppressed. The
// places run in a child program, all at once.

#include "support/leakcheck.h"

#include <QtTest>

#include <map>
#include <memory>

namespace {
const QString cleanRun = QStringLiteral("clean");
} // namespace

class tst_leakcheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!TEST_LEAK_CHECK)
            QSKIP("only the address-sanitized build checks for leaks");
        // What the programs carry themselves is checked, not the caller's settings.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("ASAN_OPTIONS"));
        environment.remove(QStringLiteral("LSAN_OPTIONS"));
        const QStringList functions = {QStringLiteral("testFunction"),
                                       QStringLiteral("eventLoopSlot"), QStringLiteral("ioThread"),
                                       QStringLiteral("window")};
        for (const QString &function : functions)
            start(function, {QStringLiteral("-drop"), function}, environment);
        start(cleanRun, functions, environment);
    }

    void lossInOurCodeFailsTheRun_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("dropper");
        // The frame the report must name: where ours dropped it, or the link's read under it.
        QTest::newRow("test function") << "testFunction"
                                       << "testFunction";
        QTest::newRow("slot from the event loop") << "eventLoopSlot"
                                                  << "dropFromEventLoop";
        QTest::newRow("link's I/O thread") << "ioThread"
                                           << "readPhase";
        QTest::newRow("window") << "window"
                                << "dropFromButton";
    }

    void lossInOurCodeFailsTheRun()
    {
        QFETCH(QString, function);
        QFETCH(QString, dropper);
        const QString output = finish(function);
        QVERIFY2(children[function]->exitCode() != 0, qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("ERROR: LeakSanitizer: detected memory leaks")),
                 qPrintable(output));
        // Ours alone: Qt's and fontconfig's own are not in the count.
        QVERIFY2(output.contains(QLatin1String(
                     "SUMMARY: AddressSanitizer: 64 byte(s) leaked in 1 allocation(s).")),
                 qPrintable(output));
        QVERIFY2(output.contains(dropper), qPrintable(output));
    }

    void cleanRunPasses()
    {
        const QString output = finish(cleanRun);
        QVERIFY2(output.contains(QLatin1String("Totals: 6 passed, 0 failed")), qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("LeakSanitizer")), qPrintable(output));
        QCOMPARE(children[cleanRun]->exitCode(), 0);
    }

private:
    void start(const QString &name, const QStringList &arguments,
               const QProcessEnvironment &environment)
    {
        auto child = std::make_unique<QProcess>();
        child->setProcessEnvironment(environment);
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->start(QStringLiteral(LEAKING_TESTS), arguments);
        children[name] = std::move(child);
    }

    // The child's whole output once it has ended.
    QString finish(const QString &name)
    {
        QProcess &child = *children.at(name);
        if (!child.waitForFinished(60000))
            child.kill();
        return QString::fromLocal8Bit(child.readAll());
    }

    std::map<QString, std::unique_ptr<QProcess>> children;
};

QTEST_GUILESS_MAIN(tst_leakcheck)
#include "tst_leakcheck.moc"
