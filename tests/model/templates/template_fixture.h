// The fixture of the template tests: a fresh program state with its model file in a scratch
// folder, and a message sink that keeps the texts of the message line and of the warning row
// and the summary line of the mask.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/templates/template_args.h"
#include "model/templates/template_records.h"
#include "store/modelfile/model_file_open.h"
#include "support/test_support.h"

namespace quelm::model::test {

class TemplateMessageLog : public MessageSink {
 public:
  explicit TemplateMessageLog(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }
  void write_mess_local(std::string_view) override {}
  // Row 24 holds the warnings and corrections, row 23 the summary of the run.
  void write_mess_at(int row, int, int attribute, std::string_view text) override {
    if (row == 24) texts_.emplace_back(text);
    if (row == 23 && attribute == 5) summary = std::string(text);
  }
  // The questions asked, each answered with `answer` (0 keeps the proposal).
  void choice_dialog(std::string_view question, int, int& given) override {
    questions.emplace_back(question);
    if (answer != 0) given = answer;
  }
  std::string summary;
  std::vector<std::string> questions;
  int answer = 0;

 private:
  std::vector<std::string>& texts_;
};

// The superelement, subregion, subregion colour and reluctivity of the element at a point.
struct MeshRegion {
  int se = 0;
  int sr = 0;
  int sr_colour = 0;
  float reluc = 0.0f;
};

inline MeshRegion mesh_region_at(float x, float y) {
  MeshRegion r;
  int ele = 0, status = 0;
  find_ele_at_xy(x, y, ele, status);
  if (ele <= 0) return r;
  const auto e = static_cast<std::size_t>(ele);
  r.se = db().ele_table.sekey[e];
  r.reluc = db().ele_table.reluc_1[e];
  if (r.se > 0) r.sr = db().se_table.srkey[static_cast<std::size_t>(r.se)];
  if (r.sr > 0) r.sr_colour = db().sr_table.col[static_cast<std::size_t>(r.sr)];
  return r;
}

// The argument records of a template's dialog set: every field's starting value in its place.
struct TplDialogSet {
  TplPar par{};
  TplGpar gpar{};
  TplIpar ipar{};
};

inline TplDialogSet tpl_dialog_set(const TemplateRecord& record) {
  TplDialogSet set;
  for (const TemplateField& f : record.fields) {
    if (!f.has_start()) continue;
    const auto k = static_cast<std::size_t>(f.index - 1);
    if (f.place == FieldPlace::Par) set.par.at(k) = f.start;
    if (f.place == FieldPlace::Gpar) set.gpar.at(k) = f.start;
    if (f.place == FieldPlace::Ipar) set.ipar.at(k) = static_cast<std::int32_t>(f.start);
  }
  return set;
}

// The "at least" bound a refusal shows is the hand figure `least`, rounded up to the hundredth.
inline void expect_least_shown(const std::string& refusal, double least) {
  const auto at = refusal.rfind("least ");
  ASSERT_NE(at, std::string::npos) << refusal;
  const double shown = std::stod(refusal.substr(at + 6));
  EXPECT_GE(shown, least) << refusal;
  EXPECT_LT(shown, least + 0.01) << refusal;
}

// The "at least" bound a refusal shows lies above the hand figure `least` rounded up to the
// hundredth: the template does not build there, and the value told is the nearest it builds at.
inline void expect_least_built_above(const std::string& refusal, double least) {
  const auto at = refusal.find("least ");
  ASSERT_NE(at, std::string::npos) << refusal;
  const double shown = std::stod(refusal.substr(at + 6));
  EXPECT_GE(shown, least + 0.01) << refusal;
}

// A fresh model (file `model_file`) for every run; `messages` and `log` see what it writes.
class TemplateFixture : public ::testing::Test {
 protected:
  explicit TemplateFixture(std::string model_file = "rotor.I7")
      : model_file_(std::move(model_file)) {}
  void SetUp() override {
    dir_.enter();
    fresh();
  }
  void fresh() {
    reset_state();
    messages.clear();
    auto sink = std::make_unique<TemplateMessageLog>(messages);
    log = sink.get();
    state().base.messages = std::move(sink);
    store::file_fem_open(model_file_, io::kModeNew, 1);
  }
  bool said(const std::string& text) const {
    for (const std::string& m : messages)
      if (m == text) return true;
    return false;
  }
  quelm::test::ScratchDir dir_;
  std::vector<std::string> messages;
  TemplateMessageLog* log = nullptr;

 private:
  std::string model_file_;
};

}  // namespace quelm::model::test
