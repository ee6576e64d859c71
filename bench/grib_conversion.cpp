// The regular GRIB converter (NELMARIK32's work) on the archive's
// SAMPLE.GRB2: 180 GRIB 2 messages of the 73 x 37 sample grid decoded,
// grouped and written as one grid file with its map constants. The GRIB 1
// SAMPLE.GRB alongside for comparison. The framing alone of a crafted
// message of 1.6 MB holding a "GRIB" every 16 bytes whose length ends short
// of "7777": the file is read about once, so that its time grows with its
// size only.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "grib2qav.h"
#include "message_framing.h"

namespace {
namespace fs = std::filesystem;

const fs::path& outFolder() {
    static fs::path dir = [] {
        char tmpl[] = "/tmp/kest-bench-grib-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        return made ? fs::path(made) : fs::temp_directory_path();
    }();
    return dir;
}

void convert(benchmark::State& state, const char* file) {
    const fs::path in = fs::path(KEST_ARCHIVE_DIR) / file;
    if (!fs::exists(in)) {
        state.SkipWithError("the archive is not built");
        return;
    }
    const kest::grib2qav::Log quiet = [](const std::string&) {};
    for (auto _ : state) {
        auto written = kest::grib2qav::convertGribFiles({in}, outFolder(), quiet);
        if (written.size() != 1) state.SkipWithError("no grid file written");
        benchmark::DoNotOptimize(written);
    }
}

void BM_ConvertSampleGrib2(benchmark::State& state) { convert(state, "SAMPLE.GRB2"); }
void BM_ConvertSampleGrib1(benchmark::State& state) { convert(state, "SAMPLE.GRB"); }
// One message of `inner` 16-byte headers, each claiming 1000 bytes.
std::vector<uint8_t> craftedMessage(size_t inner) {
    const size_t total = 16 + 21 + 5 + 16 * inner + 4;
    std::vector<uint8_t> m = {'G', 'R', 'I', 'B', 0, 0, 0, 2};
    for (int k = 7; k >= 0; --k) m.push_back(uint8_t(uint64_t(total) >> (8 * k)));
    const uint8_t section1[21] = {0, 0, 0, 21, 1};
    m.insert(m.end(), section1, section1 + 21);
    const uint64_t s7 = 5 + 16 * inner;
    for (int k = 3; k >= 0; --k) m.push_back(uint8_t(s7 >> (8 * k)));
    m.push_back(7);
    const uint8_t header[16] = {'G', 'R', 'I', 'B', 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0x03, 0xe8};
    for (size_t k = 0; k < inner; ++k) m.insert(m.end(), header, header + 16);
    m.insert(m.end(), {'7', '7', '7', '7'});
    return m;
}

void BM_FrameManyInnerHeaders(benchmark::State& state) {
    const auto bytes = craftedMessage(size_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(kest::grib2qav::frameMessages(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

BENCHMARK(BM_ConvertSampleGrib2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameManyInnerHeaders)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertSampleGrib1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
