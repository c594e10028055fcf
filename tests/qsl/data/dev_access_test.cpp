// The access layer of the data commands: cursor positioning by access mode, record readers,
// link lists and the node item reader.
#include "qsl/data/dev_access.h"

#include <gtest/gtest.h>

#include "qsl/dev_model_fixture.h"
#include "model/db/db_nodes.h"
#include "qsl/data/dev_elem_data.h"
#include "qsl/data/dev_spel_data.h"
#include "qsl/data/dev_sreg_data.h"

namespace quelm::qsl::test {
namespace {

using AccessLayer = DevModelFixture;

// Gives the message of the DevAccessError that f throws, or an empty text when f returns normally.
// An exception of another type is not caught here and fails the calling test.
std::string access_error(const std::function<void()>& f) {
  try {
    f();
  } catch (const DevAccessError& e) {
    return e.message();
  }
  return "";
}

TEST_F(AccessLayer, AccessModesPositionTheCursorAndSkipFreeSlots) {
  const int freed = freed_node();
  model::NodTable& t = model::db().nod_table;
  // The first-record mode takes nothing from the key it is given: 0 goes in and 1 comes back.
  int key = 0;
  dev_set_nptr(kAccFirst, key);
  EXPECT_EQ(key, 1);
  EXPECT_EQ(t.cursor, 1);
  key = 7;
  dev_set_nptr(kAccKey, key);
  EXPECT_EQ(t.cursor, 7);
  dev_set_nptr(kAccNext, key);
  EXPECT_EQ(key, 8);
  int untouched = 999;
  dev_set_nptr(kAccKeep, untouched);  // mode 3 neither reads nor moves
  EXPECT_EQ(t.cursor, 8);
  EXPECT_EQ(untouched, 999);
  // The free slot is skipped by a scan and refused by key.
  int before = freed - 1;
  dev_set_nptr(kAccKey, before);
  // The key passed in is 0 while the cursor stands on freed - 1. The expected freed + 1 shows that
  // "next" counts from the cursor and not from the key, which would have led to node 1.
  int next = 0;
  dev_set_nptr(kAccNext, next);
  EXPECT_EQ(next, freed + 1);
  int k = freed;
  EXPECT_EQ(access_error([&] { dev_set_nptr(kAccKey, k); }), "set_nptr: node does not exist");
}

TEST_F(AccessLayer, FailuresCarryTheTableMessages) {
  // Each call is wrapped in a function so that it throws inside access_error and not while the
  // table is being built. The lambdas capture by reference, so the cases share past, last and bad
  // and run in table order.
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  int past = 1000, last = 0, bad = 0;
  // Puts the winding cursor on the first record, which is also the last one, so that the "next"
  // case below finds nothing after it.
  dev_set_wbptr(kAccFirst, last);
  const Case cases[] = {
      {[&] { dev_set_nptr(kAccKey, past); }, "set_nptr: node does not exist"},
      {[&] { dev_set_eptr(kAccKey, past); }, "set_eptr: element does not exist"},
      {[&] { dev_set_septr(kAccKey, past); }, "set_septr: superelement does not exist"},
      {[&] { dev_set_srptr(kAccKey, past); }, "set_srptr: subregion does not exist"},
      // The winding table's message names a subregion.
      {[&] { dev_set_wbptr(kAccKey, past); }, "set_wbptr: subregion does not exist"},
      // "next" after the last record is a failure, not an end-of-table status.
      {[&] { dev_set_wbptr(kAccNext, last); }, "set_wbptr: subregion does not exist"},
      {[&] { dev_set_eptr(5, bad); }, "set_eptr: argument acc not valid"},
      {[&] {
         float x, y;
         dev_read_node_xy(past, x, y);
       },
       "read_node_xy: no valid node"},
      {[&] {
         DevElem e;
         dev_read_elem(kAccKeep, past, e);
       },
       "read_elem: no valid element"},
      {[&] {
         model::SeFields f;
         dev_read_se(kAccKey, past, f);
       },
       "read_se: no valid superelement"},
      {[&] {
         // The keep mode that dev_read_elem accepts is refused here: the node list reader fails on
         // the mode itself, whatever the key.
         DevEleNodes n;
         int k = 1;
         dev_read_elnd(kAccKeep, k, n);
       },
       "read_elnd: improper access mode"},
  };
  for (const Case& c : cases) EXPECT_EQ(access_error(c.call), c.message);
}

TEST_F(AccessLayer, ReadersReturnTheRecordAndTheAbsoluteSuperelementKey) {
  const int e = element(1, 0, 0);
  model::EleTable& t = model::db().ele_table;
  // A stored superelement key may be negative; the reader has to hand out its magnitude, so -5 is
  // read as 5.
  t.sekey[static_cast<std::size_t>(e)] = -5;
  t.mag_1[static_cast<std::size_t>(e)] = 0.8f;
  const int cursor = t.cursor;
  int key = e;
  DevElem elem;
  dev_read_elem(kAccKeep, key, elem);  // mode 3 reads the key and keeps the cursor
  EXPECT_EQ(elem.sekey, 5);
  EXPECT_FLOAT_EQ(elem.mag_1, 0.8f);
  EXPECT_EQ(t.cursor, cursor);
  dev_read_elem(kAccKey, key, elem);
  EXPECT_EQ(t.cursor, e);

  int n = node(1, 1);
  int bc, per, sv;
  float r, phi, vr, vi;
  // With 2 as the third argument the position comes back in polar form: the node at x = y = 0.01
  // gives r = 0.01 * sqrt(2) and phi = pi / 4.
  dev_read_node(kAccKey, n, 2, bc, per, sv, r, phi, vr, vi);
  EXPECT_NEAR(r, 0.01f * std::sqrt(2.0f), 1e-7);
  EXPECT_NEAR(phi, 0.7853982f, 1e-6);

  DevEleNodes nodes{};
  key = element(0, 0, 0);
  EXPECT_EQ(dev_read_elnd(kAccKey, key, nodes), 3);
  EXPECT_EQ(nodes[0], node(0, 0));
  EXPECT_EQ(nodes[1], node(1, 0));
  EXPECT_EQ(nodes[2], node(1, 1));
}

TEST_F(AccessLayer, ElementNodeListsAreCutAtTenNodes) {
  const int e = element(0, 0, 0);
  std::vector<std::int32_t> many;
  // Twelve different nodes, taken row by row from the grid of five by three: i = 7 gives node(2,
  // 1) and i = 11 gives node(1, 2).
  for (int i = 0; i < 12; ++i) many.push_back(node(i % 5, i / 5 % 3));
  model::writ_ele_nd(e, many);
  DevEleNodes nodes{};
  int key = e;
  // The return value is the number of nodes delivered, not the length of the stored list, so a
  // caller may use it as the bound for nodes.
  EXPECT_EQ(dev_read_elnd(kAccKey, key, nodes), 10);
}

TEST_F(AccessLayer, NodeItemValidAnswersZeroForEveryBadKeyWhileOtherItemsFail) {
  const int freed = freed_node();
  // Freeing a node leaves a hole below the highest key. The freed key is therefore in range but
  // empty, and gets another message than hwm + 1.
  const int hwm = model::db().nod_table.hwm;
  struct Case {
    int key;
    const char* xy_message;
  };
  const Case cases[] = {
      {0, "no valid node selected"},
      {-1, "no valid node selected, key is out of range"},
      {hwm + 1, "no valid node selected, key is out of range"},
      {freed, "no valid node selected"},
  };
  for (const Case& c : cases) {
    DevData d;
    int key = c.key;
    EXPECT_TRUE(dev_read_node_data(kAccKey, key, "valid", d)) << c.key;
    EXPECT_EQ(d.ints, std::vector<std::int32_t>{0});
    // Set again so that the second read starts from the same bad key, whatever the first one left
    // in the variable.
    key = c.key;
    EXPECT_FALSE(dev_read_node_data(kAccKey, key, "xy", d)) << c.key;
    EXPECT_EQ(d.message, c.xy_message);
  }
  DevData d;
  int key = node(1, 1);
  EXPECT_TRUE(dev_read_node_data(kAccKey, key, "valid", d));
  EXPECT_EQ(d.ints, std::vector<std::int32_t>{1});
  // Item names are case-sensitive: the node is valid and "xy" is a known item, but "XY" is not.
  EXPECT_FALSE(dev_read_node_data(kAccKey, key, "XY", d));
  EXPECT_EQ(d.message, "unknown node data type to read");
}

TEST_F(AccessLayer, NodeElementKeysAreThoseOfTheGivenNodeInEveryKeyMode) {
  // A corner node (one cell, two triangles at most) and an inner node (six triangles).
  const int corner = node(0, 0), inner = node(1, 1);
  std::vector<std::int32_t> corner_list, inner_list;
  int k = corner;
  dev_read_nd_ele(kAccKey, k, corner_list);
  k = inner;
  dev_read_nd_ele(kAccKey, k, inner_list);
  // The check below can tell the two nodes apart only if their lists differ.
  ASSERT_NE(corner_list, inner_list);
  for (const int acc : {kAccKey, kAccKeep}) {
    int c = corner;
    dev_set_nptr(kAccKey, c);  // the cursor on another node than the one asked for
    DevData d;
    int key = inner;
    ASSERT_TRUE(dev_read_node_data(acc, key, "elkeys", d)) << acc;
    EXPECT_EQ(d.ints, inner_list) << acc;
    EXPECT_EQ(d.list, 1);
    // Reading by key moves the cursor to the inner node; the keep mode leaves it on the corner,
    // yet still answers for the key given.
    EXPECT_EQ(model::db().nod_table.cursor, acc == kAccKeep ? corner : inner) << acc;
  }
}

TEST_F(AccessLayer, BrokenLinkListIsAnAccessErrorNotALoop) {
  model::ModelDb& d = model::db();
  const int e = element(0, 0, 0);
  const int head = d.ele_table.nd_pntr[static_cast<std::size_t>(e)];
  d.el_nd_pool.link[static_cast<std::size_t>(head)] = head;  // the list points at itself
  std::vector<std::int32_t> members;
  EXPECT_EQ(access_error([&] { dev_walk_list(d.el_nd_pool, head, members); }),
            "data structure error: broken link list");
}

TEST_F(AccessLayer, ElementOperationsOfTheDataCommands) {
  // The two triangles of a cell share their diagonal; cells apart share nothing.
  EXPECT_EQ(elem_common_nodes(element(0, 0, 0), element(0, 0, 1)), 2);
  EXPECT_EQ(elem_common_nodes(element(0, 0, 0), element(3, 1, 1)), 0);
  float x, y;
  elem_centroid(element(0, 0, 0), x, y);
  // The mean of the corners (0, 0), (0.01, 0) and (0.01, 0.01): x = 0.02 / 3, y = 0.01 / 3.
  EXPECT_NEAR(x, 0.02f / 3.0f, 1e-7);
  EXPECT_NEAR(y, 0.01f / 3.0f, 1e-7);
  float area = -1.0f;
  const std::int32_t both[] = {se_a, se_b}, bad[] = {se_a, 99};
  EXPECT_TRUE(spel_list_area(both, area));
  // The two superelements cover the whole grid: 4 by 2 cells of 0.01 by 0.01 make 8e-4.
  EXPECT_NEAR(area, 8e-4f, 1e-9);
  // The unknown key 99 comes after a valid one, so a sum already begun must not reach the caller's
  // variable.
  EXPECT_FALSE(spel_list_area(bad, area));
  EXPECT_NEAR(area, 8e-4f, 1e-9);  // not set by a failed call
  const std::int32_t regions[] = {sr_1, sr_2};
  EXPECT_TRUE(sreg_list_area(regions, area));
  EXPECT_NEAR(area, 8e-4f, 1e-9);
  std::vector<std::int32_t> elements;
  int key = node(1, 1);
  EXPECT_EQ(dev_read_nd_ele(kAccKey, key, elements), 6);
}

}  // namespace
}  // namespace quelm::qsl::test
