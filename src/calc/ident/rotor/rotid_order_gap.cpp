/*
 * Prepares the air gap for one field order and manages the fictitious winding that goes with it.
 * setup_order_gap comes first: it deletes the old ring's chains, sweeps up loose ends, builds the
 * new ring and fills the RotidFictWinding the other functions work from. gen_fict_winding then
 * generates the winding for one axis and records its keys there, and del_fict_windings removes the
 * windings by those keys. Chains, winding table and machine parameters are shared program state.
 */
#include "calc/ident/rotor/rotid_order_gap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rotid_ac_step.h"
#include "calc/ident/rotor/rotid_gap_ring.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_open_check.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_access.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/se_drawing.h"
#include "model/draw/sketch_lines.h"
#include "model/windings/coil_side_definition.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace rotid_order_gap_detail {

// Chain ends within this distance (m) of the rotor or the bore count as on them.
constexpr double kOnSide = 1.0e-6;
// Passes of the open-chain removal after the ring is deleted.
constexpr int kOpenPasses = 20;
// The marker at the ends of an open chain.
constexpr int kOpenEndSymbol = 3;

struct ChainEnds {
  int key = 0, start = 0, end = 0;
};

// The chains are copied into a list first, because the reading steps from record to record through
// the database while callers delete chains in their loops. A read that fails ends the list early.
std::vector<ChainEnds> all_chains() {
  std::vector<ChainEnds> chains;
  const int count = model::get_numnc();
  for (int i = 0; i < count; ++i) {
    ChainEnds c;
    int middle = 0;
    if (model::read_ndchn_chk(i == 0 ? model::kFirstRecord : model::kNextRecord, c.key, c.start,
                              c.end, middle) != 0)
      break;
    chains.push_back(c);
  }
  return chains;
}

// A missing node gives -1, a radius no point can have, so the gap test in setup_order_gap does not
// count it as inside.
double node_radius(int node) {
  float x = 0.0f, y = 0.0f;
  if (node == 0 || !model::node_xy(node, x, y)) return -1.0;
  return std::hypot(x, y);
}

}  // namespace rotid_order_gap_detail

using namespace rotid_order_gap_detail;

int del_open_ndchn(int mode, std::string& message) {
  message.clear();
  std::vector<ChainEnds> chains;
  for (const ChainEnds& c : all_chains()) {
    if (c.start == 0 && c.end == 0) {
      model::del_ndchn_record(c.key);
      continue;
    }
    chains.push_back(c);
  }
  // Ends per node: 1 an open end.
  std::vector<int> ends;
  // Counts stop at 2, since only one end versus several matters. A chain closed on itself marks
  // its node twice and so is not open.
  auto mark = [&](int node) {
    if (node <= 0) return;
    if (static_cast<std::size_t>(node) >= ends.size()) ends.resize(static_cast<std::size_t>(node) + 1, 0);
    ends[static_cast<std::size_t>(node)] = std::min(ends[static_cast<std::size_t>(node)] + 1, 2);
  };
  for (const ChainEnds& c : chains) {
    mark(c.start);
    mark(c.end);
  }
  auto is_open_end = [&](int node) {
    return node > 0 && static_cast<std::size_t>(node) < ends.size() &&
           ends[static_cast<std::size_t>(node)] == 1;
  };
  // A later chain between the same two nodes as an earlier one is not open by its end node;
  // it stays where it is.
  std::vector<bool> duplicate(chains.size(), false);
  for (std::size_t i = 0; i < chains.size(); ++i)
    for (std::size_t j = i + 1; j < chains.size(); ++j) {
      const ChainEnds &a = chains[i], &b = chains[j];
      if (!duplicate[j] && ((a.start == b.start && a.end == b.end) ||
                            (a.start == b.end && a.end == b.start)))
        duplicate[j] = true;
    }
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < chains.size(); ++i)
    if (is_open_end(chains[i].start) || (is_open_end(chains[i].end) && !duplicate[i]))
      open.push_back(i);
  int found = 0;
  if (!open.empty()) {
    found = 1;
    // Drawn in red, or in green where node chains are drawn in red themselves.
    const bool green = grf::colour_var(grf::kColourNodeChains) == 1;
    const int colour = green ? 2 : 1;
    const std::string_view text = green ? model::kGreenOpenEnds : model::kRedOpenEnds;
    message = std::string(text.substr(0, text.find_last_not_of(' ') + 1));
    grf::Window old_window{};
    model::chk_ndchn_extent(old_window);
    grf::push_zoom_window(grf::grf_state().zoom_window, 1, 1);
    for (const std::size_t i : open) {
      float xs = 0.0f, ys = 0.0f, xe = 0.0f, ye = 0.0f;
      model::node_xy(chains[i].start, xs, ys);
      model::node_xy(chains[i].end, xe, ye);
      model::draw_line_dxf(xs, ys, xe, ye, colour);
      model::draw_symbol(xs, ys, colour, kOpenEndSymbol);
      model::draw_symbol(xe, ye, colour, kOpenEndSymbol);
    }
    if (mode >= 1) {
      // One call removes only the chains open now, which can open the next ones. With chains 1-2
      // and 2-3 hanging from a ring at node 3, node 1 has one end, so this call deletes 1-2; node
      // 2 then has one end and the next call takes 2-3.
      for (const std::size_t i : open) model::del_ndchn(chains[i].key);
      found = -1;
    }
  }
  grf::view_hooks().save_par();
  return found;
}

