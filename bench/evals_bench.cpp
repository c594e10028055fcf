// Path evaluations on a square model of 20,000 linear triangles (100 x 100 cells of 2 mm) in a
// uniform field: the trace of a circle of radius 50 mm (721 points) through the mesh, and the
// force and torque on it by the Maxwell stress (with the trace) and by virtual work; and the
// line evaluation of a multi-position run (trace, force densities and flux density resampled)
// along an air-gap circle of a polar model of 50,000 triangles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "../tests/calc/grid_model.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/eval/line_samples.h"
#include "calc/eval/maxwell_force.h"
#include "calc/multi/move_paths.h"
#include "calc/eval/path_trace.h"
#include "calc/eval/virtual_work_force.h"

namespace {

using namespace quelm;

struct Circle {
  std::vector<float> x, y;
};

Circle model_and_circle() {
  reset_state();
  evals::test::Grid g;
  g.type = 1;
  g.nx = g.ny = 100;
  g.x0 = g.y0 = -0.1;
  g.x1 = g.y1 = 0.1;
  evals::test::make_grid(g);
  evals::test::set_potential([](double, double y) { return 0.8 * y; });
  control().coord_system = kCoordCartesian;
  calc::PathSpec spec;
  spec.x1 = 0.05f;
  Circle c;
  calc::def_move_path(spec, c.x, c.y);
  return c;
}

void BM_TraceCircle(benchmark::State& st) {
  const Circle c = model_and_circle();
  std::vector<std::array<std::int32_t, 2>> edges;
  std::vector<std::int32_t> elements;
  for (auto _ : st) {
    int air = 0;
    benchmark::DoNotOptimize(calc::trace_polyline_mesh(air, c.x, c.y, edges, elements));
  }
  st.counters["elements"] = static_cast<double>(elements.size());
  st.counters["points"] = static_cast<double>(c.x.size());
}
BENCHMARK(BM_TraceCircle)->Unit(benchmark::kMillisecond);

void BM_ForceOnCircle(benchmark::State& st) {
  const Circle c = model_and_circle();
  std::vector<std::array<std::int32_t, 2>> edges;
  std::vector<std::int32_t> elements;
  const float centre[2] = {0.0f, 0.0f};
  for (auto _ : st) {
    calc::PathForce f;
    int error = 0;
    calc::calc_force_torque_path(0.0f, 0.0f, c.x, c.y, f, elements, edges, error);
    calc::VwForce v;
    calc::calc_force_path_vw(v, centre, 1, c.x, c.y, elements, error, 0);
    benchmark::DoNotOptimize(f.torque + v.torque);
  }
}
BENCHMARK(BM_ForceOnCircle)->Unit(benchmark::kMillisecond);

// One position's line evaluation: a circle of radius 50 mm (721 points) in a 158 x 158 cell
// model of 49,928 triangles.
void BM_LineEvalAirgapCircle(benchmark::State& st) {
  reset_state();
  evals::test::Grid g;
  g.type = 1;
  g.nx = g.ny = 158;
  g.x0 = g.y0 = -0.1;
  g.x1 = g.y1 = 0.1;
  evals::test::make_grid(g);
  evals::test::set_potential([](double, double y) { return 0.8 * y; });
  control().coord_system = kCoordPolar;
  std::vector<float> x(721), y(721);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double a = 2.0 * 3.141592653589793 * static_cast<double>(i) / 720.0;
    x[i] = static_cast<float>(0.05 * std::cos(a));
    y[i] = static_cast<float>(0.05 * std::sin(a));
  }
  calc::LineEval e;
  int n = 0;
  for (auto _ : st) {
    n = calc::eval_line_plot(x, y, 1, e, 4000);
    benchmark::DoNotOptimize(e.fn.data());
  }
  st.counters["samples"] = static_cast<double>(n);
}
BENCHMARK(BM_LineEvalAirgapCircle)->Unit(benchmark::kMillisecond);

}  // namespace
