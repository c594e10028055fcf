#include "model/windings/machine_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/regions/magnet_scan.h"
#include "model/db/point_search.h"
#include "model/regions/se_label_points.h"
#include "model/regions/slot_search.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "model/draw/model_drawing.h"
#include "model/draw/se_drawing.h"
#include "base/numbers.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"

namespace quelm::model {

namespace {

constexpr float kFullCircle = 6.1575217f;  // 352.8 degrees: a model of more is the full circle
constexpr double kPitchTolerance = 1e-3;    // of a pole pitch: a sector's whole count of pitches
constexpr float kIronReluctivity = 0.99999f;
constexpr int kPeriodicFrom = 3;  // condition codes 3 (negative) and 4 (positive periodic)
constexpr int kNegativePeriodic = 3;
constexpr float kNoCurrentDensity = 1e-6f;
constexpr int kRegionColour = 2;
constexpr int kCoilSideType = 2;

// Air-gap path.
constexpr float kTwoDegrees = 0.034906585f;
constexpr int kRingPoints = 363;              // steps of the full ring (plus the closing point)
constexpr float kRingStep = 0.017309051f;     // 2 pi / 363
constexpr float kSectorSpanMin = 3.2672563f;  // 187.2 degrees
constexpr float kSectorStep = 0.017261498f;   // pi / 182
constexpr int kPathMarkerColour = 1;
constexpr int kPathMarkerSymbol = 3;

// Per element of a superelement in key order: the element key.
template <class F>
void for_each_meshed_element(F&& f) {
  const int count = get_numel();
  std::vector<std::int32_t> keys;
  keys.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    int ele = 0, type, se;
    float r1, r2, m1, m2;
    read_ele(i == 0 ? kFirstRecord : kNextRecord, ele, type, se, r1, r2, m1, m2);
    if (ele <= 0) break;
    if (se != 0) keys.push_back(ele);
  }
  for (std::int32_t e : keys) f(e);
}

// Radius of the mean label point of the subregion's superelements; false without any.
bool subregion_radius(int sr, float& r) {
  std::vector<std::int32_t> ses;
  int key = sr;
  if (get_sr_se(kByKey, key, ses) <= 0) return false;
  float x = 0.0f, y = 0.0f;
  sum_se_areas(sr, x, y);
  x /= static_cast<float>(ses.size());
  y /= static_cast<float>(ses.size());
  float phi;
  cart_to_pol(x, y, r, phi);
  return true;
}

struct Winding {
  int key = 0;
  float r_min = 1e20f;  // smallest and largest element radius
  float r_max = 0.0f;
  std::vector<std::int32_t> subregions;
  std::vector<float> radii;  // centre radius per subregion with superelements
  std::vector<std::int32_t> radius_sr;
};

// One side (outer or inner) of the winding classification.
struct Side {
  std::vector<int> windings;  // indices into the winding list
  std::vector<int> conductors;
  int total() const {
    return windings.empty() ? 0 : static_cast<int>(windings.size()) * conductors.back();
  }
};

// Adds the windings with coil sides on the side (`outer`: centre radius above R_t, else below)
// with their conductors; windings already in `skip` are passed over.
Side classify(const std::vector<Winding>& list, float r_t, bool outer, int sectors,
              const Side* skip) {
  Side side;
  for (std::size_t w = 0; w < list.size(); ++w) {
    if (skip != nullptr && std::find(skip->windings.begin(), skip->windings.end(),
                                     static_cast<int>(w)) != skip->windings.end()) {
      continue;
    }
    const Winding& wd = list[w];
    WbFields wf;
    int wk = wd.key;
    read_wb(kByKey, wk, wf);
    for (std::size_t s = 0; s < wd.radius_sr.size(); ++s) {
      const float rc = wd.radii[s];
      if (outer ? !(rc > r_t) : !(rc < r_t)) continue;
      SrFields sf;
      int sk = wd.radius_sr[s];
      read_sr(kByKey, sk, sf);
      const int turns = static_cast<int>(std::lround(coil_side_turns(wf.nturns, sf.nturns)));
      auto it = std::find(side.windings.begin(), side.windings.end(), static_cast<int>(w));
      if (it == side.windings.end()) {
        side.windings.push_back(static_cast<int>(w));
        side.conductors.push_back(0);
        it = side.windings.end() - 1;
      }
      side.conductors[static_cast<std::size_t>(it - side.windings.begin())] += turns * sectors;
    }
  }
  return side;
}

float winding_current(int key, float* im = nullptr) {
  WbFields wf;
  int k = key;
  read_wb(kByKey, k, wf);
  if (im != nullptr) *im = wf.cur_im;
  return wf.cur_re;
}

// What the steps of winding_geometry hand on to one another.
struct GeometryScan {
  std::vector<Winding> list;
  float x_min = 1e20f, x_max = -1e20f, y_min = 1e20f, y_max = -1e20f;
  int periodic = 0, periodic_code = 0;
  int sectors = 1;
  float r_t = 0.0f;
  int outer_sides = 0, inner_sides = 0;
  Side outer, inner;
  bool excitation = false;
};

// Step 1: clears the results; false (status 2) for a model of fewer than two elements.
bool clear_results(MachineData& md, int& num_wdgs, int& exc_found, float& exc_current,
                   int& nothing_found, int& magnets_found, int& current_regions_found,
                   float airgap_radius, int& status) {
  status = 0;
  num_wdgs = 0;
  exc_current = 0.0f;
  current_regions_found = 0;
  magnets_found = 0;
  exc_found = 0;
  nothing_found = 0;
  md.airgap_radius_in = airgap_radius;
  if (get_numel() < 2) {
    status = 2;
    return false;
  }
  return true;
}

// Step 2: resets the model angle limits and the excitation windings, draws the model anew.
void reset_and_redraw(MachineData& md) {
  md.model_phi_min = 1e20f;
  md.model_phi_max = -1e20f;
  md.num_exc_wdgs = 0;
  model::redraw_pictures();
  model::draw_model();
}

// Step 3: element scan: the winding list with its radii, the extent in x and y, periodic
// nodes; the winding keys are handed out.
void scan_elements(GeometryScan& g, std::span<std::int32_t> wdg_keys, int& num_wdgs) {
  std::vector<Winding>& list = g.list;
  for_each_meshed_element([&](int ele) {
    EleNodes nodes{};
    int k = ele;
    const int n = read_ele_nd(kByKey, k, nodes);
    float r = 0.0f;
    for (int j = 0; j < n; ++j) {
      const int node = nodes[static_cast<std::size_t>(j)];
      float x, y, phi;
      node_xy(node, x, y);
      cart_to_pol(x, y, r, phi);
      g.x_min = std::min(g.x_min, x);
      g.x_max = std::max(g.x_max, x);
      g.y_min = std::min(g.y_min, y);
      g.y_max = std::max(g.y_max, y);
      const int code = db().nod_table.bc[static_cast<std::size_t>(node)];
      if (code >= kPeriodicFrom) {
        g.periodic = 1;
        g.periodic_code = code;
      }
    }
    int se = 0, sr = 0, wb = 0;
    get_upkeys_ele(kByKey, k, se, sr, wb);
    if (sr == 0 || wb == 0) return;
    auto it = std::find_if(list.begin(), list.end(), [&](const Winding& w) { return w.key == wb; });
    if (it == list.end()) {
      if (list.size() >= static_cast<std::size_t>(kMaxWindings)) return;
      Winding w;
      w.key = wb;
      list.push_back(w);
      it = list.end() - 1;
    }
    it->r_min = std::min(it->r_min, r);
    it->r_max = std::max(it->r_max, r);
  });
  num_wdgs = static_cast<int>(list.size());
  for (std::size_t i = 0; i < list.size() && i < wdg_keys.size(); ++i) wdg_keys[i] = list[i].key;
}

// Step 4: model extent, threshold radius and sectors. An air-gap radius that meets iron is
// dropped (set to 0).
void extent_and_sectors(GeometryScan& g, MachineData& md, bool polar, float& airgap_radius) {
  float r_in, r_out, lower, upper;
  int flag;
  probe_model_extent(r_in, r_out, lower, upper, flag);
  md.model_phi_max = upper;
  md.model_phi_min = lower;
  if (polar) {
    if (airgap_radius > 0.0f) {
      float mid = (upper + lower) / 2.0f;
      if (upper < lower) mid = -mid;
      float x, y;
      pol_to_cart(airgap_radius, mid, x, y);
      int ele = 0, st = 1;
      find_ele_at_xy(x, y, ele, st);
      if (ele != 0 && db().ele_table.reluc_1[static_cast<std::size_t>(ele)] < kIronReluctivity) {
        airgap_radius = 0.0f;
      }
    }
    if (airgap_radius > 0.0f) {
      g.r_t = airgap_radius;
    } else {
      float max_small = 0.0f, max_large = 0.0f;
      for (const Winding& w : g.list) {
        max_small = std::max(max_small, w.r_min);
        max_large = std::max(max_large, w.r_max);
      }
      g.r_t = 0.5f * (max_small + max_large);
    }
    float d = std::fabs(upper - lower);
    if (d > kFullCircle) {
      md.model_sector_start = 0.0f;
    } else {
      if (d > kPi && d < kFullCircle) d = std::fabs(d - kTwoPi);
      if (d > 0.0f) {
        g.sectors = static_cast<int>(std::lround(kTwoPi / d));
        md.model_sector_start = g.sectors >= 2 ? lower : 0.0f;
      } else {
        md.model_sector_start = 0.0f;
      }
    }
  } else if (std::fabs(g.x_max - g.x_min) > std::fabs(g.y_max - g.y_min)) {
    md.model_phi_max = g.x_max;
    md.model_phi_min = g.x_min;
  } else {
    md.model_phi_max = g.y_max;
    md.model_phi_min = g.y_min;
  }
}

// Step 5: census of the coil sides: the winding currents, the subregions of every winding
// with their centre radii, the coil sides outside and inside the threshold radius.
void count_coil_sides(GeometryScan& g, MachineData& md, int& num_wdgs_out) {
  for (Winding& w : g.list) {
    md.wdg_current_re[static_cast<std::size_t>(w.key)] =
        winding_current(w.key, &md.wdg_current_im[static_cast<std::size_t>(w.key)]);
    get_wb_sr(w.key, w.subregions);
    for (std::int32_t sr : w.subregions) {
      float rc;
      if (!subregion_radius(sr, rc)) continue;
      w.radius_sr.push_back(sr);
      w.radii.push_back(rc);
      (rc >= g.r_t ? g.outer_sides : g.inner_sides) += 1;
    }
  }
  num_wdgs_out = static_cast<int>(g.list.size());
}

// Step 6: armature and excitation windings (polar models), and the poles of the excitation.
void armature_and_excitation(GeometryScan& g, MachineData& md, MachineParam& mp,
                             int& num_wdgs_out, int& exc_found, float& exc_current,
                             int& current_regions_found) {
  const std::vector<Winding>& list = g.list;
  const int sectors = g.sectors;
  g.outer = classify(list, g.r_t, true, sectors, nullptr);
  g.inner = classify(list, g.r_t, false, sectors, &g.outer);
  const int n_out = static_cast<int>(g.outer.windings.size());
  const int n_in = static_cast<int>(g.inner.windings.size());
  const Side* armature = nullptr;
  if (n_out >= 1 && n_in <= 2) armature = &g.outer;
  if (n_out == 0 && n_in >= 1) armature = &g.inner;
  if (armature != nullptr) {
    for (std::size_t i = 0; i < armature->windings.size(); ++i) {
      md.arm_wdg_keys[i] = list[static_cast<std::size_t>(armature->windings[i])].key;
    }
    num_wdgs_out = static_cast<int>(armature->windings.size());
    md.arm_conductors = armature->total();
  }
  const Side* exc = nullptr;
  if (n_out >= 1 && n_out <= 2) {
    exc = &g.outer;
  } else if (n_in >= 1 && n_in <= 2) {
    exc = &g.inner;
  }
  current_regions_found = 0;
  if (exc != nullptr) {
    g.excitation = true;
    for (std::size_t i = 0; i < exc->windings.size(); ++i) {
      const int key = list[static_cast<std::size_t>(exc->windings[i])].key;
      md.exc_wdg_keys[i] = key;
      md.exc_wdg_current[i] = winding_current(key);
      exc_current = md.exc_wdg_current[i];
    }
    md.exc_conductors = exc->total();
    exc_found = 1;
    md.num_exc_wdgs = static_cast<int>(exc->windings.size());

    // Poles of the excitation: the last excitation winding decides.
    md.exc_model_poles = 1;
    const Winding& last = list[static_cast<std::size_t>(exc->windings.back())];
    int dir_sum = 0;
    for (std::int32_t sr : last.subregions) {
      SrFields sf;
      int sk = sr;
      read_sr(kByKey, sk, sf);
      dir_sum += sf.curdir;
    }
    const int sides = static_cast<int>(last.subregions.size());
    if (mp.num_pol_pair == 0 && sides % 2 == 1 && dir_sum != 0) {
      md.exc_model_poles = 1;
      mp.npols_gen = 1;
      mp.num_pol_pair = sectors / 2;
    } else if (mp.num_pol_pair == 0 && sides % 2 == 0 && dir_sum == 0) {
      md.exc_model_poles = 2;
      mp.npols_gen = 2;
      mp.num_pol_pair = sectors;
    }
  }
}

// Step 7: current-carrying regions outside the windings (a model without excitation
// winding); notes magnets on the way and sets the pole pairs from the current densities.
void current_regions(const GeometryScan& g, MachineData& md, MachineParam& mp,
                     float& exc_current, int& magnets_found, int& current_regions_found) {
  const int sectors = g.sectors;
  md.exc_model_poles = 0;
  float density_sum = 0.0f, current_sum = 0.0f;
  bool found = false;
  // Each superelement's current enters the sum once, however many elements it has.
  std::vector<int> counted;
  for_each_meshed_element([&](int ele) {
    const EleTable& t = db().ele_table;
    const auto ek = static_cast<std::size_t>(ele);
    if (t.mag_1[ek] != 0.0f || t.mag_2[ek] != 0.0f) magnets_found = 1;
    int se = std::abs(static_cast<int>(t.sekey[ek]));
    SeFields f;
    read_se(kByKey, se, f);
    if (se == 0 || f.curd_re == 0.0f) return;
    int sr = 0, wb = 0;
    int sk = se;
    get_upkeys_se(kByKey, sk, sr, wb);
    if (sr != 0 && wb != 0) return;
    model::draw_ele_outline(model::kByKey, ele, kRegionColour);
    current_regions_found = 1;
    found = true;
    density_sum += f.curd_re;
    if (std::find(counted.begin(), counted.end(), se) == counted.end()) {
      counted.push_back(se);
      current_sum += calc_se_area(se) * f.curd_re;
    }
    if (std::fabs(density_sum) < kNoCurrentDensity) {
      mp.npols_gen = 1;
      mp.num_pol_pair = sectors / 2;
    } else {
      mp.npols_gen = 2;
      mp.num_pol_pair = sectors;
    }
  });
  md.exc_model_poles = 0;
  if (found) exc_current = current_sum;
}

// Step 8: magnets, coil sides and slots.
void magnets_and_slots(const GeometryScan& g, MachineData& md, MachineParam& mp, bool polar,
                       int exc_found, int current_regions_found, int& magnets_found,
                       int& nothing_found) {
  const int sectors = g.sectors;
  nothing_found = (magnets_found != 0 || exc_found != 0 || current_regions_found != 0) ? 0 : 1;
  int magnet_status = 0;
  scan_se_magnets(magnets_found, magnet_status);
  if (!g.list.empty()) {
    mp.tot_num_slot = 0;
    md.wdg_radius_mean = 0.0f;
    const int first = md.arm_wdg_keys[0];
    std::vector<std::int32_t> subregions;
    if (first > 0 && db().wb_table.in_use(first) && get_wb_sr(first, subregions) > 0) {
      CoilSideTab& cs = windings().coil_sides;
      sum_se_areas(subregions.front(), cs.cs_x[0], cs.cs_y[0]);
    }
    const int n_out = static_cast<int>(g.outer.windings.size());
    const int n_in = static_cast<int>(g.inner.windings.size());
    if (n_in <= 2) {
      mp.num_coil_sides = g.outer_sides;
    } else if (n_out <= 2) {
      mp.num_coil_sides = g.inner_sides;
    }
    WdgExtent extent;
    get_wdg_extent(polar ? kMachineRotating : kMachineLinearX, extent);
    int& slots_found = windings().wdg_slot_count;
    if (extent.in_slot != 0) --slots_found;
    md.num_slots_model = slots_found;
    mp.tot_num_slot =
        slots_found < mp.num_coil_sides
            ? static_cast<int>(std::lround(static_cast<float>(mp.num_coil_sides * sectors) * 0.5f))
            : mp.num_coil_sides * sectors;
  }
}

// Step 9: pole pairs of a model without any source, from its periodic boundary.
void periodic_pole_pairs(const GeometryScan& g, MachineParam& mp, int nothing_found) {
  if (mp.num_pol_pair == 0 && nothing_found == 1 && g.sectors > 1 && g.periodic != 0) {
    mp.num_pol_pair = g.periodic_code == kNegativePeriodic ? g.sectors / 2 : g.sectors;
  }
}

}  // namespace

