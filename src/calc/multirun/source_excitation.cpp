/*
 * Turns a position or a time into source currents and writes them into the model, and separately
 * smooths sampled curves for skew. calc_wdg_currents_pos evaluates the chosen shape for the
 * sources in the shared MultiWdgTab and leaves the results in its currents; set_wdg_currents takes
 * such values back from its caller, scales them and passes them on by source kind. A winding or
 * area source ends as a current density, so the superelement areas must be known by then.
 * calc_shape_val gives the bare shape of the first source without its amplitude. The skew
 * functions do not touch the source table: they take a curve apart into Fourier orders, damp these
 * and rebuild it.
 */
#include "calc/multirun/source_excitation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multi/loss_arrays.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/picture_management.h"
#include "model/mesh/element_geometry.h"
#include "model/windings/excitation.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_tables.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

namespace {

constexpr double kShapeTurn = kTwoPiDouble;
// At or above this amplitude the table shapes are looked up; below it the current is set to 0
// outright.
constexpr float kShapeNoAmplitude = 1e-20f;
// A new factor smaller than this leaves the element values as they are, since scaling by almost
// zero could not be undone by a later ratio.
constexpr float kShapeNoFactor = 1e-10f;
constexpr float kShapeSpePeriod = 10000.0f;  // shape 7 beyond this period reads the position itself
constexpr int kSkewCurveOrders = 40;

// The movement word of the control block: the shapes follow the position (degrees or mm).
bool shapes_follow_position() { return control().ctrl_word_block.integer(kWordMoveFlag) != 0; }
bool transient_problem() { return control().problem_type == kProblemTransient; }

// Brings an angle into one turn by whole turns, both ends included: -0.25 turn becomes 0.75 turn,
// while exactly one full turn stays and is not folded to 0.
double into_turn(double theta) {
  while (theta < 0.0) theta += kShapeTurn;
  while (theta > kShapeTurn) theta -= kShapeTurn;
  return theta;
}

// The table of source i (shapes 6, 7): y(1) before it, linear inside, y(nt) beyond.
double source_table_value(const MultiWdgTab& t, int i, double u) {
  const int nt = t.tab_n[static_cast<std::size_t>(i - 1)];
  // With the points (0, 1) and (10, 3), u = -1 gives 1, u = 5 gives 2 and u = 12 gives 3. The x
  // values must ascend.
  double v = t.tab_y_at(i, 1);
  for (int j = 2; j <= nt; ++j) {
    const double xa = t.tab_x_at(i, j - 1), xb = t.tab_x_at(i, j);
    if (xa <= u && u < xb) {
      if (std::fabs(xb - xa) > 0.0) {
        const double ya = t.tab_y_at(i, j - 1), yb = t.tab_y_at(i, j);
        v = ya + (yb - ya) * (u - xa) / (xb - xa);
      }
      break;
    }
    // Carries the last passed point forward, which gives y(nt) beyond the table. Where two points
    // share one x, the later one wins, so a table can hold a jump.
    if (u >= xb) v = t.tab_y_at(i, j);
  }
  return v;
}

// The step table of shapes 1 and 4 at u: the value of the step that holds u, the last one
// beyond the table.
double shape_step_value(const ShapeDef& s, double u) {
  // m must be at least 1 for the index below; the callers leave before this when the shape has no
  // steps.
  const int m = std::min(s.nstep, kMaxShapePoints);
  double v = s.amp[static_cast<std::size_t>(m - 1)];
  for (int k = 1; k < m; ++k) {
    // ang holds where each step begins. With starts 0, 120, 240 and values 1, 0, -1, u = 130 gives
    // 0 and u = 300 gives -1. A u before the first start also gets the last value.
    if (s.ang[static_cast<std::size_t>(k - 1)] <= u && u < s.ang[static_cast<std::size_t>(k)]) {
      v = s.amp[static_cast<std::size_t>(k - 1)];
      break;
    }
  }
  return v;
}

// Sums the sine terms of a shape, either with the orders 1, 2, 3 and so on or with the orders
// stored in the shape.
double shape_harmonic_sum(const ShapeDef& s, double theta, bool own_orders) {
  double sum = 0.0;
  const int g = std::min(s.nharm, kMaxShapePoints);
  for (int k = 1; k <= g; ++k) {
    const auto at = static_cast<std::size_t>(k - 1);
    const double order = own_orders ? s.order[at] : k;
    // The phase is in degrees of the harmonic's own angle, as it is subtracted after the
    // multiplication: order 3 with 90 gives sin(3 theta - pi/2).
    sum += s.amp[at] * std::sin(order * theta - s.ang[at] * kPiDouble / 180.0);
  }
  return sum;
}

// The first source's table with linear interpolation between its points (shape 20): 1 without
// a table; the last interval holding u wins.
double first_table_interp(const MultiWdgTab& t, double u) {
  double v = 1.0;
  const int nt = t.tab_n[0];
  if (nt < 2) return v;
  for (int j = 1; j < nt; ++j) {
    const double xa = t.tab_x_at(1, j), xb = t.tab_x_at(1, j + 1);
    // The interval is open at its right end, so u at or beyond the last point, like u before the
    // first, keeps the value 1 instead of the end value of the table.
    if (xa <= u && u < xb && std::fabs(xb - xa) > 0.0) {
      const double ya = t.tab_y_at(1, j), yb = t.tab_y_at(1, j + 1);
      v = ya + (yb - ya) * (u - xa) / (xb - xa);
    }
  }
  return v;
}

// The elements of a superelement list.
std::vector<std::int32_t> source_elements(const std::vector<std::int32_t>& superelements) {
  std::vector<std::int32_t> elements;
  for (std::int32_t se : superelements) {
    const std::vector<std::int32_t> own = model::se_element_keys(se);
    elements.insert(elements.end(), own.begin(), own.end());
  }
  return elements;
}

// An empty list gives 0, so callers test the area before dividing by it.
float source_area(const std::vector<std::int32_t>& superelements) {
  const std::vector<std::int32_t> elements = source_elements(superelements);
  return elements.empty() ? 0.0f : model::calc_ele_area_sum(elements, 0);
}

// Sets one density on the superelements in use. The imaginary part is cleared just on request;
// otherwise its earlier value stays.
void set_source_density(const std::vector<std::int32_t>& superelements, float j, bool imaginary_too) {
  model::SeTable& se = model::db().se_table;
  for (std::int32_t k : superelements) {
    if (!se.in_use(k)) continue;
    se.curd_re[static_cast<std::size_t>(k)] = j;
    if (imaginary_too) se.curd_im[static_cast<std::size_t>(k)] = 0.0f;
  }
}

// The sign of the key chooses the target: a negative key stores the current on the winding entry
// itself, a positive one spreads it as density over the winding's subregions.
void set_winding_source(int key, float value) {
  model::ModelDb& d = model::db();
  const int k = std::abs(key);
  if (!d.wb_table.in_use(k)) return;
  if (key < 1) {
    d.wb_table.cur_re[static_cast<std::size_t>(k)] = value;
    d.wb_table.cur_im[static_cast<std::size_t>(k)] = 0.0f;
    return;
  }
  const float wdg_turns = d.wb_table.nturns[static_cast<std::size_t>(k)];
  std::vector<std::int32_t> subregions;
  model::get_wb_sr_list(k, subregions);
  for (std::int32_t sr : subregions) {
    if (!d.sr_table.in_use(sr)) continue;
    // The subregion is fed by the run's current from now on: one left flux- or voltage-fed by
    // an earlier calculation would be coupled by its flux or voltage instead. A bar stays a
    // bar.
    std::int16_t& type = d.sr_table.type[static_cast<std::size_t>(sr)];
    type = static_cast<std::int16_t>(model::current_fed_kind(type));
    const float turns =
        model::coil_side_turns(wdg_turns, d.sr_table.nturns[static_cast<std::size_t>(sr)]);
    std::vector<std::int32_t> superelements;
    int s = sr;
    model::get_sr_se(model::kByKey, s, superelements);
    const float area = source_area(superelements);
    const float dir = static_cast<float>(d.sr_table.curdir[static_cast<std::size_t>(sr)]);
    // Chosen so that density times area gives the ampere-turns with the sign of the subregion: 100
    // turns, 2 A, direction -1 and area 50 give -4. Without area the density is 0.
    const float j = area != 0.0f ? dir * turns * value / area : 0.0f;
    set_source_density(superelements, j, true);
  }
}

// Sources and observed entries for every winding of the model; returns their number.
int fill_sources_with_windings() {
  MultiWdgTab& t = *state().calc.multi_wdg;
  model::ModelDb& d = model::db();
  model::redraw_pictures();
  int n = 0;
  // Unused keys are skipped without leaving a gap, so the place in the table is not the key:
  // windings 1 and 3 fill places 0 and 1.
  for (int key = 1; key <= d.wb_table.hwm && n < kMaxRunWindings; ++key) {
    if (!d.wb_table.in_use(key)) continue;
    const auto i = static_cast<std::size_t>(n++);
    t.kind[i] = kSrcWinding;
    t.keys[i] = key;
    std::vector<std::int32_t> subregions, superelements;
    model::get_wb_sr_list(key, subregions);
    // The observed point is the centre of the first element in the winding's first subregion and
    // superelement. It stays at 0, 0 if one of these lists is empty.
    float x = 0.0f, y = 0.0f;
    int wire = 0;
    if (!subregions.empty()) {
      int sr = subregions.front();
      wire = d.sr_table.type[static_cast<std::size_t>(sr)] == 1 ? 1 : 0;
      model::get_sr_se(model::kByKey, sr, superelements);
      if (!superelements.empty()) {
        const std::vector<std::int32_t> elements = model::se_element_keys(superelements.front());
        if (!elements.empty()) model::ele_center(elements.front(), x, y);
      }
    }
    t.wire_flag[i] = wire;
    // The observed list holds the first 50 windings.
    if (i < static_cast<std::size_t>(kMaxRunColumns)) {
      t.flux_kind[i] = kSrcWinding;
      t.flux_key[i] = key;
      t.pt_x[i] = t.pt_x0[i] = x;
      t.pt_y[i] = t.pt_y0[i] = y;
      t.flux_kind2[i] = t.flux_key2[i] = 0;
    }
  }
  t.key_count = n;
  return n;
}

}  // namespace

