// Loading the example against the same 17 lines followed by 1 GB that the program never
// needs: reading stops after line 17, so both take about the same time and memory.
// Run: build/ci/bench/large_input_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/input_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDirectory = fs::temp_directory_path() / "verdalix-large-input-bench";

std::string exampleText()
{
    std::ifstream in(VERDALIX_EXAMPLE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The example, then 1 GB of "x" lines. Written once per run of the benchmark.
fs::path largeFile()
{
    const fs::path path = kDirectory / "large.txt";
    if (fs::exists(path))
        return path;
    fs::create_directories(kDirectory);
    std::ofstream out(path, std::ios::binary);
    out << exampleText();
    const std::string block = std::string(1023, 'x') + "\n";
    for (int i = 0; i < (1 << 20); ++i)
        out << block;
    return path;
}

fs::path smallFile()
{
    const fs::path path = kDirectory / "example.txt";
    fs::create_directories(kDirectory);
    std::ofstream(path, std::ios::binary) << exampleText();
    return path;
}

long maxResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void load(benchmark::State& state, const fs::path& path)
{
    for (auto _ : state) {
        auto data = verdalix::readInputFile(path.string());
        benchmark::DoNotOptimize(data);
    }
    state.counters["max_rss_KiB"] = static_cast<double>(maxResidentKiB());
}

void BM_LoadExample(benchmark::State& state) { load(state, smallFile()); }
void BM_LoadExampleFollowedByOneGigabyte(benchmark::State& state) { load(state, largeFile()); }

BENCHMARK(BM_LoadExample);
BENCHMARK(BM_LoadExampleFollowedByOneGigabyte);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(kDirectory);
    return 0;
}
