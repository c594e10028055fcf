/*
 * Turns a solved machine model into one where the rotor conductors alone can be fed, each as a
 * winding of its own. `calc_stator_mu_bore` solves the field and yields the stator's mean
 * permeability and bore radius, which `prep_rotid_model` then needs as input. The preparation
 * removes the stator windings, makes the stator linear, solves again, saves the reluctivities, and
 * finally refines and redefines the conductors. All steps work on the shared model database and on
 * the air-gap radius `fc_radius`, which separates rotor from stator throughout and must be set
 * beforehand.
 */
#include "calc/ident/rotor/rotid_model_prep.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/airgap_elements.h"
#include "calc/eval/airgap_helpers.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/solver/solver_control.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/model_contour.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/material_assignment.h"
#include "model/materials/se_material.h"
#include "model/mesh/element_geometry.h"
#include "model/mesh/mesh_refine_region.h"
#include "model/regions/se_label_points.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

namespace rotid_model_prep_detail {

// The wrap test of the sector extent: a step wider than pi - 0.01.
constexpr float kWrapStep = 3.1315927f;
// Colours of the preparation's drawing and materials.
constexpr int kConductorFill = 5;
constexpr int kConductorColour = 7;
// Wire type of the conductor windings.
constexpr int kConductorWireType = 3;
// The refinement of the caller's element list.
constexpr int kRefineGivenElements = 0;
// Flux lines drawn after each solution.
constexpr int kPrepFluxLines = 50;

float prep_node_radius(int node) {
  float x = 0.0f, y = 0.0f;
  model::node_xy(node, x, y);
  return std::hypot(x, y);
}

// Forces a magnetostatic problem at frequency 0 and leaves these settings in the control state.
// The pictures are redrawn even when the solution failed, so the caller has to look at `status`.
void solve_and_draw(int& status) {
  ControlState& c = control();
  c.problem_type = kProblemMagnetostatic;
  c.field_freq = 0.0f;
  status = calc_field_mag().code;
  model::redraw_pictures();
  model::draw_contour(0);
  int lines = kPrepFluxLines;
  draw_flux_lines(lines);
}

// Collects the keys by stepping through the database records, so callers can loop over a fixed
// list instead of the database's current record. It ends early at the first key that is not
// positive.
std::vector<std::int32_t> all_se_keys() {
  std::vector<std::int32_t> keys;
  const int count = model::get_numse();
  for (int i = 0; i < count; ++i) {
    int se = 0;
    model::set_septr(i == 0 ? model::kFirstRecord : model::kNextRecord, se);
    if (se <= 0) break;
    keys.push_back(se);
  }
  return keys;
}

// The largest distance between two nodes of the element.
float element_size(int ele) {
  model::EleNodes nodes{};
  int e = ele;
  const int n = model::read_ele_nd(model::kByKey, e, nodes);
  float h = 0.0f;
  for (int a = 0; a < n; ++a) {
    float xa = 0.0f, ya = 0.0f;
    model::node_xy(nodes[static_cast<std::size_t>(a)], xa, ya);
    for (int b = a + 1; b < n; ++b) {
      float xb = 0.0f, yb = 0.0f;
      model::node_xy(nodes[static_cast<std::size_t>(b)], xb, yb);
      h = std::max(h, std::hypot(xa - xb, ya - yb));
    }
  }
  return h;
}

// The elements of the superelement larger than h.
std::vector<std::int32_t> elements_above(int se, float h) {
  std::vector<std::int32_t> elements, above;
  int key = se;
  model::get_se_ele(model::kByKey, key, elements);
  for (const std::int32_t ele : elements)
    if (element_size(ele) > h) above.push_back(ele);
  return above;
}

}  // namespace rotid_model_prep_detail

namespace rmp = rotid_model_prep_detail;

