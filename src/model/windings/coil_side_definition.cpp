/*
 * Maps a table of provisional coil sides onto the meshed model and turns it into winding,
 * subregion and superelement records. def_coil_sides drives it: it checks the turns, places the
 * coil sides by place_generated or place_read, and then calls create_windings. The steps share the
 * global state from windings(): the placement overwrites positions in the coil-side table and may
 * flip key signs, and the creation reads them back with the currents of the saved-winding table.
 * Both kinds of placement derive their transform from superelements that are picked or given as
 * reference points, where (0, 0) means not set. The creation must come last, because it looks up
 * the mesh at the mapped positions.
 */
#include "model/windings/coil_side_definition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/messages.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/point_search.h"
#include "model/windings/se_current_density.h"
#include "model/regions/se_label_points.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/se_drawing.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"

namespace quelm::model {

namespace {

constexpr float kRound6 = 1e6f;      // angles and shifts are rounded to 1e-6
constexpr float kSamePlace = 1e-6f;  // two coil sides closer than this in x and y share a place
constexpr float kSameAngle = 1e-6f;
constexpr int kMaxPicks = 4;  // a pick that misses this often gives up
constexpr int kMarkColour = 8;
constexpr int kMarkSymbol = 2;

constexpr const char* kNoMesh = " No Mesh at Pointer location  ! Try again:";
constexpr const char* kSameSe = " Same superelement selected  ! Try again:";
constexpr const char* kNoMeshInSlot = " No Mesh in slot or Q or 2p not ok  ! Try again:";

// Removes float noise, so that tests for a negative angle or for equal positions do not turn on
// the last digits.
float round6(float v) { return std::round(v * kRound6) / kRound6; }

// Mapping of one layer from table to model. The rotation is the table angle minus the model angle,
// so it is subtracted when applied. The defaults change nothing: a rotating machine leaves the
// shifts at 0 and a linear one leaves the radius factor at 1, which the sorting of the layers in
// place_generated relies on.
struct LayerTransform {
  float rotation = 0.0f;
  float radius_factor = 1.0f;
  float dx = 0.0f;
  float dy = 0.0f;
};

// The element under a point that may carry a coil side: it exists and is not a magnet
// (relative permeability at least 1). 0 when there is none.
int mesh_element_at(float x, float y) {
  int ele = 0, status = 0;
  find_ele_at_xy(x, y, ele, status);
  if (status != 0 || ele == 0) return 0;
  // Starts below the limit, so an element whose permeability is left unset is rejected like a
  // magnet.
  float mu = -1.0f;
  get_ele_muer(2, ele, mu);
  if (mu < 1.0f) return 0;
  return ele;
}

// Unlike mesh_element_at this accepts an element of whatever material; it tests mapped positions,
// while the stricter test is for picked points.
int element_at(float x, float y) {
  int ele = 0, status = 0;
  find_ele_at_xy(x, y, ele, status);
  return status == 0 ? ele : 0;
}

int superelement_of(int ele) {
  int e = ele, se = 0, sr = 0, wb = 0;
  get_upkeys_ele(kByKey, e, se, sr, wb);
  return se;
}

// A point from the template's reference points, or else from the locator. Returns false when
// the picking is given up (the full-stop key).
bool next_point(int ref_index, float& x, float& y, bool& from_template) {
  // A ref_index of 0 goes straight to the locator. The point is returned untested, so callers must
  // check that it lies on the mesh.
  CoilRefPoints& rp = windings().coil_ref_points;
  from_template = false;
  if (ref_index >= 1 && ref_index <= 4) {
    auto i = static_cast<std::size_t>(ref_index - 1);
    if (rp.x[i] != 0.0f || rp.y[i] != 0.0f) {
      x = rp.x[i];
      y = rp.y[i];
      from_template = true;
      return true;
    }
  }
  int key = 0;
  float pick_r = 0.0f, pick_phi = 0.0f;
  int pick_status = 1;
  model::locate_rph(-6, x, y, key, pick_r, pick_phi, pick_status);
  return key != model::kKeyEndPicking;
}

// Setting the point back to (0, 0) uses it up. pick_superelement does this before testing the
// point, so that a reference point off the mesh is not tried again from the template.
void forget_point(int ref_index) {
  if (ref_index < 1 || ref_index > 4) return;
  CoilRefPoints& rp = windings().coil_ref_points;
  auto i = static_cast<std::size_t>(ref_index - 1);
  rp.x[i] = rp.y[i] = 0.0f;
}

// Keeps the pick both as the current reference point and in the x_first, y_first copy. Layer 0,
// passed for the slot pitch pick, is out of range and therefore not stored.
void remember_pick(int layer, float x, float y) {
  if (layer < 1 || layer > 4) return;
  CoilRefPoints& rp = windings().coil_ref_points;
  auto i = static_cast<std::size_t>(layer - 1);
  rp.x[i] = rp.x_first[i] = x;
  rp.y[i] = rp.y_first[i] = y;
}

// Picks a superelement that may carry a coil side, other than `other`; its label point in
// (px, py). A miss or the same superelement again asks anew, at most `attempts` picks in all.
// Returns its key, or 0 when the picking was given up.
int pick_superelement(int ref_index, int layer, int other, float& px, float& py,
                      int attempts = kMaxPicks) {
  // Each pass uses up one attempt, also when the element has no superelement, so a template point
  // off the mesh cannot loop without end.
  for (int attempt = 0; attempt < attempts; ++attempt) {
    float x = 0.0f, y = 0.0f;
    bool from_template = false;
    if (!next_point(ref_index, x, y, from_template)) return 0;
    if (from_template) {
      forget_point(ref_index);
    } else {
      remember_pick(layer, x, y);
    }
    int ele = mesh_element_at(x, y);
    if (ele == 0) {
      int answer = 1;
      model::message_n_unless_script(kNoMesh, 4, answer);
      continue;
    }
    int se = superelement_of(ele);
    if (se == 0) continue;
    if (se == other) {
      int answer = 1;
      model::message_n_unless_script(kSameSe, 4, answer);
      continue;
    }
    // The label point replaces the picked point, so the result does not depend on where inside the
    // superelement the pointer was.
    get_se_center(se, px, py);
    return se;
  }
  return 0;
}

// Takes the table point g to the model point p. With g at radius 1 and angle 0 and p at radius
// 0.05 and angle 0.1, the rotation is -0.1 and the factor 0.05; a coil side at angle 0.2 then
// lands at 0.2 + 0.1 = 0.3 on radius 0.05.
LayerTransform rotating_transform(float gx, float gy, float px, float py) {
  LayerTransform t;
  float rg, phig, rp, phip;
  cart_to_pol(gx, gy, rg, phig);
  cart_to_pol(px, py, rp, phip);
  // Rounding comes before the sign test: an angle of -1e-7 becomes 0 and stays there, where it
  // would otherwise jump to nearly a full turn.
  phip = round6(phip);
  if (phip < 0.0f) phip += kTwoPi;
  t.rotation = phig - phip;
  // A table point at the origin has no radius to scale from, so the radii are then left as they
  // are.
  t.radius_factor = rg > 0.0f ? rp / rg : 1.0f;
  return t;
}

// Only the first `upto` entries are compared, since the later ones still hold unmapped positions.
bool place_taken(const CoilSideTab& cs, int upto, float x, float y) {
  for (int j = 0; j < upto; ++j) {
    auto k = static_cast<std::size_t>(j);
    if (std::fabs(cs.cs_x[k] - x) < kSamePlace && std::fabs(cs.cs_y[k] - y) < kSamePlace)
      return true;
  }
  return false;
}

// Orders the table along the machine: by angle from the reference angle on (then by radius),
// or by x or y for linear machines.
void order_by_position(CoilSideTab& cs, int machine_type, float ref_angle) {
  int n = cs.num_coil_sides;
  auto angle_of = [&](int j) {
    float r, phi;
    cart_to_pol(cs.cs_x[static_cast<std::size_t>(j)], cs.cs_y[static_cast<std::size_t>(j)], r, phi);
    // Angles below the reference angle count as one turn further on. With a reference of 1.0, a
    // coil side at 0.5 is ranked as 6.78 and comes after one at 6.0.
    if (phi < ref_angle) phi += kTwoPi;
    return phi;
  };
  auto radius_of = [&](int j) {
    auto k = static_cast<std::size_t>(j);
    return std::hypot(cs.cs_x[k], cs.cs_y[k]);
  };
  // Selection sort that exchanges whole entries through swap_entries, so key and turns stay with
  // their position.
  for (int i = 0; i < n; ++i) {
    int best = i;
    for (int j = i + 1; j < n; ++j) {
      auto kj = static_cast<std::size_t>(j), kb = static_cast<std::size_t>(best);
      bool before = false;
      if (machine_type == kMachineRotating) {
        // Coil sides of one slot may differ in angle by rounding alone. Within the tolerance they
        // count as equal and the inner one comes first.
        float aj = angle_of(j), ab = angle_of(best);
        before = aj < ab - kSameAngle ||
                 (std::fabs(aj - ab) <= kSameAngle && radius_of(j) < radius_of(best));
      } else if (machine_type == kMachineLinearX) {
        before = cs.cs_x[kj] < cs.cs_x[kb];
      } else {
        before = cs.cs_y[kj] < cs.cs_y[kb];
      }
      if (before) best = j;
    }
    if (best != i) cs.swap_entries(i, best);
  }
}

// The column of `wdg_loc_keys` for the winding location of the generation: stator or rotor.
std::size_t location_column(const WindingState& ws) { return ws.gen.wdg_location < 2 ? 0 : 1; }

// Creates the windings of the saved-winding table from the placed coil sides.
void create_windings(const std::vector<bool>& uniform) {
  WindingState& ws = windings();
  const CoilSideTab& cs = ws.coil_sides;
  const SavedWdgTab& sw = ws.saved;
  const std::size_t col = location_column(ws);
  // The list is emptied first, so that defined_wdg_keys returns the windings of this run only.
  ws.wdg_loc_keys.count[col] = 0;
  for (auto& pair : ws.phase_cs_points.lists) {
    for (auto& list : pair) list.count = 0;
  }

  static constexpr std::array<int, 4> kColours{2, 3, 5, 6};
  for (int k = 0; k < sw.num_saved_wdgs; ++k) {
    auto kk = static_cast<std::size_t>(k);
    // The colours repeat after four windings: k = 4 gets colour 2 again.
    int colour = kColours[kk % kColours.size()];
    int wb = 0;
    nxt_wbkey(wb);
    WbFields w;
    w.col = colour;
    w.name = "    ";
    w.word = 1;
    w.cur_re = sw.sw_cur1[kk];
    w.cur_im = sw.sw_cur2[kk];
    writ_wb(wb, w);
    int& count = ws.wdg_loc_keys.count[col];
    // A winding beyond the size of the list is still created; only its key goes unrecorded.
    if (count < kMaxSavedWdgs) ws.wdg_loc_keys.keys[col][static_cast<std::size_t>(count++)] = wb;

    for (int i = 0; i < cs.num_coil_sides; ++i) {
      auto ki = static_cast<std::size_t>(i);
      // The sign of the key holds the current direction, so the magnitude finds both the go and
      // the return sides of the winding.
      if (std::abs(cs.cs_wkey[ki]) != sw.sw_key[kk]) continue;
      model::draw_symbol(cs.cs_x[ki], cs.cs_y[ki], kMarkColour, kMarkSymbol);
      int ele = element_at(cs.cs_x[ki], cs.cs_y[ki]);
      if (ele == 0) {
        write_mess(kNoMesh);
        return;
      }
      int e = ele, se = 0, sr = 0, owner = 0;
      get_upkeys_ele(kByKey, e, se, sr, owner);
      // A superelement that a winding owns already is passed over. In reading mode, which deletes
      // nothing, this keeps the windings of the model from losing coil sides to the file.
      if (owner != 0 || se == 0) continue;

      std::vector<std::int32_t> ses;
      // A superelement that is already in a subregion brings the whole subregion into the winding;
      // otherwise a new subregion is made from this superelement alone.
      if (sr != 0) {
        add_sr_to_wb(wb, sr);
        // The lookups get a copy of the key, so sr keeps its value whatever a call does with its
        // argument.
        int srk = sr;
        get_sr_se(kByKey, srk, ses);
        for (std::int32_t s : ses) change_se(s, [&](SeFields& f) { f.col = colour; });
      } else {
        sr = new_coil_side_subregion(wb, se, colour);
      }

      const float n_turns = cs.cs_turns[ki];
      // Turns are kept in one place. With 10 turns on every coil side the winding gets nturns = 10
      // and the subregion below gets 0; with unequal turns each subregion carries its own number
      // and the winding's is not set here.
      change_wb(wb, [&](WbFields& wr) {
        wr.first_srkey = sr;
        if (uniform[kk]) wr.nturns = n_turns;
      });

      SrFields s;
      int srk = sr;
      // The record is read before it is changed, so the fields not set here keep their values when
      // it is written back.
      read_sr(kByKey, srk, s);
      s.wbkey = wb;
      s.curdir = cs.cs_wkey[ki] > 0 ? 1 : -1;
      s.type = sw.sw_type[kk];
      s.nturns = uniform[kk] ? 0 : static_cast<int>(n_turns);
      float dir = static_cast<float>(s.curdir);
      // The members are read again because a subregion that was just made has not had its list
      // read above.
      ses.clear();
      srk = sr;
      get_sr_se(kByKey, srk, ses);
      float area = 0.0f, cd_re = 0.0f, cd_im = 0.0f;
      // The current goes in with its direction and turns: 10 A in a return side of 12 turns gives
      // 10 * -1 * 12 = -120. The densities that come back are written to each member below.
      calc_se_int_vp(ses, sw.sw_cur1[kk] * dir * n_turns, sw.sw_cur2[kk] * dir * n_turns, area,
                     cd_re, cd_im);
      s.area = area;
      srk = sr;
      set_sbrptr(kByKey, srk);
      rewr_sr(sr, s);

      for (std::int32_t member : ses) {
        // Velocity and conductivity are reset along with the densities, so a superelement that had
        // another use before does not carry those values into the coil side.
        change_se(member, [&](SeFields& f) {
          f.col = colour;  // the winding colour, as for a coil side that had its subregion already
          f.cond_typ = kWdgWiresCurrent;
          f.mcv_typ = 0;
          f.vel_sys = -1;
          f.velo_1 = f.velo_2 = 0.0f;
          f.conduc = 0.0f;
          f.rlength = 1.0f;
          f.curd_re = cd_re;
          f.curd_im = cd_im;
        });
      }

      model::draw_sr_fill(sr, colour);
      int shown = 0, stored = s.curdir;
      conv_wdg_dir(1, shown, stored);
      model::draw_sr_polarization(sr, shown, wb);
      // Positions are kept for the first three saved windings only, split by the displayed
      // direction. A full list drops further points, but their coil sides are created all the
      // same.
      if (k < 3) {
        PhaseCsPoints::List& list = ws.phase_cs_points.lists[kk][shown == 1 ? 0 : 1];
        if (list.count < kMaxPhasePoints) {
          auto at = static_cast<std::size_t>(list.count++);
          list.x[at] = cs.cs_x[ki];
          list.y[at] = cs.cs_y[ki];
        }
      }
    }
  }
  model::show_message_gr(23, 1, -9, std::string(18, ' '));
}

// Whether every coil side of each saved winding has the turns of the first table entry.
std::vector<bool> uniform_windings() {
  const WindingState& ws = windings();
  const CoilSideTab& cs = ws.coil_sides;
  const SavedWdgTab& sw = ws.saved;
  std::vector<bool> uniform(static_cast<std::size_t>(std::max(sw.num_saved_wdgs, 0)), false);
  for (int k = 0; k < sw.num_saved_wdgs; ++k) {
    int count = 0;
    float sum = 0.0f;
    for (int i = 0; i < cs.num_coil_sides; ++i) {
      auto ki = static_cast<std::size_t>(i);
      if (std::abs(cs.cs_wkey[ki]) != sw.sw_key[static_cast<std::size_t>(k)]) continue;
      ++count;
      sum = std::trunc(sum + cs.cs_turns[ki]);
    }
    // A saved winding without coil sides counts as uniform, since 0 equals 0 times the turns.
    uniform[static_cast<std::size_t>(k)] = sum == static_cast<float>(count) * cs.cs_turns[0];
  }
  return uniform;
}

// Generation mode: maps the provisional positions onto the model. False when a coil side could
// not be placed or the picking was given up.
bool place_generated(int machine_type, int layers, bool asym, int sections, bool broken) {
  WindingState& ws = windings();
  CoilSideTab& cs = ws.coil_sides;
  const int ncs = cs.num_coil_sides;
  const bool rotating = machine_type == kMachineRotating;
  const CoilSideTab provisional = cs;

  if (layers == 1 && !asym) {
    model::show_message_gr(23, 1, 9, " Select Superelement for phase a at the center of pole N ");
  } else if (layers == 1) {
    model::show_message_gr(23, 1, 9, " Select Superelement for 1. Slot beside the main tooth");
  } else {
    model::show_message_gr(23, 1, 9,
                        " Select SE for 1. Slotside close to slot opening or to the left");
  }

  const CoilRefPoints& rp = ws.coil_ref_points;
  // Finds the first of three reference points that is set. The first layer takes it and later
  // layers take the one after it; if points 2 and 3 are set, layer 1 uses 2 and layer 2 uses 3.
  // With none set, the locator is used and the model is drawn for it.
  int idx = 0;
  for (int i = 1; i <= 3 && idx == 0; ++i) {
    auto k = static_cast<std::size_t>(i - 1);
    if (rp.x[k] != 0.0f || rp.y[k] != 0.0f) idx = i;
  }
  if (idx == 0) model::draw_model();

  std::vector<LayerTransform> transforms(static_cast<std::size_t>(layers));
  int previous = 0;
  int first_se = 0;
  float p1x = 0.0f, p1y = 0.0f;
  for (int l = 1; l <= layers; ++l) {
    int ref = idx == 0 ? 0 : (l == 1 ? idx : idx + 1);
    float px = 0.0f, py = 0.0f;
    // Passing the previous superelement makes two successive layers land in different ones.
    int se = pick_superelement(ref, l, previous, px, py);
    if (se == 0) return false;
    if (l == 1) {
      first_se = se;
      p1x = px;
      p1y = py;
    }
    previous = se;
    LayerTransform& t = transforms[static_cast<std::size_t>(l - 1)];
    if (rotating) {
      // Each layer is measured from table entry 0, not from an entry of its own. This counts on
      // the coil sides of a slot sharing one provisional place, as lay_out of the commutator
      // windings gives them.
      t = rotating_transform(provisional.cs_x[0], provisional.cs_y[0], px, py);
    } else {
      t.dx = round6(px - provisional.cs_x[0]);
      t.dy = round6(py - provisional.cs_y[0]);
    }
    if (layers > 1) model::draw_symbol(px, py, kMarkColour, kMarkSymbol);
    if (l == 1) model::show_message_gr(23, 1, 9, " Select SE for 2. Slotside IN THE SAME SLOT");
  }
  if (layers > 1) {
    // Puts the innermost layer first, whatever the order of picking. For a linear machine the
    // radius factors are all 1, so this sort changes nothing; for a rotating one the dx are all 0,
    // so the next sort keeps this order.
    std::stable_sort(transforms.begin(), transforms.end(),
                     [](const LayerTransform& a, const LayerTransform& b) {
                       return a.radius_factor < b.radius_factor;
                     });
    std::stable_sort(transforms.begin(), transforms.end(),
                     [](const LayerTransform& a, const LayerTransform& b) { return a.dx < b.dx; });
  }

  float fx = 1.0f, fy = 1.0f;
  if (!rotating && ncs > layers) {
    model::redraw_pictures();
    model::draw_model();
    model::show_message_gr(23, 1, 9, " Select Superelement for 1. Slotside in the 2. Slot ");
    float px = 0.0f, py = 0.0f;
    // The slot pitch is measured once: a miss or the first slot again ends the definition.
    int se = pick_superelement(2, 0, first_se, px, py, 1);
    if (se == 0) return false;
    auto g2 = static_cast<std::size_t>(layers);
    // The scale is the model slot pitch over the table slot pitch, both taken as first slot minus
    // second. With table slots at 0 and 1 and label points at 0.01 and 0.04, fx = -0.03 / -1 =
    // 0.03. A table pitch of 0 leaves the scale at 1.
    float gdx = provisional.cs_x[0] - provisional.cs_x[g2];
    float gdy = provisional.cs_y[0] - provisional.cs_y[g2];
    if (machine_type == kMachineLinearX && gdx != 0.0f) fx = (p1x - px) / gdx;
    if (machine_type == kMachineLinearY && gdy != 0.0f) fy = (p1y - py) / gdy;
  }

  const float section = sections > 0 ? kTwoPi / static_cast<float>(sections) : 0.0f;
  float pitch = 0.0f;
  if (!rotating && ncs > layers) {
    auto g2 = static_cast<std::size_t>(layers);
    pitch = machine_type == kMachineLinearX ? (provisional.cs_x[g2] - provisional.cs_x[0]) * fx
                                            : (provisional.cs_y[g2] - provisional.cs_y[0]) * fy;
  }
  for (int c = 1; c <= ncs; ++c) {
    auto k = static_cast<std::size_t>(c - 1);
    // Entries run slot by slot with the layers in turn: for two layers, c = 1, 2, 3, 4 gives l =
    // 1, 2, 1, 2.
    int l = c % layers == 0 ? layers : c % layers;
    const LayerTransform& t = transforms[static_cast<std::size_t>(l - 1)];
    float x = cs.cs_x[k], y = cs.cs_y[k];
    int moved = 0;
    if (rotating) {
      float r, phi;
      cart_to_pol(x, y, r, phi);
      r *= t.radius_factor;
      phi -= t.rotation;
      pol_to_cart(r, phi, x, y);
      // A coil side beyond the modelled sector is turned on by whole sections until it meets a
      // free place on the mesh. With 4 sections and a model from 0 to 90 degrees, one at 100
      // degrees misses at 190 and 280 and lands at 370, that is 10 degrees, so moved = 3. If no
      // turn fits, the position stays and the mesh test below refuses it.
      if (element_at(x, y) == 0 && sections > 1) {
        float tx = x, ty = y;
        for (int turn = 1; turn < sections; ++turn) {
          pol_to_cart(r, phi + static_cast<float>(turn) * section, tx, ty);
          if (element_at(tx, ty) != 0 && !place_taken(cs, c - 1, tx, ty)) {
            x = tx;
            y = ty;
            moved = turn;
            break;
          }
        }
      }
    } else {
      x += t.dx;
      y += t.dy;
      // Entry 0 already holds its mapped position here, so the later slots are scaled about the
      // first coil side in the model. The first slot is only shifted.
      if (c > layers) {
        x = (x - cs.cs_x[0]) * fx + cs.cs_x[0];
        y = (y - cs.cs_y[0]) * fy + cs.cs_y[0];
      }
      if (element_at(x, y) == 0) {
        // The length of all slots of the table: 6 coil sides in 2 layers with a pitch of 0.03 give
        // 3 * 0.03 = 0.09. A coil side past the end of the model is moved back by it once.
        float back = static_cast<float>(ncs / layers) * pitch;
        if (machine_type == kMachineLinearX) {
          x -= back;
        } else {
          y -= back;
        }
        moved = 1;
      }
    }
    // Each section that a broken period turns the coil side through reverses its current.
    if (broken && moved % 2 == 1) cs.cs_wkey[k] = -cs.cs_wkey[k];
    cs.cs_x[k] = x;
    cs.cs_y[k] = y;
    model::draw_symbol(x, y, kMarkColour, kMarkSymbol);
    // Entries mapped so far stay changed in the table on a refusal; the windings of the model have
    // not been touched yet.
    if (element_at(x, y) == 0) {
      int answer = 1;
      model::message_n_unless_script(kNoMeshInSlot, 4, answer);
      return false;
    }
  }

  float ref_angle = layers == 1 ? 0.0f : transforms[0].rotation;
  order_by_position(cs, machine_type, ref_angle);
  return true;
}

// Reading mode: maps the file positions by one transform. False when nothing is to be created.
bool place_read(int machine_type) {
  WindingState& ws = windings();
  CoilSideTab& cs = ws.coil_sides;
  CoilRefPoints& rp = ws.coil_ref_points;
  const bool rotating = machine_type == kMachineRotating;
  model::show_message_gr(23, 1, 9, " Select Superelement for 1. Slotside with min. R/x/y ");

  float x = 0.0f, y = 0.0f;
  if (rp.x[0] != 0.0f && rp.y[0] != 0.0f) {
    x = rp.x[0];
    y = rp.y[0];
    if (mesh_element_at(x, y) == 0) {
      int answer = 1;
      model::message_n_unless_script("  X_COIL, Y_COIL out of range  ! Try again:", 4, answer);
      // The point is dropped on a miss too, so the next reading asks the locator instead of
      // failing on it again.
      forget_point(1);
      return false;
    }
    forget_point(1);
  } else {
    bool found = false;
    for (int attempt = 0; attempt < kMaxPicks && !found; ++attempt) {
      int key = 0;
      float pick_r = 0.0f, pick_phi = 0.0f;
      int pick_status = 1;
      model::locate_rph(-6, x, y, key, pick_r, pick_phi, pick_status);
      if (key == model::kKeyEndPicking) return true;  // the windings stand where the file has them
      if (mesh_element_at(x, y) != 0) {
        found = true;
      } else {
        int answer = 1;
        model::message_n_unless_script(" No Mesh at Pointer location ! Try again:", 4, answer);
      }
    }
    if (!found) return false;
  }
  int se = superelement_of(mesh_element_at(x, y));
  float px = x, py = y;
  get_se_center(se, px, py);

  // Copies are needed, because the loop below overwrites entry 0 in its first pass while the later
  // entries still refer to it.
  const float gx = cs.cs_x[0], gy = cs.cs_y[0];
  LayerTransform t;
  float fx = 1.0f;
  if (rotating) {
    t = rotating_transform(gx, gy, px, py);
  } else {
    model::show_message_gr(23, 1, 9, " Select SE for 2. Slotside besides or above 1.Slotside ");
    float qx = 0.0f, qy = 0.0f;
    int second = 0;
    for (int attempt = 0; attempt < 3 && second == 0; ++attempt) {
      int key = 0;
      float sx = 0.0f, sy = 0.0f;
      float pick_r = 0.0f, pick_phi = 0.0f;
      int pick_status = 1;
      model::locate_rph(-6, sx, sy, key, pick_r, pick_phi, pick_status);
      // Without a second point there is no scale, so the end key gives up here, unlike at the
      // first pick.
      if (key == model::kKeyEndPicking) return false;
      int ele = mesh_element_at(sx, sy);
      if (ele != 0) second = superelement_of(ele);
    }
    if (second == 0) return false;
    get_se_center(second, qx, qy);
    t.dx = px - gx;
    t.dy = py - gy;
    if (machine_type == kMachineLinearX) {
      // Looks for the first coil side at another x than entry 0, skipping those above it in the
      // same slot. With x = 0, 0, 2 in the file and label points at 0.01 and 0.05, fx = -0.04 / -2
      // = 0.02. A machine along y keeps a factor of 1 and is only shifted.
      for (int i = 1; i < cs.num_coil_sides; ++i) {
        float xi = round6(cs.cs_x[static_cast<std::size_t>(i)]);
        if (xi != round6(gx)) {
          float denom = round6(gx) - xi;
          if (denom != 0.0f) fx = (px - qx) / denom;
          break;
        }
      }
    }
  }
  for (int i = 0; i < cs.num_coil_sides; ++i) {
    auto k = static_cast<std::size_t>(i);
    float cx = cs.cs_x[k], cy = cs.cs_y[k];
    if (rotating) {
      float r, phi;
      cart_to_pol(cx, cy, r, phi);
      pol_to_cart(r * t.radius_factor, phi - t.rotation, cx, cy);
    } else {
      cx = gx + t.dx + (cx - gx) * fx;
      cy = cy + t.dy;
    }
    cs.cs_x[k] = cx;
    cs.cs_y[k] = cy;
    model::draw_symbol(cx, cy, kMarkColour, kMarkSymbol);
    int ele = element_at(cx, cy);
    if (ele == 0) {
      int answer = 1;
      model::message_n_unless_script(kNoMesh, 4, answer);
      return false;
    }
    int e = ele, s = 0, sr = 0, wb = 0;
    get_upkeys_ele(kByKey, e, s, sr, wb);
    // Shows a winding that already lies here, whose superelement create_windings will pass over.
    if (wb != 0) model::draw_wdg_fill(wb, 7);
  }
  return true;
}

}  // namespace

std::vector<std::int32_t> defined_wdg_keys() {
  const WindingState& ws = windings();
  const std::size_t col = location_column(ws);
  // The stored count is limited to the table size, so the copied range stays inside the array.
  const auto n = static_cast<std::size_t>(std::clamp(ws.wdg_loc_keys.count[col], 0, kMaxSavedWdgs));
  const auto& keys = ws.wdg_loc_keys.keys[col];
  return {keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n)};
}

