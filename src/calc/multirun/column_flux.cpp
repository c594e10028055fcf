// The flux linkage and the point induction of the result columns of a multi-position run: per
// slice the value of every column, the sum over the skew slices, and the tables of a position.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/eval/point_flux.h"
#include "calc/fe/element_flux.h"
#include "calc/losses/field_helpers.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/multi_run_state.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/polygon_tests.h"
#include "model/transform/rotor_move.h"

namespace quelm::calc {

namespace {

constexpr float kColumnPerMillimetre = 0.001f;
constexpr int kPointFixed = 11;    // a first point that does not follow the movement
constexpr int kNoSecondEntity = 20;
constexpr int kNoEvaluation = 29;  // codes above: no flux evaluation

bool outer_part_moves() { return model::move_outer_region() == 1; }

}  // namespace

// A point inside force integration path 1 (and outside path 2 when there is one) lies on the
// inner part; any other on the outer part. It follows the movement when its part is the one
// that moves.
bool MultiRun::follows_movement(float x, float y) const {
  const PathSlot& p1 = path_slot(kSlotForcePath1);
  if (p1.count < 2) return false;
  bool inner = false;
  std::vector<float> px, py;
  part_polygon(std::span<const float>(p1.x).first(count_of(p1.count)),
               std::span<const float>(p1.y).first(count_of(p1.count)), px, py);
  if (model::pnt_in_poly(px, py, x, y) == 0) {
    const PathSlot& p2 = path_slot(kSlotForcePath2);
    inner = true;
    if (p2.count >= 2) {
      part_polygon(std::span<const float>(p2.x).first(count_of(p2.count)),
                   std::span<const float>(p2.y).first(count_of(p2.count)), px, py);
      inner = model::pnt_in_poly(px, py, x, y) != 0;
    }
  }
  return inner != outer_part_moves();
}

// The angle the move left the moving part at: the rotor angle brought within the period of
// the model; 0 while no move was made.
double MultiRun::standing_angle() const { return moved_ ? double(moved_angle_) : 0.0; }

// The shift the move left the moving part at in a linear movement: the two offsets brought
// within the period of the model; none while no move was made.
std::array<double, 2> MultiRun::standing_shift() const {
  if (!moved_) return {0.0, 0.0};
  return {double(moved_shift_[0]), double(moved_shift_[1])};
}

// The point where a point of the moving part stands at the slice: turned by that angle, or
// shifted by that shift.
void MultiRun::moved_point(float& x, float& y) const {
  if (rotation_) {
    if (standing_angle() == 0.0) return;
    const double r = std::hypot(x, y), a = std::atan2(y, x) + standing_angle();
    x = static_cast<float>(r * std::cos(a));
    y = static_cast<float>(r * std::sin(a));
  } else if (linear_) {
    const std::array<double, 2> shift = standing_shift();
    x = static_cast<float>(x + shift[0]);
    y = static_cast<float>(y + shift[1]);
  }
}

// Every winding entity of the columns must still exist.
bool MultiRun::check_column_entities() {
  if (mc_.num_windings <= 0 || mc_.exc_kind == 2 || mc_.phase_wdg_mode != 0) return true;
  const int w = std::min({mc_.num_windings, wdg_.key_count, kMaxRunWindings});
  for (int c = 0; c < w; ++c) {
    const auto at = static_cast<std::size_t>(c);
    if (check_ent_key(std::abs(wdg_.keys[at]), wdg_.kind[at]) == 0) continue;
    write_mess_at(24, 2, 0, "     ");
    write_mess("No elements found, deleted by mesh generation, force path wrong");
    wdg_.keys[at] = 0;
    evals().path_def.fc_radius = 0.0f;
    args_.status = kRunNoMesh;
    args_.message = "No elements found, deleted by mesh generation, force path wrong";
    exit_ = LoopExit::ToEnd;
    return false;
  }
  return true;
}

// No entity at a column's point: the point marked red, the run ended.
bool MultiRun::no_element_at(float x, float y) {
  write_mess("No evaluation element at red point");
  model::draw_symbol(x, y, 1, 3);
  args_.status = kRunNoMesh;
  args_.message = "No evaluation element at red point";
  exit_ = LoopExit::ToEnd;
  return false;
}

bool MultiRun::column_fluxes(int p, int c) {
  const int columns = std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns);
  const int w_count = std::clamp(mc_.num_windings, 0, columns);
  const model::ModelDb& d = model::db();
  const float npar = mc_.parallel_flag == 0 ? std::max(machine_.num_par_wdgs, 1.0f) : 1.0f;
  for (auto& v : col_values_) v = {0.0f, 0.0f, 0.0f, 0.0f};