// Evaluates the shape for n sources. The early returns leave done, the currents and the period
// untouched, so the caller must read done before it uses the currents. phases and beta are in
// degrees, amplitudes scale the shape unless a case below says otherwise.
void calc_wdg_currents_pos(float pos, int& done, int rotation, int n, float& period, float beta) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  const ShapeDef& shape = t.shape;
  const int code = shape.code;
  if (code >= kShapeNone) return;
  if ((code == model::kShapeRec || code == model::kShapeRe6) && shape.nstep == 0) return;
  n = std::clamp(n, 0, kMaxRunWindings);
  // The shapes that need a period cannot be evaluated without one.
  if (!(period > 0.0f) && code != model::kShapeCon && code != model::kShapeInf &&
      code != model::kShapeExp && code != model::kShapeEx2 && code != model::kShapeFun)
    return;
  // Cleared first because a source that is passed over in the loop must read 0, not the current of
  // the previous position.
  std::fill_n(t.currents.begin(), n, 0.0f);
  done = 1;

  double p = pos, t_switch = pos;
  if (transient_problem()) {
    // A time is folded back into one period for these codes alone; the others see it unreduced.
    // With period 20, time 50 becomes 10.
    if (code >= 1 && code <= 6 && period > 0.0f)
      while (p > period) p -= period;
    t_switch = p;
  } else if (shapes_follow_position()) {
    // A rotation arrives in radians and is turned into degrees, a translation is multiplied by
    // 1000. The period and the tables must be in the same unit. The switch-on shapes follow the
    // degrees but keep the unscaled value in a translation.
    if (rotation != 0) {
      p = p * 180.0 / kPiDouble;
      t_switch = p;
    } else {
      p = 1000.0 * p;
    }
  }
  const model::ExcitationParams& e = *state().model.excitation;
  for (int i = 1; i <= n; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    const double amp = t.amplitude[at];
    const double phi = t.phases[at];
    double theta = 0.0;
    if (code == model::kShapeFun) {
      const int last = t.tab_n[at];
      const double m = t.tab_x_at(i, last);
      // The table's last x is the period of this source and overwrites the caller's value, so
      // after the loop period holds that of the last source. A table without a positive end leaves
      // the current at 0.
      period = static_cast<float>(m);
      if (!(m > 0.0)) continue;
      // If the first two tables start with the same value, the sources are told apart by their
      // phase; otherwise the phase is left out and beta shifts them all alike.
      theta = t.tab_y_at(1, 1) == t.tab_y_at(2, 1) ? kShapeTurn * (p / m - phi / 360.0)
                                                   : kShapeTurn * (p / m + beta / 360.0);
    } else if (code == 20) {
      theta = kShapeTurn * (p / period - phi / 360.0 + beta / 360.0);
    } else if (period > 0.0f) {
      // With period 20, p = 5 and phase 90 the angle is 0.25 - 0.25 = 0 turns, so a sine gives 0
      // and a cosine the full amplitude.
      theta = kShapeTurn * (p / period - phi / 360.0);
    }
    double current = 0.0;
    switch (code) {
      case model::kShapeCon: current = amp * std::cos(phi * kPiDouble / 180.0); break;
      case model::kShapeRec:
      case model::kShapeRe6:
        // The angle goes back to table units after the fold: period 360, p = 30 and phase 120 give
        // -0.25 turn, then 0.75 turn, then u = 270.
        current = amp * shape_step_value(shape, into_turn(theta) * period / kShapeTurn);
        break;
      case model::kShapeSin: current = amp * std::sin(theta); break;
      case model::kShapeCos: current = amp * std::cos(theta); break;
      case model::kShapeHar: current = amp * shape_harmonic_sum(shape, theta, false); break;
      case model::kShapeFun: {
        // The small offset, about 0.057 in a period of 360, moves u just past a table point, so
        // that rounding does not leave it in the interval before a jump.
        const double u = into_turn(theta + 0.001) * period / kShapeTurn;
        current = std::fabs(amp) < kShapeNoAmplitude ? 0.0 : amp * source_table_value(t, i, u);
        break;
      }
      case model::kShapeSpe: {
        // Not folded into a turn, so u outside the table takes its end values. The table value is
        // used as the current itself; the amplitude merely decides whether the source is on.
        const double u = period <= kShapeSpePeriod ? (theta + 0.001) * period / kShapeTurn : p;
        current = std::fabs(amp) < kShapeNoAmplitude ? 0.0 : source_table_value(t, i, u);
        break;
      }
      case model::kShapeExp:
        // Rises from 0 towards the amplitude and reaches about 63 % of it at t1. A zero time
        // constant would divide by zero, so it gives no current.
        current = std::fabs(e.t1) > 0.0f ? amp * (1.0 - std::exp(-t_switch / e.t1)) : 0.0;
        break;
      case model::kShapeEx2:
        // The rise with t1 is multiplied by a decay with t2: at t = 1 with t1 = 1 and t2 = 2 this
        // is 0.607 x 0.632, about 0.38 of the amplitude.
        current = std::fabs(e.t1) > 0.0f && std::fabs(e.t2) > 0.0f
                      ? amp * std::exp(-t_switch / e.t2) * (1.0 - std::exp(-t_switch / e.t1))
                      : 0.0;
        break;
      case model::kShapeInf: current = amp; break;
      case model::kShapeHsp: current = amp * shape_harmonic_sum(shape, theta, true); break;
      case 20: {
        const double u = into_turn(theta) * period / kShapeTurn;
        current = std::fabs(amp) < kShapeNoAmplitude ? 0.0 : amp * first_table_interp(t, u);
        break;
      }
      default: break;
    }
    t.currents[at] = static_cast<float>(current);
  }
}

