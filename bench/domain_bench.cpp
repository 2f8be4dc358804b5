// One section through ComputeDomain and CheckDesignPoint.
// Run: build/ci/bench/domain_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "analysis/design_check.h"
#include "analysis/domain.h"
#include "tests/reference_section.h"

// Every heap allocation of the process is counted, to show the computation makes none.
// The replaced operators pair malloc with free, which GCC cannot see across them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> g_allocations{0};

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_DomainAndCheck(benchmark::State& state)
{
    verdalix::SectionData section = verdalix::test::referenceSection();
    const long before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(section);
        const verdalix::DomainResult result = verdalix::ComputeDomain(section);
        bool inside = verdalix::CheckDesignPoint(section.Nsd, section.Msd, result.table);
        benchmark::DoNotOptimize(inside);
    }
    state.counters["allocations"] = static_cast<double>(g_allocations.load() - before);
}
BENCHMARK(BM_DomainAndCheck);

}  // namespace
