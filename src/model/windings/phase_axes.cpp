/*
 * Sums the coil-side voltages of each saved winding as phasors and returns the direction of each
 * sum in whole degrees. calc_phase_axes selects the windings, settles the pole, harmonic and skew
 * values, and adds up what coil_phasor gives for the coil sides. With draw equal to 1 it also
 * shows the sums, has draw_polygon chain the same phasors head to tail, and adds a table of
 * winding and skew factors. The run works on shared state: it can change the number of saved
 * windings, the slot counts and the machine's pole pairs.
 */
#include "model/windings/phase_axes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <cstdlib>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/window_extent.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/regions/slot_search.h"
#include "model/windings/winding_factors.h"
#include "model/windings/winding_selection.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_library.h"
#include "model/windings/cadfe_mask.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/se_drawing.h"
#include "grf/grf_primitives.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/winding_factor_panel.h"
#include "model/draw/hardcopy.h"

namespace quelm::model {

namespace {

constexpr int kDefaultSlices = 150;
// About 1.8 degrees: a resultant this close below a full turn counts as angle 0.
constexpr float kFullTurnTol = 0.0314f;
constexpr float kPeriodicTol = 0.08726647f;  // 5 degrees

struct Phasor {
  float re = 0.0f, im = 0.0f;
};

// The mask dialog of the voltage drawing on MFCADFe: poles, harmonic, skew, skew slices, the
// slots of the model (shown, a typed value is not used) and the ordering of the polygons.
void ask_parameters(PhaseAxesParams& p) {
  // Without an attended dialog the parameters stay as the caller set them.
  if (!cadfe_attended()) return;
  static const std::array<std::string, 6> kLegend = {
      " Number of Poles 2p", " Harmonic order", " Skew angle [Deg]",
      " No of skew steps:> 0:finite, 0:infinite", " Number of slots in FE-Model Q1",
      " Order slot sides voltages: yes: 1 no: 0"};
  cadfe_open("   Draw voltages", kLegend);
  float v2 = p.poles, v3 = static_cast<float>(p.harmonic), v4 = p.skew_deg;
  float v5 = static_cast<float>(p.skew_slices), v6 = static_cast<float>(windings().wdg_slots);
  float v7 = static_cast<float>(p.order);
  cadfe_show(2, v2);
  cadfe_show(3, v3);
  cadfe_show(4, v4);
  cadfe_show(5, v5);
  cadfe_show(7, v7);
  cadfe_read(2, v2);
  cadfe_read(3, v3);
  cadfe_read(4, v4);
  cadfe_read(5, v5);
  cadfe_read(6, v6);
  cadfe_read(7, v7);
  p.poles = v2;
  // The dialog fields are floats, so whole-number entries are rounded to the nearest integer: 2.6
  // becomes 3.
  p.harmonic = static_cast<int>(std::lround(v3));
  p.skew_deg = v4;
  p.skew_slices = static_cast<int>(std::lround(v5));
  p.order = v7 > 0.0f ? 1 : 0;
}

// The skew-averaged phasor of one coil side of amplitude a at electrical angle t.
Phasor coil_phasor(float a, float t, const PhaseAxesParams& p, float u) {
  Phasor ph;
  const float nu = static_cast<float>(p.harmonic);
  for (int k = 0; k < p.skew_slices; ++k) {
    float angle = nu * (t + static_cast<float>(k) * u);
    ph.re += std::cos(angle);
    ph.im += std::sin(angle);
  }
  float f = p.skew_slices == 1 ? a : a / static_cast<float>(p.skew_slices);
  ph.re *= f;
  ph.im *= f;
  return ph;
}

// The voltage polygon of one winding: its coil sides chained head to tail from the origin.
void draw_polygon(const std::vector<CoilSidePos>& sides, int key, float half_poles, float scale,
                  const PhaseAxesParams& p, float u, Phasor total) {
  float phi_w = angle_in_turn(std::atan2(total.im, total.re));
  if (std::fabs(phi_w - kTwoPi) < kFullTurnTol) phi_w = 0.0f;
  // Holds indices into sides rather than copies, because the index plus 1 is also the number drawn
  // at the arrow.
  std::vector<int> left;
  for (std::size_t j = 0; j < sides.size(); ++j) {
    if (std::abs(sides[j].wkey) == key) left.push_back(static_cast<int>(j));
  }
  // Each polygon in its winding's colour, so that the phases tell apart as in the model.
  const int colour = db().wb_table.col[static_cast<std::size_t>(key)];
  float x = 0.0f, y = 0.0f;
  while (!left.empty()) {
    std::size_t pick = 0;
    // Picks the remaining side whose direction is closest to the resultant, so the chain starts
    // with the best aligned sides. The angle below leaves out the harmonic order, so the sorting
    // applies to the fundamental only; otherwise the sides follow in list order.
    if (p.order > 0 && p.harmonic == 1) {
      float best = 1e30f;
      for (std::size_t i = 0; i < left.size(); ++i) {
        const CoilSidePos& c = sides[static_cast<std::size_t>(left[i])];
        // A negative key marks a side with reversed sign, which turns its phasor by half a turn.
        float e = half_poles * std::atan2(c.y, c.x) + (c.wkey < 0 ? kPi : 0.0f);
        e = angle_in_turn(e) - phi_w;
        // Both angles lie within one turn, so a single correction brings the difference into -180
        // to 180 degrees: 350 against 10 gives 340, then -20.
        if (e > kPi) e -= kTwoPi;
        if (e < -kPi) e += kTwoPi;
        if (std::fabs(e) < best) {
          best = std::fabs(e);
          pick = i;
        }
      }
    }
    int j = left[pick];
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    const CoilSidePos& c = sides[static_cast<std::size_t>(j)];
    float a = scale * (c.wkey < 0 ? -c.turns : c.turns);
    Phasor ph = coil_phasor(a, angle_in_turn(half_poles * std::atan2(c.y, c.x)), p, u);
    // A reversed side has its arrow drawn backwards, from the new end to the old one, so it shows
    // the side's own voltage before the sign change. The chain still advances by ph.
    if (c.wkey < 0) {
      model::draw_arrow_line_index(x + ph.re, y + ph.im, x, y, 0.0f, colour, j + 1);
    } else {
      model::draw_arrow_line_index(x, y, x + ph.re, y + ph.im, 0.0f, colour, j + 1);
    }
    x += ph.re;
    y += ph.im;
  }
}

}  // namespace

// Adds 0.01 degree before rounding, so 89.495 gives 90. The result runs from 0 to 360, both
// included: -0.3 degrees becomes 359.7 and rounds to 360. A zero phasor gives 0.
float phase_angle_degrees(float re, float im) {
  float phi = std::atan2(im, re);
  if (phi < 0.0f) phi += kTwoPi;
  return static_cast<float>(std::lround((rad_to_deg_f(phi) * 100.0f + 1.0f) / 100.0f));
}

void calc_phase_axes(int draw, int mask, std::vector<int>& keys, std::vector<float>& angles) {
  WindingState& ws = windings();
  SavedWdgTab& sw = ws.saved;
  MachineParam& mp = *state().base.machine;

  PhaseAxesParams p;
  p.poles = 2.0f * static_cast<float>(mp.num_pol_pair);
  // Sets all angles to 0, so an early return after this leaves keys with zero angles.
  auto fill_keys = [&] {
    int n = std::max(sw.num_saved_wdgs, 0);
    keys.assign(sw.sw_key.begin(), sw.sw_key.begin() + n);
    angles.assign(static_cast<std::size_t>(n), 0.0f);
  };
  if (sw.num_saved_wdgs == 0) sw.num_saved_wdgs = std::min(get_numwb(), kMaxSavedWdgs);
  fill_keys();

  int machine_type = kMachineNoWindings;
  select_windings(machine_type, 0, 0);
  if (machine_type == kMachineNoWindings) return;  // the selection has said so
  // The selection may have changed the saved windings, so keys and angles are sized again; the
  // result loop below indexes them by the saved count.
  fill_keys();
  const CoilSideTab& cs = ws.coil_sides;
  if (cs.num_coil_sides < 2) return;

  WdgExtent ext;
  get_wdg_extent(machine_type, ext);
  // One slot per coil side is the fallback; a slot count still positive after the decrement
  // replaces it.
  ws.wdg_slots = cs.num_coil_sides;
  if (ext.in_slot == 1) --ws.wdg_slot_count;
  if (ws.wdg_slot_count > 0) ws.wdg_slots = ws.wdg_slot_count;

  if (machine_type > kMachineRotating) {
    write_mess(" not implemented for linear machines");
    return;
  }

  if (mask == 1) {
    p.skew_deg = mp.skew_angle;
    p.skew_slices = mp.nskew;
    ask_parameters(p);
    // The pole number entered is kept for the whole program as pole pairs: 4 poles are stored as
    // 2.
    mp.num_pol_pair = static_cast<int>(std::lround(p.poles / 2.0f));
  }
  p.harmonic = std::abs(p.harmonic);
  p.skew_deg = std::fabs(p.skew_deg);
  // A skew with 0 steps means continuous skew, approximated by 150 slices. No skew with 0 steps,
  // or a negative number, ends as a single slice, which coil_phasor needs for its division.
  if (p.skew_deg > 0.0f && p.skew_slices == 0) p.skew_slices = kDefaultSlices;
  if (p.skew_slices < 1) p.skew_slices = 1;

  const int pp = mp.num_pol_pair;
  const float u = skew_step_angle(pp, p.skew_deg, p.skew_slices);

  float total_turns = 0.0f;
  for (int j = 0; j < cs.num_coil_sides; ++j)
    total_turns += cs.cs_turns[static_cast<std::size_t>(j)];
  // The scale below divides by this sum.
  if (total_turns == 0.0f) {
    write_mess_at(23, 1, 0, " This model has wrong windings ");
    model::redraw_pictures();
    model::draw_model();
    model::draw_windings(2);
    return;
  }

  float tol, w, h;
  get_pick_tolerance(tol, w, h);
  const float radius = 0.8f * std::sqrt(w * w + h * h);
  // With three equal windings each holds a third of the turns, so its phasor lengths add up to
  // 1.25 times radius. The scale is common to all sides and cancels out of the winding factor.
  const float scale = static_cast<float>(sw.num_saved_wdgs) * 1.25f * radius / total_turns;
  if (draw == 1) {
    // The polygons are drawn about the origin of a square window that holds the longest phasor.
    set_window_extent(-radius, -radius, radius, radius, 0);
    model::draw_model();
    model::draw_windings(2);
    if (p.harmonic > 1) model::redraw_pictures();
  }

  // Works on a copy, so pairing the layers leaves the shared coil-side table as it is.
  std::vector<CoilSidePos> sides;
  for (int j = 0; j < cs.num_coil_sides; ++j) {
    auto k = static_cast<std::size_t>(j);
    sides.push_back({cs.cs_wkey[k], cs.cs_x[k], cs.cs_y[k], cs.cs_turns[k]});
  }
  // Two coil sides per slot, such as 24 sides in 12 slots, mean a two-layer winding.
  if (2 * ws.wdg_slots == cs.num_coil_sides) {
    pair_slot_layers(sides, ext.in_slot, ext.open_end, ext.phi_first, ext.phi_last_max);
  }

  const float half_poles = p.poles / 2.0f;
  std::vector<Phasor> phasors(static_cast<std::size_t>(sw.num_saved_wdgs));
  float last_factor = 0.0f;
  for (int i = 0; i < sw.num_saved_wdgs; ++i) {
    int key = sw.sw_key[static_cast<std::size_t>(i)];
    Phasor sum;
    float sum_abs = 0.0f;
    for (const CoilSidePos& c : sides) {
      if (std::abs(c.wkey) != key) continue;
      // Pole pairs times the mechanical angle give the electrical one: with 4 poles, a side at 45
      // degrees stands at 90.
      float t = angle_in_turn(half_poles * std::atan2(c.y, c.x));
      float a = scale * (c.wkey < 0 ? -c.turns : c.turns);
      Phasor ph = coil_phasor(a, t, p, u);
      sum.re += ph.re;
      sum.im += ph.im;
      sum_abs += std::fabs(a);
    }
    phasors[static_cast<std::size_t>(i)] = sum;
    // A winding without coil sides or turns is passed over to avoid dividing by zero. The factor
    // is resultant over sum of lengths, skew included: two equal phasors 60 degrees apart give
    // 1.732 / 2 = 0.866. The table shows that of the last winding counted here.
    if (sum_abs > 0.0f) {
      last_factor = std::sqrt(sum.re * sum.re + sum.im * sum.im) / sum_abs;
      if (draw == 1) model::draw_phasor_arrow(0.0f, 0.0f, sum.re, sum.im, 0.0f, "");
    }
  }

  for (int i = 0; i < sw.num_saved_wdgs; ++i) {
    auto k = static_cast<std::size_t>(i);
    keys[k] = sw.sw_key[k];
    angles[k] = phase_angle_degrees(phasors[k].re, phasors[k].im);
  }
  if (draw != 1) return;

  for (int i = 0; i < sw.num_saved_wdgs; ++i) {
    auto k = static_cast<std::size_t>(i);
    draw_polygon(sides, sw.sw_key[k], half_poles, scale, p, u, phasors[k]);
  }
  float ksk = skew_factor_continuous(pp, p.harmonic, p.skew_deg);
  if (p.skew_slices > 1) ksk = skew_factor_steps(p.harmonic, u, p.skew_slices);
  // Number of model sectors in the full circle, used to turn model counts into machine counts: a
  // spread of 90 degrees gives 4, so 12 slots become 48. A spread of 5 degrees or less keeps 1,
  // which also keeps the divisor away from zero.
  int f = 1;
  float spread = std::fabs(ext.phi_last_max - ext.phi_first);
  if (spread > kPeriodicTol && ext.open_end == 1)
    f = static_cast<int>(std::lround(kTwoPi / spread));
  int slices = p.skew_slices;
  model::draw_wdg_factor_table(p.skew_deg, slices, p.harmonic, ws.wdg_slots * f, cs.num_coil_sides * f,
                            last_factor, ksk);
  int answer = 1;
  // The hardcopy is offered before the pictures are redrawn and the window is set anew for the
  // model.
  choice_dialog(" Hardcopy of voltages ? ( No/Yes )", kChoiceNoYes, answer);
  if (answer == kAnswerYes) hardcopy_menu();
  model::redraw_pictures();
  set_window_ndchn(1);
  model::draw_windings(2);
  model::draw_model();
}

}  // namespace quelm::model
