/*
 * Resolves a mesh entity to a point for a polygon test, resolves a picked point back to an entity,
 * and checks the boundary conditions. The polygon test steps down from winding to subregion,
 * element and node, with key 0 passed along wherever a step finds nothing. The pick goes the other
 * way, from the element at the point up to the outermost entity in use above it, and draws what it
 * found. Everything works on the shared model database, and the boundary check also reads and
 * rewrites a word of the global control state.
 */
#include "calc/multirun/entity_tests.h"

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/fe/ele_integration.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/model_drawing.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/polygon_tests.h"
#include "model/regions/boundary_chains.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

namespace {

constexpr int kPickMessageLength = 60;
constexpr int kPickKeyEnd = 46;
constexpr int kHighlightAlt = 8;
// Shares its index with kWordMeshComplete, so a value written through this name is also what
// readers of that word see.
constexpr std::size_t kWordRedChainFlag = model::kWordMeshComplete;

// The first node of an element, 0 when it has none.
int first_node(int element) {
  // The range test comes first so that a key of 0 from the helpers below ends here and never
  // reaches the table.
  if (element < 1 || !model::db().ele_table.in_use(element)) return 0;
  model::EleNodes nodes{};
  int key = element;
  return model::read_ele_nd(model::kByKey, key, nodes) > 0 ? nodes[0] : 0;
}

int first_element_of_se(int se) {
  const std::vector<std::int32_t> els = model::se_element_keys(se);
  return els.empty() ? 0 : els.front();
}

int first_element_of_sr(int sr) {
  std::vector<std::int32_t> els;
  int key = sr;
  return model::get_sr_ele(model::kByKey, key, els) > 0 ? els.front() : 0;
}

std::string name4(const model::Name4& n) { return std::string(n.begin(), n.end()); }

}  // namespace

int ent_in_polygon(int& kind, int key, std::span<const float> xs, std::span<const float> ys,
                   int& inside) {
  inside = 0;
  // The result is 0 here as well, so a caller tells this case from a hit by `inside` or `kind`. As
  // `kind` is overwritten, a caller that loops over keys with one variable has to set it again.
  if (kind > 7 || kind < 0 || key == 0) {
    kind = -1;
    return 0;
  }
  const model::ModelDb& d = model::db();
  int node = 0;
  switch (kind) {
    case 0: node = key; break;
    case 1: node = first_node(key); break;
    case 5: node = d.se_table.in_use(key) ? first_node(first_element_of_se(key)) : 0; break;
    case 6: node = d.sr_table.in_use(key) ? first_node(first_element_of_sr(key)) : 0; break;
    case 7: {
      std::vector<std::int32_t> srs;
      // Returning here keeps srs.front() from being called on an empty list.
      if (!d.wb_table.in_use(key) || model::get_wb_sr(key, srs) < 1) return 1;
      node = first_node(first_element_of_sr(srs.front()));
      break;
    }
    default: return 1;
  }
  float x = 0.0f, y = 0.0f;
  if (node < 1 || !model::node_xy(node, x, y)) return 1;
  // Only a 0 from pnt_in_poly counts as inside; an outline hit is rejected together with the
  // outside ones.
  if (model::pnt_in_poly(xs, ys, x, y) != 0) return 1;
  inside = 1;
  return 0;
}

