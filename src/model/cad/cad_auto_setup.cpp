/*
 * Turns an imported drawing with marker points into a meshed machine model. One entry point meshes
 * the region under each marker, gives the iron its material and then meshes the whole model. The
 * other collects an inner and an outer boundary loop, derives poles and slots from their segment
 * angles and the markers inside them, lets the user confirm, copies the segments round, places the
 * magnets and meshes or joins the result. Both read the same marker list, and the magnet
 * permeability that the first stores in the control words is the one used when magnets are
 * defined.
 */
#include "model/cad/cad_auto_setup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "base/control_state.h"
#include "base/fixed_text.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_state.h"
#include "model/airgap/airgap_join.h"
#include "model/cad/cad_primitive_table.h"
#include "model/chains/chain_room_undo.h"
#include "model/chains/ndchn_corners.h"
#include "model/chains/ndchn_loops.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/polygon_tests.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_assignment.h"
#include "model/materials/material_record.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/transform/ndchn_copies.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"

namespace quelm::model {

namespace cad_auto_setup {

constexpr float kIronPermeability = 1000.0f;
constexpr float kMagnetPermeability = 1.05f;
constexpr int kCoilMarker = 41;

// The iron codes: subregion number (its colour) and the superelement kind code.
struct IronCode {
  int code, number, kind;
};
// The position in this table also indexes the curves and subregions in `auto_mesh_regions`, so the
// order must stay that of its arguments: 11, 21, 22.
constexpr std::array<IronCode, 3> kIronCodes{{{11, 15, 4}, {21, 15, 4}, {22, 16, 16}}};

constexpr std::size_t kMaxLoopNodes = 10000;
constexpr std::size_t kSetupMessage = 60;
constexpr std::size_t kMagnetPoints = 40;
constexpr float kTwoPiSingle = 6.2831855f;
constexpr int kSetupGroup = 20;
constexpr int kSetupEntry = 15;

void refuse(int& status, int code) { status = code; }

// Shared refusal for a segment whose angle is 0, from which no segment count can be divided out.
void zero_angle(std::string& message, int& status) {
  message = blank_pad(" segment angle 0: corners 1 and 4 at one angle", kSetupMessage);
  status = 1;
}

// One model part: its boundary loop, the polygon of its nodes and its four corners.
struct Part {
  std::vector<std::int32_t> loop, corners;
  std::vector<float> px, py;
  std::array<float, 4> cx{}, cy{};
  // Needs `loop` filled beforehand; `selector` is handed to the corner search. On success it fills
  // the corner coordinates and the polygon that `holds` and `angle` rely on. On failure it returns
  // false with a status above 0, even when the search itself reported none but found fewer than
  // two corners.
  bool corners_of(int selector, std::string& message, int& status) {
    float rmax = 0.0f, rmin = 1e20f;
    int mode = selector;
    status = 0;
    find_region_corners(loop, static_cast<int>(loop.size()), corners, mode, rmax, rmin, message,
                        status, static_cast<int>(kSetupMessage));
    if (status > 0 || corners.size() < 2) {
      if (status <= 0) status = 1;
      return false;
    }
    // With fewer than four corners the last one is repeated: three corners give cx[3] = cx[2].
    for (std::size_t c = 0; c < 4; ++c) {
      int key = corners[std::min(c, corners.size() - 1)];
      int bc = 0, per = 0, sv = 0;
      float vr = 0, vi = 0;
      read_nod_raw(2, key, bc, per, sv, cx[c], cy[c], vr, vi);
    }
    // The polygon is rebuilt from the loop in loop order, one point per node, so a second call
    // does not append to the first.
    px.clear();
    py.clear();
    for (std::int32_t k : loop) {
      int key = k, bc = 0, per = 0, sv = 0;
      float x = 0, y = 0, vr = 0, vi = 0;
      read_nod_raw(2, key, bc, per, sv, x, y, vr, vi);
      px.push_back(x);
      py.push_back(y);
    }
    return true;
  }
  // Every answer of the polygon test except 2 counts as held.
  bool holds(const DxfMarker& m) const { return pnt_in_poly(px, py, m.x, m.y) != 2; }
  // The segment angle: corner 4 minus corner 1, as computed.
  float angle() const { return std::atan2(cy[3], cx[3]) - std::atan2(cy[0], cx[0]); }
  // Number of such segments in a full turn, rounded to the nearest whole: an angle of 0.7854 gives
  // 6.2831855 / 0.7854, so 8. An angle of 0 returns false and leaves `n` alone, which avoids the
  // division by zero.
  bool segments(int& n) const {
    const float theta = angle();
    if (theta == 0.0f) return false;
    n = static_cast<int>(std::lround(kTwoPiSingle / theta));
    return true;
  }
  // `n` counts the additional segments, the existing one excluded. Below 1 nothing is done and
  // `status` is not written, so the caller must set it to 0 beforehand.
  void copy(int n, int& status) {
    if (n < 1) return;
    rotate_copy_ndchn(cx[0], cy[0], cx[1], cy[1], cx[2], cy[2], cx[3], cy[3], n, status);
  }
};

// What the marker scans found.
struct Scan {
  std::array<bool, 3> present{};  // codes 31, 32, 33
  bool rmag = false, smag = false, r41 = false, s41 = false;
  std::vector<DxfMarker> magnets;  // at most 40
  // The flag is set even when the list is full: a 41st magnet marker still counts as a magnet
  // found, but its point is not kept.
  void add_magnet(const DxfMarker& m, bool& flag) {
    flag = true;
    if (magnets.size() < kMagnetPoints) magnets.push_back(m);
  }
};

// The four parameter-table lines of the set-up and, interactively, the confirmation on the
// mask on screen. True when the simulated poles were changed.
bool confirm(MachineParam& machine, int& qsim) {
  static constexpr std::array<const char*, 4> kLines = {
      "Number of STATOR SLOTS        (>= 1)  m.tot_num_slot ",
      "Number of Poles 2p            (>= 2)  m.num_poles    ",
      "Number of Poles simulated     (>= 1)  m.npols_gen    ",
      "Number of slots in model              m.num_slots    ",
  };
  CadParamTable& t = *state().model.cad_params;
  // All four lines, their texts here and their values at the end, go into this one cell of the
  // parameter table, in batch runs too.
  const std::size_t cell = CadParamTable::cell(kSetupGroup, kSetupEntry);
  for (std::size_t k = 0; k < 4; ++k) t.param_line[k][cell] = FixedText<53>(kLines[k]);
  bool changed = false;
  if (control().batch_mode == 0) {
    static constexpr std::array<const char*, 4> kLabels = {
        "Number of Slots", "Number of Poles", "Number of Poles simulated",
        "Number of Slots simulated"};
    int term = 0, done = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      std::string label = blank_pad(kLabels[k], 40);
      msk::mskchar("TEXT" + std::to_string(k + 1), msk::kEditShow, label, 0, term, done);
    }
    // Takes the value by copy, so a field of the machine changes only through the assignment of
    // the result. The value is shown, edited and shown again.
    auto edit = [&](const char* field, int value) {
      msk::mskint(field, msk::kEditShow, value, 0, term, done);
      msk::mskint(field, msk::kEditInput, value, 0, term, done);
      msk::mskint(field, msk::kEditShow, value, 0, term, done);
      return value;
    };
    machine.tot_num_slot = machine.num_slots_gen;
    machine.num_slots_gen = edit("VAL_1", machine.num_slots_gen);
    machine.tot_num_slot = machine.num_slots_gen;
    qsim = edit("VAL_4", qsim);
    // The pole count is shown but not offered for input; halving it gives back the same number of
    // pole pairs.
    int poles = 2 * machine.num_pol_pair;
    msk::mskint("VAL_2", msk::kEditShow, poles, 0, term, done);
    machine.num_pol_pair = poles / 2;
    // Kept for the comparison after the input: only a different number of simulated poles makes
    // the function return true, which later selects the air-gap join.
    const int before = machine.npols_gen;
    machine.npols_gen = edit("VAL_3", machine.npols_gen);
    changed = machine.npols_gen != before;
  }
  t.value[0][cell] = static_cast<float>(qsim);
  t.value[1][cell] = static_cast<float>(2 * machine.num_pol_pair);
  t.value[2][cell] = static_cast<float>(machine.npols_gen);
  t.value[3][cell] = static_cast<float>(machine.num_slots_gen);
  return changed;
}

// A magnet in the superelement at (r, phi): into the subregion, with the remanence and the
// orientation (degrees).
void magnet_at(float r, float phi, int number, float br, float orientation_deg, float kind,
               int& subregion) {
  float x = 0, y = 0;
  pol_to_cart(r, phi, x, y);
  int se = 0, found = 0;
  find_se_at_xy(x, y, se, found);
  // A position without a superelement is passed by silently, so callers may try positions outside
  // the model.
  if (se <= 0) return;
  // `subregion` belongs to the caller and is passed again for the next magnet of the same group,
  // so its value must survive between calls.
  sel_se_subregion_2(se, subregion, "    ", number);
  const float mu_r =
      control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
  def_magnet_at(x, y, number, br, mu_r, orientation_deg, 1.0f, kind);
}

void define_magnets(const Scan& scan, const std::vector<DxfMarker>& markers, int poles,
                    float theta, float base) {
  // Also guards the use of the first magnet marker below.
  if (scan.magnets.empty()) return;
  const float br = state().model.magnet->remanence;
  constexpr float kDeg = 180.0f / 3.1415927f;
  // One entry per group: the two polarities of codes 31 and 32 use both, code 33 uses only the
  // first.
  std::array<int, 2> subregions{};
  if (scan.present[0] || scan.present[1]) {
    float r = 0, phi0 = 0;
    cart_to_pol(scan.magnets.front().x, scan.magnets.front().y, r, phi0);
    // A parallel magnet (kind 1) takes its direction as an angle from the x axis: the pole
    // axis through the marker. A polar one (kind 2) takes it from the radial direction of each
    // element, which already is the pole's: 0.
    const bool parallel = markers.back().code == 32;
    // The code of the last marker in the list decides the kind for all poles, so the order of the
    // markers matters here.
    const float kind = parallel ? 1.0f : 2.0f;
    // Each round places two poles: 4 poles give 3 / 2 + 1 = 2 rounds. An odd count such as 3 also
    // gives 2 rounds, and the fourth position is tried like the others.
    const int rounds = (poles - 1) / 2 + 1;
    for (int k = 0; k < rounds; ++k) {
      // With phi0 = 0.4 and theta = 0.8, round 0 covers the angles 0.4 and 1.2, round 1 the angles
      // 2.0 and 2.8; the second of each pair gets the opposite remanence.
      const float odd = phi0 + 2.0f * static_cast<float>(k) * theta, even = odd + theta;
      magnet_at(r, odd, 1, br, parallel ? odd * kDeg : 0.0f, kind, subregions[0]);
      magnet_at(r, even, 2, -br, parallel ? even * kDeg : 0.0f, kind, subregions[1]);
    }
    return;
  }
  // From here on only code 33 is treated: each marker is one magnet of a pole and is repeated for
  // every pole.
  if (!scan.present[2]) return;
  const float middle = base + theta / 2.0f;
  for (int j = 1; j <= poles; ++j) {
    const float base_j = base + static_cast<float>(j - 1) * theta;
    const float middle_j = middle + static_cast<float>(j - 1) * theta;
    // Poles alternate: j = 1 gets +br, j = 2 gets -br. The sign alone carries the polarity, since
    // these magnets share one subregion.
    const float sign = (j - 1) % 2 == 0 ? 1.0f : -1.0f;
    for (const DxfMarker& m : scan.magnets) {
      float r = 0, phi = 0;
      cart_to_pol(m.x, m.y, r, phi);
      const float turned = phi + base_j;
      float x = 0, y = 0;
      pol_to_cart(r, turned, x, y);
      draw_symbol(x, y, 1, 3);
      float orientation = 0.0f;
      // Magnets in the first half of the pole are turned 90 degrees forward from its starting
      // edge, those in the second half 90 degrees back from its end. With base 0 and theta 45
      // degrees the first pole gives 90 and -45; a magnet exactly on the middle keeps 0.
      if (turned < middle_j) orientation = base_j * kDeg + 90.0f;
      else if (turned > middle_j) orientation = (base_j + theta) * kDeg - 90.0f;
      magnet_at(r, turned, 1, sign * br, orientation, 1.0f, subregions[0]);
    }
  }
}

// A copy of a segment refused (its status): for want of room in a table kStatusModelLimit and
// the table named, otherwise its status and text.
void copy_refused(int copied, std::string& message, int& status) {
  constexpr std::array<std::pair<int, DbCounter>, 4> kTables = {{{kTransfChainLimit, NUMNC},
                                                                 {kTransfSeLimit, NUMSE},
                                                                 {kTransfElementLimit, NUMEL},
                                                                 {kTransfNodeLimit, NUMND}}};
  // Finds the table that belongs to the status; a status not listed falls through to the general
  // text below.
  for (const auto& [code, table] : kTables) {
    if (code != copied) continue;
    std::string text;
    (void)db_room(table, kMaxNodes + 1, text);
    // The request for kMaxNodes + 1 entries serves only to have `db_room` write its refusal text,
    // so its result is dropped.
    message = blank_pad(text, kSetupMessage);
    status = kStatusModelLimit;
    return;
  }
  message = blank_pad(transf_status_text(copied, 0, 0), kSetupMessage);
  status = copied;
}

}  // namespace cad_auto_setup

