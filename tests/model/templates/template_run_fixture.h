// A template run in a test: a fresh model with its work files in a scratch folder, the texts
// of the message line kept, and what the mesh holds at a point.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/program_state.h"
#include "io/files/file_units.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/transform/message_log.h"
#include "store/modelfile/model_file_open.h"
#include "support/test_support.h"

namespace quelm::model::test {

// Keeps the texts of the message line and the summary line (row 23, attribute 5).
class TemplateMessages : public MessageLineLog {
 public:
  using MessageLineLog::MessageLineLog;
  void write_mess_at(int row, int, int attribute, std::string_view text) override {
    if (row == 23 && attribute == 5) summary = std::string(text);
  }
  std::string summary;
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

// A fresh model (file `model_file`) for every run; `messages` and `log` see what it writes.
class TemplateRunTest : public ::testing::Test {
 protected:
  explicit TemplateRunTest(std::string model_file) : model_file_(std::move(model_file)) {}
  void SetUp() override {
    dir_.enter();
    fresh();
  }
  void fresh() {
    reset_state();
    messages.clear();
    auto sink = std::make_unique<TemplateMessages>(messages);
    log = sink.get();
    state().base.messages = std::move(sink);
    store::file_fem_open(model_file_, io::kModeNew, 1);
  }
  quelm::test::ScratchDir dir_;
  std::vector<std::string> messages;
  TemplateMessages* log = nullptr;

 private:
  std::string model_file_;
};

}  // namespace quelm::model::test