// The shape of the first source for amplitude 1, with its phase applied. value is written just
// where a case below sets it, so the caller must preset it: a period that is not positive, a step
// shape without steps or a code without a case leaves it alone.
void calc_shape_val(int& status, float pos, int rotation, float& value, float period) {
  status = 0;
  const MultiWdgTab& t = *state().calc.multi_wdg;
  const ShapeDef& shape = t.shape;
  const int code = shape.code;
  if (code >= kShapeNone || !(period > 0.0f)) return;
  const double phi = t.phases[0];
  double p = pos;
  if (transient_problem()) {
    if (code < 20)
      while (p > period) p -= period;
  } else if (rotation == 0) {
    p = 1000.0 * p;
  } else {
    // Unlike the translation branch, degrees are folded back into one period, and the switch-on
    // shapes restart with it.
    p = p * 180.0 / kPiDouble;
    while (p > period) p -= period;
  }
  // The switch-on shapes see the raw value in a translation.
  const double t_switch = !transient_problem() && rotation == 0 ? pos : p;
  double theta = kShapeTurn * (p / period - phi / 360.0);
  const model::ExcitationParams& e = *state().model.excitation;
  switch (code) {
    case model::kShapeSin: value = static_cast<float>(std::sin(theta)); break;
    case model::kShapeCos: value = static_cast<float>(std::cos(theta)); break;
    case model::kShapeExp: value = static_cast<float>(1.0 - std::exp(-t_switch / e.t1)); break;
    case model::kShapeEx2:
      value = static_cast<float>(std::exp(-t_switch / e.t2) * (1.0 - std::exp(-t_switch / e.t1)));
      break;
    case model::kShapeHar: value = static_cast<float>(shape_harmonic_sum(shape, theta, false)); break;
    case model::kShapeHsp: value = static_cast<float>(shape_harmonic_sum(shape, theta, true)); break;
    case model::kShapeCon: value = static_cast<float>(std::cos(phi * kPiDouble / 180.0)); break;
    case model::kShapeInf: value = 1.0f; break;
    case model::kShapeRec:
    case model::kShapeRe6:
      if (shape.nstep < 1) break;
      while (theta < 0.0) theta += kShapeTurn;
      // Pushes the angle past a step edge, by about 0.57 in a period of 360, so that a position on
      // the edge reads the step that begins there. The sum can pass the full turn and is folded
      // once more.
      theta += 0.01;
      if (theta > kShapeTurn) theta -= kShapeTurn;
      value = static_cast<float>(shape_step_value(shape, period * theta / kShapeTurn));
      break;
    case model::kShapeFun:
    case model::kShapeSpe:
      theta += 0.001;
      if (code == model::kShapeFun) {
        while (theta < 0.0) theta += kShapeTurn;
        if (theta > kShapeTurn) theta -= kShapeTurn;
      }
      // Reads the table of source 1. The angle was folded for one of the two shapes alone; for the
      // other, u beyond the table gives its end value.
      value = static_cast<float>(source_table_value(t, 1, period * theta / kShapeTurn));
      break;
    default: break;
  }
}