int setup_order_gap(RotidGapRec& gap, int nu, RotidFictWinding& winding, std::string& message) {
  const double r1 = gap.r_rotor, r2 = gap.r_bore;
  for (const ChainEnds& c : all_chains()) {
    const double a = node_radius(c.start), b = node_radius(c.end);
    // The margins keep chains whose ends lie on the rotor or bore despite rounding. With r1 =
    // 0.050 and r2 = 0.054 a node is inside between 0.050001 and 0.053999.
    const auto inside = [&](double r) { return r > r1 + kOnSide && r < r2 - kOnSide; };
    if (inside(a) || inside(b)) model::del_ndchn(c.key);
  }
  std::string open_message;
  // Mode 20 deletes, as any mode from 1 does. A tail with one loose end loses one chain per pass,
  // hence the repetition. Open chains anywhere in the model are removed, not just those in the
  // gap.
  for (int pass = 0; pass < kOpenPasses; ++pass) del_open_ndchn(20, open_message);
  model::redraw_pictures();
  model::draw_mesh();

  const MachineParam& mp = *state().base.machine;
  const int p = mp.num_pol_pair;
  gap.n_eval = rotid_eval_points(mp.npols_gen, nu, p);
  const int status = ls_make_build(gap, message);
  winding.args = rotid_winding_args(gap.n_eval, nu, mp.npols_gen, p, gap.start_angle,
                                    gap.end_angle);
  // With r1 = 0.050 and r2 = 0.054 this is 0.054 - 0.0015 = 0.0525.
  winding.ref_radius = r2 - 3.0 * (r2 - r1) / 8.0;
  winding.d_angle = rotid_winding_d_angle(gap.d_angle, gap.start_angle, gap.end_angle,
                                          gap.n_eval, p);
  // The axes are a quarter electrical period apart, 45 degrees mechanical at p = 2; max avoids a
  // division by zero at p = 0.
  winding.q_angle = winding.d_angle - (std::numbers::pi / 2.0) / std::max(p, 1);
  winding.phi1 = gap.start_angle;
  winding.phi2 = gap.end_angle;
  return status;
}

int gen_fict_winding(int axis, RotidFictWinding& winding, std::string& message) {
  // The first coil side on the axis, or on its image in the modelled sector.
  const double angle = rotid_angle_in_sector(
      axis == 1 ? winding.d_angle : axis == 2 ? winding.q_angle : 0.0, winding.phi1,
      winding.phi2);
  model::CoilRefPoints& rp = model::windings().coil_ref_points;
  rp.x[0] = static_cast<float>(winding.ref_radius * std::cos(angle));
  rp.y[0] = static_cast<float>(winding.ref_radius * std::sin(angle));
  MachineParam& mp = *state().base.machine;
  const int poles = mp.npols_gen, pairs = mp.num_pol_pair;
  // A copy, so that the current set below stays out of winding.args, which the call for the other
  // axis uses again.
  model::GenWindingArgs args = winding.args;
  args[model::kCurrInp] = -1.0f;
  int err = 1;  // quiet: no message boxes
  message.clear();
  model::windings_generation(args, err, message);
  mp.npols_gen = poles;
  mp.num_pol_pair = pairs;
  const model::WbTable& table = model::db().wb_table;
  // Stale keys leave the list even when the generator failed; otherwise del_fict_windings could
  // delete another winding that was given such a key later.
  std::erase_if(winding.keys, [&](std::int32_t key) { return !table.in_use(key); });
  if (err == 0) {
    for (const std::int32_t key : model::defined_wdg_keys())
      if (std::find(winding.keys.begin(), winding.keys.end(), key) == winding.keys.end())
        winding.keys.push_back(key);
  }
  model::draw_model();
  return err;
}

void del_fict_windings(RotidFictWinding& winding) {
  for (const std::int32_t key : winding.keys)
    if (model::db().wb_table.in_use(key)) model::del_wb(key);
  winding.keys.clear();
}

}  // namespace quelm::calc
