// The counters of the time-step benchmarks: over the timed part of a run, the steps, their
// nonlinear passes, the symbolic analyses, numeric factorisations and iterations with kept
// factors of the direct solver, reported per step with the steps per second.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>

#include "ts/ts_direct_solve.h"
#include "ts/ts_state.h"

namespace quelm::bench {

struct TsStepCounters {
  int steps = 0;
  double seconds = 0.0, passes = 0.0, analyses = 0.0, factorisations = 0.0, cg = 0.0;

  // Before the timed part.
  void begin() {
    steps0_ = ts::ts_state().step;
    passes0_ = ts::ts_state().passes;
    analyses0_ = ts::ts_direct_analyses();
    factorisations0_ = ts::ts_direct_factorisations();
    cg0_ = ts::ts_direct_reuse_iterations();
  }
  // After it, `wall` seconds later.
  void end(double wall) {
    seconds = wall;
    steps = ts::ts_state().step - steps0_;
    passes = static_cast<double>(ts::ts_state().passes - passes0_);
    analyses = static_cast<double>(ts::ts_direct_analyses() - analyses0_);
    factorisations = static_cast<double>(ts::ts_direct_factorisations() - factorisations0_);
    cg = static_cast<double>(ts::ts_direct_reuse_iterations() - cg0_);
  }
  void report(benchmark::State& st) const {
    st.counters["steps_per_s"] = seconds > 0.0 ? steps / seconds : 0.0;
    st.counters["passes_per_step"] = passes / std::max(1, steps);
    st.counters["analyses_per_step"] = analyses / std::max(1, steps);
    st.counters["factorisations_per_step"] = factorisations / std::max(1, steps);
    st.counters["kept_factor_iterations_per_step"] = cg / std::max(1, steps);
    st.counters["steps"] = steps;
  }

 private:
  int steps0_ = 0;
  long long passes0_ = 0;
  long analyses0_ = 0, factorisations0_ = 0, cg0_ = 0;
};

}  // namespace quelm::bench