MachineData& machine_data() { return *state().model.machine_data; }

void set_rotor_excitation(int winding_found, int regions_found, float region_current,
                          float winding_current) {
  RotorExcitation& exc = machine_data().rotor_exc;
  exc = RotorExcitation{};
  exc.winding_flag = winding_found != 0 ? 1 : 0;
  exc.se_flag = winding_found == 0 && regions_found != 0 ? 1 : 0;
  exc.se_current = region_current;
  if (exc.winding_flag != 0) exc.current = exc.current_copy = winding_current;
}

void winding_geometry(std::span<std::int32_t> wdg_keys, int& num_wdgs, int& num_wdgs_out,
                      int& exc_found, float& exc_current, int& nothing_found, int& magnets_found,
                      int& current_regions_found, float& airgap_radius, int& status) {
  MachineData& md = machine_data();
  MachineParam& mp = *state().base.machine;
  const bool polar = control().coord_system == kCoordPolar;
  // The winding shift separates its coil sides at the radius the drivers evaluate around.
  state().model.templates->wdg_shift_radius = airgap_radius;

  if (!clear_results(md, num_wdgs, exc_found, exc_current, nothing_found, magnets_found,
                     current_regions_found, airgap_radius, status)) {
    return;
  }
  reset_and_redraw(md);
  GeometryScan g;
  scan_elements(g, wdg_keys, num_wdgs);
  extent_and_sectors(g, md, polar, airgap_radius);
  if (g.list.size() >= 2) {
    count_coil_sides(g, md, num_wdgs_out);
    if (!polar) {
      exc_current = 0.0f;
      exc_found = 0;
      current_regions_found = 0;
    } else {
      armature_and_excitation(g, md, mp, num_wdgs_out, exc_found, exc_current,
                              current_regions_found);
    }
  }
  if (!g.excitation) {
    current_regions(g, md, mp, exc_current, magnets_found, current_regions_found);
  }
  magnets_and_slots(g, md, mp, polar, exc_found, current_regions_found, magnets_found,
                    nothing_found);
  periodic_pole_pairs(g, mp, nothing_found);
}

