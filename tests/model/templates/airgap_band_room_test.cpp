// A slotted part whose air-gap band the element table cannot hold is refused before anything is
// laid, by the template, its air gap and the least air gap whose band fits; the part is built
// from the values its dialog starts from, over the full circle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_records.h"
#include "model/templates/template_state.h"

namespace quelm::model {
namespace {

class AirgapBandRoom : public test::TemplateFixture {
 protected:
  // The template of that name from its dialog's start values, m.airgap set to `airgap` (mm)
  // and every slot of the circle generated; its status.
  int build(const char* name, float airgap) {
    const TemplateRecord* rec = find_template_record(name);
    EXPECT_NE(rec, nullptr) << name;
    if (rec == nullptr) return -1;
    auto [par, gpar, ipar] = test::tpl_dialog_set(*rec);
    const TemplateField* gap = rec->field("m.airgap");
    EXPECT_NE(gap, nullptr);
    if (gap == nullptr) return -1;
    par.at(static_cast<std::size_t>(gap->index - 1)) = airgap;
    ipar[1] = ipar[0];
    int status = -5;
    run_template(rec->routine, par, gpar, ipar, status);
    return status;
  }
};

// The band spans the circle at the angular step the air gap gives (the mesh angle 0.6 x gap /
// bore radius, in degrees, read off the table of steps); its two layers take at least two
// triangles on each step of their arcs, 4 x 360 / step elements. A gap of 0.011 mm on the bore
// of 25 mm of STATOR_KS2 (0.0151 degrees) takes the step 0.01 degrees: 144000 elements, twice
// the 70000 of the table. The steps of 0.02 degrees (from a mesh angle of 0.017) leave 72000,
// still too many; those of 0.025 degrees, from 0.025 degrees or 0.025 / 0.6 x pi / 180 x 25 =
// 0.01818 mm on, 57600. On the 20 mm bore of STATOR_KS3 that height is 0.01454 mm, for
// ROTOR_2's rotor of 20 mm the same. Before, these were meshed pass after pass with the node
// distance raised (the cases below took 23 s in the test build) and refused by it
// (" Model limit reached: elements (70000 at most, 139998 needed): m.nodedist = 1 "). A gap just
// above the bound is built, or refused by the limit its mesh reaches, named so; a part without
// an air gap lays no band and builds.
TEST_F(AirgapBandRoom, ABandTheElementTableCannotHoldIsRefusedByTheAirGapBeforeTheBuild) {
  struct Case {
    const char* name;
    float airgap;  // mm
    const char* refusal;  // its last message; nullptr: not refused by its band
  };
  const Case cases[] = {
      {"STATOR_KS2", 0.011f,
       " STATOR_KS2: The air-gap band does not fit the element table: m.airgap = 0.011 mm, at "
       "least 0.0182 mm "},
      {"STATOR_KS3", 0.011f,
       " STATOR_KS3: The air-gap band does not fit the element table: m.airgap = 0.011 mm, at "
       "least 0.0146 mm "},
      {"ROTOR_2", 0.011f,
       " ROTOR_2: The air-gap band does not fit the element table: m.airgap = 0.011 mm, at least "
       "0.0146 mm "},
      {"STATOR_KS3", 0.015f, nullptr},
      {"STATOR_KS2", 0.0f, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at m.airgap = " + std::to_string(c.airgap) + " mm");
    fresh();
    const int status = build(c.name, c.airgap);
    const std::string last = messages.empty() ? std::string() : messages.back();
    if (c.refusal == nullptr) {
      EXPECT_EQ(last.find("air-gap band"), std::string::npos) << last;
      if (status != 0) {
        EXPECT_NE(last.find("Model limit reached"), std::string::npos) << last;
      }
      continue;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(last, c.refusal);
    // Refused before the build: nothing laid, no pass meshed up to the limit.
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(state().model.templates->passes_at_element_limit, 0);
  }
}

}  // namespace
}  // namespace quelm::model
