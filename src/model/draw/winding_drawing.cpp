/*
 * Marks windings in the picture with asterisks, outlines, direction symbols and winding numbers.
 * draw_windings first places asterisks and outlines and stores the mean winding radius in the view
 * state, then has draw_wdg_polar_all mark the windings one by one. Those marks end in
 * draw_sr_polarization, which reads that radius to move the numbers in polar models, so the radius
 * must be set before it runs. The public routines do nothing while graphics are off.
 */
#include "model/draw/winding_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "msk/mask_front.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/direction_symbol.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/grx_file.h"
#include "model/regions/se_label_points.h"

namespace quelm::model {

// The model drawing is not part of this build yet: every routine below draws only while
// graphics are on, and then nothing is drawn but the pictures that `redraw_pictures` shows again.
namespace {
bool off() { return grf::view().graphics_on == 0; }
}  // namespace

// ---- Windings and current-direction marks ---------------------------------------------------

namespace {

constexpr std::size_t kMaxWdgSubregions = 1000;
constexpr std::size_t kMaxSrSuperelements = 4000;
constexpr int kWindingBlack = 8, kWindingWhite = 7;
constexpr int kLabelMarkColour = 1;
constexpr int kLastLabelNumber = 999;
constexpr float kLabelSize = 1.2f;
constexpr double kInnerBand = 0.98, kOuterBand = 1.02;    // of the mean winding radius
constexpr double kInnerShift = 0.008, kOuterShift = 0.032;  // of 0.8 x the view width
constexpr float kLeastCurrentValue = 1e-10f;
constexpr int kColourPlot26Mark = 3;

int sign_of(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

// The subregions of the winding's own list, at most 1000.
std::vector<std::int32_t> winding_subregions(int wb) {
  std::vector<std::int32_t> list;
  get_wb_sr_list(wb, list);
  if (list.size() > kMaxWdgSubregions) list.resize(kMaxWdgSubregions);
  return list;
}

// The superelements of a subregion in use, at most 4000.
std::vector<std::int32_t> subregion_superelements(int sr) {
  std::vector<std::int32_t> list;
  // A subregion not in use gives an empty list, which the callers treat as nothing to mark.
  if (!db().sr_table.in_use(sr)) return list;
  int key = sr;
  get_sr_se(kByKey, key, list);
  if (list.size() > kMaxSrSuperelements) list.resize(kMaxSrSuperelements);
  return list;
}

// The label point of a meshed superelement; false for one without elements.
bool se_label_point(int se, float& x, float& y) {
  // x and y are left untouched when the result is false.
  if (se_element_keys(se).empty()) return false;
  get_se_center(se, x, y);
  return true;
}

// The mark direction shown for a subregion's stored direction: the stored sign in the r-z
// system, the opposite one in the others.
int shown_direction(int sr) {
  const int stored = db().sr_table.curdir[static_cast<std::size_t>(sr)];
  return control().coord_system == kCoordRz ? stored : -stored;
}

// Whether the i-th of n subregions of a winding gets its mark.
bool marks_subregion(std::size_t i, std::size_t n) {
  // With wdg_mark_once set only the last of the list is marked: of 5 subregions the one with i =
  // 4.
  return grf::view().wdg_mark_once == 0 || i + 1 == n;
}

}  // namespace

// The mark stands at the label point of the subregion's first superelement; if that one has no
// elements, nothing is drawn. shown_dir is already the direction for the screen, so the sign
// change between coordinate systems must have been made by the caller.
void draw_sr_polarization(int sr, int shown_dir, int wb) {
  if (off() || wb == 0) return;
  const std::vector<std::int32_t> ses = subregion_superelements(sr);
  float x = 0.0f, y = 0.0f;
  if (ses.empty() || !se_label_point(ses.front(), x, y)) return;
  const int colour = db().sr_table.col[static_cast<std::size_t>(sr)] == kWindingBlack
                         ? kWindingWhite
                         : kWindingBlack;
  // Numbers outside 1 to 999 leave the label empty, while the symbol is still drawn.
  const std::string label = wb >= 1 && wb <= kLastLabelNumber ? std::to_string(wb) : "";
  // Drawn before x and y are changed below, so only the number moves and the symbol stays on the
  // label point.
  draw_dir_symbol(x, y, shown_dir, colour);
  const double mean = grf::view().wdg_mean_radius;
  if (control().coord_system == kCoordPolar && mean > 0.0) {
    float tolerance = 0, width = 0, height = 0;
    get_pick_tolerance(tolerance, width, height);
    const double r = std::hypot(x, y);
    double moved = r;
    // Numbers off the mean radius move outwards, those near it stay. With a mean of 100 and a
    // width of 200, r = 90 becomes 91.6 and r = 110 becomes 116.4, while r = 100 is kept.
    if (r < kInnerBand * mean) {
      moved = r + kInnerShift * width;
    } else if (r > kOuterBand * mean) {
      moved = r + kOuterShift * width;
    }
    // Scaling by moved / r keeps the angle; a point at the origin has none and would divide by
    // zero.
    if (r > 0.0) {
      x = static_cast<float>(x * moved / r);
      y = static_cast<float>(y * moved / r);
    }
  }
  draw_text_at(x, y, label, kLabelSize, colour);
}

void draw_sr_list_polar(std::span<const std::int32_t> subregions, int sign_re, int /*sign_im*/,
                        int wb) {
  if (off()) return;
  // Only the sign counts, so a caller may pass a plain value. With sign -1 and a stored direction
  // of 1 outside the r-z system, the shown -1 turns into 1; a sign of 0 passes direction 0 on.
  const int sign = sign_of(sign_re);
  const std::size_t n = std::min(subregions.size(), kMaxWdgSubregions);
  for (std::size_t i = 0; i < n; ++i) {
    const int sr = subregions[i];
    if (db().sr_table.in_use(sr)) draw_sr_polarization(sr, sign * shown_direction(sr), wb);
  }
  grf::g_flush();
}

void draw_wdg_polarization(int wb) {
  if (off()) return;
  const std::vector<std::int32_t> list = winding_subregions(wb);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int sr = list[i];
    if (!db().sr_table.in_use(sr) || !marks_subregion(i, list.size())) continue;
    draw_sr_polarization(sr, shown_direction(sr), wb);
  }
}

void draw_wdg_direction(int wb) {
  if (off()) return;
  const std::vector<std::int32_t> list = winding_subregions(wb);
  if (list.empty() || list.front() < 1 || !db().sr_table.in_use(list.front())) return;
  // The type of the first subregion decides for the whole winding whether the sign comes from its
  // current or its voltage columns. The test for a key below 1 comes first, since the key indexes
  // the table here.
  const int kind = db().sr_table.type[static_cast<std::size_t>(list.front())];
  const bool by_current = kind == 1 || kind == 3 || kind == 5 || kind == 6;
  const WbTable& t = db().wb_table;
  const auto u = static_cast<std::size_t>(wb);
  const float first = by_current ? t.cur_re[u] : t.volt_re[u];
  const float second = by_current ? t.cur_im[u] : t.volt_im[u];
  draw_sr_list_polar(list, sign_of(first), sign_of(second), wb);
}

void draw_wdg_polar_all(int mode) {
  if (off()) return;
  const WbTable& t = db().wb_table;
  for (int wb = 1; wb <= t.hwm; ++wb) {
    if (!t.in_use(wb)) continue;
    // Mode 1 shows the stored directions; other modes turn them by the sign of the winding's
    // current or voltage.
    if (mode == 1) {
      draw_wdg_polarization(wb);
    } else {
      draw_wdg_direction(wb);
    }
  }
}

void draw_windings(int mode) {
  if (off()) return;
  grf::ViewState& v = grf::view();
  // Reset before the early return, so that without windings no radius of an earlier drawing shifts
  // the numbers.
  v.wdg_mean_radius = 0.0;
  if (get_numwb() < 1) return;
  const WbTable& t = db().wb_table;
  int last = 0;
  for (int wb = 1; wb <= t.hwm; ++wb) {
    // Ends as the highest winding number in use; that winding is left out of the mean radius
    // below.
    if (t.in_use(wb)) last = wb;
  }
  double radius_sum = 0.0;
  int placed = 0;
  for (int wb = 1; wb <= last; ++wb) {
    if (!t.in_use(wb)) continue;
    const int colour = t.col[static_cast<std::size_t>(wb)];
    for (std::int32_t sr : winding_subregions(wb)) {
      const std::vector<std::int32_t> ses = subregion_superelements(sr);
      double sx = 0.0, sy = 0.0;
      int meshed = 0;
      for (std::int32_t se : ses) {
        float x = 0.0f, y = 0.0f;
        if (!se_label_point(se, x, y)) continue;
        sx += x;
        sy += y;
        ++meshed;
      }
      if (meshed > 0) {
        // The asterisk goes to the average of the label points of the meshed superelements; those
        // without elements do not count.
        const double x = sx / meshed, y = sy / meshed;
        draw_symbol(static_cast<float>(x), static_cast<float>(y), kLabelMarkColour,
                    grf::kMarkerAsterisk);
        if (wb != last) {
          // Each placed subregion adds one radius, whatever its size: 40 and 60 give a mean of 50.
          radius_sum += std::hypot(x, y);
          ++placed;
        }
      }
      if (v.wdg_mark_once == 0) draw_se_boundary(ses, colour);
    }
  }
  // With a single winding nothing is placed, the mean stays 0 and draw_sr_polarization leaves the
  // numbers unshifted.
  if (placed > 0) v.wdg_mean_radius = radius_sum / placed;
  draw_wdg_polar_all(mode);
  grf::g_flush();
}

void draw_se_current_mark(int se, float value, int colour) {
  // Values below 1e-10 in size count as no current and get no mark.
  if (off() || se < 1 || std::fabs(value) < kLeastCurrentValue) return;
  float x = 0.0f, y = 0.0f;
  if (!se_label_point(se, x, y)) return;
  // A positive value points to 1 in the r-z system and to -1 in the others, the same reversal as
  // in shown_direction: 5 A in a plane model gives -1.
  const int positive = control().coord_system == kCoordRz ? 1 : -1;
  const int direction = value > 0.0f ? positive : -positive;
  int mark = kWindingBlack;
  next_colour(mark, colour);
  if (colour == kWindingBlack) mark = kWindingWhite;
  // Tested last, so this colour overrides both the one from next_colour and the white chosen for
  // black.
  if (grf::view().colour_plot_26 != 0) mark = kColourPlot26Mark;
  draw_dir_symbol(x, y, direction, mark);
}

}  // namespace quelm::model
