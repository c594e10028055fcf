/*
 * Turns the displacements of the last mechanical solution into element stresses and reduces them
 * to one chosen quantity per element, which is then searched for extremes or drawn as a colour
 * plot. A stress request first checks that results are valid, then keeps the user's model,
 * evaluates the quantity, picks the elements and finally restores the model. The evaluation works
 * on the model brought back from the mechanical work buffer, so the keep has to come before it and
 * the selection after it. The deformed-mesh picture shares the selection and the keep and restore
 * steps, but loads displacements instead of evaluating stresses.
 */
#include "qsl/backends/lua_mech_stress.h"

#include <cmath>
#include <cstdlib>

#include "model/mesh/element_geometry.h"
#include "calc/fe/mech_element.h"
#include "calc/fieldplot/colour_plot.h"
#include "calc/mech/mech_assembly.h"
#include "calc/mech/mech_records.h"
#include "calc/mech/mech_strength.h"
#include "calc/mech/stress_hypotheses.h"
#include "model/db/db_elements.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/mech_model_data.h"
#include "model/windings/ele_free_expansion.h"
#include "qsl/backends/lua_eigenform.h"
#include "qsl/backends/lua_mech_displ.h"
#include "qsl/backends/lua_picture_export.h"
#include "store/buffers/mech_work_buffer.h"
#include "store/buffers/model_keep.h"

namespace quelm::qsl {

namespace mech_stress_detail {

constexpr const char* kNoResults = " No results, execute first calculation!!";

// Index 0 stands for no node, so a vector of size 5 serves nodes 1 to 4. Node 0, a negative number
// or a node past the end reads as zero displacement instead of reaching outside the vector.
float result_at(const std::vector<float>& v, int node) {
  return node > 0 && static_cast<std::size_t>(node) < v.size() ? v[static_cast<std::size_t>(node)] : 0.0f;
}

// The elements of the mechanical model in the order of its numbering.
std::vector<std::int32_t> mech_elements() {
  // The numbering goes into a local record, and only its element order is handed back. Callers
  // pair position i of this list with position i of the stress vectors.
  calc::MechRecords r;
  std::string text;
  calc::calc_node_dir_mech(r);
  // The stresses are those of a solution, which numbered this model without a refusal.
  (void)calc::number_equations_mech(r, text);
  return r.ele_keys;
}

// One switch can serve both sources because the evaluation statuses (1, 2) and the selection
// statuses (3 to 6) do not overlap. Success, like any status not listed, gives an empty text.
const char* tension_message(int status) {
  switch (status) {
    case kStressBadCode: return "No valid hypotheses selected";
    case kStressElementError: return "Error in tension calculation";
    case kTensionNoSubregion: return "Sub region not found";
    case kTensionNoSuperelement: return "Super element not found";
    case kTensionNoElement: return "Element not found";
    case kTensionInvalidRange: return "Invalid range";
    default: return "";
  }
}

// The selection's elements (12 all, 13 the subregion, 14 the superelement, 15 the element at
// the point); `others_all`: any other selection means all elements.
int selection_elements(float x, float y, int selection, bool others_all,
                       std::vector<std::int32_t>& elements) {
  // The start values mean "not found". A search counts as a hit only with status 0 and a key other
  // than 0, so each lookup below tests both.
  int key = 0, status = 1;
  switch (selection) {
    case kSelectAll: elements = calc::get_all_ele_keys(); return 0;
    case kSelectSubregion:
      model::find_upkeys_at_xy(x, y, key, status);
      if (status != 0 || key == 0) return kTensionNoSubregion;
      model::get_sr_ele(model::kByKey, key, elements);
      return 0;
    case kSelectSuperelement:
      model::find_se_at_xy(x, y, key, status);
      if (status != 0 || key == 0) return kTensionNoSuperelement;
      model::get_se_ele(model::kByKey, key, elements);
      return 0;
    case kSelectElement:
      // With `others_all` the point is not searched at all: the break leaves the switch and
      // reaches the all-elements list at the end. A plot asked for selection 15 therefore covers
      // the whole model, while the extremes query looks up the single element.
      if (others_all) break;
      model::find_ele_at_xy(x, y, key, status);
      if (status != 0 || key == 0) return kTensionNoElement;
      elements = {key};
      return 0;
    default:
      if (!others_all) return kTensionInvalidRange;
      break;
  }
  elements = calc::get_all_ele_keys();
  return 0;
}

}  // namespace mech_stress_detail

bool mech_results_ready(std::string& message) {
  if (model::mech_state().results_valid != 0) return true;
  message = mech_stress_detail::kNoResults;
  return false;
}

// Strains come from the nodal displacements of each element, and the stresses from its
// superelement's elastic modulus and Poisson ratio. The three outputs are indexed by position in
// the numbering, not by element key. They are zeroed first, so an element that is passed over
// keeps its slot with zero stress and later positions do not shift.
int calc_element_stresses(std::vector<float>& sx, std::vector<float>& sy,
                          std::vector<float>& txy) {
  using namespace mech_stress_detail;
  model::redraw_pictures();
  const std::vector<std::int32_t> elements = mech_elements();
  sx.assign(elements.size(), 0.0f);
  sy.assign(elements.size(), 0.0f);
  txy.assign(elements.size(), 0.0f);
  const model::ModelDb& d = model::db();
  const calc::MechRecords& res = calc::mech_records();
  const bool loaded = model::mech_state().analysis_mode == model::kMechModeLoaded;
  int status = 0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    int key = elements[i];
    const int type = d.ele_table.type[static_cast<std::size_t>(key)];
    // The sign of the stored superelement key is dropped because the key is used as a table index:
    // -7 and 7 both read row 7.
    const int se = std::abs(d.ele_table.sekey[static_cast<std::size_t>(key)]);
    if (!model::se_is_mech(se)) continue;
    const auto us = static_cast<std::size_t>(se);
    const double e = d.se_table.e_modul[us], nu = d.se_table.poisson[us];
    const double t = d.se_table.temperature[us], alpha = d.se_table.expansion[us];
    model::EleNodes nodes{};
    const int n = model::read_ele_nd(model::kByKey, key, nodes);
    // These arrays hold at most ten nodes, so `n` must not exceed 10 for any element type that
    // gets here.
    float x[10], y[10];
    double ux[10], uy[10], fx[10] = {}, fy[10] = {};
    for (int k = 0; k < n; ++k) {
      const int node = nodes[static_cast<std::size_t>(k)];
      x[k] = d.nod_table.x[static_cast<std::size_t>(node)];
      y[k] = d.nod_table.y[static_cast<std::size_t>(node)];
      ux[k] = result_at(res.displ_x, node);
      uy[k] = result_at(res.displ_y, node);
    }
    // In this mode the displacements include thermal expansion, which causes no stress where it is
    // unhindered. Only the remainder may strain the element: a node displaced by 12 um, of which
    // 10 um is free expansion, contributes 2 um. An element that moved exactly as its free
    // expansion comes out at zero stress. In the other mode the displacements are used as they
    // are.
    if (loaded) {
      model::ele_free_expansion(n, x, y, alpha, t, fx, fy);
      for (int k = 0; k < n; ++k) {
        ux[k] -= fx[k];
        uy[k] -= fy[k];
      }
    }
    calc::GaussRule rule;
    calc::ShapeSet field, geo;
    if (!calc::mech_type_rule(type, rule, field, geo)) continue;
    calc::StressVector sigma{};
    const int s = calc::ele_stress_mech(n, x, y, ux, uy, e, nu, rule, field, geo, sigma);
    sx[i] = static_cast<float>(sigma[0]);
    sy[i] = static_cast<float>(sigma[1]);
    txy[i] = static_cast<float>(sigma[2]);
    // The fill shows the pass getting on: an element whose stress was computed is filled, one
    // whose shape folds over at an integration point (status 1, its stress not meaningful)
    // too; the status then says that an element failed.
    if (s < 0) {
      status = kStressElementError;
    } else {
      model::draw_ele_fill(model::kByKey, key, 4, 0);
      if (s > 0) status = kStressElementError;
    }
  }
  return status;
}

