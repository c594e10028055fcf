// A template call that fails leaves the model exactly as it was at the call, whichever road the
// failure takes: a routine outside the template frame whose copies ran the element table full,
// a frame pass over the table's room, a band refused before anything is laid, a template's own
// refusal, each on an empty model and on a model that holds a part already.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "model/chains/ndchn_state.h"
#include "model/db/db_columns.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_records.h"

namespace quelm::model {
namespace failed_call_put_back_test {

// What a failed call may not change: the database's content (nodes, chains, elements,
// superelements, subregions, materials) and the template words the next part reads.
struct ModelPrint {
  std::uint64_t db = 0;
  int nodes = 0, chains = 0, elements = 0;
  std::array<std::int32_t, 2> marks{};
  std::array<std::int32_t, 3> band{};
  float airgap_height = 0.0f, airgap_step = 0.0f;
  bool operator==(const ModelPrint&) const = default;
};

ModelPrint model_print() {
  const TplGeomState& t = ndchn_state().tpl;
  return {db_fingerprint(db()), get_numnd(), get_numnc(), get_numel(),
          t.stator_rotor_present, t.airgap_band_flags, t.airgap_height_ref,
          t.airgap_angle_step};
}

class FailedCallPutBack : public test::TemplateFixture {
 protected:
  // The template of the dialog set with the air gap `gap_mm` over one pitch or the full circle.
  int call(const char* name, double gap_mm, bool full) {
    const TemplateRecord* rec = find_template_record(name);
    EXPECT_NE(rec, nullptr) << name;
    if (rec == nullptr) return -1;
    auto [par, gpar, ipar] = test::tpl_dialog_set(*rec);
    if (gap_mm > 0.0) {
      const TemplateField* gap = rec->field("m.airgap");
      par.at(static_cast<std::size_t>(gap->index - 1)) = static_cast<float>(gap_mm);
    }
    ipar[1] = full ? ipar[0] : 1;
    int ierr = 0;
    run_template(rec->routine, par, gpar, ipar, ierr);
    return ierr;
  }
};

TEST_F(FailedCallPutBack, AFailedCallLeavesTheModelAsItWas) {
  struct Case {
    const char* before;  // the part the model holds at the call (its dialog set), or none
    const char* name;
    double gap_mm;
    bool full;
    const char* refusal;  // the start of the call's last words
  } cases[] = {
      // Outside the frame: 24 pitches at a step of 0.01 degrees need 246480 elements; the
      // pitches laid before the copies failed stayed (10270 elements in an empty model).
      {nullptr, "STATOR_ASYN", 0.011, true, "Model limit reached: elements (70000 at most"},
      {"ROTOR_SR", "STATOR_ASYN", 0.011, true, "Model limit reached: elements (70000 at most"},
      // Routines the frame or its restoring wrapper run.
      {nullptr, "ROTOR_ASYN", 0.011, true, "Model limit reached: elements (70000 at most"},
      {nullptr, "STATOR_flswi", 0.011, true, "Model limit reached: elements (70000 at most"},
      // Refused before anything is laid.
      {nullptr, "STATOR_KS2", 0.011, true, "STATOR_KS2: The air-gap band does not fit"},
      {nullptr, "STATOR_KW", 0.011, false, "STATOR_KW: Size of airgap too small"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before ? c.before : "empty model") + ", then " + c.name);
    fresh();
    if (c.before != nullptr) {
      ASSERT_EQ(call(c.before, 0.0, false), 0);
      ASSERT_GT(get_numel(), 0);
    }
    messages.clear();
    const ModelPrint at_call = model_print();
    EXPECT_NE(call(c.name, c.gap_mm, c.full), 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find(c.refusal), std::string::npos) << messages.back();
    EXPECT_TRUE(model_print() == at_call) << "elements " << at_call.elements << " -> "
                                          << get_numel() << ", chains " << at_call.chains
                                          << " -> " << get_numnc();
  }
}

}  // namespace failed_call_put_back_test
}  // namespace quelm::model
