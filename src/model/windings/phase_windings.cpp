#include "model/windings/phase_windings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/regions/se_label_points.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace phase_windings_detail {

constexpr float kClearlyApart = 0.01f;   // radii more than 1 % apart
constexpr float kBelowInnermost = 0.99f;
constexpr float kSameAngle = 1.001f;     // angles within 1.001 x the smallest count as equal
constexpr float kSameCoordinate = 1.0001f;
constexpr float kLayerTest = 2.05f;
constexpr int kMarkColour = 1;
constexpr int kMarkSymbol = 3;
constexpr int kRow = 23;
constexpr int kAttr = 5;

void tell(const char* text) {
  if (control().batch_mode == 0) write_mess_at(kRow, 1, kAttr, text);
}

CentreCoilSide coil_side_of(int wb, int sr, const WbFields& w) {
  CentreCoilSide c;
  c.wbkey = wb;
  c.srkey = sr;
  SrFields s;
  int key = sr;
  read_sr(kByKey, key, s);
  c.curdir = s.curdir;
  c.kind = s.type;
  c.turns = s.nturns != 0 ? static_cast<float>(s.nturns) : w.nturns;
  std::vector<std::int32_t> ses;
  key = sr;
  get_sr_se(kByKey, key, ses);
  for (std::int32_t se : ses) {
    float x = 0.0f, y = 0.0f;
    get_se_center(se, x, y);
    c.x += x;
    c.y += y;
  }
  if (!ses.empty()) {
    c.x /= static_cast<float>(ses.size());
    c.y /= static_cast<float>(ses.size());
  }
  c.r = std::hypot(c.x, c.y);
  return c;
}

float angle_0_2pi(const CentreCoilSide& c) {
  float r = 0.0f, phi = 0.0f;
  cart_to_pol(c.x, c.y, r, phi);
  return phi < 0.0f ? phi + kTwoPi : phi;
}

// Selection sort: the smallest primary value first, among those within `tol` times it the
// smallest secondary value (the first one on equality).
template <class Primary, class Secondary>
void order_along(std::vector<CentreCoilSide>& sides, float tol, Primary primary,
                 Secondary secondary) {
  for (std::size_t t = 0; t < sides.size(); ++t) {
    std::size_t m = t;
    for (std::size_t k = t + 1; k < sides.size(); ++k) {
      if (primary(sides[k]) < primary(sides[m])) m = k;
    }
    const float least = primary(sides[m]);
    std::size_t best = sides.size();
    for (std::size_t k = t; k < sides.size(); ++k) {
      if (primary(sides[k]) < tol * least &&
          (best == sides.size() || secondary(sides[k]) < secondary(sides[best]))) {
        best = k;
      }
    }
    if (best != sides.size()) m = best;
    std::swap(sides[t], sides[m]);
  }
}

void order_sides(std::vector<CentreCoilSide>& sides) {
  if (control().coord_system == kCoordPolar) {
    order_along(sides, kSameAngle, angle_0_2pi, [](const CentreCoilSide& c) { return c.r; });
    return;
  }
  float xmin = std::numeric_limits<float>::max(), xmax = -xmin, ymin = xmin, ymax = -xmin;
  for (const CentreCoilSide& c : sides) {
    xmin = std::min(xmin, c.x);
    xmax = std::max(xmax, c.x);
    ymin = std::min(ymin, c.y);
    ymax = std::max(ymax, c.y);
  }
  auto along_x = [](const CentreCoilSide& c) { return c.x; };
  auto along_y = [](const CentreCoilSide& c) { return c.y; };
  if (ymax - ymin > xmax - xmin) {
    order_along(sides, kSameCoordinate, along_y, along_x);
  } else {
    order_along(sides, kSameCoordinate, along_x, along_y);
  }
}

// Two layers when the first two coil sides lie much closer together than the first and third.
int layer_count(const std::vector<CentreCoilSide>& sides) {
  if (sides.size() < 3) return 1;
  auto pos = [](const CentreCoilSide& c) {
    return control().coord_system == kCoordPolar ? angle_0_2pi(c) : std::hypot(c.x, c.y);
  };
  const float p1 = pos(sides[0]), p2 = pos(sides[1]), p3 = pos(sides[2]);
  return (p3 - p1) / kLayerTest > p2 - p1 ? 2 : 1;
}

}  // namespace phase_windings_detail

namespace pw = phase_windings_detail;