int eval_stress_mech(int code, StressValues& v) {
  // Must run before the element keys are read, since it brings back the calculation's model and
  // everything below refers to that one. It replaces the model in memory, so a caller that wants
  // the user's model back has to keep it beforehand.
  store::rest_wrkbuf_mech();
  v.elements = calc::get_all_ele_keys();
  // One slot more than the largest key, so that a key can index the vectors directly; slot 0 stays
  // unused.
  const auto slots = static_cast<std::size_t>(model::kMaxElements) + 1;
  v.value.assign(slots, 0.0f);
  v.mechanical.assign(slots, false);
  // The extremes start inverted, so the first evaluated element sets both. They stay inverted, min
  // above max, when the code is refused or no element is evaluated.
  v.min = 1.0e20f;
  v.max = -1.0e20f;
  if (!calc::stress_code_valid(code)) return kStressBadCode;
  std::vector<float> sx, sy, txy;
  int status = calc_element_stresses(sx, sy, txy) != 0 ? kStressElementError : kStressOk;
  // Built again in the same way as inside `calc_element_stresses`, because `sx[i]` belongs to
  // `elements[i]` only while both lists have the same order.
  const std::vector<std::int32_t> elements = mech_stress_detail::mech_elements();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const int key = elements[i];
    if (!model::se_is_mech(std::abs(model::db().ele_table.sekey[static_cast<std::size_t>(key)])))
      continue;
    float cx = 0.0f, cy = 0.0f, r = 0.0f, phi = 0.0f;
    model::ele_center(key, cx, cy);
    // The polar angle of the element's centre goes into the quantity, so one direction holds for
    // the whole element.
    model::cart_to_pol(cx, cy, r, phi);
    double value = 0.0;
    calc::stress_quantity(code, sx[i], sy[i], txy[i], phi, value);
    const auto k = static_cast<std::size_t>(key);
    v.value[k] = static_cast<float>(value);
    v.mechanical[k] = true;
    v.min = std::min(v.min, v.value[k]);
    v.max = std::max(v.max, v.value[k]);
  }
  return status;
}

