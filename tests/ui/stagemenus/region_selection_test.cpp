// The region of a colour plot played from input logs on a model of three one-triangle
// superelements: RETURN of the quantity menu cancels, picked superelements are painted and
// counted, a polygon of two corners selects nothing, the whole model is one region.
#include "ui/stagemenus/region_selection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/fieldplot/field_plot_state.h"
#include "grf/grf_directory.h"
#include "grf/view_hooks.h"
#include "model/db_test_helpers.h"
#include "model/db/db_elements.h"
#include "model/draw/grx_file.h"
#include "model/mesh/mesh_delete.h"
#include "model/mc_test_helpers.h"
#include "msk/mask_fixture.h"
#include "stage_menu_log.h"
#include "ui/stagemenus/colour_grad_options.h"

namespace quelm::ui {
namespace region_selection_test {
namespace {

class Recorded : public MessageSink {
 public:
  explicit Recorded(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }
  void write_mess_at(int, int, int attribute, std::string_view text) override {
    if (attribute >= 0) texts_.emplace_back(text);
  }
  bool unattended_run() override { return false; }

 private:
  std::vector<std::string>& texts_;
};

class RegionSelection : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MF_CGRAD");
    dir.enter();
    app::install_app_view_hooks();
    grf::g_close_library();
    model::open_grx_file(dir.file("grad.I7"));
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemMagnetostatic;
    for (int i = 0; i < 3; ++i) se.push_back(model::test::curve_region(0));
    state().base.messages = std::make_unique<Recorded>(messages);
    calc::field_plots().gradation = calc::ColourGradation{};
  }
  void TearDown() override {
    model::close_graphics();
    grf::install_view_hooks(nullptr);
  }
  // A point inside the triangle of superelement `key`.
  static double x_of(int key) { return 0.01 * key + 0.003; }
  bool said(const std::string& text) const {
    for (const std::string& m : messages)
      if (m == text) return true;
    return false;
  }
  struct Result {
    int cancel = -1, count = 7, range = -1, quantity = 0;
  };
  Result run(const test::StageLog& log, int quantity = 0, int count = 7) {
    log.play(dir, "grad.MLO");
    Result r;
    r.quantity = quantity;
    r.count = count;
    select_region(r.cancel, r.count, r.range, r.quantity);
    EXPECT_TRUE(log.all_read());
    return r;
  }

  quelm::test::ScratchDir dir;
  std::vector<int> se;
  std::vector<std::string> messages;
};

TEST_F(RegionSelection, ReturnOfTheQuantityMenuCancels) {
  test::StageLog log("MF_CGRAD");
  log.menu(kGradReturnStatic);
  const Result r = run(log);
  EXPECT_EQ(r.cancel, 1);
  EXPECT_EQ(r.count, 7) << "nothing selected";
  EXPECT_EQ(calc::field_plots().gradation.quantity, 0) << "nothing stored";
}

// Each superelement picked is counted and its elements selected; the settings are stored.
TEST_F(RegionSelection, PickedSuperelementsAreCounted) {
  test::StageLog log("MF_CGRAD");
  log.menu(7).integer("REGION", kGradSuperelement).integer("RANGE", 1);
  log.pick(x_of(se[0]), 0.003).pick(x_of(se[2]), 0.003).stop();
  const Result r = run(log);
  EXPECT_EQ(r.cancel, 0);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.quantity, 7);
  const calc::ColourGradation& g = calc::field_plots().gradation;
  EXPECT_EQ(g.quantity, 7);
  EXPECT_EQ(g.region, kGradSuperelement);
  EXPECT_EQ(g.selection.size(), 2u);
  EXPECT_TRUE(said(" Select superelement, terminate with <.>"));
}

// A quantity handed in keeps the saved settings and asks nothing; superelements picked for
// the same quantity are added to those picked before.
TEST_F(RegionSelection, TheSameQuantityAddsSuperelements) {
  calc::ColourGradation& g = calc::field_plots().gradation;
  g.quantity = g.last_quantity = 7;
  g.region = kGradSuperelement;
  g.selection = {1};
  test::StageLog log("MFEVAL");
  log.pick(x_of(se[1]), 0.003).stop();
  const Result r = run(log, 7, 1);
  EXPECT_EQ(r.cancel, 0);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(g.selection.size(), 2u);
}

TEST_F(RegionSelection, RegionTable) {
  struct Case {
    int region;
    int corners;
    int count;
    std::size_t selected;
  };
  // A polygon round all three triangles, one of two corners, and the whole model.
  for (const Case c : {Case{kGradRange, 4, 1, 3u}, Case{kGradRange, 2, 0, 0u},
                       Case{kGradTotal, 0, 1, 3u}}) {
    SCOPED_TRACE(testing::Message() << "region " << c.region << " corners " << c.corners);
    calc::field_plots().gradation.selection.clear();
    test::StageLog log("MF_CGRAD");
    log.menu(1).integer("REGION", c.region).integer("RANGE", 1);
    const double xs[] = {-0.005, 0.1, 0.1, -0.005}, ys[] = {-0.005, -0.005, 0.05, 0.05};
    for (int i = 0; i < c.corners; ++i) log.pick(xs[i], ys[i]);
    if (c.region == kGradRange) log.stop();
    const Result r = run(log);
    EXPECT_EQ(r.cancel, 0);
    EXPECT_EQ(r.count, c.count);
    EXPECT_EQ(calc::field_plots().gradation.selection.size(), c.selected);
  }
}

// The repaint under the induction points keeps a selection of elements that are all in the
// model, whatever their keys: with the mesh of the middle superelement deleted the elements
// 1 and 3 remain (2 of them), and a selection holding element 3 is still painted, while one
// holding the deleted element 2 is dropped.
TEST_F(RegionSelection, TheRepaintKeepsASelectionOfTheElementsInTheModel) {
  model::del_se_mesh(se[1]);
  ASSERT_EQ(model::get_numel(), 2);
  struct Case {
    std::vector<std::int32_t> selection;
    bool kept;
  };
  for (const Case& c : {Case{{1, 3}, true}, Case{{3}, true}, Case{{2}, false}, Case{{1, 2}, false}}) {
    SCOPED_TRACE(testing::Message() << "selection of " << c.selection.size() << " from "
                                    << c.selection.front());
    calc::ColourGradation& g = calc::field_plots().gradation;
    g.quantity = 7;
    g.selection = c.selection;
    repaint_selection();
    EXPECT_EQ(!g.selection.empty(), c.kept);
  }
}

}  // namespace
}  // namespace region_selection_test
}  // namespace quelm::ui
