// Small builders of model-database content for the tests, and the capture of an integrity stop.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "base/errors.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"

namespace quelm::model::test {

// The text of the integrity error that `f` raises, or "<no stop>".
template <class F>
std::string stop_text(F&& f) {
  try {
    f();
  } catch (const DataStructureError& e) {
    return e.message();
  }
  return "<no stop>";
}

inline int add_node(float x, float y) {
  int key;
  nxt_nkey(key);
  writ_nod(key, 0, 0, 0, 0, x, y, 0.0f, 0.0f);
  return key;
}

inline int add_chain(int start, int end, int middle = 0) {
  int key;
  nxt_nckey(key);
  writ_ndchn(key, start, end, middle);
  return key;
}

// Fills the node table up to `free` free slots with lone nodes on one point, (x, y), away from
// the work of a test: a model nearly full.
inline void fill_nodes(int free, float x = -0.5f, float y = -0.9f) {
  while (get_numnd() < kMaxNodes - free) add_node(x, y);
}

// Fills the cells of the superelements' boundary lists up to `free` free cells with the list
// of one superelement away from the work, each cell a chain of a lone node to itself.
inline void fill_se_chain_cells(int free) {
  const int used = db().db_counters[NUMSND];
  if (used >= kMaxSeNcCells - free) return;
  const int lone = add_node(-0.5f, -0.9f);
  const std::vector<std::int32_t> cells(static_cast<std::size_t>(kMaxSeNcCells - free - used),
                                        add_chain(lone, lone));
  int se = 0;
  nxt_sekey(se);
  writ_se(se, SeFields{});
  writ_se_ndchn(se, cells);
}

// A geometry line between two new points; `arc` stores both point keys negated (an arc about
// the origin).
inline int add_line(float x1, float y1, float x2, float y2, bool arc = false) {
  int p1 = 0, p2 = 0, line = 0;
  nxt_ptkey(p1);
  writ_pnt(p1, x1, y1);
  nxt_ptkey(p2);
  writ_pnt(p2, x2, y2);
  nxt_lnkey(line);
  writ_lin(line, arc ? -p1 : p1, arc ? -p2 : p2);
  return line;
}

inline int add_se(int col = 1) {
  int key;
  nxt_sekey(key);
  SeFields f;
  f.col = col;
  writ_se(key, f);
  return key;
}

// An element with its node list, entered in the element lists of its nodes and, for se > 0,
// in its superelement's element list.
inline int add_element(int type, int se, std::initializer_list<int> nodes, float reluc = 1.0f,
                       float mag_1 = 0.0f, float mag_2 = 0.0f) {
  int key;
  nxt_ekey(key);
  writ_ele(key, type, se, reluc, reluc, mag_1, mag_2);
  std::vector<std::int32_t> list(nodes.begin(), nodes.end());
  writ_ele_nd(key, list);
  for (int n : nodes) add_el_to_nd(n, key);
  if (se > 0) add_el_to_se(se, key);
  return key;
}

// The node list of an element, in its stored order.
inline std::vector<std::int32_t> element_nodes(int ele) {
  EleNodes nodes{};
  int key = ele;
  const int n = read_ele_nd(2, key, nodes);
  return {nodes.begin(), nodes.begin() + n};
}

// Gives winding `from` the key `to` (free), with its fields and coil sides: a model whose
// windings do not stand at the lowest keys.
inline void move_winding(int from, int to) {
  const WbFields fields = read_wb_fields(from);
  std::vector<std::int32_t> subregions;
  get_wb_sr_list(from, subregions);
  del_wb_keep_sr(from);
  writ_wb(to, fields);
  for (const std::int32_t sr : subregions) {
    change_sr(sr, [to](SrFields& f) { f.wbkey = to; });
    add_sr_to_wb(to, sr);
  }
}

}  // namespace quelm::model::test