namespace source_excitation_detail {

// The value of one source into the model, by its kind.
void apply_source(int kind, int key, float value) {
  // Kinds without a case leave the model unchanged. The sign of the key matters for windings
  // alone; the other two kinds use its absolute value.
  model::ModelDb& d = model::db();
  switch (kind) {
    case kSrcWinding: set_winding_source(key, value); break;
    case kSrcSubregion: {
      if (!d.sr_table.in_use(std::abs(key))) break;
      std::vector<std::int32_t> superelements;
      int sr = std::abs(key);
      model::get_sr_se(model::kByKey, sr, superelements);
      const float area = source_area(superelements);
      // value is the total current of the subregion, with no turns or direction applied: 10 over
      // an area of 4 gives 2.5.
      set_source_density(superelements, area != 0.0f ? value / area : 0.0f, false);
      break;
    }
    case kSrcSuperelement: {
      if (!d.se_table.in_use(std::abs(key))) break;
      const std::vector<std::int32_t> superelements{std::abs(key)};
      const float area = source_area(superelements);
      set_source_density(superelements, area != 0.0f ? value / area : 0.0f, false);
      break;
    }
    default: break;
  }
}

}  // namespace source_excitation_detail

// With n = 0 this just fills the source table from the model's windings and returns their number
// in n; no current is written, so a second call with that n is needed. A negative n does nothing.
void set_wdg_currents(int& n, std::span<const float> currents, float scale) {
  if (n == 0) {
    n = fill_sources_with_windings();
    return;
  }
  if (n < 0) return;
  const MultiWdgTab& t = *state().calc.multi_wdg;
  // Sources beyond the given currents keep what the model already holds.
  const int count = std::min({n, kMaxRunWindings, static_cast<int>(currents.size())});
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    source_excitation_detail::apply_source(t.kind[at], t.keys[at], currents[at] * scale);
  }
}

