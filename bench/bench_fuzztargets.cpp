// Inputs a second of each fuzz target over its committed corpus, one core, in this build: the
// cost of one input as the target itself makes it (objects kept across inputs, no megabyte
// allocated or cleared per input). Target: 5,000 inputs a second or more per target. The
// libFuzzer build adds its coverage and sanitizer checks on top; README.md says how to read its
// own exec/s figure.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <cstdint>
#include <iostream>
#include <vector>

extern "C" int fuzzReplyIntakeInput(const uint8_t *data, size_t size);
extern "C" int fuzzAdFrameInput(const uint8_t *data, size_t size);
extern "C" int fuzzReportDescriptorInput(const uint8_t *data, size_t size);

namespace {
// The targets silence standard output, where the link logs; the figures go there too.
std::streambuf *const console = std::cout.rdbuf();
std::vector<QByteArray> corpus(const char *name)
{
    std::vector<QByteArray> inputs;
    const QDir folder(QStringLiteral(FUZZ_CORPUS_DIR "/") + QLatin1String(name));
    for (const QString &file : folder.entryList(QDir::Files, QDir::Name)) {
        QFile input(folder.filePath(file));
        if (input.open(QIODevice::ReadOnly))
            inputs.push_back(input.readAll());
    }
    return inputs;
}

void runCorpus(benchmark::State &state, const char *name, int (*target)(const uint8_t *, size_t))
{
    const std::vector<QByteArray> inputs = corpus(name);
    if (inputs.empty()) {
        state.SkipWithError("empty corpus");
        return;
    }
    size_t next = 0;
    std::cout.rdbuf(nullptr);
    for (auto _ : state) {
        const QByteArray &input = inputs[next];
        next = (next + 1) % inputs.size();
        target(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    }
    std::cout.rdbuf(console);
    state.counters["inputs_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["corpus_files"] = double(inputs.size());
    state.SetLabel("target: inputs_per_s >= 5000");
}
} // namespace

BENCHMARK_CAPTURE(runCorpus, replyintake, "replyintake", fuzzReplyIntakeInput)->MinTime(2.0);
BENCHMARK_CAPTURE(runCorpus, adframe, "adframe", fuzzAdFrameInput)->MinTime(2.0);
BENCHMARK_CAPTURE(runCorpus, reportdescriptor, "reportdescriptor", fuzzReportDescriptorInput)
    ->MinTime(2.0);

BENCHMARK_MAIN();
