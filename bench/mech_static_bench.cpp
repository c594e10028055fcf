// The static mechanics on the quarter ring 40..80 mm of bilinear quadrilaterals (100 x 199
// cells, about 20k nodes, 40k equations; the linked store takes about 380k of its 400k
// cells), polar, radial edges held tangentially, spinning at 3000 1/min:
//   MechStaticAssembly   numbering and stiffness assembly into the linked store
//   MechStaticFactor/k   one factorisation of the stiffness (k = 0 simplicial LDL^T, 1
//                        supernodal LL^T) and one solve; reported factor_s and solve_s
//   MechStaticContact/k  the whole static solution of two steel blocks 25 x 200 mm (25 x 199
//                        cells each, about 10k nodes, 21k equations) pressed together along
//                        a joint of 200 node pairs: the lower 100 of code 8 (closure 20 um),
//                        the upper 100 of code 9 (10 um). k = 1 with the closures, k = 0
//                        with none (the same solution with one contact pass), so the
//                        difference of the two is the cost of the contact iteration; reported
//                        the passes, the final error and whether it converged
//
// Run e.g. build/release/bench/quelm_bench --benchmark_filter=MechStatic
#include <benchmark/benchmark.h>

#include <array>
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
#include "model/db/model_db.h"
#include "model/materials/mech_model_data.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

constexpr int kRadial = 100, kAround = 199;

// A new superelement of steel at the stress-free temperature.
int add_steel_se() {
  int se = 0;
  model::nxt_sekey(se);
  model::SeFields f;
  f.col = 1;
  f.rlength = 1.0f;
  model::writ_se(se, f);
  model::change_se_me(se, [](model::SeMechFields& m) {
    m.rlength = 1.0f;
    m.e_modul = 2.1e11f;
    m.poisson = 0.3f;
    m.spec_weight = 7600.0f;
    m.temperature = 20.0f;
  });
  return se;
}

void build_ring() {
  reset_state();
  control().coord_system = kCoordPolar;
  const int se = add_steel_se();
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
  a.status = calc::number_equations_mech(r, message);
  if (a.status != 0) return;
  a.rhs.assign(static_cast<std::size_t>(r.ndof), 0.0);
  calc::init_sys_it(a.store, a.rhs, r.ndof, a.next_free);
  a.status = calc::ele_sys_stiff_mech(r, a.store, a.next_free);
  if (const int loads = calc::ele_sys_force_mech(r, a.rhs); a.status == 0) a.status = loads;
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

constexpr int kBlockCells = 25, kJointPairs = 200;

// The block [x0, x0 + 25 mm] x [0, 200 mm] of bilinear quadrilaterals of about 1 mm; node keys
// by (column, row).
std::vector<int> add_block(double x0) {
  const int se = add_steel_se();
  const int rows = kJointPairs;
  std::vector<int> key(static_cast<std::size_t>((kBlockCells + 1) * rows));
  auto at = [&](int i, int j) -> int& { return key[static_cast<std::size_t>(j * (kBlockCells + 1) + i)]; };
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i <= kBlockCells; ++i) {
      int k = 0;
      model::nxt_nkey(k);
      model::writ_nod(k, 0, 0, 0, 0, static_cast<float>(x0 + 0.001 * i),
                      static_cast<float>(0.2 * j / (rows - 1)), 0.0f, 0.0f);
      at(i, j) = k;
    }
  }
  for (int j = 0; j + 1 < rows; ++j) {
    for (int i = 0; i < kBlockCells; ++i) {
      int e = 0;
      model::nxt_ekey(e);
      model::writ_ele(e, 2, se, 1.0f, 1.0f, 0.0f, 0.0f);
      const std::int32_t nodes[] = {at(i + 1, j + 1), at(i, j + 1), at(i, j), at(i + 1, j)};
      model::writ_ele_nd(e, nodes);
      for (std::int32_t n : nodes) model::add_el_to_nd(n, e);
      model::add_el_to_se(se, e);
    }
  }
  return key;
}

// The two blocks side by side, their outer edges held in x, the joint at x = 25 mm.
void build_pressed_blocks(bool closures) {
  reset_state();
  control().coord_system = kCoordCartesian;
  state().base.machine->speed = 0.0f;
  model::mech_state().overlap = closures ? std::array<float, 2>{2.0e-5f, 1.0e-5f}
                                         : std::array<float, 2>{0.0f, 0.0f};
  const std::vector<int> left = add_block(0.0), right = add_block(0.001 * kBlockCells);
  model::NodTable& t = model::db().nod_table;
  auto set_code = [&](int node, int code, int partner) {
    t.bc[static_cast<std::size_t>(node)] = static_cast<std::int16_t>(code);
    t.per_nd[static_cast<std::size_t>(node)] = partner;
  };
  const auto row = static_cast<std::size_t>(kBlockCells + 1);
  for (std::size_t j = 0; j < static_cast<std::size_t>(kJointPairs); ++j) {
    const int a = left[j * row + row - 1], b = right[j * row];
    set_code(a, 2 * j < static_cast<std::size_t>(kJointPairs) ? model::kJointCodeFirst
                                                               : model::kJointCodeSecond, b);
    set_code(b, 0, a);
    set_code(left[j * row], 5, 0);
    set_code(right[j * row + row - 1], 5, 0);
  }
}

void MechStaticContact(benchmark::State& st) {
  build_pressed_blocks(st.range(0) != 0);
  int status = 0;
  std::string message;
  for (auto _ : st) status = calc::mech_static_solution(message);
  const calc::MechRecords& r = calc::mech_records();
  st.counters["pairs"] = static_cast<double>(r.pairs.size());
  st.counters["equations"] = r.ndof;
  st.counters["passes"] = r.contact_passes;
  st.counters["error"] = r.contact_error;
  st.counters["converged"] = r.contact_converged ? 1 : 0;
  st.counters["status"] = status;
}
BENCHMARK(MechStaticContact)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