int choose_coil_sides(float radius, std::vector<CentreCoilSide>& sides, bool tell) {
  sides.clear();
  const int count = get_numwb();
  if (count == 0) {
    if (tell) pw::tell(" This model has no windings ");
    return kPhaseNoWindings;
  }
  std::vector<CentreCoilSide> all;
  for (int i = 0; i < count; ++i) {
    WbFields w;
    int wb = 0;
    read_wb(i == 0 ? kFirstRecord : kNextRecord, wb, w);
    std::vector<std::int32_t> srs;
    get_wb_sr(wb, srs);
    for (std::int32_t sr : srs) all.push_back(pw::coil_side_of(wb, sr, w));
  }
  if (all.empty()) {
    if (tell) pw::tell(" No windings found in specified region");
    return kPhaseNoneFound;
  }
  float rmin = std::numeric_limits<float>::max(), rmax = 0.0f, rsum = 0.0f;
  for (const CentreCoilSide& c : all) {
    rmin = std::min(rmin, c.r);
    rmax = std::max(rmax, c.r);
    rsum += c.r;
  }
  bool outer = radius > 0.0f;
  float limit = std::fabs(radius);
  if (rmax - rmin > pw::kClearlyApart * rmax) {
    if (limit > rmin) {
      limit = rsum / static_cast<float>(all.size());
      outer = true;
    }
  } else if (limit > rmin || radius == 0.0f) {
    limit = pw::kBelowInnermost * rmin;
    outer = true;
  }
  const bool polar = control().coord_system == kCoordPolar;
  for (const CentreCoilSide& c : all) {
    if ((polar && outer && c.r > limit) || (!outer && c.r < limit)) sides.push_back(c);
  }
  if (sides.empty()) {
    if (tell) pw::tell(" No windings found in specified region");
    return kPhaseNoneFound;
  }
  pw::order_sides(sides);
  for (const CentreCoilSide& c : sides) draw_symbol(c.x, c.y, pw::kMarkColour, pw::kMarkSymbol);
  return kPhaseDone;
}

int def_phase_wdgs(float radius) {
  std::vector<CentreCoilSide> sides;
  int status = choose_coil_sides(radius, sides);
  if (status != kPhaseDone) return status;
  std::vector<std::int32_t> phases;
  for (const CentreCoilSide& c : sides) {
    if (std::find(phases.begin(), phases.end(), c.wbkey) == phases.end()) phases.push_back(c.wbkey);
  }
  std::sort(phases.begin(), phases.end());
  if (static_cast<int>(phases.size()) > kMaxPhaseWdgs ||
      static_cast<int>(sides.size()) > kMaxPhasePositions) {
    pw::tell(" Winding shift: more than 11 phases or 100 coil sides");
    return kPhaseTablesFull;
  }

  WindingState& ws = windings();
  CoilSideTab& cs = ws.coil_sides;
  SavedWdgTab& sw = ws.saved;
  PhaseTabs& pt = ws.phase_tabs;
  pt = PhaseTabs{};
  cs.num_coil_sides = static_cast<std::int32_t>(sides.size());
  const int shown = control().coord_system == kCoordRz ? 1 : -1;
  for (std::size_t k = 0; k < sides.size(); ++k) {
    const CentreCoilSide& c = sides[k];
    cs.cs_wkey[k] = -shown * c.curdir * c.wbkey;
    cs.cs_x[k] = c.x;
    cs.cs_y[k] = c.y;
    cs.cs_turns[k] = c.turns;
    const auto p = static_cast<std::size_t>(
        std::find(phases.begin(), phases.end(), c.wbkey) - phases.begin());
    pt.wkey[p][k] = c.wbkey;
    pt.dir[p][k] = c.curdir;
    pt.turns[p][k] = c.turns;
  }
  sw.num_saved_wdgs = static_cast<std::int32_t>(phases.size());
  sw.num_sel_wdgs = 0;
  for (std::size_t p = 0; p < phases.size(); ++p) {
    WbFields w;
    int wb = phases[p];
    read_wb(kByKey, wb, w);
    sw.sw_key[p] = wb;
    sw.sw_cur1[p] = w.cur_re;
    sw.sw_cur2[p] = w.cur_im;
    const auto first = std::find_if(sides.begin(), sides.end(),
                                    [&](const CentreCoilSide& c) { return c.wbkey == wb; });
    sw.sw_type[p] = first->kind;
  }
  pt.num_phases = sw.num_saved_wdgs;
  pt.num_positions = cs.num_coil_sides;
  ws.wdg_layers = pw::layer_count(sides);
  int imbalance = 0;
  for (std::size_t p = 0; p < phases.size(); ++p) {
    int sum = 0;
    for (std::size_t k = 0; k < sides.size(); ++k) sum += pt.dir[p][k];
    imbalance += std::abs(sum);
  }
  pt.balanced = imbalance == 0 ? 1 : 0;
  return kPhaseDone;
}

}  // namespace quelm::model
