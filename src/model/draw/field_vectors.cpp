/*
 * Turns vector values into arrow polylines and decides how many of them a superelement needs. A
 * first pass over its elements collects the spread of magnitude and direction; that spread, the
 * sign argument and the kind then select an arrow per element or a single one. Either way the
 * element arrows go through draw_ele_arrow, which sizes an arrow against a common reference, and
 * then through draw_turned, which rotates and places it. The reference and the colour are passed
 * by reference, so they carry over from one arrow to the next.
 */
#include "model/draw/field_vectors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/work_control.h"
#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/plane_geometry.h"
#include "model/mesh/element_geometry.h"
#include "model/regions/se_label_points.h"

namespace quelm::model {

namespace {

constexpr float kVecTwoPi = 6.2831855f;
constexpr float kVecDegToRad = 3.1415927f / 180.0f;
// Two thresholds with separate jobs: kMinStat keeps weak elements out of the statistics of a
// superelement, and kMinArrow stops an arrow whose length would be practically zero.
constexpr float kMinStat = 0.001f;
constexpr float kMinArrow = 1.0e-5f;
constexpr int kSingleArrowWidth = 17600;
constexpr int kPointArrowWidth = 18000;

bool vectors_off() { return grf::view().graphics_on == 0; }

// The arrow's points along (first coordinate) and across the vector, turned and moved.
template <std::size_t N>
void draw_turned(const std::array<float, N>& along, const std::array<float, N>& across, float angle,
                 float x0, float y0) {
  // The outline is given in the arrow's own frame with its tail at the origin, so it is rotated
  // first and shifted afterwards. With an angle of 90 degrees the point (2, 0) becomes (x0, y0 +
  // 2).
  const float c = std::cos(angle), s = std::sin(angle);
  for (std::size_t i = 0; i < N; ++i) {
    const float x = x0 + along[i] * c - across[i] * s;
    const float y = y0 + along[i] * s + across[i] * c;
    if (i == 0)
      grf::g_move(x, y);
    else
      grf::g_draw(x, y);
  }
  grf::g_flush();
}

float angle_of(float vx, float vy) {
  return static_cast<float>(polar_angle_dbl(static_cast<double>(vx), static_cast<double>(vy)));
}

void read_vector(int key, EleFields& f) {
  int k = key;
  read_ele_sign(kByKey, k, f);
}

}  // namespace

// The tail sits at the element centre. With scale 4 and reference 1, a vector of 0.5 is 2 long
// with shaft 1 and head 1; a vector of 0.1 is 0.4 long, its shaft would be -0.6, so it is all
// head.
void draw_ele_arrow(int key, int type, float e1, float e2, float& reference, float scale,
                    int& colour, int avoid, int cosys) {
  if (vectors_off()) return;
  float cx = 0.0f, cy = 0.0f, vx = e1, vy = e2;
  int t = type;
  if (cosys == kArrowPolar) {
    float r = 0.0f, phi = 0.0f;
    get_ele_centre_pol(key, t, r, phi);
    cx = r * std::cos(phi);
    cy = r * std::sin(phi);
    // Radial and tangential parts are turned by the centre's angle into x and y. At phi = 90
    // degrees a purely radial (1, 0) becomes (0, 1).
    vx = e1 * std::cos(phi) - e2 * std::sin(phi);
    vy = e1 * std::sin(phi) + e2 * std::cos(phi);
  } else {
    get_ele_centre(key, t, cx, cy);
  }
  const float v = std::sqrt(vx * vx + vy * vy);
  if (v < kMinArrow) return;
  // Guards the division below. Because the value goes back to the caller, a series started with
  // reference 0 is scaled by its first arrow that is long enough to draw.
  if (std::fabs(reference) < kMinArrow) reference = v;
  const float length = v * scale / reference;
  float shaft = length - 0.25f * scale, head = 0.0f;
  if (shaft < 0.0f) {
    shaft = 0.0f;
    head = length;
  } else {
    head = length - shaft;
  }
  const float w = 0.15f * head;
  // An arrow in the background colour must keep it, otherwise it could not blank out one drawn
  // before.
  if (colour != grf::view().background_colour) next_colour(colour, avoid);
  grf::g_color(colour);
  // One stroke of six points: along the shaft to the base of the head, out to one corner, to the
  // tip, to the other corner and back to the base, which closes the head.
  draw_turned<6>({0.0f, shaft, shaft, length, shaft, shaft}, {0.0f, 0.0f, w, 0.0f, -w, 0.0f},
                 angle_of(vx, vy), cx, cy);
}

void draw_ele_arrow(int element_key, int type, int, float m1, float m2, float reference,
                    float length) {
  // Colour and reference are local copies here, so neither the colour table nor the caller's
  // reference is changed by the shared routine.
  int colour = grf::colour_var(grf::kColourVectors);
  draw_ele_arrow(element_key, type, m1, m2, reference, length, colour, 0, 0);
}

void draw_point_arrow(float x, float y, float vx, float vy, float s, int colour) {
  if (vectors_off()) return;
  const float v = std::sqrt(vx * vx + vy * vy);
  if (v < kMinArrow) return;
  const float length = v * s;
  // Head sizes grow with the arrow only up to length 1: length 0.5 gives 0.075 by 0.03, while
  // length 4 keeps 0.15 by 0.06.
  const float w = length <= 1.0f ? 0.06f * length : 0.06f;
  const float h = length <= 1.0f ? 0.15f * length : 0.15f;
  grf::g_lwidth(kPointArrowWidth);
  grf::g_color(colour);
  // The head is open here: the stroke runs to the tip, back along one barb, to the tip again and
  // out along the other.
  draw_turned<5>({0.0f, length, length - h, length, length - h}, {0.0f, 0.0f, w, 0.0f, -w},
                 angle_of(vx * s, vy * s), x, y);
}

bool draw_ele_vectors(int se, float scale_sign, int avoid, float x, float y, int kind) {
  if (vectors_off()) return false;
  std::vector<std::int32_t> keys;
  int s = se;
  get_se_ele(kByKey, s, keys);
  if (keys.empty()) return false;
  const ModelDb& d = db();
  // The point (0, 0) stands for no point given, so the origin itself cannot be asked for.
  const bool point_given = x * x + y * y > 0.0f;
  float m_min = 1.0e30f, m_max = -1.0e30f, d_min = 1.0e30f, d_max = -1.0e30f;
  bool radial = false;
  int remembered = 0;
  for (const std::int32_t e : keys) {
    if (!d.ele_table.in_use(e)) continue;
    EleFields f;
    read_vector(e, f);
    const float m = std::sqrt(f.mag_1 * f.mag_1 + f.mag_2 * f.mag_2);
    // Elements below the threshold take no part in the extremes. When none passes, m_max keeps its
    // negative start value and the function returns false after the loop.
    if (m < kMinStat) continue;
    float dir = 0.0f;
    // For these elements the direction is taken relative to the line from the origin to the
    // element centre. Vectors that all point outwards then compare as equal, though their x and y
    // parts differ from element to element.
    if (f.reluc_1 < 0.0f) {
      int t = 0;
      float cx = 0.0f, cy = 0.0f;
      get_ele_centre(e, t, cx, cy);
      dir = angle_three_points({0.0f, cx, cx + f.mag_1}, {0.0f, cy, cy + f.mag_2}) * kVecDegToRad;
      radial = true;
    } else {
      dir = std::atan2(f.mag_2, f.mag_1);
      // Brings atan2's range of -pi to pi to 0 to 2 pi, so (0, -1) gives 3 pi / 2 and not -pi / 2.
      if (dir < 0.0f) dir += kVecTwoPi;
    }
    m_min = std::min(m_min, m);
    m_max = std::max(m_max, m);
    d_min = std::min(d_min, dir);
    d_max = std::max(d_max, dir);
    // Ends up as the last element that passed the threshold, the fallback for the single arrow
    // below.
    remembered = point_given ? e : 0;
  }
  if (m_max < kMinStat) return false;
  float reference = m_max;
  CtrlWordBlock& w = control().ctrl_word_block;
  // The magnet count is read again after the call because w refers to the live control block. If
  // it is still not positive, the superelement's own maximum stays the reference.
  if (w.integer(kWordMagnets) <= 0) calc_model_extents();
  if (w.integer(kWordMagnets) > 0) reference = std::max(reference, w.real(kWordMaxMag));
  float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  const float scale = std::max(xmax - xmin, ymax - ymin) * 0.03333333f;
  // Magnetisation arrows are labels of the model: they take the text colour of the colour set.
  int colour = grf::colour_var(grf::kColourPictureText);
  // Magnitudes from 0.95 to 1.0 differ by 5 percent, above the 2 percent limit, and so give an
  // arrow per element; for directions the limit is 0.08 rad, about 4.6 degrees. A kind above 4
  // wins even over a negative scale_sign.
  const bool each = (scale_sign >= 0.0f && ((m_max - m_min) / m_max > 0.02f || d_max - d_min > 0.08f)) ||
                    kind > 4;
  if (each) {
    grf::g_lwidth(0);
    set_break_flag(0);  // Ctrl-C stops the arrows after the one in hand
    const std::size_t stride = radial && kind >= 5 ? 2 : 1;
    for (std::size_t i = 0; i < keys.size(); i += stride) {
      EleFields f;
      read_vector(keys[i], f);
      draw_ele_arrow(keys[i], f.type, f.mag_1, f.mag_2, reference, scale, colour, avoid, 0);
      if (get_break_flag() != 0) break;
    }
  } else {
    grf::g_lwidth(kSingleArrowWidth);
    float cx = 0.0f, cy = 0.0f;
    get_se_center(se, cx, cy);
    int key = 0, status = 1;
    find_ele_at_xy(cx, cy, key, status);
    // When no element is found at the centre, the search is repeated 1 percent nearer the origin:
    // (50, 20) becomes (49.5, 19.8).
    if (status != 0 || key <= 0) find_ele_at_xy(cx * 0.99f, cy * 0.99f, key, status);
    if (status == 0 && key > 0) {
      EleFields f;
      read_vector(key, f);
      const float e1 = f.mag_1, e2 = f.mag_2;
      // The limit is compared with the squared length here, so the vector must be about 0.032
      // long: (0.02, 0.02) gives 0.0008 and fails. Without a given point there is no alternative,
      // and the centre's element is used whatever its values.
      if ((std::fabs(e1) < 10.0f && std::fabs(e2) < 10.0f && e1 * e1 + e2 * e2 >= kMinStat) ||
          !point_given) {
        draw_ele_arrow(key, f.type, e1, e2, reference, scale, colour, avoid, 0);
      } else if (remembered > 0) {
        int at = 0, found = 1;
        find_ele_at_xy(x, y, at, found);
        // The element under the given point takes precedence; if the search misses, the one
        // remembered from the scan is drawn.
        if (found == 0 && at > 0) remembered = at;
        read_vector(remembered, f);
        draw_ele_arrow(remembered, f.type, f.mag_1, f.mag_2, reference, scale, colour, avoid, 0);
      }
    }
  }
  grf::g_lwidth(0);
  return true;
}

void draw_ele_vectors(int se) { draw_ele_vectors(se, 1.0f, 0, 0.0f, 0.0f, 0); }

}  // namespace quelm::model
