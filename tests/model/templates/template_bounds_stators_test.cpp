// The bore bounds of the stator templates laid on the two slot generators and of the
// induction-machine stator, from each template's dialog set: a bore too small for its slots'
// outline is refused before anything is built, by the template, its words, the bore and the
// least bore; a bore a little above it builds.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_records.h"
#include "model/templates/template_state.h"

namespace quelm::model {
namespace template_bounds_stators_test {

class StatorBoreBounds : public test::TemplateFixture {
 protected:
  // The template's dialog set (its fields' starting values) with one field set otherwise.
  void build(const TemplateRecord& record, const char* field, float value, int& ierr) {
    auto [par, gpar, ipar] = test::tpl_dialog_set(record);
    const TemplateField* f = record.field(field);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->place, FieldPlace::Par);
    par.at(static_cast<std::size_t>(f->index - 1)) = value;
    run_template(record.routine, par, gpar, ipar, ierr);
  }
};

// Before, each tiny bore was built: the slot generators meshed the tables full at every
// coarser pass and named the node distance (" Model limit reached: nodes (80000 at most,
// 1215882 needed): m.nodedist = 1 " for STATOR_BG, 25 s in the test build), and STATOR_ASYN
// meshed and tried its slot fields for 39 s before a refusal by a failed mesh.
TEST_F(StatorBoreBounds, ABoreTooSmallForTheSlotsIsRefusedBeforeTheBuild) {
  const double pi = std::numbers::pi;
  struct Case {
    const char* name;
    const char* field;
    float value;
    double least;          // mm, by hand from the dialog set; 0: no bound is shown
    const char* refusal;   // nullptr: builds
    // The part does not build at the hand figure: the bore told is the nearest it builds at.
    bool built_above = false;
  };
  const Case cases[] = {
      // Six teeth 3.2 mm wide: the pitch on the tangent at a tooth's tip, DI tan(30 degr),
      // holds the tooth.
      {"STATOR_BG", "m.inside_diam", 0.011f, 3.2 / std::tan(pi / 6.0),
       " STATOR_BG: The slots and teeth do not fit the bore's circumference: m.inside_diam = "
       "0.011 mm, at least 5.57 mm ", true},
      {"STATOR_BG", "m.inside_diam", 5.6f, 0.0, nullptr},
      // No bore at all keeps the generator's words.
      {"STATOR_BG", "m.inside_diam", 0.0f, 0.0,
       " STATOR_BG: STATOR_3: m.inside_diam = 0 mm: no bore to build the teeth on "},
      // Ten teeth 3 mm wide, in radii: 2 RI tan(18 degr) holds the tooth.
      {"STATOR_1", "m.inside_rad", 0.011f, 3.0 / (2.0 * std::tan(pi / 10.0)),
       " STATOR_1: The slots and teeth do not fit the bore's circumference: m.inside_rad = "
       "0.011 mm, at least 4.62 mm "},
      {"STATOR_1", "m.inside_rad", 4.63f, 0.0, nullptr},
      // Ten openings 3.5 mm wide: the pitch chord 2 RI sin(18 degr) holds the opening.
      {"STATOR_2", "m.inside_rad", 0.011f, 3.5 / (2.0 * std::sin(pi / 10.0)),
       " STATOR_2: The slot openings do not fit the bore's circumference: m.inside_rad = "
       "0.011 mm, at least 5.67 mm "},
      {"STATOR_2", "m.inside_rad", 5.68f, 0.0, nullptr},
      // 24 slots 15 mm wide above the wedge, 3 + 5 mm over the bore: the tooth middles there,
      // (DI + 2 x 8 mm) tan(7.5 degr) apart, hold the slot.
      {"STATOR_ASYN", "m.inside_diam", 0.011f, 15.0 / std::tan(pi / 24.0) - 2.0 * 8.0,
       " STATOR_ASYN: The slots and teeth do not fit the bore's circumference: m.inside_diam = "
       "0.011 mm, at least 105.7 mm ", true},
      // (Up to some 105 mm its teeth there are too thin for the mesh: the build fails, and
      // the fields tried are named. Before, the bore told was the hand figure, 97.94 mm, which
      // failed so when given back; 5.55 mm of STATOR_BG too.)
      {"STATOR_ASYN", "m.inside_diam", 110.0f, 0.0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.field + " = " + std::to_string(c.value));
    fresh();
    const TemplateRecord* record = find_template_record(c.name);
    ASSERT_NE(record, nullptr);
    int ierr = -5;
    build(*record, c.field, c.value, ierr);
    if (c.refusal == nullptr) {
      EXPECT_EQ(ierr, 0) << ::testing::PrintToString(messages);
      const test::MeshCheck m = test::expect_closed_mesh();
      EXPECT_GT(m.elements, 0);
      continue;
    }
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(get_numel(), 0);
    if (c.least == 0.0) {
      EXPECT_TRUE(said(c.refusal)) << ::testing::PrintToString(messages);
      continue;
    }
    EXPECT_EQ(messages, std::vector<std::string>{c.refusal});
    if (c.built_above) {
      test::expect_least_built_above(c.refusal, c.least);
    } else {
      test::expect_least_shown(c.refusal, c.least);
    }
    EXPECT_EQ(state().model.templates->passes_at_element_limit, 0);
    EXPECT_EQ(get_numnc(), 0);
  }
}

}  // namespace template_bounds_stators_test
}  // namespace quelm::model