// Works like set_wdg_currents but on the caller's own lists. With n = 0 it lists the windings
// there and goes on to apply them with scale 0, which switches them off.
void set_wdg_currents_all(int n, std::span<std::int32_t> kind, std::span<std::int32_t> key,
                          std::span<const float> cur, float& scale) {
  if (n < 0) return;
  if (n == 0) {
    const model::ModelDb& d = model::db();
    const std::size_t room = std::min(kind.size(), key.size());
    std::size_t filled = 0;
    for (int k = 1; k <= d.wb_table.hwm && filled < room; ++k) {
      if (!d.wb_table.in_use(k)) continue;
      kind[filled] = kSrcWinding;
      key[filled] = k;
      ++filled;
    }
    // The caller gets this zero back as well and must set a scale again before the next call with
    // real currents.
    scale = 0.0f;
    n = static_cast<int>(filled);
  }
  // The shortest list decides, so cur must be as long as the windings found even when they are
  // being switched off.
  const int count = static_cast<int>(
      std::min({static_cast<std::size_t>(n), kind.size(), key.size(), cur.size()}));
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    source_excitation_detail::apply_source(kind[at], key[at], cur[at] * scale);
  }
}

void scale_wdg_ele_sources(int n, float new_factor, float old_factor) {
  if (std::fabs(new_factor) < kShapeNoFactor) return;
  const MultiWdgTab& t = *state().calc.multi_wdg;
  model::ModelDb& d = model::db();
  // The values already contain old_factor, so just the ratio is applied: from 2 to 3 multiplies by
  // 1.5. An old factor of 0 means that they are still unscaled.
  const float factor = old_factor == 0.0f ? new_factor : new_factor / old_factor;
  const int count = std::clamp(n, 0, kMaxRunWindings);
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const int key = std::abs(t.keys[at]);
    if (key == 0) continue;
    std::vector<std::int32_t> superelements;
    // Winding entries match neither branch and leave the list empty, so their elements are not
    // scaled.
    if (t.kind[at] == kSrcSubregion && d.sr_table.in_use(key)) {
      int sr = key;
      model::get_sr_se(model::kByKey, sr, superelements);
    } else if (t.kind[at] == kSrcSuperelement && d.se_table.in_use(key)) {
      superelements.push_back(key);
    }
    for (std::int32_t e : source_elements(superelements)) {
      if (!d.ele_table.in_use(e)) continue;
      d.ele_table.mag_1[static_cast<std::size_t>(e)] *= factor;
      d.ele_table.mag_2[static_cast<std::size_t>(e)] *= factor;
    }
  }
}