// Overwrites entries of the node table with element values, so the caller must hold a keep of the
// model and restore it after the picture is written.
void plot_stress_mech(int code, const std::vector<std::int32_t>& elements, const StressValues& v,
                      float min, float max) {
  model::NodTable& nt = model::db().nod_table;
  // The plot reads the values by element key from the node column.
  for (std::size_t k = 1; k < v.mechanical.size() && k < nt.vp_re.size(); ++k) {
    if (!v.mechanical[k]) continue;
    nt.vp_re[k] = v.value[k];
    model::reach_to(nt, static_cast<std::int32_t>(k));
  }
  // Equal or reversed limits switch the range off: 0 and 0 give 0, while 0 and 50 give 1.
  const int range = min < max ? 1 : 0;
  int count = static_cast<int>(elements.size());
  float lo = min, hi = max;
  calc::plot_color_quant0(elements, count, code, range, lo, hi);
}

int lua_get_tension_me(float x, float y, int selection, int code, TensionRecord& r,
                       std::string& message) {
  using namespace mech_stress_detail;
  r.fill(0.0f);
  // Start values beyond any real stress. They remain in the record when the evaluation or
  // selection fails, or when the selection holds no mechanical element.
  r[2] = 1.0e32f;
  r[5] = -1.0e32f;
  message.clear();
  if (!mech_results_ready(message)) return kTensionNoResults;
  // Taken after the check for results, so the early return has nothing to restore; from here on
  // the path runs through `restore` at the end.
  const store::ModelKeep user;
  StressValues v;
  int status = eval_stress_mech(code, v);
  std::vector<std::int32_t> elements;
  if (status == kStressOk) status = selection_elements(x, y, selection, false, elements);
  if (status == kStressOk) {
    for (std::int32_t e : elements) {
      const auto k = static_cast<std::size_t>(e);
      // Elements outside the mechanical model have no stress of their own.
      if (k >= v.mechanical.size() || !v.mechanical[k]) continue;
      const float value = v.value[k];
      float cx = 0.0f, cy = 0.0f;
      // The centre is computed only when an extreme changes. The two tests that follow are
      // independent because the first element must set both: 3e6 is below 1e32 and above -1e32.
      // The comparisons are strict, so among equal values the first element keeps the position.
      if (value < r[2] || value > r[5]) model::ele_center(e, cx, cy);
      if (value < r[2]) {
        r[2] = value;
        r[0] = cx;
        r[1] = cy;
      }
      if (value > r[5]) {
        r[5] = value;
        r[3] = cx;
        r[4] = cy;
      }
    }
  }
  message = tension_message(status);
  user.restore();
  return status;
}

int lua_color_tension_me(float x, float y, int selection, int code, float min, float max,
                         const std::string& file, std::string& message) {
  using namespace mech_stress_detail;
  message.clear();
  if (!mech_results_ready(message)) return kTensionNoResults;
  const store::ModelKeep user;
  StressValues v;
  int status = eval_stress_mech(code, v);
  std::vector<std::int32_t> elements;
  if (status == kStressOk) status = selection_elements(x, y, selection, true, elements);
  if (status == kStressOk) {
    plot_stress_mech(code, elements, v, min, max);
  }
  message = tension_message(status);
  // Comes after the status text because saving reports its own reason in `message`, and before the
  // restore, so the picture is written while the plotted model is still in place.
  if (status == kStressOk) status = save_named_picture(file, message);
  user.restore();
  return status;
}

int lua_color_displacement(float x, float y, int selection, float scale, float min, float max,
                           const std::string& file, std::string& message) {
  using namespace mech_stress_detail;
  message.clear();
  const store::ModelKeep user;
  load_mech_displacements();
  if (scale <= 0.0f) scale = deform_scale_auto();
  std::vector<std::int32_t> elements;
  int status = selection_elements(x, y, selection == kSelectElement ? kSelectAll : selection, true,
                                  elements);
  // This command numbers its selection failures 1 and 2, not 3 and 4 as the stress commands do, so
  // `tension_message` cannot be used here; its texts for 1 and 2 mean something else.
  if (status == kTensionNoSubregion) {
    status = 1;
    message = "Sub region not found";
  } else if (status == kTensionNoSuperelement) {
    status = 2;
    message = "Super element not found";
  }
  if (status == 0) {
    // The element list is passed on only for a subregion or superelement; any other selection
    // hands an empty list to the drawing.
    if (selection != kSelectSubregion && selection != kSelectSuperelement) elements.clear();
    draw_deformed_mesh(1, scale, elements, min, max);
    status = save_named_picture(file, message);
  }
  user.restore();
  return status;
}

}  // namespace quelm::qsl
