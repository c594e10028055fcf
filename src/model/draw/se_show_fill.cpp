// One superelement filled by its place in the table: its boundary polygon built from its
// signed node chains (corners shared by consecutive chains once), arc chains interpolated.
#include "model/draw/se_show_fill.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {
namespace {

constexpr int kArcCap = 10;  // points of one arc chain in the polygon
constexpr int kLastFillColour = 16;

// The superelement at place p of the table (p >= 1, at most the count); 0 when none.
int se_at_place(int p, SeFields& fields) {
  int key = 0;
  read_se(kFirstRecord, key, fields);
  for (int k = 2; k <= p && key != 0; ++k) read_se(kNextRecord, key, fields);
  return key;
}

// Whether the last element of the list exists and belongs to a superelement.
bool has_own_elements(int se) {
  const std::vector<std::int32_t> elements = se_element_keys(se);
  int last = 0;
  for (std::int32_t e : elements)
    if (e != 0) last = e;
  if (last == 0) return false;
  int key = last;
  set_eleptr(kByKey, key);
  if (key <= 0) return false;
  EleFields fields;
  read_ele_sign(kByKey, key, fields);
  return fields.sekey > 0;
}

// Appends one node chain, travelled as the sign of `chain` says, to the polygon: its start
// point replaces the end point of the chain before.
void append_chain(int chain, std::vector<float>& xs, std::vector<float>& ys) {
  int key = std::abs(chain);
  int start = 0, end = 0, middle = 0;
  read_ndchn_sign(kByKey, key, start, end, middle);
  const bool arc_marked = start < 0 || end < 0;
  int a = std::abs(start), b = std::abs(end);
  if (chain < 0) std::swap(a, b);
  std::array<float, kArcCap> px{}, py{};
  node_xy(a, px[0], py[0]);
  node_xy(b, px[1], py[1]);
  int n = 2;
  if (arc_marked) {
    float r1 = 0.0f, r2 = 0.0f, phi = 0.0f;
    cart_to_pol(px[0], py[0], r1, phi);
    cart_to_pol(px[1], py[1], r2, phi);
    if ((r1 + r2) * grf::view().draw_param.arc_tolerance > std::fabs(r1 - r2))
      n = calc_arc_points(kArcCap, px, py);
  }
  if (!xs.empty()) {
    xs.pop_back();
    ys.pop_back();
  }
  xs.insert(xs.end(), px.begin(), px.begin() + n);
  ys.insert(ys.end(), py.begin(), py.begin() + n);
}

}  // namespace

void get_se_colour(int key, int& colour) {
  if (key <= 0) return;
  SeFields fields;
  read_se(kByKey, key, fields);
  if (key != 0) colour = fields.col;
}

void fill_se_by_index(int p) {
  const grf::ViewState& view = grf::view();
  if (view.graphics_on == 0) return;
  grf::g_lwidth(0);
  const int count = get_numse();
  if (count == 0) return;
  grf::g_color(grf::se_colour());
  SeFields fields;
  // Beyond the last superelement there is nothing to show (and nothing is read).
  const int se = p >= 1 && p <= count ? se_at_place(p, fields) : 0;
  if (se == 0 || !has_own_elements(se)) {
    grf::g_flush();
    return;
  }
  const int c = fields.col;
  int edge = grf::se_colour();
  if (c == view.background_colour) edge = 7;
  if (c == 1 || c == 7 || c == 15 || c == 16) edge = 8;
  grf::g_color(edge);
  const int entry = c >= 1 && c <= kLastFillColour ? c : 1;
  grf::g_polygattr(0, 1, grf::fill_colour(entry), grf::fill_pattern(entry));
  grf::g_clipp(true);

  std::vector<std::int32_t> chains;
  int key = se;
  const int n = read_se_ndchn(kByKey, key, chains);
  std::vector<float> xs, ys;
  for (int i = 0; i < n; ++i)
    if (const int chain = chains[static_cast<std::size_t>(i)]; chain != 0) append_chain(chain, xs, ys);
  grf::g_fill_polygone(xs.data(), ys.data(), static_cast<int>(xs.size()));
  grf::g_flush();
}

}  // namespace quelm::model