// The permeability is the plain mean of 1/nu over the stator elements, not weighted by area:
// reluctivities 0.001 and 0.002 give 1000 and 500, so 750. On a failed solution `mu_stat` stays 0
// and `r_bore` stays `kNoStatorBore`.
int calc_stator_mu_bore(float& mu_stat, float& r_bore) {
  int status = 0;
  rmp::solve_and_draw(status);
  mu_stat = 0.0f;
  r_bore = kNoStatorBore;
  // A field that was not solved holds no permeability of the stator iron.
  if (status != 0) return status;
  const float r_fc = state().base.machine->fc_radius;
  const model::SeTable& se = model::db().se_table;
  // One flag per superelement key; the extra place lets the highest key serve directly as an
  // index.
  std::vector<char> stator(static_cast<std::size_t>(se.hwm) + 1, 0);
  for (const std::int32_t key : rmp::all_se_keys()) {
    if (se.mcv_typ[static_cast<std::size_t>(key)] == 0) continue;
    std::vector<std::int32_t> nodes;
    model::read_spel_nd(key, nodes);
    for (const std::int32_t node : nodes) {
      const float r = rmp::prep_node_radius(node);
      // A single node beyond the air-gap radius marks the superelement as stator, and the
      // innermost of all such nodes gives the bore.
      if (r > r_fc) {
        stator[static_cast<std::size_t>(key)] = 1;
        r_bore = std::min(r_bore, r);
      }
    }
  }
  const model::EleTable& t = model::db().ele_table;
  double sum = 0.0;
  int count = 0;
  for (int e = 1; e <= t.hwm; ++e) {
    if (!t.in_use(e)) continue;
    // The sign of the stored superelement key does not matter here; the range test below keeps the
    // flag lookup within the vector.
    const int s = std::abs(t.sekey[static_cast<std::size_t>(e)]);
    if (s <= 0 || s >= static_cast<int>(stator.size()) || !stator[static_cast<std::size_t>(s)])
      continue;
    const float nu = t.reluc_1[static_cast<std::size_t>(e)];
    if (nu != 0.0f) sum += 1.0 / nu;
    ++count;
  }
  mu_stat = count > 0 ? static_cast<float>(sum / count) : 0.0f;
  return status;
}

// Finds the sector covered by the angles, also when it lies across angle 0. The widest step
// between sorted neighbours is then the empty part of the circle: 0.1, 0.5 and 6.0 have the step
// 5.5, so the sector runs from 6.0 - 2 pi = -0.283 to 0.5. Without such a step the smallest and
// largest angle are the ends. The threshold just below pi still recognises a half machine, whose
// empty part is pi wide. No angles give 0 and 0.
void rotid_sector_extent(std::vector<float> angles, float& start, float& end) {
  std::sort(angles.begin(), angles.end());
  angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
  start = end = 0.0f;
  if (angles.empty()) return;
  start = angles.front();
  end = angles.back();
  if (angles.size() < 2) return;
  std::size_t k = 1;
  for (std::size_t i = 2; i < angles.size(); ++i)
    if (angles[i] - angles[i - 1] > angles[k] - angles[k - 1]) k = i;
  if (angles[k] - angles[k - 1] > rmp::kWrapStep) {
    start = angles[k] - kTwoPi;
    end = angles[k - 1];
  }
}

// One fifth of the skin depth 1 / sqrt(pi f mu sigma), the factor 25 being 5 squared under the
// root. For sigma = 5.8E7 S/m, mu_r = 1 and 50 Hz the depth is 9.35 mm and the result 0.00187 m. A
// zero conductivity or frequency has no skin depth and returns `kRotidNoSkinSize`.
float rotid_conductor_size(float sigma, float mu_r, float frequency) {
  const float x = 25.0f * kPi * frequency * kMu0F * mu_r * sigma;
  return x == 0.0f ? kRotidNoSkinSize : 1.0f / std::sqrt(x);
}

// Returns 1 when at least one superelement stays too coarse, but still works through the remaining
// keys; `message` then names the last one that failed.
int refine_rotid_conductor(std::span<const std::int32_t> keys, float h, std::string& message) {
  message.clear();
  int result = 0;
  for (const std::int32_t s : keys) {
    model::draw_se_fill(model::kByKey, s, rmp::kConductorFill, 1);
    int refinements = 0;
    // The list is built anew after every pass, since bisecting changes the elements and one pass
    // may not be enough. The pass counter starts again for each superelement, and reaching its
    // limit ends the loop as a failure.
    for (std::vector<std::int32_t> above = rmp::elements_above(s, h); !above.empty();
         above = rmp::elements_above(s, h)) {
      bool refined = false;
      if (refinements < kRotidMaxRefinements) {
        // Each element of the superelement that is still too large is bisected once, its
        // neighbours along the split edges with it: bisecting every element until the largest
        // fits would halve the small ones again and again as well.
        int success = 1;
        refined = model::refine_region_mesh(0.0f, 0.0f, rmp::kRefineGivenElements, above,
                                            success, 2) == 0 &&
                  success != 0;
        ++refinements;
      }
      if (!refined) {
        result = 1;
        message = "Leitergebiet " + std::to_string(s) +
                  ": Elemente nicht unter 1/5 der Eindringtiefe verfeinert";
        break;
      }
    }
  }
  return result;
}

