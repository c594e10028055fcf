/*
 * Resolves sub-windings to superelements, outlines a winding branch from them, and finds the
 * centre of a model item. Numbers are looked up in the shared table behind smx(), so they are
 * valid only for its present order. The centre calculation bypasses the table and takes a kind and
 * key directly.
 */
#include "calc/eval/sub_winding_items.h"

#include <cstdlib>
#include <string>

#include "calc/eval/smx_matrix.h"
#include "grf/grf_primitives.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/draw/chain_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/windings/winding_branches.h"

namespace quelm::calc {

namespace {

constexpr std::size_t kMaxBranchSuperelements = 4000;

}  // namespace

int get_num_wdg_mtx() { return static_cast<int>(smx().table.size()); }

int get_sw_se(int number, std::vector<std::int32_t>& superelements) {
  // Clearing first means that a number outside the table or an unknown kind returns 0 with an
  // empty list, not the caller's old contents.
  superelements.clear();
  const std::vector<SmxSubWinding>& table = smx().table;
  if (number < 1 || number > static_cast<int>(table.size())) return 0;
  const SmxSubWinding& sw = table[static_cast<std::size_t>(number - 1)];
  int key = std::abs(sw.key);
  if (sw.kind == kItemSuperelement) {
    superelements.push_back(key);
  } else if (sw.kind == kItemSubregion) {
    model::get_sr_se(model::kByKey, key, superelements);
  } else if (sw.kind == kItemWinding) {
    model::get_wb_se(model::kByKey, key, superelements);
  }
  return static_cast<int>(superelements.size());
}

void draw_wn(int key, int colour) {
  std::vector<std::int32_t> numbers, directions, all, part;
  model::read_wn_sw_list(model::kByKey, key, numbers, directions);
  for (std::int32_t n : numbers) {
    get_sw_se(n, part);
    for (std::int32_t se : part) {
      // Superelements past the limit are dropped while the loops run on; the branch is then
      // outlined from the first 4000.
      if (all.size() < kMaxBranchSuperelements) all.push_back(se);
    }
  }
  model::draw_se_boundary(all, colour);
  grf::g_flush();
}

void calc_region_centre(int kind, int key, float& radius, float& angle) {
  radius = 0.0f;
  angle = 0.0f;
  std::vector<std::int32_t> elements;
  int k = std::abs(key);
  if (kind == kItemSuperelement) {
    model::get_se_ele(model::kByKey, k, elements);
  } else if (kind == kItemSubregion) {
    model::get_sr_ele(model::kByKey, k, elements);
  } else if (kind == kItemWinding) {
    model::get_wb_ele(model::kByKey, k, elements);
  }
  // An item without elements has no centre of its own: (0, 0).
  if (elements.empty()) return;
  // The sums are kept in double, so that adding many elements loses little before the result is
  // cut to float.
  double sx = 0.0, sy = 0.0;
  for (std::int32_t e : elements) {
    model::EleNodes nodes{};
    int ek = e;
    const int n = model::read_ele_nd(model::kByKey, ek, nodes);
    double ex = 0.0, ey = 0.0;
    for (int i = 0; i < n; ++i) {
      model::NodFields f;
      int nk = nodes[static_cast<std::size_t>(i)];
      model::read_nod_raw(model::kByKey, nk, f);
      ex += f.x;
      ey += f.y;
    }
    if (n > 0) {
      // Each element counts equally, whatever its area, so a finer mesh on one side pulls the
      // centre towards it. Element centres (2, 0) and (4, 0) give (3, 0), that is radius 3 and
      // angle 0.
      sx += ex / n;
      sy += ey / n;
    }
  }
  const auto count = static_cast<double>(elements.size());
  // The mean is taken in x and y and converted only at the end, because averaging angles would
  // fail where they wrap round.
  model::cart_to_pol(static_cast<float>(sx / count), static_cast<float>(sy / count), radius,
                     angle);
}

}  // namespace quelm::calc
