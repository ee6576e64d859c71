// The regular GRIB converter (NELMARIK32's work) on the archive's
// SAMPLE.GRB2: 180 GRIB 2 messages of the 73 x 37 sample grid decoded,
// grouped and written as one grid file with its map constants. The GRIB 1
// SAMPLE.GRB alongside for comparison.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "grib2qav.h"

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
BENCHMARK(BM_ConvertSampleGrib2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertSampleGrib1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