void model_sector_count(int& sectors) {
  const float cover = model_sector_angle();
  sectors = cover > 0.0f && cover < kTwoPi ? std::max(1, static_cast<int>(std::lround(kTwoPi / cover))) : 1;
}

float model_sector_angle() {
  MachineData& md = machine_data();
  md.model_phi_max = -1e20f;
  md.model_phi_min = 1e20f;
  if (control().coord_system != kCoordPolar) return 0.0f;
  std::vector<float> angles;
  std::vector<std::size_t> element_ends;  // per element, the end of its node angles in `angles`
  for_each_meshed_element([&](int ele) {
    EleNodes nodes{};
    int k = ele;
    const int n = read_ele_nd(kByKey, k, nodes);
    for (int j = 0; j < n; ++j) {
      float x, y, r, phi;
      node_xy(nodes[static_cast<std::size_t>(j)], x, y);
      cart_to_pol(x, y, r, phi);
      if (phi < -0.02f) phi += kTwoPi;
      md.model_phi_min = std::min(md.model_phi_min, phi);
      md.model_phi_max = std::max(md.model_phi_max, phi);
      angles.push_back(phi);
    }
    element_ends.push_back(angles.size());
  });
  if (angles.empty()) return 0.0f;
  const float d = md.model_phi_max - md.model_phi_min;
  if (d > kFullCircle) return kTwoPi;
  if (d <= 0.0f) return 0.0f;
  // The sector the nodes cover is the circle less the widest gap between neighbouring node
  // angles (the gap across 0 included): a sector across the angle 0 leaves the gap of the
  // sectors not modelled. A full ring of coarse elements leaves a gap too, no wider than an
  // element, and an element spans it: the ring covers the full circle.
  std::vector<float> sorted = angles;
  std::sort(sorted.begin(), sorted.end());
  float widest = kTwoPi - (sorted.back() - sorted.front());
  float middle = sorted.back() + 0.5f * widest;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i] - sorted[i - 1] > widest) {
      widest = sorted[i] - sorted[i - 1];
      middle = sorted[i - 1] + 0.5f * widest;
    }
  }
  std::size_t begin = 0;
  for (const std::size_t end : element_ends) {
    // The element's node angles about the middle of the gap, within half a turn of it: an
    // element (smaller than half a turn) with nodes on both sides of the middle spans it.
    float below = 0.0f, above = 0.0f;
    for (std::size_t j = begin; j < end; ++j) {
      const double a = std::remainder(static_cast<double>(angles[j]) - middle, kTwoPiDouble);
      below = std::min(below, static_cast<float>(a));
      above = std::max(above, static_cast<float>(a));
    }
    begin = end;
    if (below < 0.0f && above > 0.0f && above - below < kPi) return kTwoPi;
  }
  return std::max(0.0f, kTwoPi - widest);
}