// Damps the orders of a curve for a continuous skew and rebuilds it at the first n positions. a
// and b are changed in place, so the caller must not pass the same coefficients through twice.
void skew_curve_fourier(std::span<const float> y, std::span<const float> x, int n,
                        std::span<float> out, float skew, float a0, std::span<float> a,
                        std::span<float> b, int orders, float periodicity) {
  n = std::min({n, static_cast<int>(y.size()), static_cast<int>(x.size()),
                static_cast<int>(out.size())});
  if (n > 1 && skew != 0.0f) {
    orders = std::min({orders, static_cast<int>(a.size()), static_cast<int>(b.size())});
    for (int k = 1; k <= orders; ++k) {
      // Half the skew angle in the electrical angle of order k, in radians. The mean of a sine
      // over the whole skew is sin(f) / f of its height: a skew of 180 degrees in that order gives
      // f = pi/2 and a factor of about 0.64.
      const double f = static_cast<double>(k) * periodicity * skew * kPiDouble / 360.0;
      const double factor = f != 0.0 ? std::sin(f) / f : 1.0;
      a[static_cast<std::size_t>(k - 1)] = static_cast<float>(a[static_cast<std::size_t>(k - 1)] * factor);
      b[static_cast<std::size_t>(k - 1)] = static_cast<float>(b[static_cast<std::size_t>(k - 1)] * factor);
    }
    std::vector<float> positions(x.begin(), x.begin() + n);
    four_synth(out, positions, x[static_cast<std::size_t>(n - 1)], n, a0, a, b, orders);
    return;
  }
  // Without skew, or with a single point, the samples go through unchanged and a0, a and b are not
  // used.
  if (n >= 1) std::copy_n(y.begin(), n, out.begin());
}

