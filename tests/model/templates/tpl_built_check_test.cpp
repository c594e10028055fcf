// A template whose parts register no outline is held to what it built, through the one entry
// every road runs templates by: something built, every element with an area and within the
// model's extent, every region it defined meshed, no element over another; else it is refused
// by its name and what is wrong, with the model as it was at the call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_order.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace tpl_built_check_test {

// A triangle of three new nodes (m, in the order given) in a region of its own.
void triangle(float x0, float y0, float x1, float y1, float x2, float y2) {
  const int se = test::add_se();
  test::add_element(kEleTri3, se,
                    {test::add_node(x0, y0), test::add_node(x1, y1), test::add_node(x2, y2)});
}

class TplBuiltCheck : public test::TemplateFixture {};

// The builds of a template without an outline, each as its routine leaves the model, and the
// refusal each gets (nullptr: it stands).
TEST_F(TplBuiltCheck, ABuildWithoutAnOutlineIsHeldToWhatItBuilt) {
  struct Case {
    const char* what;
    void (*build)();
    const char* refusal;
  } cases[] = {
      {"a triangle of 50 mm2", [] { triangle(0.0f, 0.0f, 0.01f, 0.0f, 0.0f, 0.01f); }, nullptr},
      {"node chains only",
       [] { test::add_chain(test::add_node(0.0f, 0.0f), test::add_node(0.01f, 0.0f)); }, nullptr},
      {"nothing", [] {}, "PART: nothing built; part not built"},
      {"a triangle of three points on a line",
       [] { triangle(0.0f, 0.0f, 0.01f, 0.0f, 0.02f, 0.0f); },
       "PART: an element without area at (10, 0) mm; part not built"},
      {"a triangle turned the wrong way", [] { triangle(0.0f, 0.0f, 0.0f, 0.01f, 0.01f, 0.0f); },
       "PART: an element without area at (3.3, 3.3) mm; part not built"},
      {"a triangle beyond the model's extent",
       [] { triangle(150.0f, 0.0f, 150.01f, 0.0f, 150.0f, 0.01f); },
       "PART: an element beyond the model's extent; part not built"},
      {"a triangle over the part the model holds",
       [] { triangle(-0.019f, 0.001f, -0.009f, 0.001f, -0.019f, 0.011f); },
       "PART: elements overlap at (-15.7, 4.3) mm; part not built"},
      {"two triangles one over the other",
       [] {
         triangle(0.0f, 0.0f, 0.01f, 0.0f, 0.0f, 0.01f);
         triangle(0.001f, 0.001f, 0.011f, 0.001f, 0.001f, 0.011f);
       },
       "PART: elements overlap at (3.3, 3.3) mm; part not built"},
      {"two triangles side by side",
       [] {
         const int a = test::add_node(0.0f, 0.0f), b = test::add_node(0.01f, 0.0f);
         const int c = test::add_node(0.0f, 0.01f), d = test::add_node(0.01f, 0.01f);
         const int se = test::add_se();
         test::add_element(kEleTri3, se, {a, b, c});
         test::add_element(kEleTri3, se, {b, d, c});
       },
       nullptr},
      {"a region left without mesh",
       [] {
         triangle(0.0f, 0.0f, 0.01f, 0.0f, 0.0f, 0.01f);
         const int a = test::add_node(0.02f, 0.0f), b = test::add_node(0.03f, 0.0f);
         const int c = test::add_node(0.02f, 0.01f);
         const int se = test::add_se();
         const std::vector<std::int32_t> sides{test::add_chain(a, b), test::add_chain(b, c),
                                               test::add_chain(c, a)};
         writ_se_ndchn(se, sides);
       },
       "PART: a region of 0 mm2 at (20, 0) mm; part not built"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    // A part the model holds already: kept by every call.
    triangle(-0.02f, 0.0f, -0.01f, 0.0f, -0.02f, 0.01f);
    const int elements = get_numel(), regions = get_numse(), chains = get_numnc();
    TplPar par{};
    TplGpar gpar{};
    TplIpar ipar{};
    int ierr = 0;
    run_template(
        "PART", [&](TplPar&, TplGpar&, TplIpar&, int&) { c.build(); }, par, gpar, ipar, ierr);
    if (c.refusal == nullptr) {
      EXPECT_EQ(ierr, 0);
      EXPECT_GT(get_numel() + get_numnc(), elements + chains);
      continue;
    }
    EXPECT_EQ(ierr, 1);
    EXPECT_TRUE(said(std::string(" ") + c.refusal + " "))
        << (messages.empty() ? std::string() : messages.back());
    EXPECT_EQ(get_numel(), elements);
    EXPECT_EQ(get_numse(), regions);
    EXPECT_EQ(get_numnc(), chains);
  }
}

}  // namespace tpl_built_check_test
}  // namespace quelm::model