std::string model_poles_refusal(int poles, int poles_model, std::string_view poles_name,
                                std::string_view model_name) {
  if (poles < 1 || poles_model < 1) return {};
  // The angle limits of the machine data belong to the scan of the calculation: kept as found.
  MachineData& md = machine_data();
  const float phi_min = md.model_phi_min, phi_max = md.model_phi_max;
  const double cover = model_sector_angle();
  md.model_phi_min = phi_min;
  md.model_phi_max = phi_max;
  if (!(cover > 0.0)) return {};
  // The sector holds a whole number of pole pitches, and that many are the model's poles: half
  // a pitch is no pole of the model (its sides would pair the field of a pole with the field
  // a quarter period on). The angle of the sector comes from its node angles, to the precision
  // of the stored co-ordinates.
  const double pitches = cover * poles / kTwoPiDouble;
  const long whole = std::lround(pitches);
  if (std::fabs(pitches - static_cast<double>(whole)) <= kPitchTolerance && whole == poles_model)
    return {};
  const bool pairs = poles_name == "m.num_pol_pair";
  char text[112];
  std::snprintf(text, sizeof text, "%.*s %d (%.*s %d): %.0f deg hold %g of %d poles",
                static_cast<int>(model_name.size()), model_name.data(), poles_model,
                static_cast<int>(poles_name.size()), poles_name.data(),
                pairs ? poles / 2 : poles, cover * kRadToDeg,
                std::round(pitches / kPitchTolerance) * kPitchTolerance, poles);
  return text;
}

