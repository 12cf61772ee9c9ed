// Seeded interleavings of downloads, scans, probes, picks and switches over several frames
// (downloadinterleaving.h says what each seed does and checks).
// TOUCHFRAME_INTERLEAVING_SEEDS sets how many seeds run (200 by default),
// TOUCHFRAME_INTERLEAVING_FIRST_SEED the first of them; with TOUCHFRAME_INTERLEAVING_TRACE set, a
// failing seed prints what was done when (TOUCHFRAME_INTERLEAVING_TRACE_LIVE: every seed, as it
// goes, among the program's own messages). The seeds run in rows of 25, which CTest runs side by
// side ("-parts" lists the rows, "-part NAME" runs one); thousands of seeds run as one program:
//     TOUCHFRAME_INTERLEAVING_SEEDS=5000 ./tst_downloadinterleavings
// Five seeds in turn go on over the same frames and windows, each from where the one before it
// left them: a seed replays in its row ("-part NAME" with the same settings), not alone.

#include "downloadinterleaving.h"
#include "support/testparts.h"

#include <QtTest>


namespace {

constexpr int rowSeeds = 25;

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= 0 ? value : fallback;
}

struct SeedRow
{
    QByteArray name;
    int first = 0;
    int count = 0;
};

std::vector<SeedRow> seedRows()
{
    const int first = environmentNumber("TOUCHFRAME_INTERLEAVING_FIRST_SEED", 1);
    const int seeds = std::max(1, environmentNumber("TOUCHFRAME_INTERLEAVING_SEEDS", 200));
    std::vector<SeedRow> rows;
    for (int seed = first; seed < first + seeds; seed += rowSeeds) {
        const int count = std::min(rowSeeds, first + seeds - seed);
        rows.push_back({QStringLiteral("seeds %1-%2").arg(seed).arg(seed + count - 1).toLatin1(),
                        seed, count});
    }
    return rows;
}

} // namespace

class tst_downloadinterleavings : public QObject
{
    Q_OBJECT
private slots:
    // The seeds in rows, so that a failing row names the seeds it holds.
    void blocksAndRebootsStayWithTheirFrame_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        for (const SeedRow &row : seedRows())
            QTest::newRow(row.name.constData()) << row.first << row.count;
    }
    void blocksAndRebootsStayWithTheirFrame()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        interleaving::QuietLog quiet;
        QStringList failures;
        interleaving::SeedRunner seeds{unsigned(first)};
        seeds.traceAsItGoes = qEnvironmentVariableIsSet("TOUCHFRAME_INTERLEAVING_TRACE_LIVE");
        for (int seed = first; seed < first + count; ++seed) {
            const QString failure = seeds.run(unsigned(seed));
            if (failure.isEmpty())
                continue;
            failures << QStringLiteral("seed %1: %2").arg(seed).arg(failure);
            if (qEnvironmentVariableIsSet("TOUCHFRAME_INTERLEAVING_TRACE"))
                qInfo().noquote() << seeds.trace().join(QLatin1Char('\n'));
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 10).join(QLatin1Char('\n'))));
    }
};

int main(int argc, char *argv[])
{
    QStringList rows;
    for (const SeedRow &row : seedRows())
        rows << QString::fromLatin1(row.name);
    TestParts parts(argc, argv, rows, [](const QString &row) {
        return std::vector<QByteArray>{"blocksAndRebootsStayWithTheirFrame:" + row.toLatin1()};
    });
    if (parts.done())
        return parts.exitCode();
    argc = parts.argc();
    argv = parts.argv();
    QTEST_MAIN_IMPL(tst_downloadinterleavings)
}

#include "tst_downloadinterleavings.moc"
