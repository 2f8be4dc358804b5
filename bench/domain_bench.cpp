// One section through ComputeDomain and CheckDesignPoint.
// Run: build/ci/bench/domain_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "analysis/design_check.h"
#include "analysis/domain.h"
#include "bench/allocation_counter.h"
#include "reference_section.h"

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
