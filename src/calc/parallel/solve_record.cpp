#include "calc/parallel/solve_record.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/work_control.h"
#include "calc/fe/element_state.h"
#include "calc/magstat/static_field_state.h"
#include "calc/solver/eigen_bridge.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_state.h"
#include "model/db/db_columns.h"
#include "model/db/mesh_index.h"
#include "model/db/model_scans.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"

namespace quelm::calc {

namespace {

constexpr std::uint32_t kRecordMark = 0x51534c56;  // the first word of every record

// The scalar words of the pass state, one list for the writer and the reader (the most passes
// since the caller's reset is the largest of both processes, not taken over).
template <class NS, class F>
void pass_words(NS& ns, F&& f) {
  f(ns.norm), f(ns.pass), f(ns.final_flag), f(ns.norm_prev), f(ns.subst_flag), f(ns.extra_terms);
  f(ns.sub_pass), f(ns.pass_tol), f(ns.subst_forced), f(ns.osc_flag), f(ns.osc_count);
  f(ns.grow_flag), f(ns.grow_count), f(ns.after_grow_count), f(ns.switch_count);
  f(ns.reluct_growth), f(ns.solver_resid), f(ns.solver_resid_prev), f(ns.solver_resid_ref);
  f(ns.resid_change), f(ns.it_limit), f(ns.it_used), f(ns.curve_change);
}

// The words of the static field records that a solution sets (not the kept model).
template <class SF, class F>
void field_words(SF& sf, F&& f) {
  f(sf.node_prep_flag), f(sf.field_calc_done), f(sf.bnd_chain_ok), f(sf.watch_mu), f(sf.watch_b);
  f(sf.refine_level), f(sf.refine_change), f(sf.plot_x), f(sf.plot_y), f(sf.plot_top);
}

// The control words that the solutions read, one by one (the structure has padding).
template <class F>
void control_words(const ControlState& c, F&& f) {
  f(c.coord_system), f(c.problem_type), f(c.direct_solver), f(c.field_freq), f(c.im_slip_factor);
  f(c.batch_mode), f(c.nonlin_flag), f(c.elem_order_flag), f(c.ctrl_word_block.words());
  f(c.mag_count), f(c.device), f(c.field_solution_switch), f(c.ndchn_with_nodes);
  f(c.mesh_order_setting), f(c.ndchn_order_flag), f(c.order_word), f(c.model_part_idx);
  f(c.fe_contr_flag), f(c.rotate_base_saved);
}

template <class F>
void solver_words(const SolverControl& s, F&& f) {
  f(s.maxit), f(s.maxit_word), f(s.nonlin_mode), f(s.init_mode), f(s.maxcop), f(s.permode);
  f(s.reflim), f(s.relax_fact), f(s.relax_words), f(s.menu_tolerances), f(s.glblim), f(s.errcri);
  f(s.refine), f(s.drwmod), f(s.watch_element), f(s.watch_flag), f(s.field_menu_a);
  f(s.field_menu_b), f(s.ac_solution_word), f(s.sys_dims_word);
}

template <class F>
void fe_contr_words(const FeContrData& d, F&& f) {
  f(d.perm_mode), f(d.num_nonl_it), f(d.num_flines), f(d.hc_min), f(d.fline_dens);
  f(d.error_perm), f(d.el_order_ag), f(d.con_hdcopy), f(d.b_min), f(d.b_max), f(d.allow_draw);
  f(d.intern_bndc), f(d.name_bch_log), f(d.allow_demagn), f(d.st_size_move), f(d.sheet_word);
}

class Fingerprint {
 public:
  explicit Fingerprint(std::uint64_t seed) : h_(seed) {}
  template <class T>
  void operator()(const T& v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    for (const unsigned char c : b) h_ = (h_ ^ c) * 0x100000001B3ull;
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_;
};

ElementMatrixCache* run_cache() { return state().calc.element_state->matrix_cache.get(); }
CholAnalysis& chol() { return state().calc.sparse->eigen->chol; }

// The range of bytes in which two parts of equal size differ: [first, last).
std::pair<std::size_t, std::size_t> changed_range(std::span<const std::byte> a,
                                                  std::span<const std::byte> b) {
  std::size_t first = 0;
  const std::size_t n = a.size();
  constexpr std::size_t kChunk = 4096;
  while (first < n) {
    const std::size_t len = std::min(kChunk, n - first);
    if (std::memcmp(a.data() + first, b.data() + first, len) != 0) break;
    first += len;
  }
  if (first >= n) return {n, n};
  while (a[first] == b[first]) ++first;
  std::size_t last = n;
  while (last > first) {
    const std::size_t len = std::min(kChunk, last - first);
    if (std::memcmp(a.data() + last - len, b.data() + last - len, len) != 0) break;
    last -= len;
  }
  while (last > first && a[last - 1] == b[last - 1]) --last;
  return {first, last};
}

// A changed range of a part: its index (or the element list's slot), offset and bytes.
struct PartChange {
  std::uint32_t part = 0;
  std::uint64_t offset = 0;
  std::span<const std::byte> bytes;
};

constexpr std::uint32_t kDnuPart = 0xFFFFFFFFu;

// The parts of the database a solution starts from: the mesh, its sources and field and the
// reluctivities (a solution from the previous one starts from those of its chain, the same in
// every process). Where the walks through the tables stopped and the values of the
// evaluations are no input of a solution.
unsigned solve_input_kinds(bool winding_values) {
  unsigned kinds = model::db_kind_bit(model::DbPartKind::Mesh) |
                   model::db_kind_bit(model::DbPartKind::Field) |
                   model::db_kind_bit(model::DbPartKind::Reluctivities);
  if (winding_values) kinds |= model::db_kind_bit(model::DbPartKind::WindingValues);
  return kinds;
}

}  // namespace

std::uint64_t solve_start_fingerprint(bool winding_values) {
  Fingerprint f(model::db_fingerprint(model::db(), solve_input_kinds(winding_values)));
  // The words of the model scan are computed afresh by every solution before it reads them.
  ControlState c = control();
  model::reset_model_extent_words(c);
  control_words(c, f);
  solver_words(*state().calc.solver, f);
  // The pass state a solution may start from (its most passes are the run's, not an input).
  const NonlinState& ns = *state().calc.nonlin;
  pass_words(ns, f);
  for (const float v : ns.ele_dnu_db2) f(v);
  fe_contr_words(*state().calc.fe_contr, f);
  f(state().model.magnet->temp_factor);
  return f.value();
}

std::uint64_t bytes_fingerprint(std::span<const std::byte> bytes) {
  Fingerprint f(0xCBF29CE484222325ull);
  for (const std::byte b : bytes) f(b);
  return f.value() != 0 ? f.value() : 1;
}

std::uint64_t with_step_inputs(std::uint64_t fingerprint, std::uint64_t inputs) {
  if (inputs == 0) return fingerprint;
  Fingerprint f(fingerprint);
  f(inputs);
  return f.value();
}

SolveControls SolveControls::now(SolveStart start, float relax) {
  SolveControls c;
  c.maxit = state().calc.solver->maxit;
  c.nonlin_flag = control().nonlin_flag;
  c.field_freq = control().field_freq;
  c.relax_from_start = start != SolveStart::FromPrevious;
  c.relax = relax;
  c.nonlin = std::make_shared<const NonlinState>(*state().calc.nonlin);
  c.taken = true;
  return c;
}

void SolveControls::put_back(bool from_loop_start) const {
  if (!taken) return;
  SolverControl& sc = *state().calc.solver;
  sc.maxit = maxit;
  control().nonlin_flag = nonlin_flag;
  control().field_freq = field_freq;
  if (relax_from_start || from_loop_start) sc.relax_fact = relax;
  if (from_loop_start && nonlin) {
    NonlinState& ns = *state().calc.nonlin;
    const std::int32_t most = ns.max_nlit;
    ns = *nonlin;
    ns.max_nlit = most;
  }
}

SolveCapture::SolveCapture(CapturedMessages& door, bool winding_values)
    : door_(door), winding_values_(winding_values) {}

SolveCapture::~SolveCapture() = default;

void SolveCapture::before(std::uint64_t step_inputs) {
  if (db_) {
    db_->assign(model::db());
  } else {
    db_ = model::db().clone();
  }
  // The element list's derivatives by memcpy (a vector copy goes byte by byte under the
  // address sanitizer).
  const std::vector<float>& dnu = state().calc.element_state->dnu_store;
  dnu_.resize(dnu.size());
  if (!dnu.empty()) std::memcpy(dnu_.data(), dnu.data(), dnu.size() * sizeof(float));
  fingerprint_ = with_step_inputs(solve_start_fingerprint(winding_values_), step_inputs);
  limit_stops_ = state().base.work->limit_stops.size();
  analyses_ = chol().analyses;
  factorisations_ = chol().factorisations;
  const ElementMatrixCache* cache = run_cache();
  formed_ = cache ? cache->formed() : 0;
  reused_ = cache ? cache->reused() : 0;
  door_.start();
}

const std::vector<std::byte>& SolveCapture::after(int status, std::span<const std::byte> step) {
  door_.stop();
  const std::vector<model::DbPart> now = model::db_parts(model::db());
  const std::vector<model::DbPart> was = model::db_parts(*db_);
  // Only parts of the same size are compared and taken over.
  bool resized = now.size() != was.size();
  for (std::size_t i = 0; i < now.size() && !resized; ++i)
    resized = now[i].bytes.size() != was[i].bytes.size();
  ByteWriter w(std::move(record_));
  w.put(kRecordMark).put(fingerprint_).put(status).put(door_.asked() || resized);
  if (resized) {
    record_ = std::move(w.bytes());
    return record_;
  }
  w.put_span(step);

  // The parts of the database that the solution changed.
  std::vector<PartChange> changes;
  bool mesh_changed = false;
  for (std::size_t i = 0; i < now.size(); ++i) {
    // Past the in-use bytes of both, both parts hold 0.
    const std::size_t used = now[i].used_with(was[i]);
    const std::span<const std::byte> a = was[i].bytes.first(used), b = now[i].bytes.first(used);
    const auto [first, last] = changed_range(a, b);
    if (first >= last) continue;
    if (now[i].kind == model::DbPartKind::Reach) {
      // A reach goes whole: the parent takes the larger of its own and this one.
      changes.push_back({static_cast<std::uint32_t>(i), 0, b});
      continue;
    }
    if (now[i].kind == model::DbPartKind::Mesh) mesh_changed = true;
    changes.push_back({static_cast<std::uint32_t>(i), first, b.subspan(first, last - first)});
  }
  const std::vector<float>& dnu = state().calc.element_state->dnu_store;
  if (dnu.size() == dnu_.size()) {
    const auto [first, last] =
        changed_range(std::as_bytes(std::span(dnu_)), std::as_bytes(std::span(dnu)));
    if (first < last)
      changes.push_back({kDnuPart, first, std::as_bytes(std::span(dnu)).subspan(first, last - first)});
  }
  w.put<std::uint64_t>(now.size()).put(mesh_changed).put<std::uint64_t>(changes.size());
  for (const PartChange& c : changes) {
    w.put(c.part).put(c.offset).put_span(c.bytes);
  }

  const NonlinState& ns = *state().calc.nonlin;
  pass_words(ns, [&](const auto& v) { w.put(v); });
  w.put(ns.max_nlit).put_vector(ns.ele_dnu_db2);
  w.put(*state().calc.solver).put(control());
  const StaticFieldState& sf = static_field();
  field_words(sf, [&](const auto& v) { w.put(v); });
  w.put_vector(sf.eq_node).put_vector(sf.pairs).put_vector(sf.windings).put_vector(sf.coupling);
  const SolveEleList& list = state().calc.element_state->solve_ele_list;
  w.put_vector(list.keys).put_vector(list.areas);
  w.put(state().model.magnet->temp_factor);

  const std::vector<LimitStop>& stops = state().base.work->limit_stops;
  const std::size_t new_stops = stops.size() > limit_stops_ ? stops.size() - limit_stops_ : 0;
  w.put<std::uint64_t>(new_stops);
  for (std::size_t i = stops.size() - new_stops; i < stops.size(); ++i)
    w.put(stops[i].status).put_text(stops[i].text);
  const ElementMatrixCache* cache = run_cache();
  w.put(chol().analyses - analyses_).put(chol().factorisations - factorisations_);
  w.put((cache ? cache->formed() : 0) - formed_).put((cache ? cache->reused() : 0) - reused_);
  write_messages(w, door_.kept());
  record_ = std::move(w.bytes());
  return record_;
}

bool take_solve_record(std::span<const std::byte> record, std::uint64_t fingerprint,
                       int& status, std::vector<std::byte>* step) {
  ByteReader r(record);
  if (r.get<std::uint32_t>() != kRecordMark || r.get<std::uint64_t>() != fingerprint) return false;
  const int solved = r.get<int>();
  // The solution asked, or changed the size of the database: the parent makes it itself.
  if (r.get<bool>()) return false;
  std::vector<std::byte> step_bytes;
  r.get_vector(step_bytes);

  // Everything is read and checked before anything is taken over.
  std::vector<model::DbPart> parts = model::db_parts(model::db());
  std::vector<float>& dnu = state().calc.element_state->dnu_store;
  if (r.get<std::uint64_t>() != parts.size()) return false;
  const bool mesh_changed = r.get<bool>();
  const auto count = r.get<std::uint64_t>();
  std::vector<PartChange> changes;
  for (std::uint64_t i = 0; i < count && r.ok(); ++i) {
    PartChange c;
    c.part = r.get<std::uint32_t>();
    c.offset = r.get<std::uint64_t>();
    const auto n = r.get<std::uint64_t>();
    c.bytes = r.take(static_cast<std::size_t>(n));
    const std::size_t size =
        c.part == kDnuPart ? dnu.size() * sizeof(float)
                           : (c.part < parts.size() ? parts[c.part].bytes.size() : 0);
    if (!r.ok() || c.offset > size || c.bytes.size() > size - c.offset) return false;
    if (c.part != kDnuPart && parts[c.part].kind == model::DbPartKind::Reach &&
        (c.offset != 0 || c.bytes.size() != size))
      return false;
    changes.push_back(c);
  }
  NonlinState ns = *state().calc.nonlin;
  pass_words(ns, [&](auto& v) { r.raw(&v, sizeof v); });
  const auto max_nlit = r.get<std::int32_t>();
  r.get_vector(ns.ele_dnu_db2);
  ns.max_nlit = std::max(ns.max_nlit, max_nlit);
  const auto solver = r.get<SolverControl>();
  const auto ctrl = r.get<ControlState>();
  StaticFieldState& sf = static_field();
  std::vector<std::int32_t> eq_node;
  std::vector<PeriodicPair> pairs;
  std::vector<CoupledWinding> windings;
  std::vector<CouplingEntry> coupling;
  // The words go into a copy of their own record first.
  struct FieldWords {
    std::int32_t node_prep_flag, field_calc_done, bnd_chain_ok;
    float watch_mu, watch_b;
    std::int32_t refine_level;
    float refine_change;
    std::array<float, kConvPlotSlots> plot_x, plot_y;
    float plot_top;
  } words{};
  field_words(words, [&](auto& v) { r.raw(&v, sizeof v); });
  r.get_vector(eq_node);
  r.get_vector(pairs);
  r.get_vector(windings);
  r.get_vector(coupling);
  SolveEleList list;
  r.get_vector(list.keys);
  r.get_vector(list.areas);
  const auto temp_factor = r.get<float>();
  std::vector<LimitStop> stops(static_cast<std::size_t>(std::min<std::uint64_t>(
      r.get<std::uint64_t>(), r.remaining())));
  for (LimitStop& s : stops) {
    s.status = r.get<int>();
    s.text = r.get_text();
  }
  const auto analyses = r.get<long>(), factorisations = r.get<long>();
  const auto formed = r.get<long>(), reused = r.get<long>();
  std::vector<CapturedMessage> messages;
  if (!read_messages(r, messages) || !r.ok() || r.remaining() != 0) return false;

  // The reach of each table covers what it held and what the solution wrote into it: the
  // marks the parent had are held first, the reaches taken over only where they are larger.
  model::db().hold_reach();
  for (const PartChange& c : changes) {
    if (c.part != kDnuPart && parts[c.part].kind == model::DbPartKind::Reach) {
      std::int32_t reach = 0, held = 0;
      std::memcpy(&reach, c.bytes.data(), sizeof reach);
      std::memcpy(&held, parts[c.part].bytes.data(), sizeof held);
      reach = std::max(reach, held);
      std::memcpy(parts[c.part].bytes.data(), &reach, sizeof reach);
      continue;
    }
    std::byte* to = c.part == kDnuPart ? reinterpret_cast<std::byte*>(dnu.data())
                                       : parts[c.part].bytes.data();
    std::memcpy(to + c.offset, c.bytes.data(), c.bytes.size());
  }
  model::db().hold_reach();
  if (mesh_changed) model::mesh_index_stale();
  *state().calc.nonlin = std::move(ns);
  *state().calc.solver = solver;
  control() = ctrl;
  sf.node_prep_flag = words.node_prep_flag;
  sf.field_calc_done = words.field_calc_done;
  sf.bnd_chain_ok = words.bnd_chain_ok;
  sf.watch_mu = words.watch_mu;
  sf.watch_b = words.watch_b;
  sf.refine_level = words.refine_level;
  sf.refine_change = words.refine_change;
  sf.plot_x = words.plot_x;
  sf.plot_y = words.plot_y;
  sf.plot_top = words.plot_top;
  sf.eq_node = std::move(eq_node);
  sf.pairs = std::move(pairs);
  sf.windings = std::move(windings);
  sf.coupling = std::move(coupling);
  state().calc.element_state->solve_ele_list = std::move(list);
  state().model.magnet->temp_factor = temp_factor;
  for (LimitStop& s : stops) note_limit_stop(s.status, std::move(s.text));
  chol().analyses += analyses;
  chol().factorisations += factorisations;
  if (ElementMatrixCache* cache = run_cache()) cache->count_elsewhere(formed, reused);
  say_messages(messages);
  if (step != nullptr) *step = std::move(step_bytes);
  status = solved;
  return true;
}

}  // namespace quelm::calc