  if (control().coord_system == kCoordRz) {
    // The r-z model: the winding columns only, 2 pi times the winding flux.
    for (int col = 1; col <= w_count; ++col) {
      const auto at = static_cast<std::size_t>(col - 1);
      const int key = std::abs(wdg_.keys[at]);
      int kind = kRegionWinding;
      float fr = 0.0f, fi = 0.0f, cr = 0.0f, ci = 0.0f, turns = 1.0f;
      if (key >= 1) calc_flux_wdg(kind, key, fr, fi, cr, ci, turns);
      col_values_[at][0] = static_cast<float>(kTwoPiDouble * fr) * mc_.machine_factor;
      col_current_[at] = cr;
    }
    return true;
  }

  const bool outer = outer_part_moves();
  for (int col = 1; col <= columns; ++col) {
    const auto at = static_cast<std::size_t>(col - 1);
    const bool winding_col = col <= w_count;
    int kind1 = wdg_.flux_kind[at], kind2 = wdg_.flux_kind2[at];
    int key1 = wdg_.flux_key[at], key2 = wdg_.flux_key2[at];
    float flux = 0.0f, current = col_current_[at];
    bool have_flux = false;
    const int wkey = winding_col ? wdg_.keys[at] : 0;
    if (winding_col && wdg_.kind[at] == kRunKindWire && wkey != 0) {
      kind1 = kRegionWinding;
      key1 = std::abs(wkey);
      if (wkey > 0) {
        int kind = kRegionWinding;
        float fr = 0.0f, fi = 0.0f, cr = 0.0f, ci = 0.0f, turns = 1.0f;
        calc_flux_wdg(kind, key1, fr, fi, cr, ci, turns);
        flux = fr * kColumnPerMillimetre;
        current = cr;
        // A flux of 0 is looked for at the column's points, when it has any.
        have_flux = flux != 0.0f || (wdg_.pt_x[at] == 0.0f && wdg_.pt_y[at] == 0.0f);
      } else if (d.wb_table.in_use(key1)) {
        const auto wk = static_cast<std::size_t>(key1);
        current = d.wb_table.cur_re[wk];
        flux = d.wb_table.volt_re[wk] * kColumnPerMillimetre;
        if (col == 1) res_.step_irms[static_cast<std::size_t>(c - 1)] = current * npar;
      }
    }
    if (!have_flux && kind2 <= kNoEvaluation) {
      // The entities at the column's points, picked where the moving part stands.
      auto pick_at = [&](float x, float y, int kind, int& key, int& kind_found, bool test) {
        if (test && follows_movement(x, y)) moved_point(x, y);
        const RegionPick r = pick_region_at_point(x, y, 0, kind);
        if (r.error != 0) return no_element_at(x, y);
        key = r.key;
        kind_found = r.kind;
        return true;
      };
      int found1 = kind1;
      if (!pick_at(wdg_.pt_x[at], wdg_.pt_y[at], kind1, key1, found1, kind1 != kPointFixed))
        return false;
      kind1 = found1;
      wdg_.flux_key[at] = key1;
      wdg_.type_words[at] = kind1 == kRegionWinding && d.wb_table.in_use(key1)
                                ? d.wb_table.word[static_cast<std::size_t>(key1)]
                                : 1;
      if (kind2 != kPointFixed && kind2 != kNoSecondEntity) {
        int found2 = kind2;
        if (!pick_at(wdg_.pt_x0[at], wdg_.pt_y0[at], kind2, key2, found2, true)) return false;
        wdg_.flux_key2[at] = key2;
      }
      if (key1 > 0) {
        MutualInductance m;
        calc_flux_inductance(kind1, kind2, key1, key2, m);
        flux = m.flux_re;
        current = m.cur_re;
      }
    }
    if (kind2 == kObsInductionPoint) {
      // An induction point: the flux density and the permeability of the element there. A
      // point of the moving part carries the reversal of a move over an odd number of
      // antiperiodic pitches.
      float x = wdg_.pt_x[at], y = wdg_.pt_y[at];
      const bool moving = kind1 != kPointFixed && follows_movement(x, y);
      if (moving) moved_point(x, y);
      int element = 0, status = 1;
      model::find_ele_at_xy(x, y, element, status);
      if (status != 0 || element < 1) return no_element_at(x, y);
      float b1 = 0.0f, b2 = 0.0f;
      ele_induc(element, b1, b2);
      const float sign = moving ? static_cast<float>(sign_factor_) : 1.0f;
      const float nu = std::fabs(d.ele_table.reluc_1[static_cast<std::size_t>(element)]);
      col_values_[at] = {0.0f, b1 * sign, b2 * sign, nu > 0.0f ? 1.0f / nu : 0.0f};
    } else if (winding_col) {
      float v = flux * mc_.machine_factor / npar;
      if (outer && moving_.stator_magnets != 0) v = -v;
      col_values_[at][0] = v;
    } else {
      const float length = control().coord_system == kCoordRz ? 1.0f : machine_.arm_length;
      float v = flux * length;
      if (outer && moving_.stator_magnets != 0) v = -v;
      col_values_[at][0] = v;
    }
    // A winding column carries the current its winding has at the position (the winding
    // table keeps the current of the model as it was set up).
    if (winding_col && wkey != 0 && mc_.exc_kind == 1) current = res_.pos_wdg_current.at(p, col, c, 1);
    col_current_[at] = current;
    if (mc_.exc_kind == 3) res_.pos_wdg_current.ref(p, col, c, 1) = current * npar;
  }
  // Further columns of a winding of the run take that winding's current.
  for (int col = w_count + 1; col <= columns; ++col)
    for (int w = 1; w <= w_count; ++w)
      if (wdg_.flux_key[static_cast<std::size_t>(col - 1)] ==
          std::abs(wdg_.keys[static_cast<std::size_t>(w - 1)]))
        col_current_[static_cast<std::size_t>(col - 1)] = res_.pos_wdg_current.at(p, w, c, 1);
  return true;
}

void MultiRun::add_column_sums(int p, int c) {
  const int columns = std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns);
  for (int col = 1; col <= columns; ++col) {
    const auto at = static_cast<std::size_t>(col - 1);
    col_sums_[at] += col_values_[at][0];
    res_.pos_ind_b1.ref(p, col, c, 1) = col_values_[at][1];
    res_.pos_ind_b2.ref(p, col, c, 1) = col_values_[at][2];
    res_.pos_mue_r.ref(p, col, c, 1) = col_values_[at][3];
  }
}

void MultiRun::store_columns(int p, int c, int k) {
  const int columns = std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns);
  const double n = skew_divisor();
  std::vector<float>& latest = res_.eval.latest_flux;
  for (int col = 1; col <= columns; ++col) {
    const auto at = static_cast<std::size_t>(col - 1);
    const auto flux = static_cast<float>(col_sums_[at] / n);
    res_.flux_grid.ref(p, col, c, k) = flux;
    res_.curr_grid.ref(p, col, c, k) = col_current_[at];
    const std::size_t cell = PositionEvalTables::column_cell(col, p);
    if (cell < latest.size()) latest[cell] = flux;
  }
}

}  // namespace quelm::calc
