// What a template call reports is its own build's: a routine that never sets the status takes
// no stale value of its caller, a slot part whose air-gap band did not mesh fails (the band
// named, the model put back), and a part rebuilt coarser after a pass that ran the element
// table full ends with the words of the pass that built.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/chains/ndchn_line.h"
#include "model/db/db_columns.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/geometry/window_extent.h"
#include "model/mesh/mesh_at_point.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/template_records.h"

namespace quelm::model {
namespace template_call_status_test {

class TemplateCallStatus : public test::TemplateFixture {
 protected:
  // STATOR_1 of its dialog set (10 slots, bore radius 10 mm, band 1 mm high) over one pitch,
  // with the air gap `gap_mm` where given; the status passed in is `ierr`.
  int stator_1(double gap_mm = 0.0, int ierr = 0) {
    const TemplateRecord* rec = find_template_record("STATOR_1");
    EXPECT_NE(rec, nullptr);
    if (rec == nullptr) return -1;
    auto [par, gpar, ipar] = test::tpl_dialog_set(*rec);
    ipar[1] = 1;
    if (gap_mm > 0.0)
      par.at(static_cast<std::size_t>(rec->field("m.airgap")->index - 1)) =
          static_cast<float>(gap_mm);
    run_template(rec->routine, par, gpar, ipar, ierr);
    return ierr;
  }
};

// A status left non-zero by the caller's last step is no failure of the build: the part is
// built, the status comes back 0 and the model keeps the part.
TEST_F(TemplateCallStatus, AStaleStatusOfTheCallerIsNoFailedBuild) {
  struct Case {
    const char* name;
    // STATOR_6_MAGN's four poles of a 52 mm housing in place of the dialog set; it lays chains
    // only (the model is meshed afterwards)
    bool poles;
  } cases[] = {{"STATOR_6_MAGN", true}, {"STATOR_1", false}, {"ROTOR_SR", false}};
  for (const Case& c : cases) {
    for (const int stale : {1, -3}) {
      SCOPED_TRACE(std::string(c.name) + ", status " + std::to_string(stale) + " at the call");
      fresh();
      control().ndchn_with_nodes = 1;
      control().batch_mode = 1;  // STATOR_6_MAGN asks its mesh density: the proposal
      const TemplateRecord* rec = find_template_record(c.name);
      ASSERT_NE(rec, nullptr);
      auto [par, gpar, ipar] = test::tpl_dialog_set(*rec);
      if (c.poles) {
        par = {40.0f, 0.0f, 30.0f, 0.0f, 2.0f, 10.0f, 60.0f, 16.0f, 8.0f, 52.0f, 30.0f, 10.0f,
               6.0f, 0.0f, 1.0f};
        ipar = {4, 1};
      }
      int ierr = stale;
      run_template(rec->routine, par, gpar, ipar, ierr);
      EXPECT_EQ(ierr, 0) << (messages.empty() ? std::string() : messages.back());
      EXPECT_GT(c.poles ? get_numnc() : get_numel(), 0);
    }
  }
}

// The band of STATOR_1's pitch spans 0 to 36 degrees, its outer layer from the bore (10 mm)
// to 9.425 mm, seeded at 9.6 mm and 18 degrees. A small meshed triangle round that seed, clear
// of the band's chains, keeps the layer from meshing there ("Mesh already defined here"): the
// band is not built, and neither is the part. Before, the call returned 0 with the layer empty
// (the band lies outside the outline the part checks its mesh against).
TEST_F(TemplateCallStatus, ABandThatDidNotMeshFailsTheCall) {
  control().ndchn_with_nodes = 1;
  control().coord_system = kCoordCartesian;
  set_window_extent(-0.02f, -0.02f, 0.02f, 0.02f, 0);
  const double seed = 18.0 * std::acos(-1.0) / 180.0;
  const auto corner = [&](double r, double phi) {
    return FloatPoint{static_cast<float>(r * std::cos(seed + phi)),
                      static_cast<float>(r * std::sin(seed + phi))};
  };
  const FloatPoint t[3] = {corner(0.00955, -0.004), corner(0.00955, 0.004), corner(0.00965, 0.0)};
  for (int i = 0; i < 3; ++i) {
    float x2 = t[(i + 1) % 3].x, y2 = t[(i + 1) % 3].y;
    ndchn_line(t[i].x, t[i].y, x2, y2, 2, 0.0f);
  }
  const FloatPoint centre = corner(0.00958, 0.0);
  ASSERT_EQ(mesh_se_at_point(centre.x, centre.y).code, 0);
  const int elements = get_numel(), chains = get_numnc();
  ASSERT_GT(elements, 0);
  const std::uint64_t at_call = db_fingerprint(db());
  messages.clear();

  EXPECT_NE(stator_1(), 0);
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("STATOR_1: the air-gap band's mesh failed at r = 9.6 mm "
                                 "(the model's mesh lies there)"),
            std::string::npos)
      << messages.back();
  EXPECT_FALSE(said("Error in Rotate, delete all Nd-chains"));
  EXPECT_EQ(get_numel(), elements);
  EXPECT_EQ(get_numnc(), chains);
  EXPECT_EQ(db_fingerprint(db()), at_call);
}

// At an air gap of 0.011 mm the first pass of STATOR_1 runs the element table full and is
// rebuilt coarser; the pass kept builds 30586 elements. Its summary is the last text of the
// message line, after the table's words of the pass put back (which stood last before).
TEST_F(TemplateCallStatus, ARebuiltPartEndsWithTheWordsOfThePassThatBuilt) {
  ASSERT_EQ(stator_1(0.011), 0);
  EXPECT_EQ(get_numel(), 30586);
  ASSERT_FALSE(messages.empty());
  EXPECT_TRUE(said(" Mesh generation not successful !!! Limit of elements reached "));
  EXPECT_EQ(messages.back(), log->summary);
  EXPECT_NE(messages.back().find("Elements Model:  30586"), std::string::npos) << messages.back();
  // A part built in one pass writes its summary on the summary line only, as before.
  fresh();
  ASSERT_EQ(stator_1(), 0);
  EXPECT_FALSE(said(log->summary));
}

}  // namespace template_call_status_test
}  // namespace quelm::model
