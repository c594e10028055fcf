// EXIMP of the node-chain menu played from input logs: the chains of a square (20 mm a side)
// written to the program's own node-chain file, the model then changed,
// and the file read back with " Reset & read" (the square again, nothing of the change) or
// " Read & add" (the square beside what is there).
#include "ui/meshmenus/ndchn_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "io/files/model_file_state.h"
#include "model/chains/ndchn_delete.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "../geommenus/geom_menu_test_log.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace ndchn_exchange_menu_test {
namespace {

constexpr double kSide = 0.02;
constexpr int kResetRead = 1, kReadAdd = 2;

class NdchnExchange : public test::StageMenuScreen {
 protected:
  void SetUp() override {
    begin("MFNDCHN", "chains.I7");
    state().io.model_file->model_name = "square";
    const int a = model::test::add_node(0, 0), b = model::test::add_node(kSide, 0),
              c = model::test::add_node(kSide, kSide), d = model::test::add_node(0, kSide);
    model::test::add_chain(a, b);
    model::test::add_chain(b, c);
    model::test::add_chain(c, d);
    model::test::add_chain(d, a);
    save_model();
  }
  void run(const test::StageLog& log) {
    log.play(dir, "ndchn.MLO");
    int group = 0, entry = 0;
    try {
      fem_ndchn(group, entry);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << screen_row(21) << "\n" << screen_row(22) << "\n" << screen_row(23) << "\n" << screen_row(24) << "\nread "
                    << state().msk.masks->log_line_count;
    }
    EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of " << log.lines.size()
                                << "\n" << screen_row(23) << "\n" << screen_row(24);
  }
  // The end nodes of every chain in um, the smaller end first, sorted.
  static std::vector<std::array<long, 4>> chains() {
    std::vector<std::array<long, 4>> out;
    const int count = model::get_numnc();
    for (int i = 0; i < count; ++i) {
      int key = 0, start = 0, end = 0, middle = 0;
      model::read_ndchn(i == 0 ? model::kFirstRecord : model::kNextRecord, key, start, end, middle);
      model::NodFields a, b;
      model::read_nod_raw(model::kByKey, start, a);
      model::read_nod_raw(model::kByKey, end, b);
      std::array<long, 2> p = {std::lround(1e6 * a.x), std::lround(1e6 * a.y)};
      std::array<long, 2> q = {std::lround(1e6 * b.x), std::lround(1e6 * b.y)};
      if (q < p) std::swap(p, q);
      out.push_back({p[0], p[1], q[0], q[1]});
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(NdchnExchange, TheWrittenChainsReadBack) {
  const std::vector<std::array<long, 4>> square = chains();
  ASSERT_EQ(square.size(), 4u);
  test::StageLog log("MFNDCHN");
  test::exchange_write(log, kNdExImp, "square", "the square");
  // All chains, not those of a range.
  log.lines.emplace_back("MFYESNO  21 22  1 80");
  log.lines.emplace_back("  . . All           1 <RETURN>    1");
  log.menu(kNdExit);
  run(log);
  const std::string written = quelm::test::read_file(dir.file("square.NCH"));
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(model::get_numnc(), 4) << "writing leaves the model as it was";

  struct Case {
    const char* name;
    int action;
    int chains;
  };
  const Case cases[] = {{"reset and read", kResetRead, 4}, {"read and add", kReadAdd, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Another model: one chain far from the square.
    model::del_all_ndchns();
    model::test::add_chain(model::test::add_node(0.05, 0.05), model::test::add_node(0.06, 0.05));
    save_model();
    test::StageLog again("MFNDCHN");
    test::exchange_read(again, kNdExImp, c.action, "square");
    again.menu(kNdExit);
    run(again);
    EXPECT_EQ(model::get_numnc(), c.chains);
    std::vector<std::array<long, 4>> expected = square;
    if (c.action == kReadAdd) expected.push_back({50000, 50000, 60000, 50000});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(chains(), expected);
    EXPECT_EQ(state().io.model_file->model_name, "square") << "the model keeps its name";
  }
}

}  // namespace
}  // namespace ndchn_exchange_menu_test
}  // namespace quelm::ui