void skew_curve_stepped(int n, int steps, float periodicity, float skew,
                        std::span<const float> y, std::span<const float> x,
                        std::span<float> out) {
  n = std::min({n, static_cast<int>(y.size()), static_cast<int>(x.size()),
                static_cast<int>(out.size())});
  if (skew == 0.0f || n < 2) {
    if (n >= 1) std::copy_n(y.begin(), n, out.begin());
    return;
  }
  // About half as many orders as points, with a cap: 37 points give 17.5, rounded to 18, and 100
  // points give 49, cut to 40.
  int orders = std::min(static_cast<int>(std::lround(n / 2.0 - 1.0)), kSkewCurveOrders);
  std::vector<float> a(kSkewCurveOrders, 0.0f), b(kSkewCurveOrders, 0.0f), amp(kSkewCurveOrders + 1, 0.0f);
  float a0 = 0.0f;
  four_coeff(n, orders, kFourWholePeriod, x, y, a0, a, b, amp);
  // The steps of order 1 lie skew x p / (steps - 1) apart in its angle.
  const float factor = calc_skew_factor(skew * periodicity, steps, 1, 1);
  // Just the mean and the damped first order go into the rebuilt curve; the higher orders are
  // dropped.
  const std::array<float, 1> a1{a[0] * factor}, b1{b[0] * factor};
  std::vector<float> positions(x.begin(), x.begin() + n);
  four_synth(out, positions, x[static_cast<std::size_t>(n - 1)], n, a0, a1, b1, 1);
}

// Replaces the first d.size() values of y by the skewed curve; y must hold at least that many.
void skew_curve_continuous(std::span<float> y, const std::vector<float>& d, bool extend,
                           bool odd, float alpha, float mean_factor) {
  const std::size_t n = d.size();
  std::vector<float> xs(d), ys(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  // Completes half a period by its mirror image, with the sign turned for an odd curve. Positions
  // 0, 10, 20 with values 1, 2, 5 gain 30 and 40 with values 2 and 1. The shared middle point is
  // not repeated, so n points become 2n - 1.
  if (extend && n >= 2) {
    for (std::size_t j = 1; j + 1 <= n; ++j) {
      const float v = y[n - j - 1];
      ys.push_back(odd ? -v : v);
      xs.push_back(d.back() + d[j]);
    }
  }
  const int count = static_cast<int>(ys.size());
  // The lower limit matters for a single point, where the rounding gives -1.
  int orders = std::clamp(static_cast<int>(std::lround(count * 0.5 - 1.0)), 0, kFourCoeffOrders);
  std::array<float, kFourCoeffOrders> a{}, b{};
  std::array<float, kFourCoeffOrders + 1> amp{};
  float mean = 0.0f;
  four_coeff(count, orders, kFourWholePeriod, xs, ys, mean, a, b, amp);
  orders = std::clamp(orders, 0, kFourCoeffOrders);
  std::vector<float> out(ys.size(), 0.0f);
  // mean_factor acts just when alpha is not 0, because without skew the samples are copied and the
  // mean is not read.
  skew_curve_fourier(ys, xs, count, out, alpha, mean * mean_factor, a, b, orders,
                     series_periodicity(xs));
  // The mirrored part served the Fourier series alone and is dropped here.
  std::copy_n(out.begin(), n, y.begin());
}

}  // namespace quelm::calc