// The order of the steps matters: conductivities are read before the currents are cleared, and the
// reluctivities are saved before the conductors are refined. A failed solution does not stop the
// later steps.
int prep_rotid_model(float mu_stat, float r_bore, float f_max, RotidGapRec& gap,
                     std::span<const float> xc, std::span<const float> yc,
                     EleReluctSave& snapshot, std::string& message) {
  const float r_fc = state().base.machine->fc_radius;
  ControlState& control_state = control();
  SolverControl& sc = *state().calc.solver;
  message.clear();

  // The conductivity of each conductor as the model gives it: setting the winding currents to
  // 0 (step 5) clears the conductivity of every winding's superelements, and a damper bar
  // belongs to a winding; without this the conductors would carry no eddy currents.
  const std::size_t points = std::min(xc.size(), yc.size());
  std::vector<float> given_sigma(points, 0.0f);
  for (std::size_t k = 0; k < points; ++k) {
    int kind = 0, pick_status = 0;
    std::vector<std::int32_t> keys;
    model::get_se_at_pos(xc[k], yc[k], 0, kind, keys, pick_status);
    if (pick_status == 0 && !keys.empty())
      given_sigma[k] = model::db().se_table.conduc[static_cast<std::size_t>(keys.front())];
  }

  // 1. The stator windings, by the mean radius of their coil-side centres.
  std::vector<std::int32_t> windings;
  all_wdg_keys(windings);
  for (const std::int32_t wb : windings) {
    std::vector<std::int32_t> subregions;
    model::get_wb_sr(wb, subregions);
    double sum = 0.0;
    for (const std::int32_t sr : subregions) {
      float x = 0.0f, y = 0.0f;
      model::sum_se_areas(sr, x, y);
      sum += std::hypot(x, y);
    }
    // A winding without coil sides gets the mean radius 0 and therefore stays in the model.
    const double mean = subregions.empty() ? 0.0 : sum / static_cast<double>(subregions.size());
    if (mean > r_fc) model::del_wb(wb);
  }

  // 2. Linear stator iron.
  const int nonlin = control_state.nonlin_flag;
  const std::int32_t maxit = sc.maxit;
  struct Linear {
    float cx, cy;
  };
  // The centres are gathered first, so the search over the superelements is finished before the
  // first material is changed.
  std::vector<Linear> linear;
  for (const std::int32_t se : rmp::all_se_keys()) {
    float r = 0.0f, cx = 0.0f, cy = 0.0f;
    mean_radius_se(se, r, cx, cy);
    if (r > r_bore && r < 1000.0f) linear.push_back({cx, cy});
  }
  for (const Linear& l : linear) model::def_mat_fm_full(l.cx, l.cy, 0, 2, mu_stat);
  model::draw_model();
  control_state.nonlin_flag = nonlin;
  sc.maxit = maxit;

  // 3., 4. The solution with the linear stator and its reluctivities; 5. no currents.
  int status = 0;
  rmp::solve_and_draw(status);
  // These reluctivities belong to the loaded state and to the mesh before refinement, so they are
  // saved while both still exist.
  save_ele_reluct(snapshot);
  zero_wdg_currents(windings);

  // 6. The rotor's outer radius.
  const model::SeTable& se = model::db().se_table;
  float r1 = 0.0f;
  for (const std::int32_t key : rmp::all_se_keys()) {
    const auto u = static_cast<std::size_t>(key);
    // Superelements with neither a curve type nor a conductivity are passed over, so that air on
    // the rotor side of the gap does not enlarge the radius.
    if (se.mcv_typ[u] == 0 && se.conduc[u] == 0.0f) continue;
    std::vector<std::int32_t> nodes;
    model::read_spel_nd(key, nodes);
    for (const std::int32_t node : nodes) {
      const float r = rmp::prep_node_radius(node);
      if (r < r_fc) r1 = std::max(r1, r);
    }
  }

  // 7., 8. The sector of the rotor-side air-gap nodes.
  std::vector<std::int32_t> across;
  find_ele_at_radius(kEleAcross, r_fc, across);
  std::vector<float> angles;
  for (const std::int32_t ele : across) {
    model::EleNodes nodes{};
    int e = ele;
    const int n = model::read_ele_nd(model::kByKey, e, nodes);
    for (int i = 0; i < n; ++i) {
      float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
      model::node_xy(nodes[static_cast<std::size_t>(i)], x, y);
      model::cart_to_pol(x, y, r, phi);
      // Elements across the circle have nodes on both sides; only the inner ones describe the
      // rotor. The angles are brought to one turn because the sector search compares them by size.
      if (r < r_fc) angles.push_back(model::norm_angle_2pi(phi));
    }
  }
  rotid_sector_extent(angles, gap.start_angle, gap.end_angle);
  gap.r_rotor = r1;
  gap.r_bore = r_bore;

  // 9. The conductors.
  int result = 0;
  // A conductor that fails is noted and the next one is still prepared; the message kept is that
  // of the last failure, counted from 1.
  for (std::size_t k = 0; k < points; ++k) {
    const float x = xc[k], y = yc[k];
    int kind = 0, pick_status = 0;
    std::vector<std::int32_t> keys;
    model::get_se_at_pos(x, y, 0, kind, keys, pick_status);
    if (pick_status != 0 || keys.empty()) {
      result = 1;
      message = "Leiter " + std::to_string(k + 1) + ": kein Gebiet am Punkt";
      continue;
    }
    const auto first = static_cast<std::size_t>(keys.front());
    // The value read at the start stands in where clearing the currents has set the conductivity
    // to 0.
    const float sigma = se.conduc[first] != 0.0f ? se.conduc[first] : given_sigma[k];
    float mu_r = 1.0f;
    {
      std::vector<std::int32_t> elements;
      int key = keys.front();
      model::get_se_ele(model::kByKey, key, elements);
      if (!elements.empty()) {
        // The first element stands for the whole conductor: a reluctivity of 0.01 gives mu_r =
        // 100. It has to be read before the superelements receive mu_r = 1 below; without a usable
        // value mu_r stays 1.
        const float nu = model::db().ele_table.reluc_1[static_cast<std::size_t>(elements.front())];
        if (nu != 0.0f) mu_r = std::fabs(1.0f / nu);
      }
    }
    // The skin depth is smallest at the highest frequency, so a mesh fine enough for `f_max` also
    // serves the lower ones.
    const float h = rotid_conductor_size(sigma, mu_r, f_max);
    std::string refine_message;
    if (refine_rotid_conductor(keys, h, refine_message) != 0) {
      result = 1;
      message = refine_message;
    }
    // The superelements themselves become neutral, with mu_r 1 and no conductivity; the real
    // values move to the winding data at the end of the loop.
    model::SeMaterial m;
    m.mu_r = 1.0f;
    m.colour = rmp::kConductorColour;
    m.vel_sys = -1;
    m.rlength = 1.0f;
    m.conduc = 0.0f;
    model::def_se_mater(m, keys);

    int wb = 0, wb_status = 0;
    model::find_wb_at_xy(x, y, wb, wb_status);
    // The conductor is taken out of its present winding first, since it is to belong to a new
    // winding of its own.
    if (wb_status == 0 && wb > 0) model::del_coil_sides(wb);
    int new_wb = 0, def_status = 0;
    std::string text;
    model::def_wdg_se_xy(x, y, new_wb, rmp::kConductorColour, "", 1.0f, 0.0f, 0.0f, 1,
                         def_status, text);
    if (def_status != 0 || new_wb <= 0) {
      result = 1;
      message = text;
      continue;
    }
    model::WdgData data;
    // The record is read, changed and written back, so the fields not set here keep what the
    // winding definition gave them.
    model::manage_wdg_data(1, new_wb, data);
    data.mask_int(model::kMaskWdgKind) = rmp::kConductorWireType;
    data.mask_real(model::kMaskValue1) = 0.0f;
    data.mu_r = mu_r;
    data.conductivity = sigma;
    model::manage_wdg_data(2, new_wb, data);
  }
  // A conductor's failure takes precedence; the status of the solution is returned only when every
  // conductor succeeded.
  if (status != 0 && result == 0) result = status;
  return result;
}

}  // namespace quelm::calc
