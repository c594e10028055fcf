/*
 * Results go into two records of the program state, one for motion and one for magnets, and stay
 * there until the next scan. The mesh extent is found by testing single points, with finer steps
 * at each edge. The magnet scan needs that extent first: its lower angle is the origin for
 * ordering the magnets, and its span gives the number of sectors in the circle. The scan then
 * lists the magnet superelements, takes a polarity at each centre, counts the runs and fills in
 * machine values that are not yet set.
 */
#include "model/regions/magnet_scan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/mesh/element_geometry.h"
#include "model/materials/magnet_defaults.h"
#include "model/db/point_search.h"
#include "model/regions/se_label_points.h"
#include "model/draw/model_drawing.h"
#include "base/numbers.h"
#include "model/draw/draw_primitives.h"

namespace quelm::model {

namespace {

constexpr double kScanAngleStep = 0.034906585;      // 2 degrees
constexpr double kAngleStepMin = 1.7453292e-5;  // 0.001 degrees
constexpr double kRadiusStep = 0.001;
constexpr double kRadiusStepMin = 1e-6;
constexpr double kRadiusLimit = 999.0;
constexpr float kScanFullCircle = 6.1575217f;  // 0.98 x 2 pi
constexpr float kRadiusRatio = 3.5f;       // magnets further out do not win a tie of angles
constexpr float kAngleWrap = -0.02f;

constexpr int kScanMarkColour = 8;
constexpr int kPlusColour = 4;
constexpr int kMinusColour = 3;
constexpr int kScanMarkSymbol = 3;

// The key alone decides; the status of the search is not looked at. The point is computed in
// double but searched in float.
bool inside_mesh(double r, double phi) {
  double x, y;
  pol_to_cart_dbl(r, phi, x, y);
  int key = 0, status = 1;
  find_ele_at_xy(static_cast<float>(x), static_cast<float>(y), key, status);
  return key != 0;
}

// Folds an angle into (-pi, pi]; 3.5 becomes about -2.783.
double to_branch(double phi) {
  while (phi > kPiD) phi -= kTwoPiD;
  while (phi <= -kPiD) phi += kTwoPiD;
  return phi;
}

// The last angle from phi0 in the direction `dir` that still lies in the mesh; false when the
// search goes round the full circle.
bool angle_limit(double r0, double phi0, double dir, double& limit) {
  // phi0 itself is not probed and has to lie in the mesh. phi runs on unfolded, because the
  // full-circle test needs the whole angle travelled; only the result is folded.
  double phi = phi0;
  double step = kScanAngleStep;
  // The steps tried are 2, 0.2, 0.02 and 0.002 degrees; the next tenth lies below kAngleStepMin.
  while (step >= kAngleStepMin) {
    double next = phi + dir * step;
    if (std::fabs(next - phi0) > kTwoPiD) return false;
    if (inside_mesh(r0, next)) {
      phi = next;
    } else {
      step /= 10.0;
    }
  }
  limit = to_branch(phi);
  return true;
}

// Steps outward from r while the mesh state of the probes stays `stay_inside`, refining the
// step by tenths. Returns the last radius of that state and the first radius probed of the
// other state in `crossed`; `passed` when the limit was passed.
double radial_limit(double r, double phi, bool stay_inside, double& crossed, bool& passed) {
  double step = kRadiusStep;
  passed = false;
  crossed = r;
  while (step >= kRadiusStepMin) {
    double next = r + step;
    if (next > kRadiusLimit) {
      passed = true;
      break;
    }
    if (inside_mesh(next, phi) == stay_inside) {
      r = next;
    } else {
      // Overwritten at each finer step, so it ends as the probe of the other state closest to r.
      crossed = next;
      step /= 10.0;
    }
  }
  return r;
}

// Centre of the first superelement (cursor order) that has elements: the mean of the node
// coordinates of its elements, each node counted once per element.
bool first_se_centre(float& cx, float& cy) {
  int count = get_numse();
  std::vector<std::int32_t> elements;
  for (int i = 0; i < count; ++i) {
    int se = 0;
    SeFields f;
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    if (se == 0) break;
    int key = se;
    if (get_se_ele(kByKey, key, elements) <= 0) continue;
    double sx = 0.0, sy = 0.0;
    int n = 0;
    for (std::int32_t e : elements) {
      EleNodes nodes{};
      int k = e;
      int m = read_ele_nd(kByKey, k, nodes);
      for (int j = 0; j < m; ++j) {
        float x, y;
        node_xy(nodes[static_cast<std::size_t>(j)], x, y);
        sx += x;
        sy += y;
        ++n;
      }
    }
    if (n == 0) continue;
    cx = static_cast<float>(sx / n);
    cy = static_cast<float>(sy / n);
    return true;
  }
  return false;
}

// `ele` indexes the element table directly, so it must be an existing key; the callers sort out
// empty lists and key 0 first.
bool magnetised(int ele) {
  const EleTable& t = db().ele_table;
  auto k = static_cast<std::size_t>(ele);
  return t.mag_1[k] != 0.0f || t.mag_2[k] != 0.0f;
}

// A magnet enters the list only with polarity 1 or -1. The 0 therefore matches none of them and
// can serve as the start value when runs are counted.
struct Magnet {
  float x = 0.0f, y = 0.0f;
  int polarity = 0;
};

}  // namespace

MagnetScan& magnet_scan() { return *state().model.magnet_scan; }
MotionScan& motion_scan() { return *state().model.motion_scan; }

// Compares squared speeds and takes one root at the end: components 3 and 4 give 25, then 5 m/s.
// The record is reset first, so a model at rest leaves 0 in both fields.
void scan_se_velocity() {
  MotionScan& m = motion_scan();
  m = MotionScan{};
  const int count = get_numse();
  float largest = 0.0f;
  for (int i = 0; i < count; ++i) {
    int se = 0;
    SeFields f;
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    if (se == 0) break;
    if (f.velo_1 == 0.0f && f.velo_2 == 0.0f) continue;
    m.moving_se_flag = 1;
    largest = std::max(largest, f.velo_1 * f.velo_1 + f.velo_2 * f.velo_2);
  }
  if (largest > 0.0f) m.max_speed = std::sqrt(largest);
}

// The angles are searched only at the radius of the centre, the radii only along its angle. A
// sector with an inner boundary gives flag 1 + 2 = 3, a full ring with one gives 2. Without a
// meshed superelement the flag stays 1 and the outputs 0.
void probe_model_extent(float& r_in, float& r_out, float& phi_min, float& phi_max, int& flag) {
  r_in = r_out = phi_min = phi_max = 0.0f;
  flag = 1;
  if (control().coord_system != kCoordPolar) {
    flag = -1;
    return;
  }
  float cx = 0.0f, cy = 0.0f;
  if (!first_se_centre(cx, cy)) return;
  float r0f, phi0f;
  cart_to_pol(cx, cy, r0f, phi0f);
  const double r0 = r0f, phi0 = phi0f;

  double upper = 0.0, lower = 0.0;
  if (!angle_limit(r0, phi0, 1.0, upper) || !angle_limit(r0, phi0, -1.0, lower)) {
    phi_min = 0.0f;
    phi_max = kTwoPi;
    flag = 0;
  } else {
    phi_min = static_cast<float>(lower);
    phi_max = static_cast<float>(upper);
  }

  // The search starts just off the axis. When this point is already in the mesh, or the ray meets
  // no mesh up to the limit, r_in stays 0 and the 2 is not added.
  double start = kRadiusStepMin;
  bool passed = false;
  double crossed = start;
  if (!inside_mesh(start, phi0)) {
    radial_limit(start, phi0, false, crossed, passed);
    if (!passed) {
      r_in = static_cast<float>(crossed);
      flag += 2;
    }
  }
  double outer = radial_limit(r_in, phi0, true, crossed, passed);
  r_out = static_cast<float>(outer);
  if (passed) flag += 4;
}

void scan_se_magnets(int& found, int& status) {
  MagnetScan& ms = magnet_scan();
  found = 0;
  status = 0;
  // The keys are not cleared: only the first `count` entries belong to this scan.
  ms.width = 0.0f;
  ms.count = 0;
  ms.phi_min = 1e20f;
  ms.phi_max = -1e20f;
  if (get_numel() <= 1) {
    status = kTooFewElements;
    return;
  }
  float r_in, r_out;
  int flag;
  probe_model_extent(r_in, r_out, ms.phi_min, ms.phi_max, flag);

  // 1. The magnet superelements, their widths and lengths.
  const bool polar = control().coord_system == kCoordPolar;
  float length = 1.0f;
  std::vector<std::int32_t> elements;
  const int se_count = get_numse();
  for (int i = 0; i < se_count; ++i) {
    int se = 0;
    SeFields f;
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    if (se == 0) break;
    int key = se;
    if (get_se_ele(kByKey, key, elements) <= 0 || !magnetised(elements.front())) continue;
    found = 1;
    if (ms.count == kMaxMagnets) {
      status = kTooManyMagnets;
      continue;
    }
    ms.keys[static_cast<std::size_t>(ms.count++)] = se;
    float r_max = 0.0f, a_min = 1e20f, a_max = -1e20f;
    for (std::int32_t e : elements) {
      EleNodes nodes{};
      int k = e;
      int n = read_ele_nd(kByKey, k, nodes);
      for (int j = 0; j < n; ++j) {
        float x, y, r, a;
        node_xy(nodes[static_cast<std::size_t>(j)], x, y);
        cart_to_pol(x, y, r, a);
        r_max = std::max(r_max, r);
        a_min = std::min(a_min, a);
        a_max = std::max(a_max, a);
      }
    }
    // The arc is taken at the outermost node: radius 0.05 m and a span of 0.6 rad give 0.03 m.
    ms.width = std::max(ms.width, r_max * (a_max - a_min));
    length = std::max(length, f.rlength);
  }
  if (found == 0) {
    status = kNoMagnets;
    return;
  }
  // Written only once a magnet is found; a scan without magnets keeps the earlier length, while
  // the width is already 0.
  ms.length = length;
  if (status == kTooManyMagnets) return;

  // 2. The polarity of each magnet at its centre.
  std::vector<Magnet> magnets;
  bool any_plus = false, any_minus = false;
  for (int i = 0; i < ms.count; ++i) {
    const int se = ms.keys[static_cast<std::size_t>(i)];
    Magnet m;
    if (polar) {
      get_se_mean_point(se, m.x, m.y);
    } else {
      get_se_center(se, m.x, m.y);
    }
    int ele = 0, st = 1;
    find_ele_at_xy(m.x, m.y, ele, st);
    if (ele == 0) continue;
    if (!magnetised(ele)) {
      get_se_center(se, m.x, m.y);
      find_ele_at_xy(m.x, m.y, ele, st);
      // Leaves with `found` still 1, before any machine value is touched.
      if (ele == 0) {
        status = kNoMagnets;
        return;
      }
    }
    model::draw_symbol(m.x, m.y, kScanMarkColour, kScanMarkSymbol);
    float m1 = db().ele_table.mag_1[static_cast<std::size_t>(ele)];
    float m2 = db().ele_table.mag_2[static_cast<std::size_t>(ele)];
    if (polar) get_ele_radial_dir(ele, 1, m1, m2);
    if (m1 == 0.0f && m2 == 0.0f) continue;
    if (m1 != 0.0f && m2 != 0.0f) {
      // The window is exactly 180 degrees wide, so opposite directions get opposite signs. Its 2
      // degree shift keeps directions near the second axis in line with the exact case below: m2 =
      // 1 with a tiny m1 of either sign lies near 90 degrees and gives 1, as m1 = 0 does.
      float deg = rad_to_deg(std::atan2(m2, m1));
      m.polarity = (deg >= -88.0f && deg < 92.0f) ? 1 : -1;
    } else if (m1 == 0.0f) {
      m.polarity = m2 >= 0.0f ? 1 : -1;
    } else {
      m.polarity = m1 >= 0.0f ? 1 : -1;
    }
    model::draw_symbol(m.x, m.y, m.polarity > 0 ? kPlusColour : kMinusColour, kScanMarkSymbol);
    (m.polarity > 0 ? any_plus : any_minus) = true;
    magnets.push_back(m);
  }

  // 3. Sectors of the full circle.
  int factor = 1;
  if (polar) {
    float span = std::fabs(ms.phi_max - ms.phi_min);
    if (span <= kScanFullCircle) {
      // A sector across the fold at pi has its limits reversed: 170 and -170 degrees differ by
      // 340, which becomes 20 and gives 18 sectors. Rounding absorbs the small shortfall of the
      // probed limits.
      if (span > kPi) span = std::fabs(span - kTwoPi);
      if (span > 0.0f) factor = static_cast<int>(std::lround(kTwoPi / span));
    }
  }
  const bool full_model = factor <= 1 && magnets.size() % 2 == 0;

  // 4. The magnets in angular order from the lower model angle, and their runs of polarity.
  std::vector<bool> picked(magnets.size(), false);
  int plus_runs = 0, minus_runs = 0, previous = 0;
  for (std::size_t n = 0; n < magnets.size(); ++n) {
    int best = -1;
    float best_a = 0.0f, best_r = 0.0f;
    for (std::size_t j = 0; j < magnets.size(); ++j) {
      if (picked[j]) continue;
      float r, phi;
      cart_to_pol(magnets[j].x, magnets[j].y, r, phi);
      float a = phi - ms.phi_min;
      // A magnet slightly below the lower limit stays first: -0.01 is kept, while -0.5 becomes
      // about 5.78 and sorts late.
      if (a < kAngleWrap) a += kTwoPi;
      // The radius test applies at smaller angles too: with the best at 0.05 m, a magnet beyond
      // 0.175 m does not replace it.
      if (best < 0 || (a <= best_a && r <= kRadiusRatio * best_r)) {
        best = static_cast<int>(j);
        best_a = a;
        best_r = r;
      }
    }
    picked[static_cast<std::size_t>(best)] = true;
    const Magnet& m = magnets[static_cast<std::size_t>(best)];
    model::draw_symbol(m.x, m.y, kScanMarkColour, kScanMarkSymbol);
    if (m.polarity != previous) (m.polarity > 0 ? plus_runs : minus_runs) += 1;
    previous = m.polarity;
  }
  // On a closed circle the first and last runs may be one run cut at the origin. The order + - - +
  // + - - + counts 3 plus and 2 minus runs; the smaller number gives 2 each, so 4 poles.
  if (full_model) plus_runs = minus_runs = std::min(plus_runs, minus_runs);

  // 5. The magnet segment length and width, when not yet given.
  MachineParam& mp = *state().base.machine;
  CtrlWordBlock& words = control().ctrl_word_block;
  if (words.real(kWordMagnLength) <= 0.0f)
    words.set_real(kWordMagnLength, mp.arm_length / 1000.0f);
  MagnetDefaults& magnet = *state().model.magnet;
  // Once above 0 the width is kept, so a later scan does not replace it.
  if (magnet.seg_width <= 0.0f) magnet.seg_width = ms.width;

  // 6. Poles of the model and pole pairs of the machine, when not yet known.
  if (mp.num_pol_pair == 0) {
    if (any_plus && any_minus) {
      mp.npols_gen = plus_runs + minus_runs;
    } else if (any_plus) {
      mp.npols_gen = plus_runs;
    } else if (any_minus) {
      mp.npols_gen = minus_runs;
    } else {
      mp.npols_gen = 1;
    }
    // One pole in a sector of 45 degrees gives 1 * 8 / 2 = 4 pole pairs. One pole with factor 1
    // gives 0, which the next scan takes as not yet known.
    mp.num_pol_pair = (mp.npols_gen * factor) / 2;
  }
  status = kMagnetsFound;
}

}  // namespace quelm::model
