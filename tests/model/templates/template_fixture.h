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
  std::string summary;

 private:
  std::vector<std::string>& texts_;
};

class TemplateFixture : public ::testing::Test {
 protected:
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
    store::file_fem_open("rotor.I7", io::kModeNew, 1);
  }
  bool said(const std::string& text) const {
    for (const std::string& m : messages)
      if (m == text) return true;
    return false;
  }
  quelm::test::ScratchDir dir_;
  std::vector<std::string> messages;
  TemplateMessageLog* log = nullptr;
};

}  // namespace quelm::model::test