void airgap_radius_nodes(float radius) {
  MachineData& md = machine_data();
  md.airgap_path_count = 0;
  md.airgap_path_x.clear();
  md.airgap_path_y.clear();
  if (get_numel() < 2) return;
  const float lower = md.model_phi_min;
  float upper = md.model_phi_max;
  if (md.model_period_factor <= 1.0f) upper = lower + kTwoPi;
  if (control().coord_system != kCoordPolar || radius < 1e-6f) return;

  float span = std::fabs(upper - lower) + kTwoDegrees;
  const float first = lower - kDegToRadF;
  std::vector<float> angles;
  if (span > kFullCircle) {
    for (int k = 0; k < kRingPoints; ++k)
      angles.push_back(first + static_cast<float>(k) * kRingStep);
    angles.push_back(angles.front());
  } else {
    if (span > kSectorSpanMin && span < kFullCircle) span = std::fabs(span - kTwoPi);
    const int w = static_cast<int>(std::lround(span / kSectorStep));
    const int n = std::clamp(w, 2, kAirgapPathMax);
    if (w < 3) {
      angles = {first, upper + kDegToRadF};
    } else {
      const float step = span / static_cast<float>(n - 1);
      for (int k = 0; k < n - 1; ++k) angles.push_back(first + static_cast<float>(k) * step);
      angles.push_back(upper + kDegToRadF);
    }
  }
  for (float a : angles) {
    const float x = radius * std::cos(a);
    const float y = radius * std::sin(a);
    md.airgap_path_x.push_back(x);
    md.airgap_path_y.push_back(y);
    model::draw_symbol(x, y, kPathMarkerColour, kPathMarkerSymbol);
  }
  md.airgap_path_count = static_cast<int>(angles.size());
}

