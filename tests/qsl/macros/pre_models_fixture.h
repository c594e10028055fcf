// A script context with a new model, for the `pre_models` back end and its readers; default
// variable sets of the readers under test.
#pragma once

#include <string>

#include "qsl/macros/reader_frame.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {

class PreModelsFixture : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run("new_model_force('t', 'readers')"), "");
  }
  // Runs pre_models(name): "" on success, else what the run wrote into the log (the script
  // error with its text).
  std::string pre_models(const std::string& name) { return logged("pre_models('" + name + "')"); }
  std::string logged(const std::string& code) {
    const std::size_t before = log().size();
    if (run(code).empty()) return "";
    return log().substr(before);
  }
};

// The default set of a macro: its fixture script (tests/fixtures/default_sets, the name with
// "/" and blanks as "_").
inline std::string default_set(std::string name) {
  for (char& c : name)
    if (c == '/' || c == ' ') c = '_';
  return quelm::test::read_file(quelm::test::fixture("default_sets/" + name + ".qsl"));
}

// The argument frame of a reader called directly, with the 80-character message of
// `pre_models`.
struct ReaderArgs {
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  int group = 0, entry = 0, status = 0;
  std::string message = std::string(80, ' ');
  ReaderCall call{par, gpar, ipar, group, entry, status, message, 80};
};

// The variables of STATOR_3: a 36-slot stator of 200 mm outer and 120 mm bore diameter, nine
// slots generated, linear iron.
inline const char* const kStator3Set =
    "m.yoke_diam = 200 m.inside_diam = 120 m.slot_height = 20 m.slot_h1 = 1 m.slot_h2 = 3 "
    "m.slot_width = 3 m.slot_r1 = 0 m.slot_r2 = 0 m.wedge_width1 = 8 m.wedge_width2 = 8 "
    "m.nodedist = 1 m.middle_line = 0 m.tooth_width = 0 m.slot_top_sh = 1 m.airgap = 1 "
    "m.tot_num_sl = 36 m.num_sl_gen = 9 m.zeroangl = 0 m.mcvkey_yoke = 'dummy'";

// The variables of STATOR_4 (no wedge curve).
inline const char* const kStator4Set =
    "m.yoke_diam = 200 m.slot_height = 15 m.slot_h1 = 0.8 m.slot_h2 = 1.5 m.slot_h3 = 2 "
    "m.slot_h4 = 3 m.inside_diam = 120 m.slot_r1 = 1 m.slot_width = 2.5 m.wedge_width1 = 4 "
    "m.wedge_width2 = 5 m.wedge_width3 = 6 m.num_layer = 2 m.nodedist = 1 m.airgap = 0.5 "
    "m.tot_num_sl = 36 m.num_sl_gen = 9 m.zeroangl = 0 m.el_order_ag = 1 "
    "m.mcvkey_yoke = 'dummy'";

}  // namespace quelm::qsl::test
