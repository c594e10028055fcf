// The static mechanics on the quarter ring 40..80 mm of bilinear quadrilaterals (100 x 199
// cells, about 20k nodes, 40k equations; the linked store takes about 380k of its 400k
// cells), polar, radial edges held tangentially, spinning at 3000 1/min:
//   MechStaticAssembly   numbering and stiffness assembly into the linked store
//   MechStaticFactor/k   one factorisation of the stiffness (k = 0 simplicial LDL^T, 1
//                        supernodal LL^T) and one solve; reported factor_s and solve_s
//
// Run e.g. build/release/bench/quelm_bench --benchmark_filter=MechStatic
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/mech/mech_assembly.h"
#include "calc/mech/mech_records.h"
#include "calc/mech/mech_strength.h"
#include "calc/solver/sparse_store.h"
#include "calc/solver/sym_factor.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_record_change.h"
#include "model/db/db_superelements.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

constexpr int kRadial = 100, kAround = 199;

void build_ring() {
  reset_state();
  control().coord_system = kCoordPolar;
  int se = 0;
  model::nxt_sekey(se);
  model::SeFields f;
  f.col = 1;
  f.rlength = 1.0f;
  model::writ_se(se, f);
  model::change_se_me(se, [](model::SeMechFields& m) {
    m.e_modul = 2.1e11f;
    m.poisson = 0.3f;
    m.spec_weight = 7600.0f;
    m.temperature = 20.0f;
  });
  std::vector<int> key((kRadial + 1) * (kAround + 1));
  auto at = [&](int i, int j) -> int& { return key[static_cast<std::size_t>(j * (kRadial + 1) + i)]; };
  for (int j = 0; j <= kAround; ++j) {
    for (int i = 0; i <= kRadial; ++i) {
      const double r = 0.04 + 0.04 * i / kRadial, phi = 1.5707963267948966 * j / kAround;
      int k = 0;
      model::nxt_nkey(k);
      const int code = (j == 0 || j == kAround) ? 6 : 0;
      model::writ_nod(k, 0, code, 0, 0, static_cast<float>(r * std::cos(phi)),
                      static_cast<float>(r * std::sin(phi)), 0.0f, 0.0f);
      at(i, j) = k;
    }
  }
  for (int j = 0; j < kAround; ++j) {
    for (int i = 0; i < kRadial; ++i) {
      int e = 0;
      model::nxt_ekey(e);
      model::writ_ele(e, 2, se, 1.0f, 1.0f, 0.0f, 0.0f);
      const std::int32_t nodes[] = {at(i + 1, j + 1), at(i, j + 1), at(i, j), at(i + 1, j)};
      model::writ_ele_nd(e, nodes);
      for (std::int32_t n : nodes) model::add_el_to_nd(n, e);
      model::add_el_to_se(se, e);
    }
  }
  state().base.machine->speed = 3000.0f;
}

struct Assembled {
  calc::SysStoreIt store{calc::kStaticSlots};
  std::vector<double> rhs;
  int next_free = 0;
  int status = 0;
};

void assemble(Assembled& a) {
  calc::MechRecords& r = calc::mech_records();
  std::string message;
  calc::calc_node_dir_mech(r);
  calc::number_equations_mech(r, message);
  a.rhs.assign(static_cast<std::size_t>(r.ndof), 0.0);
  calc::init_sys_it(a.store, a.rhs, r.ndof, a.next_free);
  a.status = calc::ele_sys_stiff_mech(r, a.store, a.next_free);
  calc::ele_sys_force_mech(r, a.rhs);
}

void MechStaticAssembly(benchmark::State& st) {
  build_ring();
  Assembled a;
  for (auto _ : st) assemble(a);
  st.counters["equations"] = calc::mech_records().ndof;
  st.counters["cells"] = a.next_free;
  st.counters["status"] = a.status;
}
BENCHMARK(MechStaticAssembly)->Unit(benchmark::kMillisecond);

void MechStaticFactor(benchmark::State& st) {
  build_ring();
  Assembled a;
  assemble(a);
  const int n = calc::mech_records().ndof;
  const auto kind = st.range(0) == 0 ? calc::SymFactor::Kind::Simplicial
                                     : calc::SymFactor::Kind::Supernodal;
  double factor_s = 0.0, solve_s = 0.0;
  int status = 0;
  for (auto _ : st) {
    calc::SymFactor factor;
    const auto t0 = Clock::now();
    status = factor.factor(a.store, n, kind);
    const auto t1 = Clock::now();
    std::vector<double> u = a.rhs;
    factor.solve(u);
    const auto t2 = Clock::now();
    factor_s = std::chrono::duration<double>(t1 - t0).count();
    solve_s = std::chrono::duration<double>(t2 - t1).count();
    benchmark::DoNotOptimize(u.data());
  }
  st.counters["factor_s"] = factor_s;
  st.counters["solve_s"] = solve_s;
  st.counters["status"] = status;
}
BENCHMARK(MechStaticFactor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
