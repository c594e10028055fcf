// The salient-pole rotor tests: a four-pole generator of 36 stator slots written as the
// "*.ein" and "*.FEM" files of the design program (or set straight into the model set), the
// soft-iron curve beside them, and a message sink that keeps the message line, the questions
// and the graphics message line, answering the questions from a list.
#pragma once

#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/sp_rotor_files.h"
#include "model/templates/sp_rotor_main.h"
#include "model/templates/template_fixture.h"
#include "support/test_support.h"

namespace quelm::model::test {

class SpMessageLog : public MessageSink {
 public:
  void write_mess(std::string_view text) override { said.emplace_back(text); }
  void write_mess_local(std::string_view) override {}
  void write_mess_at(int row, int column, int, std::string_view text) override {
    if (row == 24 && column == 75) progress.emplace_back(text);
  }
  void choice_dialog(std::string_view question, int, int& answer) override {
    asked.emplace_back(question);
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
  }
  std::vector<std::string> said, asked, progress;
  std::deque<int> answers;
};

// The machine by keyword; numbers as the design program writes them.
inline std::map<std::string, std::string> sp_base_machine() {
  return {
      {"UN", "6300."},    {"F1", "50."},      {"P", "2"},         {"N1", "36"},
      {"ZN1R", "10"},     {"WEITE1", "8"},    {"AZWEIG", "1"},    {"DA1", "1.0"},
      {"DI1", "0.7"},     {"LA1", "0.5"},     {"DELTAG", "0.004"}, {"BS1", "0.01"},
      {"BN1", "0.02"},    {"BN1S", "0.02"},   {"HS1", "0.002"},   {"HK1", "0.004"},
      {"HO1", "0.002"},   {"HCUO1", "0.03"},  {"HZW1", "0.002"},  {"HCUU1", "0.03"},
      {"WE2P", "50"},     {"HW2", "0.10"},    {"HJ2", "0.08"},    {"LJL", "0.5"},
      {"BPKO", "0.16"},   {"BPKU", "0.16"},   {"HPK", "0.12"},    {"LPK", "0.5"},
      {"HSCH", "0.07"},   {"LSCH", "0.5"},    {"SINUS", "0"},     {"ALPHA", "0.7"},
      {"BS3", "0.004"},   {"BN3", "0.012"},   {"BN3S", "0.012"},  {"HS3", "0.003"},
      {"H13", "0.006"},   {"H23", "0.01"},    {"H33", "0.006"},   {"N3", "24"},
      {"ALPHAX", "0."},   {"BW2", "0.04"},    {"COEFF_S", "1."},  {"COEFF_R", "1."},
      {"COEFF_D", "1."},  {"AL_D", "0.5"},
  };
}

class SpRotorTest : public TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    auto sink = std::make_unique<SpMessageLog>();
    log_ = sink.get();
    state().base.messages = std::move(sink);
    curve = dir_.file("M330.MC");
    quelm::test::write_file(curve, quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
    machine = sp_base_machine();
    for (const char* key : {"MAG_SZMAG", "MAG_SJMAG", "MAG_LZMAG", "MAG_LPKMAG", "MAG_LJMAG",
                            "MAG_WELLE"})
      machine[key] = curve;
    fem = {{"IE0", "120."}, {"XN", "12.5"}, {"LI", "0.5"}, {"IE_KS", "300."}};
  }
  SpRotorCommon& sp() { return *state().model.sp_rotor; }
  SpMessageLog& log() { return *log_; }

  // The keyword file: three blanks, the keyword, " = ", the value, " ! comment".
  std::string ein_text() const {
    std::string t = "  Salient-pole generator 6.3 kV\n\n";
    for (const auto& [key, value] : machine) t += "   " + key + " = " + value + " ! value\n";
    return t;
  }
  std::string fem_text() const {
    std::string t = " LEDRO transfer\n";
    for (const auto& [key, value] : fem) t += "   " + key + " = " + value + " ! from LEDRO\n";
    return t;
  }
  // Writes both files and reads them into the record; the status of the reading.
  int read_files(std::string& message, const std::string& name = "machine1.ein") {
    sp().sp_ein_file = dir_.file(name);
    quelm::test::write_file(sp().sp_ein_file, ein_text());
    quelm::test::write_file(sp_fem_path(sp().sp_ein_file), fem_text());
    sp_clear_target_set(sp());
    return sp_read_input_files(sp(), message);
  }
  // Files, reading and the run up to the chains; the status of the run.
  int run(std::string& message) {
    if (read_files(message) != 0) return -1;
    int status = 0;
    sp_rotor_main(status, message);
    return status;
  }
  bool said(std::string_view text) const {
    for (const std::string& m : log_->said)
      if (m == text) return true;
    return false;
  }
  bool said_prefix(std::string_view prefix) const {
    for (const std::string& m : log_->said)
      if (m.rfind(prefix, 0) == 0) return true;
    return false;
  }

  std::string curve;
  std::map<std::string, std::string> machine;
  std::map<std::string, std::string> fem;

 private:
  SpMessageLog* log_ = nullptr;
};

}  // namespace quelm::model::test
