// Windings for the time-stepping tests: a winding of coil sides, each a subregion of square
// superelements (two linear triangles each) with conductivity, fill factor and relative
// length, a kind, a direction and turns.
#pragma once

#include <cstdint>
#include <vector>

#include "model/db/db_groups.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"

namespace quelm::ts::test {

struct SideSpec {
  float x0 = 0.0f, y0 = 0.0f, size = 0.01f;  // lower left corner and side of the square, m
  int squares = 1;                           // superelements side by side
  int kind = 1;
  int dir = 1;
  int turns = 0;  // the subregion's own turns (0: the winding's)
  float sigma = 5.8e7f, fill = 0.5f, rlength = 1.0f;
  int node_code = 0;  // constraint code of the square's nodes
};

// A square superelement of two triangles with the material given; returns its key.
inline int add_square_se(float x0, float y0, float size, const SideSpec& s, int sr) {
  const int a = model::test::add_node(x0, y0), b = model::test::add_node(x0 + size, y0),
            c = model::test::add_node(x0 + size, y0 + size), d = model::test::add_node(x0, y0 + size);
  model::NodTable& nt = model::db().nod_table;
  for (int n : {a, b, c, d}) nt.bc[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(s.node_code);
  const int se = model::test::add_se(5);
  model::test::add_element(1, se, {a, b, c});
  model::test::add_element(1, se, {a, c, d});
  model::SeTable& st = model::db().se_table;
  const auto S = static_cast<std::size_t>(se);
  st.conduc[S] = s.sigma;
  st.fill_factor[S] = s.fill;
  st.rlength[S] = s.rlength;
  st.srkey[S] = static_cast<std::int16_t>(sr);
  st.cond_typ[S] = static_cast<std::int16_t>(s.kind);
  model::add_se_to_sr(sr, se);
  return se;
}

// A winding of the coil sides given (in that order); returns its key.
inline int add_winding(float turns, const std::vector<SideSpec>& sides, float current = 0.0f) {
  int wb;
  model::nxt_wbkey(wb);
  model::WbFields w;
  w.name = "W";
  w.nturns = turns;
  w.cur_re = current;
  writ_wb(wb, w);
  for (const SideSpec& s : sides) {
    int sr;
    model::nxt_srkey(sr);
    model::SrFields f;
    f.type = s.kind;
    f.curdir = s.dir;
    f.wbkey = wb;
    f.nturns = s.turns;
    model::writ_sr(sr, f);
    for (int q = 0; q < s.squares; ++q)
      add_square_se(s.x0 + q * s.size, s.y0, s.size, s, sr);
    model::add_sr_to_wb(wb, sr);
  }
  return wb;
}

// A winding of one square wire coil side of the kind given.
inline int add_wire(int kind, float x0 = 0.0f, float current = 0.0f) {
  SideSpec s;
  s.kind = kind;
  s.x0 = x0;
  return add_winding(10.0f, {s}, current);
}

inline int add_group(int type) {
  int g;
  model::nxt_grpkey(g);
  model::writ_grp(g, 0, "G", type);
  return g;
}

}  // namespace quelm::ts::test
