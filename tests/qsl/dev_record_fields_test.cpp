// The record fields the data commands read and write by name: each name reads the field the
// database holds, written through the database's own rewrite; the written names reach the
// database's reader.
#include <gtest/gtest.h>

#include "dev_model_fixture.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_record_change.h"

namespace quelm::qsl::test {

using RecordFields = DevModelFixture;

// Tests the getters alone: the records are changed through the database functions, not through the
// set commands. Values within a record differ from one another, so a name bound to a neighbouring
// field shows up. The floats are sums of powers of two and print without rounding.
TEST_F(RecordFields, EveryNamedFieldReadsTheStoredRecord) {
  // The lambda edits the fields in place, and those it does not name keep their values. The cases
  // below depend on this: 'srkey' must still give the subregion linked by the fixture, and 'wbkey'
  // its winding.
  model::change_se(se_a, [&](model::SeFields& f) {
    f.col = 5;
    f.mcv_typ = 6;
    f.cond_typ = 7;
    f.vel_sys = 8;
    f.velo_1 = 1.5f;
    f.velo_2 = -2.5f;
    f.conduc = 3.5f;
    f.rlength = 0.75f;
  });
  model::change_sr(sr_1, [](model::SrFields& f) {
    f.type = 2;
    f.col = 12;
    f.curdir = -1;
    f.nturns = 9;
  });
  model::change_wb(wb_1, [](model::WbFields& f) {
    f.nturns = 4.5f;
    f.cur_re = 2.5f;
    f.cur_im = -0.5f;
  });
  int e = element(0, 0, 0);
  model::EleFields ele;
  // The record is read first because rewr_ele() is given a complete EleFields; starting from an
  // empty one would also replace the fields this test does not set.
  model::read_ele_sign(model::kByKey, e, ele);
  ele.type = 3;
  ele.sekey = -se_a;  // the infinite layer keeps the sign
  ele.reluc_1 = 0.125f;
  ele.reluc_2 = 0.0625f;
  ele.mag_1 = 0.5f;
  ele.mag_2 = -0.25f;
  model::rewr_ele(e, ele);

  int n = node(1, 1);
  model::NodFields nod;
  // As with the element, the whole record is read, changed and handed back. The partner node is
  // set negative to show that its sign survives the read.
  model::read_nod_raw(model::kByKey, n, nod);
  nod.bc = 3;
  nod.per_nd = -7;
  nod.vp_re = 0.375f;
  nod.vp_im = -0.125f;
  model::rewr_nod(n, nod);

  const std::string a = k(se_a), r = k(sr_1), w = k(wb_1), el = k(e), nd = k(n);
  struct Case {
    std::string call, expected;
  };
  // The suffixes check the number type as well: the turns of a subregion are an integer ("9i"),
  // those of a winding a float ("4.5f"). Pairs give two values before the closing 1. The element's
  // superelement key is expected with its minus sign.
  const Case cases[] = {
      {"get_spel_data('col', " + a + ")", "5i 1i"},
      {"get_spel_data('mcvtyp', " + a + ")", "6i 1i"},
      {"get_spel_data('condtyp', " + a + ")", "7i 1i"},
      {"get_spel_data('velsys', " + a + ")", "8i 1i"},
      {"get_spel_data('srkey', " + a + ")", k(sr_1) + "i 1i"},
      {"get_spel_data('velo', " + a + ")", "1.5f -2.5f 1i"},
      {"get_spel_data('conduc', " + a + ")", "3.5f 1i"},
      {"get_spel_data('rlength', " + a + ")", "0.75f 1i"},
      {"get_sreg_data('type', " + r + ")", "2i 1i"},
      {"get_sreg_data('col', " + r + ")", "12i 1i"},
      {"get_sreg_data('curdir', " + r + ")", "-1i 1i"},
      {"get_sreg_data('wbkey', " + r + ")", k(wb_1) + "i 1i"},
      {"get_sreg_data('nturns', " + r + ")", "9i 1i"},
      {"get_wdg_data('nturns', " + w + ")", "4.5f 1i"},
      {"get_wdg_data('cur', " + w + ")", "2.5f -0.5f 1i"},
      {"get_elem_data('type', " + el + ")", "3i 1i"},
      {"get_elem_data('sekey', " + el + ")", "-" + k(se_a) + "i 1i"},
      {"get_elem_data('reluc', " + el + ")", "0.125f 0.0625f 1i"},
      {"get_elem_data('mag', " + el + ")", "0.5f -0.25f 1i"},
      {"get_node_data('bndcnd', " + nd + ")", "3i 1i"},
      {"get_node_data('pernod', " + nd + ")", "-7i 1i"},
      {"get_node_data('vpot', " + nd + ")", "0.375f -0.125f 1i"},
  };
  for (const Case& c : cases) EXPECT_EQ(results(c.call), c.expected) << c.call;
}

// The counterpart of the test above: values go in through the set commands and are checked with
// the database's readers, so no getter can hide a wrong field. Note that the variable a holds the
// key of superelement B here.
TEST_F(RecordFields, WrittenNamesReachTheDatabaseReaders) {
  const std::string a = k(se_b);
  const int e = element(3, 1, 1);
  const int n = node(2, 1);
  // The fractions 4.9 and 4.7 go to integer fields on purpose and must arrive as 4, cut and not
  // rounded.
  ok("set_node_data('bndcnd', " + k(n) + ", 4.9)\n" +
     "set_node_data('pernod', " + k(n) + ", -2)\n" +
     "set_node_data('vpot', " + k(n) + ", 0.5, -0.75)\n" +
     "set_spel_data('curd', " + a + ", 2, -3)\n" +
     "set_spel_data('velo', " + a + ", 0.5, 0.25)\n" +
     "set_spel_data('velsys', " + a + ", 4.7)\n" +
     "set_spel_data('conduc', " + a + ", 1e6)\n" +
     "set_spel_data('rlength', " + a + ", 0.8)\n" +
     "set_elem_data('reluc', " + k(e) + ", 0.5, 0.2)\n" +
     "set_elem_data('mag', " + k(e) + ", -1.5, 0.75)\n");
  const model::SeFields f = model::read_se_fields(se_b);
  // The script gives current density in A/mm2 and the record keeps A/m2: 2 becomes 2e6 and -3
  // becomes -3e6. Velocity, conductivity and relative length are stored as given.
  EXPECT_EQ(f.curd_re, 2e6f);
  EXPECT_EQ(f.curd_im, -3e6f);
  EXPECT_EQ(f.velo_1, 0.5f);
  EXPECT_EQ(f.velo_2, 0.25f);
  EXPECT_EQ(f.vel_sys, 4);
  EXPECT_EQ(f.conduc, 1e6f);
  EXPECT_EQ(f.rlength, 0.8f);
  int key = e;
  model::EleFields ele;
  model::read_ele_sign(model::kByKey, key, ele);
  EXPECT_EQ(ele.reluc_1, 0.5f);
  // The exact comparison needs the f suffix: the field is single precision, and 0.2 as a double is
  // a different number.
  EXPECT_EQ(ele.reluc_2, 0.2f);
  EXPECT_EQ(ele.mag_1, -1.5f);
  EXPECT_EQ(ele.mag_2, 0.75f);
  model::NodFields nod;
  key = n;
  model::read_nod_raw(model::kByKey, key, nod);
  EXPECT_EQ(nod.bc, 4);
  EXPECT_EQ(nod.per_nd, -2);
  EXPECT_EQ(nod.vp_re, 0.5f);
  EXPECT_EQ(nod.vp_im, -0.75f);
  // A pair takes two values, a single field the first of those given.
  EXPECT_EQ(error("set_spel_data('velo', " + a + ", 1)"),
            "set_spel_data(),\nWrong number of arguments");
  EXPECT_EQ(error("set_elem_data('mag', " + k(e) + ", 1)"),
            "set_elem_data(),\ntwo magnetisation values are expected");
  EXPECT_EQ(error("set_elem_data('reluc', " + k(e) + ", 1)"),
            "set_elem_data(),\ntwo reluctivity values are expected");
  // The wording differs between commands, down to the capital letter in the superelement message,
  // and scripts can see it, so each text is compared to the letter.
  EXPECT_EQ(error("set_node_data('vpot', " + k(n) + ", 1)"),
            "set_node_data(),\nwrong number of arguments");
  // Two values satisfy the argument count, so it is the name that is refused: coordinates can be
  // read but not set.
  EXPECT_EQ(error("set_node_data('xy', " + k(n) + ", 1, 2)"),
            "set_node_data(),\nunknown node data type to set");
}

// The items of the member lists: the record's list head, the link and value of the pool cell
// numbered as the record, and the whole list.
TEST_F(RecordFields, MemberListItemsReadTheStoredLists) {
  const model::ModelDb& d = model::db();
  // Builds the expected text for one pool cell. The index is the record's own key, not the list
  // head: for a record with key 1 it is link[1] or value[1], whichever list that cell belongs to.
  // A key above the pool's capacity gives 0, and the test is made before the arrays are indexed.
  const auto cell = [](const auto& pool, int key, bool link) {
    const auto u = static_cast<std::size_t>(key);
    return k(key <= pool.capacity ? (link ? pool.link[u] : pool.value[u]) : 0) + "i 1i";
  };
  const auto a = static_cast<std::size_t>(se_a), r = static_cast<std::size_t>(sr_1),
             w = static_cast<std::size_t>(wb_1);
  const std::string sa = k(se_a), sr = k(sr_1), sw = k(wb_1);
  struct Case {
    std::string call, expected;
  };
  // Expected values are taken from the tables at run time, since heads and links depend on the
  // order in which the fixture filled the pools. Literal numbers would break with any change to
  // that order.
  const Case cases[] = {
      {"get_spel_data('elpntr', " + sa + ")", k(d.se_table.elpntr[a]) + "i 1i"},
      {"get_spel_data('nxt_elpntr', " + sa + ")", cell(d.se_el_pool, se_a, true)},
      {"get_spel_data('elkey', " + sa + ")", cell(d.se_el_pool, se_a, false)},
      {"get_spel_data('ncpntr', " + sa + ")", k(d.se_table.ncpntr[a]) + "i 1i"},
      {"get_spel_data('nxt_ncpntr', " + sa + ")", cell(d.se_nc_pool, se_a, true)},
      {"get_spel_data('nckey', " + sa + ")", cell(d.se_nc_pool, se_a, false)},
      {"get_sreg_data('sepntr', " + sr + ")", k(d.sr_table.sepntr[r]) + "i 1i"},
      {"get_sreg_data('nxt_sepntr', " + sr + ")", cell(d.sr_se_pool, sr_1, true)},
      {"get_sreg_data('sekey', " + sr + ")", cell(d.sr_se_pool, sr_1, false)},
      {"get_wdg_data('srpntr', " + sw + ")", k(d.wb_table.srpntr[w]) + "i 1i"},
      {"get_wdg_data('nxt_srpntr', " + sw + ")", cell(d.wb_sr_pool, wb_1, true)},
      {"get_wdg_data('srkey', " + sw + ")", cell(d.wb_sr_pool, wb_1, false)},
  };
  for (const Case& c : cases) EXPECT_EQ(results(c.call), c.expected) << c.call;
  // The checks run inside the script: a failing assert is a script error, which ok() reports with
  // the log. Assigning to one variable drops the closing 1 of the call. The fixture gives the
  // subregion one superelement and the winding one subregion, hence lists of length 1.
  ok("s = get_sreg_data('sekeys', " + sr + ")\n" + "assert(#s == 1 and s[1] == " + sa + ")\n" +
     "w = get_wdg_data('srkeys', " + sw + ")\n" + "assert(#w == 1 and w[1] == " + sr + ")\n");
  // The chain list has no item of all its members.
  EXPECT_EQ(error("get_spel_data('nckeys', " + sa + ")"),
            "get_spel_data(),\nunknown super element data type to read");
}

}  // namespace quelm::qsl::test