void auto_mesh_regions(int curve_11, int curve_21, int curve_22, int& status) {
  using namespace cad_auto_setup;  // NOLINT(google-build-using-namespace)
  status = 0;
  // Stored before the test for markers, so the permeability is set even when there is nothing to
  // mesh.
  control().ctrl_word_block.set_real(static_cast<std::size_t>(kWordMagnetPerm),
                                     kMagnetPermeability);
  const std::vector<DxfMarker>& markers = state().model.cad_exchange->cad_primitives.markers;
  if (markers.empty()) return;
  redraw_pictures();
  draw_ndchn(1);
  const std::array<int, 3> curves{curve_11, curve_21, curve_22};
  // One subregion per code, kept across the markers: codes 11 and 21 share the number 15 but not
  // the variable.
  std::array<int, 3> subregions{};
  for (const DxfMarker& m : markers) {
    int se = 0, found = 0;
    // A marker whose region the mesher refuses finds no superelement below and is passed by.
    (void)mesh_se_at_point(m.x, m.y);
    find_se_at_xy(m.x, m.y, se, found);
    // The search runs after the meshing because the superelement under the marker may only exist
    // from then on.
    if (se <= 0) continue;
    for (std::size_t k = 0; k < kIronCodes.size(); ++k) {
      // A marker with a code outside the table has its region meshed but gets no material here.
      if (kIronCodes[k].code != m.code) continue;
      sel_se_subregion_2(se, subregions[k], "    ", kIronCodes[k].number);
      def_mat_se_short(se, kIronCodes[k].kind, curves[k], kIronPermeability);
    }
  }
  // Only the last marker is looked at for the coil; a code 41 earlier in the list has no effect
  // here.
  const DxfMarker& last = markers.back();
  if (last.code == kCoilMarker) {
    CoilRefPoints& c = windings().coil_ref_points;
    c.x[0] = c.x[1] = last.x;
    c.y[0] = c.y[1] = last.y;
    draw_symbol(last.x, last.y, 1, 3);
  }
  std::string message;
  // Meshes the whole model once the marked regions have their materials; its status is the one
  // returned, while its text is dropped.
  status = mesh_all_regions(message);
}

