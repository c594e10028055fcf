// The frame of the template benchmarks: each iteration builds the part once on an empty model,
// in a scratch folder of its own; reported are the wall time per build and the element count.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "base/program_state.h"
#include "model/db/db_elements.h"

namespace quelm::bench {

// `build` runs the template with fresh arguments and returns its ierr.
template <class Build>
void bench_template_build(benchmark::State& st, const std::string& folder, Build build) {
  const std::filesystem::path kept = std::filesystem::current_path();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / folder;
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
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
  std::filesystem::current_path(kept);
  reset_state();
}

}  // namespace quelm::bench