void winding_element_scan(int wdg_key, float& j_re, float& j_im) {
  j_re = 0.0f;
  j_im = 0.0f;
  if (wdg_key == 0 || !db().wb_table.in_use(wdg_key)) return;
  std::vector<std::int32_t> subregions;
  if (get_wb_sr(wdg_key, subregions) <= 0) return;
  WbFields wf;
  int wk = wdg_key;
  read_wb(kByKey, wk, wf);
  std::vector<std::int32_t> ses;
  for (std::int32_t sr : subregions) {
    SrFields sf;
    int sk = sr;
    read_sr(kByKey, sk, sf);
    const float turns = coil_side_turns(wf.nturns, sf.nturns);
    sk = sr;
    get_sr_se(kByKey, sk, ses);
    const float area = calc_se_list_area(ses);
    if (area != 0.0f) {
      const float dir = static_cast<float>(sf.curdir);
      j_re = dir * turns * wf.cur_re / area;
      j_im = dir * turns * wf.cur_im / area;
    }
  }
}

void mark_wdg_subregions() {
  ModelDb& d = db();
  const int count = get_numwb();
  std::vector<std::int32_t> subregions;
  for (int i = 0; i < count; ++i) {
    int wb = 0;
    set_wbptr(i == 0 ? kFirstRecord : kNextRecord, wb);
    get_wb_sr(wb, subregions);
    for (std::int32_t sr : subregions) {
      d.sr_table.type[static_cast<std::size_t>(sr)] = static_cast<std::int16_t>(kCoilSideType);
    }
    set_wbptr(kByKey, wb);
  }
}

}  // namespace quelm::model