void auto_model_setup(std::string& message, int& status) {
  using namespace cad_auto_setup;  // NOLINT(google-build-using-namespace)
  const std::vector<DxfMarker>& markers = state().model.cad_exchange->cad_primitives.markers;
  // Without markers neither `message` nor `status` is written, so the caller's values stand.
  if (markers.empty()) return;
  MachineParam& machine = *state().base.machine;
  machine.num_slots_gen = 0;
  // Copies, or a join, that a table has no room for leave the model as it was: the set-up
  // fails with the refusal.
  ChainRoomUndo undo;
  // The inner loop is searched from the origin and becomes the rotor.
  Part rotor, stator;
  int node = 0, found = collect_ndchn_loop(0.0f, 0.0f, node, rotor.loop);
  if (found > 0) return refuse(status, found);
  const grf::Window& w = grf::grf_state().zoom_window;
  // The outer loop is searched from a point at 100 times the width and height of the zoom window:
  // a window 0.2 wide gives x = 20, far outside the drawing. The window must therefore suit the
  // model at the time of the call.
  node = 0;
  found = collect_ndchn_loop(100.0f * std::fabs(w[0] - w[1]), 100.0f * std::fabs(w[2] - w[3]),
                             node, stator.loop);
  if (found > 0) return refuse(status, found);
  if (rotor.loop.size() > kMaxLoopNodes || stator.loop.size() > kMaxLoopNodes) {
    message = blank_pad(" boundary loop of more than 10000 nodes", kSetupMessage);
    return refuse(status, 1);
  }
  Scan scan;
  int qsim = 0;
  bool one_part = false, two_parts = false;
  float theta = 0.0f, base = 0.0f;  // magnet segment angle and the angle of rotor corner 1
  const bool empty = rotor.loop.empty() || stator.loop.empty();
  // Finding the first stator node in the rotor loop means that both searches met the same
  // boundary, so there is only one part.
  const bool shared = !empty && std::find(rotor.loop.begin(), rotor.loop.end(),
                                          stator.loop.front()) != rotor.loop.end();
  if (empty) {
    // No part: only the confirmation.
  } else if (shared && rotor.loop.size() != stator.loop.size()) {
    // One boundary but different loop lengths: no angles are evaluated, and the set-up goes
    // straight to the confirmation and the meshing.
    one_part = true;
  } else if (shared) {
    one_part = true;
    std::string callee;
    if (!rotor.corners_of(1, callee, status)) {
      message = blank_pad(callee, kSetupMessage);
      return;
    }
    bool magnet = false;
    for (const DxfMarker& m : markers)
      if (m.code >= 31 && m.code <= 33 && rotor.holds(m)) magnet = true;
    int n = 0;
    if (!rotor.segments(n)) return zero_angle(message, status);
    machine.num_pol_pair = 0;
    machine.npols_gen = 0;
    // A single part fills either the poles or the slots: a segment of 45 degrees gives n = 8, so 8
    // simulated poles and 4 pole pairs with a magnet inside, otherwise 8 slots.
    if (magnet) {
      machine.npols_gen = n;
      machine.num_pol_pair = n / 2;
    } else {
      machine.num_slots_gen = n;
      qsim = n;
    }
    stator.loop.clear();
  } else {
    two_parts = true;
    std::string callee;
    if (!rotor.corners_of(1, callee, status)) {
      message = blank_pad(" no corners in rotor", kSetupMessage);
      return;
    }
    // The rotor gets its condition on the side from corner 4 to corner 1, the stator further down
    // on the side from corner 2 to corner 3. Both need the corners found just before.
    if (def_bcond_line(rotor.cx[3], rotor.cy[3], rotor.cx[0], rotor.cy[0]) != 0) {
      message = blank_pad(" rotor: boundary condition not set", kSetupMessage);
      status = 1;
      return;
    }
    for (const DxfMarker& m : markers) {
      // Lets through 31 to 33 and everything above 40. A code up to 33 is therefore at least 31 in
      // the next line, which keeps the index within 0 to 2.
      if (!(m.code >= 31 && m.code <= 33) && m.code <= 40) continue;
      // Noted before the inside test, so `present` tells which magnet codes occur anywhere, not
      // only in this part.
      if (m.code <= 33) scan.present[static_cast<std::size_t>(m.code - 31)] = true;
      if (!rotor.holds(m)) continue;
      if (m.code > 40) scan.r41 = true;
      else scan.add_magnet(m, scan.rmag);
    }
    if (!stator.corners_of(2, callee, status)) {
      message = blank_pad(" no corners in stator", kSetupMessage);
      return;
    }
    if (def_bcond_line(stator.cx[1], stator.cy[1], stator.cx[2], stator.cy[2]) != 0) {
      message = blank_pad(" stator: boundary condition not set", kSetupMessage);
      status = 1;
      return;
    }
    for (int c = 0; c < 4; ++c) draw_symbol(stator.cx[c], stator.cy[c], c + 1, 3);
    // The stator is scanned only when the rotor has no magnets, so `smag` and `rmag` are never
    // both set, and `s41` stays false beside rotor magnets.
    if (!scan.rmag) {
      for (const DxfMarker& m : markers) {
        if (!(m.code >= 31 && m.code <= 33) && m.code <= 40) continue;
        if (m.code <= 33) scan.present[static_cast<std::size_t>(m.code - 31)] = true;
        if (!stator.holds(m)) continue;
        if (m.code > 40) scan.s41 = true;
        else scan.add_magnet(m, scan.smag);
      }
    }
    int nr = 0, ns = 0;
    // Both segment counts are needed from here on, so an angle of 0 in either part ends the
    // set-up.
    if (!rotor.segments(nr) || !stator.segments(ns)) return zero_angle(message, status);
    const float phi1 = std::atan2(rotor.cy[0], rotor.cx[0]);
    // A rotor segment of 45 degrees with magnets and a stator segment of 10 degrees give nr = 8
    // and ns = 36: 36 slots, 4 pole pairs, 8 simulated poles and qsim = 36.
    if (scan.r41) {
      machine.num_slots_gen = nr;
    } else if (scan.rmag) {
      machine.num_slots_gen = ns;
      machine.num_pol_pair = nr / 2;
    } else if (scan.smag) {
      machine.num_pol_pair = ns / 2;
    }
    if (scan.s41) machine.num_slots_gen = ns;
    // `theta` and `base` are set only when there are magnets. The base angle is that of rotor
    // corner 1 even for stator magnets.
    if (scan.rmag) {
      machine.npols_gen = nr;
      qsim = ns;
      theta = rotor.angle();
      base = phi1;
    } else if (scan.smag) {
      machine.npols_gen = ns;
      qsim = nr;
      theta = stator.angle();
      base = phi1;
    } else if (scan.r41) {
      machine.npols_gen = ns;
      qsim = nr;
    } else if (scan.s41) {
      machine.npols_gen = nr;
      qsim = ns;
    }
  }
  // Comes after the derivation, so the mask shows the derived numbers, and before the copying, so
  // the confirmed ones decide how many segments are made. A batch run returns false.
  const bool changed = confirm(machine, qsim);
  // Segment numbers of the finished model.
  int mod1 = machine.npols_gen, mod2 = qsim;
  // `mod1` counts rotor segments and `mod2` stator segments. The swap takes effect whenever the
  // rotor has slots or the stator has magnets: 4 poles in the stator and 12 rotor segments give
  // mod1 = 12 and mod2 = 4.
  if (two_parts && ((scan.rmag && scan.r41) || scan.smag || (!scan.rmag && scan.r41))) {
    mod1 = qsim;
    mod2 = machine.npols_gen;
  }
  std::array<std::int32_t, 2>& counts = state().model.cad_exchange->dxf_part_counts;
  counts = {mod1, mod2};
  if (two_parts) {
    // Starts at 0 because a copy of nothing does not write it. The existing segment counts as one,
    // so 8 segments need 7 copies; the stator is copied only after the rotor succeeded.
    int copied = 0;
    rotor.copy(mod1 - 1, copied);
    if (copied == 0) stator.copy(mod2 - 1, copied);
    if (copied != 0) {
      // The model is put back before the refusal text is made, so the count in that text is the
      // restored model's.
      undo.put_back(true);
      redraw_pictures();
      draw_model();
      return copy_refused(copied, message, status);
    }
    redraw_pictures();
    draw_model();
    // Magnets are defined after the copying, since each pole position must already hold a
    // superelement to be found.
    const bool magnets = (scan.rmag && !scan.r41) || scan.smag;
    if (magnets) define_magnets(scan, markers, machine.npols_gen, theta, base);
  }
  (void)one_part;
  // The join replaces the meshing only for two parts in polar coordinates with a changed number of
  // simulated poles; otherwise the whole model is meshed.
  if (two_parts && control().coord_system == kCoordPolar && changed) {
    // A join refused (a table without room for its chains or its band: the model as before
    // the join) is the set-up's failure, with the join's text.
    int joined = 0;
    join_airgap_models(message, joined, static_cast<int>(kSetupMessage));
    if (joined > 0) {
      if (joined == kStatusModelLimit) {
        // Put back first, then the text is formed anew, so that it speaks of the restored model.
        undo.put_back(true);
        message = blank_pad(room_refusal_now(message), kSetupMessage);
      }
      status = joined;
    }
  } else {
    std::string mesh_message;
    status = mesh_all_regions(mesh_message);
    if (status != 0) message = blank_pad(mesh_message, kSetupMessage);
  }
  // Also reached after a failed join or mesh, so the picture shows the model as it now stands.
  redraw_pictures();
  set_window_ndchn(1);
  draw_model();
  draw_bcond_nodes(1);
}

}  // namespace quelm::model
