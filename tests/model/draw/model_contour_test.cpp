// The model contour: superelements sorted into classes of equal kind (iron whatever its colour,
// air by its conductor word, every winding superelement on its own, magnetised, moving and
// conducting regions apart), the contour drawn from the classes, and the offer of a DXF file.
#include "model/draw/model_contour.h"

#include <gtest/gtest.h>

#include "grf/view_hooks.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "grf/plot_settings.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/cad_exchange_menu.h"
#include "model/draw/drawing_work.h"
#include "model/db_test_helpers.h"
#include "model/grid_mesh.h"
#include "model/model_drawing_fixture.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"

namespace quelm::model::drawing_test {
namespace {

using test::add_se;
using test::GridMesh;
using test::make_grid;

// Air everywhere: no curve, conductor, subregion, motion, conductivity or current, reluctivity
// 1 and no magnetisation; the colours as the grid made them (1 and 2).
void plain_air(const GridMesh& g) {
  // The cases of a test share one grid, so each starts from this reset; a curve, motion or
  // magnetisation left by the case before could change the classes.
  for (std::size_t i = 0; i < g.se.size(); ++i) {
    // Assigning a fresh record also drops the subregion key that in_winding sets. The colour is
    // the index plus 1, so the two superelements differ in colour unless a case evens them out.
    change_se_fields(g.se[i], [&](SeFields& f) { f = SeFields{}; f.col = static_cast<int>(i) + 1; });
    change_se_elements(g.se[i], [](EleFields& f) {
      f.reluc_1 = f.reluc_2 = 1.0f;
      f.mag_1 = f.mag_2 = 0.0f;
    });
  }
}

// Leaves the colour alone: two superelements made iron after plain_air keep colours 1 and 2, so a
// shared class shows that the colour did not count.
void iron(int se, int curve) {
  change_se_fields(se, [&](SeFields& f) { f.mcv_typ = curve; });
  change_se_elements(se, [](EleFields& f) { f.reluc_1 = f.reluc_2 = 1000.0f; });
}

// A subregion of the winding, holding the superelement.
void in_winding(int se, int winding) {
  int sr = 0;
  // Every call takes a new key, so two superelements put in the same winding still lie in separate
  // subregions.
  nxt_srkey(sr);
  SrFields s;
  s.wbkey = winding;
  writ_sr(sr, s);
  // The link is made from both sides: the subregion gets the superelement here, and the
  // superelement gets the subregion's key in the next step.
  add_se_to_sr(sr, se);
  change_se_fields(se, [&](SeFields& f) { f.srkey = sr; });
}

// Answers every question with `answer` and keeps the questions and the message line.
class AnsweringSink : public MessageSink {
 public:
  // The sink is handed over to the program state, so it writes into vectors owned by the test,
  // which can then read them without reaching for the sink.
  AnsweringSink(int answer, std::vector<std::string>& questions, std::vector<std::string>& lines)
      : answer_(answer), questions_(questions), lines_(lines) {}
  void write_mess(std::string_view text) override { lines_.emplace_back(text); }
  void choice_dialog(std::string_view question, int, int& answer) override {
    questions_.emplace_back(question);
    answer = answer_;
  }