RegionPick pick_region_at_point(float x, float y, int key_code, int kind, bool alt_colour) {
  RegionPick r;
  // The pick still holds its defaults, kind -1 and error 1, so this exit reads as not found,
  // without a message.
  if (key_code == kPickKeyEnd) return r;
  const model::ModelDb& d = model::db();
  if (kind == 0) {
    float px = x, py = y;
    int node = 0, status = 1;
    model::find_nod_near(px, py, 1.0f, node, status);
    if (status != 0 || node < 1) {
      model::message_ok_unless_script(blank_pad(model::kNoMeshAtPointer, kPickMessageLength));
      return r;
    }
    r.kind = 0;
    r.key = node;
    r.error = 0;
    model::draw_symbol(x, y, 1, 3);
    return r;
  }
  int element = 0, status = 1;
  model::find_ele_at_xy(x, y, element, status);
  if (status != 0 || element < 1) {
    model::message_ok_unless_script(blank_pad(model::kNoMeshAtPointer, kPickMessageLength));
    return r;
  }
  if (kind == 1) {
    const auto e = static_cast<std::size_t>(element);
    // The sign of the stored key is dropped before it serves as an index.
    const int se = std::abs(d.ele_table.sekey[e]);
    float integral = 0.0f, area = 0.0f;
    calc_ele_int_vp(element, d.ele_table.type[e], integral, area);
    r.kind = 1;
    r.key = element;
    // An element whose superelement is not in use still counts as found, with value 0. Otherwise
    // area times current density: 0.0002 at 5e6 gives 1000.
    r.value = d.se_table.in_use(se) ? area * d.se_table.curd_re[static_cast<std::size_t>(se)] : 0.0f;
    r.error = 0;
    model::draw_ele_fill(model::kByKey, element, alt_colour ? kHighlightAlt : 2, 0);
    return r;
  }
  if (kind >= 5 && kind <= 7) {
    int ele = element, se = 0, sr = 0, wb = 0;
    model::get_upkeys_ele(model::kByKey, ele, se, sr, wb);
    // The requested kind does not steer the choice: asking for 5 on an element below winding 3
    // returns kind 7 and key 3. Callers must read r.kind. A key that is not in use falls through
    // to the next level down.
    if (wb > 0 && d.wb_table.in_use(wb)) {
      const auto w = static_cast<std::size_t>(wb);
      r.kind = 7;
      r.key = wb;
      r.name = name4(d.wb_table.name[w]);
      r.turns = model::winding_turns_per_side(wb);
      const int first = d.wb_table.first_srkey[w];
      r.flag = first > 0 && d.sr_table.in_use(first) ? d.sr_table.type[static_cast<std::size_t>(first)] : 0;
      r.value = d.wb_table.cur_re[w];
      model::draw_wdg_fill(wb, alt_colour ? kHighlightAlt : d.wb_table.col[w]);
    } else if (sr > 0 && d.sr_table.in_use(sr)) {
      const auto s = static_cast<std::size_t>(sr);
      r.kind = 6;
      r.key = sr;
      r.name = name4(d.sr_table.name[s]);
      r.value = d.sr_table.cur_re[s];
      model::draw_sr_fill(sr, alt_colour ? kHighlightAlt : d.sr_table.col[s]);
    } else if (se > 0 && d.se_table.in_use(se)) {
      float current = 0.0f;
      for (const std::int32_t e : model::se_element_keys(se)) {
        float integral = 0.0f, area = 0.0f;
        calc_ele_int_vp(e, d.ele_table.type[static_cast<std::size_t>(e)], integral, area);
        // Despite its name the variable sums areas; the density is applied once after the loop.
        // Areas 0.0001 and 0.0003 at 1e6 give 400.
        current += area;
      }
      r.kind = 5;
      r.key = se;
      r.name = "    ";
      r.value = current * d.se_table.curd_re[static_cast<std::size_t>(se)];
      // No colour is passed, so `alt_colour` has no effect on a superelement.
      model::draw_se_hatch(se);
    }
  }
  // Also reached by kinds 2 to 4, which match no branch above although an element was found.
  if (r.key == 0) {
    model::message_ok_unless_script(blank_pad(model::kMeshDataError, kPickMessageLength));
    r.kind = -1;
    return r;
  }
  r.error = 0;
  return r;
}

void check_bcond(int& error) {
  error = 0;
  model::scan_se_word3();
  // The state word of the boundary chains (`red_chain_flag`).
  CtrlWordBlock& words = control().ctrl_word_block;
  int ok = words.integer(kWordRedChainFlag), count = 0;
  std::vector<std::int32_t> keys, codes;
  model::chk_boundary_chains(ok, count, keys, codes, 0);
  words.set_integer(kWordRedChainFlag, ok);
  if (ok == 0) {
    write_mess_at(24, 1, 0, "Red nodechains have no mesh on one side and no boundary-conditions ");
    // The word is left at 1 even though the test failed, so the failure reaches the caller only
    // through `error`.
    words.set_integer(kWordRedChainFlag, 1);
    error = 1;
  }
  int status = 0;
  // Runs after a chain failure too, so one call can report both problems; status 0 leaves an
  // earlier error standing.
  model::chk_bcond_nodes(status);
  if (status == 1) {
    write_mess(model::kTextNoBoundaryConditions);
    error = 1;
  } else if (status == 2) {
    write_mess(model::kTextZeroPotentialMissing);
    error = 1;
  }
}

}  // namespace quelm::calc
