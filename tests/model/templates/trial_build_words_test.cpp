// A refused template call builds the template again on a copy of the model to find a value it
// can tell; those trial builds are no run of the designer's. Nothing they say reaches the
// message sink of the program (message line, screen rows, questions, the protocol file, the
// output-file question), nor standard output or error; the refusal itself and the words of
// the call's own build do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_records.h"
#include "model/templates/template_state.h"

namespace quelm::model {
namespace trial_build_words_test {

// Keeps every text the program hands its sink, and which of them came while a trial build was
// under way.
class WatchingSink : public MessageSink {
 public:
  void write_mess(std::string_view text) override { keep("message", text); }
  void write_mess_local(std::string_view text) override { keep("local", text); }
  void write_mess_at(int, int, int attribute, std::string_view text) override {
    if (attribute >= 0) keep("at", text);
  }
  void write_mess_row(std::string_view text) override { keep("row", text); }
  void choice_dialog(std::string_view question, int, int&) override { keep("question", question); }
  void ask_output_file(std::string& path, std::string_view, int& status) override {
    keep("output file", path);
    status = 1;
  }
  void ask_text_line(std::string& text) override { keep("text line", text); }
  void write_protocol_line(std::string_view text) override { keep("protocol", text); }

  std::vector<std::string> messages;
  std::vector<std::string> during_trials;

 private:
  void keep(const char* road, std::string_view text) {
    if (state().model.templates->trial_builds_under_way > 0)
      during_trials.push_back(std::string(road) + ": " + std::string(text));
    else if (std::string_view(road) == "message")
      messages.emplace_back(text);
  }
};

class TrialBuildWords : public test::TemplateFixture {};

TEST_F(TrialBuildWords, ARefusedCallSaysItsRefusalAndNoTrialBuildsWords) {
  struct Value {
    const char* field;
    double value;
  };
  const struct Case {
    const char* name;
    std::vector<Value> given;
    // Words of the refusal.
    const char* told;
    // Node chains laid with their nodes (where ROTOR_1 with a negative density switch asks
    // for the density of its chains).
    int chains_with_nodes = 0;
  } cases[] = {
      {"STATOR_ASYN", {{"m.inside_diam", 98.0}}, "m.slot_bns = 24 mm, at most"},
      {"STATOR_7", {{"m.slot_height", 100.0}}, "m.slot_height = 100 mm, at most"},
      {"ROTOR_3", {{"m.slot_height", 8.0}}, "m.slot_height = 8 mm, at most"},
      {"ROTOR_3", {{"m.rotor_rad", 18.0}}, "tried builds it"},
      {"STATOR_3", {{"m.tot_num_sl", 24.0}, {"m.num_sl_gen", 24.0}, {"m.tooth_width", 12.0}},
       "m.tooth_width = 12 mm, at most"},
      {"STATOR_1", {{"m.tooth_width", 7.0}}, "m.tooth_width = 7 mm, at most"},
      {"ROTOR_1", {{"m.nodedist", -1.0}, {"m.tooth_width", 6.0}}, "m.tooth_width = 6 mm, at most", 1},
  };
  for (const Case& c : cases) {
    std::string given = c.name;
    for (const Value& v : c.given) given += " " + std::string(v.field) + " = " + std::to_string(v.value);
    SCOPED_TRACE(given);
    const TemplateRecord* record = find_template_record(c.name);
    ASSERT_NE(record, nullptr);
    fresh();
    auto owned = std::make_unique<WatchingSink>();
    WatchingSink& sink = *owned;
    state().base.messages = std::move(owned);
    if (c.chains_with_nodes != 0) control().ndchn_with_nodes = c.chains_with_nodes;
    auto [par, gpar, ipar] = test::tpl_dialog_set(*record);
    for (const Value& v : c.given) {
      const TemplateField* f = record->field(v.field);
      ASSERT_NE(f, nullptr) << v.field;
      const auto k = static_cast<std::size_t>(f->index - 1);
      if (f->place == FieldPlace::Par) par.at(k) = static_cast<float>(v.value);
      if (f->place == FieldPlace::Gpar) gpar.at(k) = static_cast<float>(v.value);
      if (f->place == FieldPlace::Ipar) ipar.at(k) = static_cast<std::int32_t>(std::lround(v.value));
    }
    const std::int64_t builds_before = state().model.templates->trial_builds_made;
    int ierr = -5;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run_template(record->routine, par, gpar, ipar, ierr);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ierr, 1);
    // The call was searched by building it again.
    EXPECT_GT(state().model.templates->trial_builds_made, builds_before);
    EXPECT_EQ(state().model.templates->trial_builds_under_way, 0);
    for (const std::string& text : sink.during_trials) ADD_FAILURE() << "a trial said: " << text;
    // Every text went to the sink: nothing on the standard streams.
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_NE(sink.messages.back().find(c.told), std::string::npos) << sink.messages.back();
    // The program's own sink is back after the call.
    EXPECT_EQ(state().base.messages.get(), &sink);
  }
}

}  // namespace trial_build_words_test
}  // namespace quelm::model