 private:
  int answer_;
  std::vector<std::string>& questions_;
  std::vector<std::string>& lines_;
};

using ModelContour = ModelDrawingTest;

TEST_F(ModelContour, SuperelementsOfEqualKindShareAClass) {
  const GridMesh g = make_grid(5, 3, 0.1f, 0.05f, 2);
  const int a = g.se[0], b = g.se[1];
  struct Case {
    const char* what;
    std::function<void()> setup;
    // Settles every expected number of the case: the count of classes, the class of the second
    // superelement and the count of contour segments.
    bool one_class;
  };
  const std::vector<Case> cases = {
      {"air of different colours", [] {}, true},
      {"iron of different colours, one curve", [&] { iron(a, 1); iron(b, 1); }, true},
      {"iron of different curves", [&] { iron(a, 1); iron(b, 2); }, false},
      {"air of different conductor words",
       [&] { change_se_fields(b, [](SeFields& f) { f.cond_typ = 1; }); }, false},
      {"two superelements of one winding", [&] { in_winding(a, 1); in_winding(b, 1); }, false},
      {"magnetised iron next to unmagnetised iron",
       [&] {
         iron(a, 1);
         iron(b, 1);
         // Both have the same curve, so the magnetisation of the first is what has to separate
         // them.
         change_se_elements(a, [](EleFields& f) { f.mag_1 = 0.8f; });
       },
       false},
      {"moving iron next to still iron",
       [&] {
         iron(a, 1);
         iron(b, 1);
         change_se_fields(a, [](SeFields& f) { f.velo_1 = 10.0f; });
       },
       false},
      {"conducting regions alike",
       [&] {
         // The equal colour is needed here: plain_air left 1 and 2, and the next case shows that
         // conducting regions of those two colours are kept apart.
         for (int se : {a, b}) change_se_fields(se, [](SeFields& f) { f.conduc = 5e7f, f.col = 3; });
       },
       true},
      {"conducting regions of different colours",
       [&] {
         for (int se : {a, b}) change_se_fields(se, [](SeFields& f) { f.conduc = 5e7f; });
       },
       false},
      {"current-carrying regions of different currents alike otherwise",
       [&] {
         // The current density is scaled by the superelement's key, which makes the two values
         // differ, while colour 3 on both rules out the colour as a reason to split.
         for (int se : {a, b}) change_se_fields(se, [&](SeFields& f) { f.curd_re = 1e6f * se, f.col = 3; });
       },
       true},
  };
  for (const Case& c : cases) {
    plain_air(g);
    c.setup();
    // Returns the number of classes and leaves the keys and their class numbers as two parallel
    // lists in the drawing work area.
    const int classes = classify_contour_se();
    const auto& w = drawing_work();
    // Asserted rather than expected, because the class list is indexed at 0 and 1 below.
    ASSERT_EQ(w.contour_keys, (std::vector<std::int32_t>{a, b})) << c.what;
    EXPECT_EQ(classes, c.one_class ? 1 : 2) << c.what;
    EXPECT_EQ(w.contour_classes[0], 1) << c.what;
    EXPECT_EQ(w.contour_classes[1], c.one_class ? 1 : 2) << c.what;
    // One class: the outer border; two: the border between them too.
    calls.clear();
    draw_contour(0);
    // The grid of 5 by 3 nodes has 4 by 2 cells, so its outer border has 4 + 4 + 2 + 2 = 12 edges.
    // The line between the superelements adds 2 edges, which gives 14.
    EXPECT_EQ(contour_segments().count(), c.one_class ? 12 : 14) << c.what;
  }
}

TEST_F(ModelContour, ASuperelementWithoutElementsIsJoinedByNone) {
  // Added before the grid, so it has the lowest key and comes first in the lists below.
  const int unmeshed = add_se(5);
  const GridMesh g = make_grid(5, 3, 0.1f, 0.05f, 2);
  plain_air(g);
  EXPECT_EQ(classify_contour_se(), 1);
  EXPECT_EQ(drawing_work().contour_keys, (std::vector<std::int32_t>{unmeshed, g.se[0], g.se[1]}));
  // Class 0 marks the superelement without elements. It is listed but not counted, which is why
  // the classification returned 1.
  EXPECT_EQ(drawing_work().contour_classes, (std::vector<std::int32_t>{0, 1, 1}));
  draw_contour(0);
  EXPECT_EQ(contour_segments().count(), 12);
}

TEST_F(ModelContour, DrawnThickWithTheContourWordAndOfferedAsDxf) {
  make_grid(5, 3, 0.1f, 0.05f, 2);
  std::vector<std::string> questions, lines;
  struct Case {
    int ask, answer;
    std::size_t questions;
    // Empty in every case: neither the offer nor its answer puts text on the message line.
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {0, kAnswerYes, 0, {}},
      {1, kAnswerNo, 1, {}},
      {1, kAnswerYes, 1, {}},
  };
  // The Yes leads to the CAD exchange dialog in its contour mode.
  struct ExchangeHooks : grf::ViewHooks {
    std::vector<int>* modes = nullptr;
    int cad_exchange(int mode) override {
      modes->push_back(mode);
      return 1;
    }
  };
  std::vector<int> modes;
  auto hooks = std::make_unique<ExchangeHooks>();
  // The hooks must be given their list before they are moved into the view, since the pointer to
  // them is gone afterwards.
  hooks->modes = &modes;
  std::unique_ptr<grf::ViewHooks> kept = grf::install_view_hooks(std::move(hooks));
  for (const Case& c : cases) {
    questions.clear();
    lines.clear();
    // The answer is fixed when the sink is made, so each case installs its own.
    state().base.messages = std::make_unique<AnsweringSink>(c.answer, questions, lines);
    // Cleared first, so that the 7 found afterwards must come from this call.
    state().grf.flux_lines->contour_word = 0;
    calls.clear();
    draw_contour(c.ask);
    EXPECT_EQ(state().grf.flux_lines->contour_word, 7);
    const std::vector<Call> widths = logged("lwidth");
    // Exactly two width calls: the thick one for the contour, then 0 to put the width back for
    // whatever is drawn next.
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_EQ(widths[0].v.at(0), 17600.0f);
    EXPECT_EQ(widths[1].v.at(0), 0.0f);
    ASSERT_EQ(questions.size(), c.questions) << c.ask;
    if (c.questions > 0) {
      EXPECT_EQ(questions[0], " Save contour in dxf-file ? ( Yes/No )");
    }
    EXPECT_EQ(lines, c.lines) << c.answer;
    // The dialog opens for one of the three cases, asked and answered Yes. The list is emptied at
    // the end of each pass, so the count belongs to that case alone.
    EXPECT_EQ(modes.size(), c.ask == 1 && c.answer == kAnswerYes ? 1u : 0u);
    if (!modes.empty()) {
      EXPECT_EQ(modes.back(), kCadexContourExport);
    }
    modes.clear();
  }
  grf::install_view_hooks(std::move(kept));
}

TEST_F(ModelContour, AfterTheDxfOfferTheFieldPlotMaskIsShownAgainWhateverTheExportGave) {
  make_grid(5, 3, 0.1f, 0.05f, 2);
  std::shared_ptr<quelm::test::FakeTerminalData> term = quelm::test::install_fake_terminal();
  std::vector<std::string> questions, lines;
  state().base.messages = std::make_unique<AnsweringSink>(kAnswerYes, questions, lines);
  // The export dialog leaves its own mask on the screen, and a status: 0 written, else the
  // file refused or the selection cancelled.
  struct ExchangeHooks : grf::ViewHooks {
    int status = 0;
    int cad_exchange(int) override {
      msk::open_mask("MFCADEX", 0);
      return status;
    }
  };
  auto hooks = std::make_unique<ExchangeHooks>();
  // Ownership goes to the view, so a plain pointer is kept for changing the status between passes.
  // It is valid until the former hooks are put back.
  ExchangeHooks* exchange = hooks.get();
  std::unique_ptr<grf::ViewHooks> kept = grf::install_view_hooks(std::move(hooks));
  for (int status : {0, 1}) {
    exchange->status = status;
    // The first pass ends with MFPARA on the screen; opening another mask keeps the second pass
    // from starting with the expected result already there.
    msk::open_mask("MFMENU", 0);
    draw_contour(1);
    std::string name;
    int placement = -1;
    msk::get_mask_on_screen(name, placement);
    EXPECT_EQ(name, "MFPARA") << "export status " << status;
  }
  grf::install_view_hooks(std::move(kept));
}

TEST_F(ModelContour, NothingWhileGraphicsAreOffOrWithoutSuperelements) {
  // Graphics are on here and the model is empty; after the grid is made the two conditions are
  // swapped.
  draw_contour(1);
  EXPECT_TRUE(calls.empty());
  make_grid(5, 3, 0.1f, 0.05f, 2);
  grf::view().graphics_on = 0;
  draw_contour(1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(contour_segments().count(), 0);
  // Although the offer was asked for with 1, no question or message appears in either situation.
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace quelm::model::drawing_test
