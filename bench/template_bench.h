// The frame of the template benchmarks: each iteration builds the part once on an empty model,
// in a scratch folder of its own; reported are the wall time per build and the element count.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "bench_folder.h"

namespace quelm::bench {

// `build` runs the template with fresh arguments and returns its ierr.
template <class Build>
void bench_template_build(benchmark::State& st, const std::string& folder, Build build) {
  const bench::BenchFolder work(folder);
  int elements = 0;
  for (auto _ : st) {
    st.PauseTiming();
    reset_state();
    st.ResumeTiming();
    const int ierr = build();
    st.PauseTiming();
    if (ierr != 0) {
      st.SkipWithError("the template refused or failed");
      break;
    }
    elements = model::get_numel();
    st.ResumeTiming();
  }
  st.counters["elements"] = elements;
  reset_state();
}

}  // namespace quelm::bench
