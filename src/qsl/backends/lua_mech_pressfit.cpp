#include "qsl/backends/lua_mech_pressfit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/mech/mech_records.h"
#include "calc/mech/mech_strength.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/mech_model_data.h"
#include "model/materials/mech_therm_data.h"
#include "model/pressfit/joint_sides.h"
#include "model/pressfit/joint_split.h"
#include "model/pressfit/press_fit_joints.h"
#include "model/pressfit/press_fit_run.h"
#include "qsl/backends/lua_joint_compr.h"
#include "store/buffers/mech_work_buffer.h"
#include "store/buffers/model_keep.h"
#include "store/modelfile/model_file.h"

namespace quelm::qsl {

namespace pressfit_detail {

// Which joint nodes under tension a calculation opens.
enum class Opening { WholeJoints, Nodes };

using NodeMap = std::unordered_map<std::int32_t, std::int32_t>;

// The twin of every node split since the twin list was cleared, both ways.
NodeMap twins_of_splits() {
  NodeMap m;
  for (const model::PressFitRun::Twin& t : model::press_fit_run().twins) {
    m[t.made] = t.old;
    m[t.old] = t.made;
  }
  return m;
}

std::int32_t twin(const NodeMap& m, std::int32_t node) {
  const auto it = m.find(node);
  return it == m.end() ? 0 : it->second;
}

// A pass node and the reference nodes that receive its results (second 0: none).
struct Triple {
  std::int32_t pass = 0, ref = 0, ref2 = 0;
};

// The node correspondence of a pass: an unsplit node to itself and its reference twin, a twin
// made in the pass to the reference twin of its split node and that one's own twin; a second
// reference node that is some triple's first is dropped.
std::vector<Triple> pass_triples(const NodeMap& ref_twins, const NodeMap& pass_twins,
                                 const std::unordered_set<std::int32_t>& made) {
  std::vector<Triple> triples;
  for (std::int32_t a : calc::get_nod_keys()) {
    if (made.count(a) == 0) {
      triples.push_back({a, a, twin(ref_twins, a)});
    } else {
      const std::int32_t b = twin(ref_twins, twin(pass_twins, a));
      triples.push_back({a, b, twin(ref_twins, b)});
    }
  }
  std::unordered_set<std::int32_t> firsts;
  for (const Triple& t : triples) firsts.insert(t.ref);
  for (Triple& t : triples)
    if (firsts.count(t.ref2) != 0) t.ref2 = 0;
  return triples;
}

struct Accumulators {
  std::vector<float> dx, dy, jx, jy;
  Accumulators() {
    const auto n = static_cast<std::size_t>(model::kMaxNodes) + 1;
    for (auto* v : {&dx, &dy, &jx, &jy}) v->assign(n, 0.0f);
  }
  void add(std::int32_t to, std::int32_t from, bool forces) {
    if (to <= 0) return;
    calc::MechRecords& r = calc::mech_records();
    // A failed solution may have left no results at all.
    r.size_node_arrays();
    const auto t = static_cast<std::size_t>(to), f = static_cast<std::size_t>(from);
    dx[t] += r.displ_x[f];
    dy[t] += r.displ_y[f];
    if (!forces) return;
    jx[t] += r.joint_x[f];
    jy[t] += r.joint_y[f];
  }
  void add_triples(const std::vector<Triple>& triples, bool forces) {
    for (const Triple& t : triples) {
      add(t.ref, t.pass, forces);
      if (t.ref2 != 0) add(t.ref2, t.pass, forces);
    }
  }
  void put_into_results() const {
    calc::MechRecords& r = calc::mech_records();
    r.size_node_arrays();
    r.displ_x = dx;
    r.displ_y = dy;
    r.joint_x = jx;
    r.joint_y = jy;
  }
};

// The loads a pass takes away and the base case puts back.
struct BaseLoads {
  std::vector<float> fx, fy, temperature;
  float speed = 0.0f;
  BaseLoads() {
    const model::ModelDb& d = model::db();
    fx.assign(d.nod_table.sol_1.begin(), d.nod_table.sol_1.end());
    fy.assign(d.nod_table.sol_2.begin(), d.nod_table.sol_2.end());
    temperature.assign(d.se_table.temperature.begin(), d.se_table.temperature.end());
    speed = state().base.machine->speed;
  }
  static void remove(bool temperatures) {
    model::ModelDb& d = model::db();
    std::fill(d.nod_table.sol_1.begin(), d.nod_table.sol_1.end(), 0.0f);
    std::fill(d.nod_table.sol_2.begin(), d.nod_table.sol_2.end(), 0.0f);
    if (temperatures) std::fill(d.se_table.temperature.begin(), d.se_table.temperature.end(), 20.0f);
    state().base.machine->speed = 0.0f;
  }
  void put_back() const {
    model::ModelDb& d = model::db();
    std::copy_n(fx.begin(), std::min(fx.size(), d.nod_table.sol_1.size()), d.nod_table.sol_1.begin());
    std::copy_n(fy.begin(), std::min(fy.size(), d.nod_table.sol_2.size()), d.nod_table.sol_2.begin());
    std::copy_n(temperature.begin(), std::min(temperature.size(), d.se_table.temperature.size()),
                d.se_table.temperature.begin());
    state().base.machine->speed = speed;
  }
};

// A joint the calculation opened at every node: nothing of it is left to press the parts
// together, and the drivers neither split it nor load it with its overlap.
bool opened_whole(int joint) {  // joint from 0
  return model::joint_nodes(joint).empty() &&
         !model::press_fit_run().open_nodes[static_cast<std::size_t>(joint)].empty();
}

// The first failure of a run stays: later ones follow from it, so the first names the cause.
void note_failure(int s, const std::string& text, int& status, std::string& message) {
  if (s == 0 || status != 0) return;
  status = s;
  message = text;
}

void solve(int& status, std::string& message) {
  std::string text;
  note_failure(calc::calc_mech_strength(text), text, status, message);
}

void mark_joint_nodes(int colour_overlap, int colour_plain) {
  for (int j = 0; j < model::joint_count(); ++j) {
    const int colour = model::joint_overlap(j) != 0.0f ? colour_overlap : colour_plain;
    for (std::int32_t n : model::joint_nodes(j)) {
      float x = 0.0f, y = 0.0f;
      model::node_xy(n, x, y);
      model::draw_symbol(x, y, colour, 4);
    }
  }
}

void redraw() {
  model::redraw_pictures();
  model::draw_ndchn(0);
}

void keep_state(int& status, std::string& message) {
  if (store::save_wrkbuf_mech() != store::kModelFileOk)
    note_failure(kPressFitBufferStatus, "Mechanical work buffer not saved", status, message);
}

// One pass: the unsplit model, joint `joint` (from 1) split alone, its overlap the only load.
void superposed_pass(int joint, bool temperatures, const NodeMap& ref_twins,
                     const std::vector<float>& shift_x, const std::vector<float>& shift_y,
                     Accumulators& acc, int& status, std::string& message) {
  store::rest_wrkbuf_mech_tmp();
  model::ModelDb& d = model::db();
  const int fixed = model::press_fit_run().fixed_node[static_cast<std::size_t>(joint - 1)];
  if (fixed > 0 && d.nod_table.in_use(fixed)) d.nod_table.bc[static_cast<std::size_t>(fixed)] = 1;
  redraw();
  model::press_fit_run().clear_twins();
  std::string text;
  note_failure(model::split_one_joint(joint, 1, text, 2), text, status, message);
  const NodeMap pass_twins = twins_of_splits();
  std::unordered_set<std::int32_t> made;
  for (const auto& t : model::press_fit_run().twins) made.insert(t.made);
  const std::vector<Triple> triples = pass_triples(ref_twins, pass_twins, made);
  model::MechState& ms = model::mech_state();
  ms.clear_node_shift();
  for (const Triple& t : triples) {
    if (t.ref <= 0) continue;
    ms.shift_x[static_cast<std::size_t>(t.pass)] = shift_x[static_cast<std::size_t>(t.ref)];
    ms.shift_y[static_cast<std::size_t>(t.pass)] = shift_y[static_cast<std::size_t>(t.ref)];
  }
  ms.overlap[0] = model::joint_overlap(joint - 1);
  BaseLoads::remove(temperatures);
  solve(status, message);
  acc.add_triples(triples, true);
}

// The base load case on the unsplit model, its displacements added at each node and at its
// reference twin.
void base_case(const store::ModelKeep& unsplit, const BaseLoads& loads, const NodeMap& ref_twins,
               Accumulators& acc, int& status, std::string& message) {
  unsplit.restore();
  loads.put_back();
  solve(status, message);
  for (std::int32_t a : calc::get_nod_keys()) {
    acc.add(a, a, false);
    const std::int32_t c = twin(ref_twins, a);
    if (c != 0) acc.add(c, a, false);
  }
}

// The joint lists of the model in memory: a restore of a work buffer puts records of its own
// in their place, so they are looked up anew after every call that may restore.
model::MechNodeLists& joint_lists() { return *state().model.mech_nodes; }

// The opened nodes of every joint split apart, without any contact coupling: every twin and
// every partner is dropped, and a twin on a corner of the outer boundary takes the constraint
// of the elements around it.
// Returns the nodes with equations of the model so split.
std::vector<std::int32_t> split_open_nodes(int& status, std::string& message) {
  model::PressFitRun& run = model::press_fit_run();
  std::string text;
  for (int j = 1; j <= model::joint_count(); ++j) {
    const auto& open = run.open_nodes[static_cast<std::size_t>(j - 1)];
    if (open.empty()) continue;
    const model::MechNodeLists own = joint_lists();
    model::MechNodeLists& lists = joint_lists();
    model::MechNodeLists::List& list = lists.list(j - 1);
    std::fill(list.begin(), list.end(), 0);
    std::copy(open.begin(), open.end(), list.begin());
    lists.counts[static_cast<std::size_t>(j - 1)] = static_cast<std::int32_t>(open.size());
    redraw();
    note_failure(model::split_one_joint(j, 1, text, 1), text, status, message);
    joint_lists() = own;
  }
  const std::vector<std::int32_t> keys = calc::get_nod_keys();
  model::NodTable& nt = model::db().nod_table;
  for (std::int32_t k : keys) {
    const auto u = static_cast<std::size_t>(k);
    const int code = nt.bc[u];
    if (code == 8 || code == 9) {
      nt.bc[u] = 0;
    } else if (code == -8 || code == -9) {
      std::vector<std::int32_t> elements;
      model::get_nd_ele_all(k, elements);
      int found = 0;
      for (std::int32_t e : elements) {
        int key = e;
        model::EleNodes en{};
        const int count = model::read_ele_nd(model::kByKey, key, en);
        for (int i = 0; i < count && found == 0; ++i) {
          const int c = nt.bc[static_cast<std::size_t>(en[static_cast<std::size_t>(i)])];
          if (c == 1 || c == 5 || c == 6) found = c;
        }
        if (found != 0) break;
      }
      if (found != 0) {
        nt.bc[u] = static_cast<std::int16_t>(found);
        const int p = std::abs(nt.per_nd[u]);
        if (p > 0 && nt.in_use(p)) {
          nt.bc[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(found);
        } else {
          note_failure(kPressFitNodeError, "Error in press fit nodes", status, message);
        }
      }
    }
  }
  for (std::int32_t k : keys) nt.per_nd[static_cast<std::size_t>(k)] = 0;
  return keys;
}

// The joint nodes under tension after a solution: by `Opening::Nodes` each of them leaves its
// joint (and the last node of a joint, which alone carries no contact length, with them); by
// `Opening::WholeJoints` a joint opens when every node of it is under tension, and one under
// tension at some nodes only keeps them, counted in `tension_nodes`. True when a node opened.
bool open_in_tension(const JointCompression& c, const std::vector<std::int32_t>& keys,
                     Opening opening, int& status, std::string& message) {
  model::PressFitRun& run = model::press_fit_run();
  model::MechNodeLists& lists = joint_lists();
  const int joints = model::joint_count();
  std::vector<std::vector<int>> tension(static_cast<std::size_t>(joints));
  std::vector<int> evaluated(static_cast<std::size_t>(joints), 0);
  for (std::int32_t k : keys) {
    const int sign = c.sign[static_cast<std::size_t>(k)];
    if (sign == 0) continue;
    int found_joint = -1, position = -1;
    for (int j = 0; j < joints && found_joint < 0; ++j) {
      const int count = lists.counts[static_cast<std::size_t>(j)];
      for (int i = 0; i < count; ++i)
        if (lists.entry(j, i) == k) {
          found_joint = j;
          position = i;
          break;
        }
    }
    if (found_joint < 0) {
      note_failure(kPressFitNodeError, "Error in press fit nodes", status, message);
      continue;
    }
    ++evaluated[static_cast<std::size_t>(found_joint)];
    if (sign < 0) tension[static_cast<std::size_t>(found_joint)].push_back(position);
  }
  bool opened = false;
  for (int j = 0; j < joints; ++j) {
    const auto u = static_cast<std::size_t>(j);
    std::vector<int>& at = tension[u];
    const int count = lists.counts[u];
    if (at.empty()) continue;
    const bool whole = static_cast<int>(at.size()) == evaluated[u];
    if (opening == Opening::WholeJoints && !whole) {
      run.tension_nodes[u] = static_cast<std::int32_t>(at.size());
      continue;
    }
    if (opening == Opening::Nodes && count - static_cast<int>(at.size()) < 2) {
      at.clear();
      for (int i = 0; i < count; ++i) at.push_back(i);
    }
    for (const int i : at) {
      run.open_nodes[u].push_back(lists.entry(j, i));
      lists.list(j)[static_cast<std::size_t>(i)] = 0;
    }
    opened = true;
    // The opened nodes leave the joint, the others keep their order.
    model::MechNodeLists::List& list = lists.list(j);
    const auto end = std::remove(list.begin(), list.begin() + count, 0);
    const int left = static_cast<int>(end - list.begin());
    std::fill(end, list.begin() + count, 0);
    lists.counts[u] = left;
  }
  return opened;
}

int press_fit_passes(std::string& message, Opening opening, bool fixed_nodes, int* passes) {
  int status = 0;
  message.clear();
  const store::ModelKeep user;
  model::PressFitRun& run = model::press_fit_run();
  run.clear_open_nodes();
  run.tension_nodes.fill(0);
  if (!fixed_nodes) run.clear_fixed_nodes();
  model::MechState& ms = model::mech_state();
  int pass = 0;
  for (;;) {
    ++pass;
    run.tension_nodes.fill(0);
    // The user's model with the joint lists of this calculation.
    const model::MechNodeLists carried = joint_lists();
    user.restore();
    if (fixed_nodes) joint_fixed_nodes();
    joint_lists() = carried;
    // The opening calculation takes every contact coupling out of the model; the plain press
    // fit does so once a joint has opened.
    const bool any_open = std::any_of(run.open_nodes.begin(), run.open_nodes.end(),
                                      [](const auto& v) { return !v.empty(); });
    const std::vector<std::int32_t> keys = opening == Opening::Nodes || any_open
                                               ? split_open_nodes(status, message)
                                               : calc::get_nod_keys();
    if (ms.analysis_mode == model::kMechModeLoaded)
      mech_pressfit_ftm(status, message);
    else
      mech_pressfit_sfm(status, message);
    if (status != 0 || keys.empty()) break;
    JointCompression c;
    calc_joint_compr(c);
    const bool opened = open_in_tension(c, keys, opening, status, message);
    // Stops at a failure: one more driver run would change only results that stay invalid.
    if (status != 0 || !opened || pass > 4) break;
  }
  user.restore();
  if (passes != nullptr) *passes = pass;
  // The result arrays and the mechanical work buffer hold this run's sums now, also after a
  // failure: results of an earlier calculation are gone.
  ms.results_valid = status == 0 ? 1 : 0;
  return status;
}

}  // namespace pressfit_detail

void mech_pressfit_sfm(int& status, std::string& message) {
  using namespace pressfit_detail;
  const store::ModelKeep unsplit;
  const BaseLoads loads;
  for (int j = 0; j < model::joint_count(); ++j) {
    redraw();
    for (std::int32_t n : model::joint_nodes(j)) {
      float x = 0.0f, y = 0.0f;
      model::node_xy(n, x, y);
      model::draw_symbol(x, y, 4, 4);
    }
  }
  model::JointSides sides;
  model::joint_centroid_sr(sides);
  std::string text;
  if (const int s = model::joint_sides(sides, text); s != 0) {
    note_failure(s, text, status, message);
    unsplit.restore();
    return;
  }
  store::save_wrkbuf_mech_tmp();
  // The reference model: split along every joint that has not opened.
  model::press_fit_run().clear_twins();
  for (int j = 1; j <= model::joint_count(); ++j)
    if (!opened_whole(j - 1)) note_failure(model::split_one_joint(j, 1, text, 2), text, status, message);
  const NodeMap ref_twins = twins_of_splits();
  model::align_joint_parts(sides);
  const model::MechState& ms = model::mech_state();
  const std::vector<float> shift_x = ms.shift_x, shift_y = ms.shift_y;
  Accumulators acc;
  keep_state(status, message);
  for (int j = 1; j <= model::joint_count(); ++j)
    if (!opened_whole(j - 1))
      superposed_pass(j, false, ref_twins, shift_x, shift_y, acc, status, message);
  base_case(unsplit, loads, ref_twins, acc, status, message);
  unsplit.restore();
  model::MechState& out = model::mech_state();
  out.shift_x = shift_x;
  out.shift_y = shift_y;
  acc.put_into_results();
}

int lua_calc_mech_pressfit(std::string& message) {
  model::mech_state().analysis_mode = model::kMechModeShifted;
  return pressfit_detail::press_fit_passes(message, pressfit_detail::Opening::WholeJoints, false,
                                           nullptr);
}

void joint_fixed_nodes() {
  model::JointSides sides;
  model::joint_centroid_sr(sides);
  model::PressFitRun& run = model::press_fit_run();
  run.clear_fixed_nodes();
  const model::NodTable& nt = model::db().nod_table;
  for (int j = 0; j < model::joint_count(); ++j) {
    if (sides.centroid_sr[static_cast<std::size_t>(j)] == 0) continue;
    const std::vector<std::int32_t> nodes = model::joint_nodes(j);
    if (nodes.empty()) continue;
    double sx = 0.0, sy = 0.0;
    bool constrained = false;
    float phi0 = 0.0f;
    for (std::int32_t n : nodes) {
      const auto k = static_cast<std::size_t>(n);
      sx += nt.x[k];
      sy += nt.y[k];
      if (nt.bc[k] != 0) {
        float r = 0.0f;
        model::cart_to_pol(nt.x[k], nt.y[k], r, phi0);
        constrained = true;
      }
    }
    float x = static_cast<float>(sx / static_cast<double>(nodes.size()));
    float y = static_cast<float>(sy / static_cast<double>(nodes.size()));
    if (constrained) {
      float r = 0.0f, phi = 0.0f;
      model::cart_to_pol(x, y, r, phi);
      model::pol_to_cart(r * std::cos(phi - phi0), phi0, x, y);
    }
    int node = 0, status = 1;
    model::find_nod_near_model(x, y, 1.0f, node, status);
    run.fixed_node[static_cast<std::size_t>(j)] = status == 0 ? node : 0;
  }
}

void mech_pressfit_ftm(int& status, std::string& message) {
  using namespace pressfit_detail;
  const store::ModelKeep unsplit;
  redraw();
  mark_joint_nodes(1, 4);
  const model::PressFitRun& run = model::press_fit_run();
  const int joints = model::joint_count();
  int overlapped = 0;
  bool fixed_with_overlap = false;
  // A joint with an overlap presses its parts together, unless it has opened.
  auto pressing = [](int j) { return model::joint_overlap(j) != 0.0f && !opened_whole(j); };
  for (int j = 0; j < joints; ++j) {
    if (!pressing(j)) continue;
    ++overlapped;
    if (run.fixed_node[static_cast<std::size_t>(j)] != 0) fixed_with_overlap = true;
  }
  store::save_wrkbuf_mech_tmp();
  std::string text;
  model::MechState& ms = model::mech_state();
  if (joints == 0 || (overlapped < 3 && !fixed_with_overlap)) {
    // One solution of all joints with an overlap, the first with code 8, the second with 9.
    model::press_fit_run().clear_twins();
    int k = 0;
    for (int j = 1; j <= joints; ++j) {
      if (!pressing(j - 1)) continue;
      ++k;
      note_failure(model::split_one_joint(j, k == 1 ? 1 : 2, text, 2), text, status, message);
      ms.overlap[static_cast<std::size_t>(k - 1)] = model::joint_overlap(j - 1);
    }
    ms.clear_node_shift();
    keep_state(status, message);
    solve(status, message);
    const calc::MechRecords kept = calc::mech_records();
    unsplit.restore();
    ms.clear_node_shift();
    calc::MechRecords& r = calc::mech_records();
    r.displ_x = kept.displ_x;
    r.displ_y = kept.displ_y;
    r.joint_x = kept.joint_x;
    r.joint_y = kept.joint_y;
    return;
  }
  const BaseLoads loads;
  model::press_fit_run().clear_twins();
  for (int j = 1; j <= joints; ++j)
    if (pressing(j - 1)) note_failure(model::split_one_joint(j, 1, text, 2), text, status, message);
  const NodeMap ref_twins = twins_of_splits();
  const auto n = static_cast<std::size_t>(model::kMaxNodes) + 1;
  const std::vector<float> zero_x(n, 0.0f), zero_y(n, 0.0f);
  Accumulators acc;
  keep_state(status, message);
  for (int j = 1; j <= joints; ++j)
    if (pressing(j - 1)) superposed_pass(j, true, ref_twins, zero_x, zero_y, acc, status, message);
  base_case(unsplit, loads, ref_twins, acc, status, message);
  unsplit.restore();
  ms.clear_node_shift();
  acc.put_into_results();
}

int lua_calc_mech_pressfit_ftm(std::string& message) {
  model::mech_state().analysis_mode = model::kMechModeLoaded;
  return pressfit_detail::press_fit_passes(message, pressfit_detail::Opening::WholeJoints, true,
                                           nullptr);
}

int mech_extended(std::string& message, int* passes) {
  return pressfit_detail::press_fit_passes(message, pressfit_detail::Opening::Nodes, true, passes);
}

int lua_calc_mech_extended(std::string& message) {
  model::mech_state().analysis_mode = model::kMechModeShifted;
  return mech_extended(message);
}

int lua_calc_mech_extended_ftm(std::string& message) {
  model::mech_state().analysis_mode = model::kMechModeLoaded;
  return mech_extended(message);
}

std::vector<std::string> press_fit_notes(const std::string& extended_command) {
  const model::PressFitRun& run = model::press_fit_run();
  std::vector<std::string> notes;
  for (int j = 0; j < model::joint_count(); ++j) {
    const auto u = static_cast<std::size_t>(j);
    const std::string joint = "Joint " + std::to_string(j + 1);
    // The joint as defined: the model in memory holds the whole list again.
    const std::string all = std::to_string(model::joint_nodes(j).size());
    const std::size_t open = run.open_nodes[u].size();
    if (open > 0 && std::to_string(open) == all) {
      notes.push_back(joint + " opened at all its " + all + " nodes: no pressure, the parts apart");
    } else if (open > 0) {
      notes.push_back(joint + " opened at " + std::to_string(open) + " of " + all +
                      " nodes: no pressure there");
    }
    if (run.tension_nodes[u] > 0)
      notes.push_back(joint + " under tension at " + std::to_string(run.tension_nodes[u]) +
                      " of " + all + " nodes: " + extended_command + " opens it there");
  }
  return notes;
}

}  // namespace quelm::qsl
