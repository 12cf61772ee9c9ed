// Reading the TUIO service's settings file, and saving changes into it, for files up to the size
// limit: a real one, and the shapes that once made the reader run for seconds or take gigabytes,
// scaled to the limit (a save's own output must fit the limit too, so its files are an eighth
// smaller), and a named pipe in the file's place. Time is that of one read, refusal or save;
// "peak_rss_mb" is the process's peak resident memory so far, Qt's own libraries included. Target:
// every row well under 100 ms, and the peak under 50 MB.
#include "hostilesettings.h"
#include "tuio/tuiosettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {
QByteArray exampleFile()
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/tuio/VantropeConfig.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Nested to the deepest a file may be, again and again.
QByteArray deepestNesting(int bytes)
{
    QByteArray file("<VantropeConfig sizeInch=\"65\">");
    const QByteArray open = QByteArray("<a>").repeated(maxTuioSettingsDepth - 1);
    const QByteArray close = QByteArray("</a>").repeated(maxTuioSettingsDepth - 1);
    while (file.size() + open.size() + close.size() + 18 <= bytes)
        file += open + close;
    return file + "</VantropeConfig>";
}

QByteArray nestedTooDeep(int bytes)
{
    QByteArray file = QByteArray("<a>").repeated(bytes / 7);
    return file + "<VantropeConfig/>" + QByteArray("</a>").repeated(bytes / 7);
}

// Many small elements: a tree of thousands of nodes.
QByteArray manyElements(int bytes)
{
    QByteArray file("<VantropeConfig sizeInch=\"65\">");
    while (file.size() + 8 + 18 <= bytes)
        file += "<a b=''/>";
    return file + "</VantropeConfig>";
}

QByteArray characterReferences(int bytes)
{
    QByteArray file("<VantropeConfig sizeInch=\"65\" logLevel=\"");
    while (file.size() + 6 + 4 <= bytes)
        file += "&#x41;";
    return file + "\"/>";
}

struct Shape
{
    const char *name;
    QByteArray (*make)(int bytes);
};

const Shape shapes[] = {
    {"real file", [](int) { return exampleFile(); }},
    {"entity referenced many times",
     [](int bytes) { return hostilesettings::entityReferencedManyTimes(bytes, 1000); }},
    {"distinct attributes", hostilesettings::manyAttributes},
    {"deepest nesting", deepestNesting},
    {"nested too deep", nestedTooDeep},
    {"many elements", manyElements},
    {"character references", characterReferences},
    {"60,000 attributes, over the limit",
     [](int) { return hostilesettings::manyAttributes(589 * 1024); }},
};

double peakRssMb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void report(benchmark::State &state, const QByteArray &bytes, const char *outcome)
{
    state.counters["file_kb"] = double(bytes.size()) / 1024.0;
    state.counters["peak_rss_mb"] = peakRssMb();
    state.SetLabel(std::string(outcome) + "; target: time < 100 ms, peak_rss_mb < 50");
}

void load(benchmark::State &state, const Shape &shape)
{
    QTemporaryDir dir;
    const QByteArray bytes = shape.make(maxTuioSettingsBytes);
    QFile file(dir.filePath(tuioSettingsFileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    file.close();
    bool read = false;
    for (auto _ : state) {
        const std::optional<TuioSettings> values = loadTuioSettings(file.fileName());
        read = values.has_value();
    }
    report(state, bytes, read ? "read" : "refused");
}

// Read, changed, serialised, read again for the check, replaced.
void save(benchmark::State &state, const Shape &shape)
{
    QTemporaryDir dir;
    const QByteArray bytes = shape.make(maxTuioSettingsBytes * 7 / 8);
    QFile file(dir.filePath(tuioSettingsFileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    file.close();
    TuioSettings values;
    values.logLevel = QStringLiteral("2");
    values.udp = TuioEndpoint{true, QStringLiteral("10.0.0.7"), QStringLiteral("4444")};
    TuioSaveResult result = TuioSaveResult::Saved;
    for (auto _ : state)
        result = saveTuioSettings(dir.path(), values);
    report(state, bytes, result == TuioSaveResult::Saved ? "saved" : "refused");
}

// A named pipe without a writer in the file's place: an open that waited for one would never
// return.
void pipeWithoutWriter(benchmark::State &state, bool saving)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(tuioSettingsFileName);
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) {
        state.SkipWithError("cannot make the pipe");
        return;
    }
    bool refused = true;
    for (auto _ : state)
        refused = saving ? saveTuioSettings(dir.path(), TuioSettings{}) != TuioSaveResult::Saved
                         : !loadTuioSettings(path);
    report(state, QByteArray(), refused ? "refused" : "read");
}

int registerAll()
{
    benchmark::RegisterBenchmark("load/named pipe without a writer", pipeWithoutWriter, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("save/named pipe without a writer", pipeWithoutWriter, true)
        ->Unit(benchmark::kMillisecond);
    for (const Shape &shape : shapes) {
        benchmark::RegisterBenchmark((std::string("load/") + shape.name).c_str(), load, shape)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("save/") + shape.name).c_str(), save, shape)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}
const int registered = registerAll();
} // namespace

BENCHMARK_MAIN();
