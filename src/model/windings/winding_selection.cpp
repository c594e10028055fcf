/*
 * Reads the windings of the model database into the flat coil-side and saved-winding tables and
 * works out the machine layout from the coil-side positions. select_windings drives this: it walks
 * the windings, asks about them if wanted, averages the superelement centres of a coil side, tells
 * the machine type from the extent of the centres, then calls sort_coil_sides and derive_slots.
 * That order matters, because derive_slots and coil_side_layers take the first and last entries as
 * the ends of the row. The results stay in the shared WindingState, where phase_shift_layers reads
 * them later.
 */
#include "model/windings/winding_selection.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/messages.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/regions/se_label_points.h"
#include "model/windings/winding_tables.h"
#include "msk/log_answers.h"
#include "msk/mask_library.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/se_drawing.h"
#include "model/draw/picture_management.h"
#include "model/windings/winding_data.h"

namespace quelm::model {

namespace {

constexpr int kHighlight = 8;
constexpr float kSameSpanTol = 1.001f;     // angles below 1.001 x the smallest count as equal
constexpr float kSameLinearTol = 1.0001f;  // the same for x or y of linear machines
constexpr float kLayerTest = 2.05f;
constexpr float kMinSpan = 1e-12f;

std::vector<std::int32_t> selection_superelements_of(int sr) {
  std::vector<std::int32_t> list;
  int key = sr;
  get_sr_se(kByKey, key, list);
  return list;
}

// Writes the winding colour into the coil sides and their superelements and fills them.
// Returns the winding kind of the last superelement met.
int colour_winding(const std::vector<std::int32_t>& coil_sides, int colour, int fill_colour) {
  // Stays 0 (kWdgNone) when none of the coil sides has a superelement.
  int kind = 0;
  for (std::int32_t sr : coil_sides) {
    change_sr(sr, [&](SrFields& s) { s.col = colour; });
    for (std::int32_t se : selection_superelements_of(sr)) {
      change_se(se, [&](SeFields& e) {
        e.col = colour;
        kind = e.cond_typ;
      });
      model::draw_se_fill(model::kByKey, se, fill_colour, 1);
    }
  }
  return kind;
}

float polar_angle(const CoilSideTab& cs, int j) {
  float r, phi;
  cart_to_pol(cs.cs_x[static_cast<std::size_t>(j)], cs.cs_y[static_cast<std::size_t>(j)], r, phi);
  return phi;
}

// Needs a sorted table with at least two entries, since the linear cases read entries 0 and 1.
void derive_slots(WindingState& ws, int machine_type) {
  CoilSideTab& cs = ws.coil_sides;
  int n = cs.num_coil_sides;
  ws.wdg_layers = 1;
  if (machine_type == kMachineRotating) {
    float phi1 = polar_angle(cs, 0);
    // The last coil side's angle on the branch of the sort, [0, 2 pi): a full model then spans
    // 2 pi, a sector from angle 0 up to its last coil side as before.
    float phin = polar_angle(cs, n - 1);
    if (phin < 0.0f) phin += kTwoPi;
    // With the first side half a pitch after angle 0 and the last half a pitch before the end,
    // both angles add up to the modelled angle: sides at 15, 45 and 75 degrees give 90.
    float span = phin + phi1;
    ws.wdg_pitch = span / static_cast<float>(n);
    if (std::fabs(span) > kMinSpan) {
      // With two coil sides there is no third one to tell the layers: one layer.
      ws.wdg_layers = coil_side_layers(cs);
      // How often the model fits into the circle, rounded to absorb float error. Six sides in two
      // layers over 90 degrees give 4 turns, 4 * 6 / 2 = 12 slots and a pitch of 30 degrees, which
      // replaces the 15 of span / n.
      int turns = static_cast<int>(std::lround(kTwoPi / span));
      ws.wdg_slots = turns * n / ws.wdg_layers;
      if (ws.wdg_slots > 0) ws.wdg_pitch = kTwoPi / static_cast<float>(ws.wdg_slots);
    }
  } else if (machine_type == kMachineLinearX) {
    ws.wdg_pitch = cs.cs_x[1] - cs.cs_x[0];
  } else {
    ws.wdg_pitch = cs.cs_y[1] - cs.cs_y[0];
  }
}

}  // namespace

int phase_shift_layers() {
  const WindingState& ws = windings();
  const bool slots_known = state().base.machine->tot_num_slot > 0;
  // The measurement below looks at the first three entries, so the table must already be sorted by
  // angle.
  if (slots_known || control().coord_system != kCoordPolar) return ws.wdg_layers;
  return coil_side_layers(ws.coil_sides);
}

int coil_side_layers(const CoilSideTab& cs) {
  if (cs.num_coil_sides < 3) return 1;
  const float phi1 = polar_angle(cs, 0), phi2 = polar_angle(cs, 1), phi3 = polar_angle(cs, 2);
  // The divisor is slightly above 2 so that evenly spaced sides stay one layer despite rounding:
  // 15, 45 and 75 degrees give 60 / 2.05 = 29.3, not above 30. Two sides at 15 and one at 45 give
  // 14.6 against 0, hence 2.
  return (phi3 - phi1) / kLayerTest > phi2 - phi1 ? 2 : 1;
}

void sort_coil_sides(CoilSideTab& cs, int machine_type) {
  int n = cs.num_coil_sides;
  for (int i = 0; i < n; ++i) {
    int j = i;
    if (machine_type == kMachineRotating) {
      auto angle = [&](int k) {
        float phi = polar_angle(cs, k);
        return phi < 0.0f ? phi + kTwoPi : phi;
      };
      float phi_min = angle(i);
      for (int k = i + 1; k < n; ++k) {
        if (angle(k) < phi_min) {
          phi_min = angle(k);
          j = k;
        }
      }
      auto radius = [&](int k) {
        auto u = static_cast<std::size_t>(k);
        return std::sqrt(cs.cs_x[u] * cs.cs_x[u] + cs.cs_y[u] * cs.cs_y[u]);
      };
      float r_min = 0.0f;
      int best = -1;
      for (int k = i; k < n; ++k) {
        // Sides of one slot can differ slightly in angle, so the radius decides among them. The
        // tolerance is relative: a smallest angle of 1 rad admits sides below 1.001 rad.
        if (angle(k) < kSameSpanTol * phi_min && (best < 0 || radius(k) < r_min)) {
          best = k;
          r_min = radius(k);
        }
      }
      // At a smallest angle of 0 the strict comparison admits no side, and the choice of the first
      // pass stands.
      if (best >= 0) j = best;
    } else {
      const auto& primary = (machine_type == kMachineLinearY) ? cs.cs_y : cs.cs_x;
      const auto& secondary = (machine_type == kMachineLinearY) ? cs.cs_x : cs.cs_y;
      float v_min = primary[static_cast<std::size_t>(i)];
      for (int k = i + 1; k < n; ++k) {
        if (primary[static_cast<std::size_t>(k)] < v_min) {
          v_min = primary[static_cast<std::size_t>(k)];
          j = k;
        }
      }
      if (machine_type == kMachineLinearX || machine_type == kMachineLinearY) {
        int best = -1;
        float s_min = 0.0f;
        for (int k = i; k < n; ++k) {
          auto u = static_cast<std::size_t>(k);
          if (primary[u] < kSameLinearTol * v_min && (best < 0 || secondary[u] < s_min)) {
            best = k;
            s_min = secondary[u];
          }
        }
        if (best >= 0) j = best;
      }
    }
    if (j != i) cs.swap_entries(i, j);
  }
}

void select_windings(int& machine_type, int ask, int draw) {
  machine_type = kMachineNoWindings;
  int count = get_numwb();
  if (count == 0) {
    write_mess_at(23, 1, 0, " This model has no windings ");
    return;
  }
  WindingState& ws = windings();
  CoilSideTab& cs = ws.coil_sides;
  SavedWdgTab& sw = ws.saved;
  cs.num_coil_sides = 0;
  sw.num_saved_wdgs = 0;
  machine_type = kMachineRotating;
  const ControlState& ctl = control();

  // Answer 1 is treated as no and 2 as yes, so without the dialog the windings are taken unasked.
  int answer = 2;
  if (ask != 0 && ctl.batch_mode == 0 && msk::msk_answered()) {
    choice_dialog(" Select all windings for poc or cmm-file generation ?", 2, answer);
    if (answer == 1) sw.num_sel_wdgs = 0;
  }
  const bool one_by_one = answer == 1;
  bool table_full = false;

  for (int i = 0; i < count; ++i) {
    WbFields w;
    int wb = 0;
    read_wb(i == 0 ? kFirstRecord : kNextRecord, wb, w);
    std::vector<std::int32_t> coil_sides;
    get_wb_sr(wb, coil_sides);

    if (one_by_one) {
      colour_winding(coil_sides, w.col, kHighlight);
      int choice = 1;
      choice_dialog(" Select this windings for saving ?", 1, choice);
      // A refused winding gets its own fill colour back here, an accepted one in the next
      // colour_winding call.
      if (choice == 1) colour_winding(coil_sides, w.col, w.col);
      if (choice != 2) continue;
    }
    if (coil_sides.empty()) return;
    // The call repaints the winding and also tells its kind. The test comes before an entry is
    // claimed, so a skipped winding leaves no gap in the saved table.
    if (colour_winding(coil_sides, w.col, w.col) == kWdgBarCurrent) continue;
    if (sw.num_saved_wdgs >= kMaxSavedWdgs) break;

    auto n = static_cast<std::size_t>(sw.num_saved_wdgs++);
    if (one_by_one && sw.num_sel_wdgs < kMaxSavedWdgs) {
      sw.sel_wdg_keys[static_cast<std::size_t>(sw.num_sel_wdgs++)] = wb;
    }
    sw.sw_cur1[n] = w.cur_re;
    sw.sw_cur2[n] = w.cur_im;
    for (std::int32_t sr : coil_sides) {
      SrFields s;
      int k = sr;
      read_sr(kByKey, k, s);
      int sign = s.curdir;
      // In r-z models the table holds the opposite of the stored direction: winding 3 with curdir
      // -1 is entered as +3.
      if (ctl.coord_system == kCoordRz) sign = -sign;
      std::vector<std::int32_t> ses = selection_superelements_of(sr);
      float sx = 0.0f, sy = 0.0f;
      for (std::int32_t se : ses) {
        model::draw_se_fill(model::kByKey, se, w.col, 1);
        float x = 0.0f, y = 0.0f;
        get_se_center(se, x, y);
        sx += x;
        sy += y;
      }
      // The flag limits the message to one per run. The saved-winding entry is still filled for
      // sides that no longer fit.
      if (cs.num_coil_sides >= kMaxCoilSides) {
        // The coil-side table holds 400 entries; further coil sides are left out.
        if (!table_full) write_mess(" More than 400 coil sides: the further ones are left out ");
        table_full = true;
      } else {
        auto c = static_cast<std::size_t>(cs.num_coil_sides++);
        // The centre is the plain mean of the superelement centres, not weighted by area; the 1
        // avoids dividing by zero for a side without superelements.
        float m = ses.empty() ? 1.0f : static_cast<float>(ses.size());
        cs.cs_wkey[c] = sign * wb;
        cs.cs_x[c] = sx / m;
        cs.cs_y[c] = sy / m;
        cs.cs_turns[c] = coil_side_turns(w.nturns, s.nturns);
      }
      // A bar's current is that of its coil side.
      sw.sw_cur1[n] = s.type == kWdgBarCurrent ? s.cur_re : w.cur_re;
      sw.sw_cur2[n] = s.type == kWdgBarCurrent ? s.cur_im : w.cur_im;
      sw.sw_type[n] = s.type;
      sw.sw_key[n] = wb;
    }
  }

  if (draw != 0) {
    model::redraw_pictures();
    model::draw_model();
  }
  if (cs.num_coil_sides <= 1) return;

  int n = cs.num_coil_sides;
  float xmin = cs.cs_x[0], xmax = xmin, ymin = cs.cs_y[0], ymax = ymin;
  for (int i = 1; i < n; ++i) {
    auto k = static_cast<std::size_t>(i);
    xmin = std::min(xmin, cs.cs_x[k]);
    xmax = std::max(xmax, cs.cs_x[k]);
    ymin = std::min(ymin, cs.cs_y[k]);
    ymax = std::max(ymax, cs.cs_y[k]);
  }
  if (ctl.coord_system == kCoordPolar) {
    machine_type = kMachineRotating;
  } else {
    // A coordinate that varies by less than half its largest value counts as constant. With x from
    // 0.10 to 0.11 and y from 0 to 0.3, 0.055 > 0.01 makes the row run along y. If both tests
    // hold, the later one wins and gives linear along x.
    machine_type =
        0.5f * std::fabs(xmax) > std::fabs(xmax - xmin) ? kMachineLinearY : kMachineOther;
    if (0.5f * std::fabs(ymax) > std::fabs(ymax - ymin)) machine_type = kMachineLinearX;
  }
  sort_coil_sides(cs, machine_type);
  derive_slots(ws, machine_type);

  if (draw != 0) {
    model::draw_wdg_polar_all(1);
    grf::g_flush();
  }
}

}  // namespace quelm::model