void def_coil_sides(int machine_type, int& cs_layers, int& model_sections, int& def_status) {
  def_status = 0;
  int layers = cs_layers;
  bool asym = false;
  if (layers < 0) {
    layers = -layers;
    asym = true;
  }
  int sections = model_sections;
  bool broken = false;
  if (sections < 0) {
    sections = -sections;
    broken = true;
  }
  cs_layers = layers;
  model_sections = sections;

  WindingState& ws = windings();
  // Taken before the placement, because the ordering there can bring another coil side to entry 0,
  // whose turns are the measure.
  std::vector<bool> uniform = uniform_windings();
  bool placed;
  if (layers != 0) {
    ws.action_title = " Gen. Winding";
    // An empty table is refused before the user is asked for a pick.
    placed = ws.coil_sides.num_coil_sides > 0 &&
             place_generated(machine_type, layers, asym, sections, broken);
    // The windings of the model give way to the generated ones only once every coil side has
    // found its slot: a refused generation leaves the model's windings as they were.
    if (placed) lua_del_all_coils();
  } else {
    ws.action_title = " Read Winding";
    placed = ws.coil_sides.num_coil_sides > 0 && place_read(machine_type);
  }
  if (!placed) {
    def_status = 1;
    model::show_message_gr(23, 1, -9, std::string(18, ' '));
    return;
  }
  // In generation mode the old windings must be gone by now, or their superelements would still
  // have an owner and be passed over.
  create_windings(uniform);
}

}  // namespace quelm::model
