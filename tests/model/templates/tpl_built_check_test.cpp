// A template whose parts register no outline is held to what it built, through the one entry
// every road runs templates by: something built, every element with an area and within the
// model's extent, every region it defined meshed, no element over another; else it is refused
// by its name and what is wrong, with the model as it was at the call. Every template is held
// to the parts the model holds: one whose chains cut into them is refused so too.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mesh_model_helpers.h"
#include "model/mesh/mesh_order.h"
#include "model/templates/magnets/surface_magnet_template.h"
#include "model/templates/rotor_sr_template.h"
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

// The area (mm2) of the region at the point (radius in mm, angle in degrees); 0 without mesh.
double region_area_at(double r, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  const test::MeshRegion m = test::mesh_region_at(static_cast<float>(1e-3 * r * std::cos(a)),
                                                  static_cast<float>(1e-3 * r * std::sin(a)));
  return m.se > 0 ? 1e6 * test::se_area(m.se) : 0.0;
}

// A stator of surface magnets (MAGNET: bore 100 mm, three magnets of 12 x 4 mm a pole on the
// iron at r = 55 mm, so from r = 51 mm; its air-gap layers from r = 49 mm), then a rotor. A
// rotor reaching to r = 52 mm crossed the magnets' sides: the chain store split them and the
// template, which meshes the whole model, meshed the pieces: the magnet of 48 mm2 at 45 degrees
// kept 37.4 mm2, and the rotor was built without a word. It is refused now, the model as it
// was. A rotor inside the gap is built; so is a whole rotor in the meshed air of a whole
// stator's bore (the chains laid within that region), but not one reaching into the magnets.
// The stator marks itself present, so that a rotor reaching into it, or onto its innermost arc,
// is refused by the bound the stator sets, the rotor's radius below the stator's band; a stator
// the model holds without a mark (laid otherwise than by a template) is held to the cut.
TEST_F(TplBuiltCheck, ARotorReachingIntoTheStatorIsRefused) {
  struct Case {
    const char* what;
    int poles_built;         // of the 4 poles, by both parts
    TemplateRoutine rotor;   // nodechain_ma or nodechain_rsr
    float rotor_radius;      // mm
    const char* refusal;     // nullptr: built
    bool unmarked = false;   // the stator's mark cleared before the rotor
  } cases[] = {
      {"MAGNET to r = 52 mm, into the magnets", 1, nodechain_ma, 52.0f,
       "MAGNET: m.ro_drr = 104 mm, below 97.99 mm: the stator's air-gap band"},
      {"MAGNET to r = 48 mm, inside the gap", 1, nodechain_ma, 48.0f, nullptr},
      {"ROTOR_SR to r = 47 mm, inside the gap", 1, nodechain_rsr, 47.0f, nullptr},
      {"a whole MAGNET rotor to r = 46 mm in the meshed bore", 4, nodechain_ma, 46.0f, nullptr},
      {"a whole MAGNET rotor to r = 52 mm, through the bore into the magnets", 4, nodechain_ma,
       52.0f, "MAGNET: m.ro_drr = 104 mm, below 97.99 mm: the stator's air-gap band"},
      // Builds that fail because of the cut (their chains no longer close, their copies find
      // the cut chains) are refused by the bound, not by the step that failed, nor by a search
      // of other values (more poles "built" where the call's check would have refused them).
      {"MAGNET to r = 50 mm, on the stator's bore", 1, nodechain_ma, 50.0f,
       "MAGNET: m.ro_drr = 100 mm, below 97.99 mm: the stator's air-gap band"},
      {"MAGNET to r = 51 mm, between the bore and the magnets", 1, nodechain_ma, 51.0f,
       "MAGNET: m.ro_drr = 102 mm, below 97.99 mm: the stator's air-gap band"},
      {"ROTOR_SR to r = 50 mm, on the stator's bore", 1, nodechain_rsr, 50.0f,
       "ROTOR_SR: m.rotradius = 50 mm, below 48.99 mm: the stator's air-gap band"},
      {"ROTOR_SR to r = 52 mm, into the magnets", 1, nodechain_rsr, 52.0f,
       "ROTOR_SR: m.rotradius = 52 mm, below 48.99 mm: the stator's air-gap band"},
      // A rotor whose arc lies on the stator's innermost arc, touching it: the pitch's chains
      // join the stator's, and its mirror finds no loop of its own.
      {"ROTOR_SR to r = 49 mm, on the stator's innermost arc", 1, nodechain_rsr, 49.0f,
       "ROTOR_SR: m.rotradius = 49 mm, below 48.99 mm: the stator's innermost node"},
      {"a whole ROTOR_SR to r = 49 mm, on the arc round the meshed bore", 4, nodechain_rsr, 49.0f,
       "ROTOR_SR: m.rotradius = 49 mm, below 48.99 mm: the stator's innermost node"},
      // The same model without the stator's mark: no bound, the cut refuses.
      {"MAGNET to r = 52 mm beside an unmarked stator", 1, nodechain_ma, 52.0f,
       "MAGNET: cuts into 10 regions of the model at r = 49 to 52 mm; part not built", true},
      {"ROTOR_SR to r = 50 mm beside an unmarked stator", 1, nodechain_rsr, 50.0f,
       "ROTOR_SR: cuts into 2 regions of the model at r = 49 to 49.5 mm; part not built", true},
      // Touching it: no cut and no bound; the step that failed is named, the mirror (its copies
      // were blamed: the frame closes every failure with "Error in Rotate").
      {"ROTOR_SR to r = 49 mm on the arc of an unmarked stator", 1, nodechain_rsr, 49.0f,
       "ROTOR_SR: the mirror of the pitch failed; no value of m.tot_num_sl, m.rotpolarc or "
       "m.slotradius tried builds it",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    control().ndchn_with_nodes = 1;
    TplPar stator{150, 4, 12, 110, 100, 3, 0, 0, 0, 0, 0, 0, 1, 1};
    TplGpar gpar{};
    TplIpar ipar{4, c.poles_built};
    int ierr = 0;
    run_template(nodechain_ma, stator, gpar, ipar, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_NEAR(region_area_at(53.0, 45.0), 48.0, 1e-3);
    auto& present = ndchn_state().tpl.stator_rotor_present;
    EXPECT_GT(present[0], 0);  // a stator, and no rotor
    EXPECT_EQ(present[1], 0);
    if (c.unmarked) present = {0, 0};
    const double bore = region_area_at(30.0, 45.0);
    const int elements = get_numel(), regions = get_numse(), chains = get_numnc();
    // MAGNET's rotor: magnets of 20 x 4 mm on iron of 80 mm, its air-gap diameter Drr; the
    // salient poles of ROTOR_SR: shaft 12 mm, slot bottom 28 mm, pole arc 30 %.
    TplPar rotor = c.rotor == nodechain_ma
                       ? TplPar{0, 0, 0, 0, 0, 0, 4, 20, 80, 2.0f * c.rotor_radius, 20, 1, 1, 1}
                       : TplPar{12, 28, c.rotor_radius, 1, 30, 0, 1, 1, 0, 0, 0};
    TplGpar rotor_gpar{};
    TplIpar rotor_ipar{4, c.poles_built};
    messages.clear();
    run_template(c.rotor, rotor, rotor_gpar, rotor_ipar, ierr);
    EXPECT_NEAR(region_area_at(53.0, 45.0), 48.0, 1e-3);
    if (c.refusal == nullptr) {
      EXPECT_EQ(ierr, 0) << (messages.empty() ? std::string() : messages.back());
      EXPECT_GT(get_numel(), elements);
      EXPECT_GT(present[1], 0);
      if (bore > 0.0) {
        EXPECT_LT(region_area_at(30.0, 45.0), bore);  // the bore refilled
      }
      continue;
    }
    EXPECT_EQ(ierr, 1);
    // The refusal is the call's last word: nothing follows it.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), std::string(" ") + c.refusal + " ");
    EXPECT_EQ(get_numel(), elements);
    EXPECT_EQ(get_numse(), regions);
    EXPECT_EQ(get_numnc(), chains);
    EXPECT_NEAR(region_area_at(30.0, 45.0), bore, 1e-9);
  }
}

}  // namespace tpl_built_check_test
}  // namespace quelm::model
