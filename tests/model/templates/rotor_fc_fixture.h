// A Rotor_FC model for the tests of the template frame and of Rotor_FC: the argument record of a
// coarse 8-pole rotor, the captured messages and summary lines, and the element areas of the
// finished part by subregion.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "model/materials/magnet_defaults.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/transform/message_log.h"
#include "model/templates/rotor_fc_template.h"

namespace quelm::model::rotor_fc_fixture {

// Keeps the message texts and the summary lines of the template runs.
class FcMessages : public test::MessageLineLog {
 public:
  using MessageLineLog::MessageLineLog;
  void write_mess_at(int row, int, int attribute, std::string_view text) override {
    if (row == 23 && attribute == 5 && text.starts_with(" Airgap mesh width:"))
      summaries.emplace_back(text);
  }
  std::vector<std::string> summaries;
};

// An 8-pole rotor of 100 mm diameter with a coarse mesh (mm, as the argument record holds it).
struct FcRotor {
  TplPar par{20.0f, 8.0f, 50.0f, 2.0f, 2.0f, 1.0f, 4.0f, 6.0f, 12.0f, 4.0f,
             50.0f, 5.0f, 1.0f, 2.0f, 1.0f};
  TplGpar gpar{8.0f, 1.0f, 90.0f};
  TplIpar ipar{8, 1};
  int ierr = 0;

  double mm(int i) const { return par.at(static_cast<std::size_t>(i - 1)) * 0.001; }
  void set(int i, float v) { par.at(static_cast<std::size_t>(i - 1)) = v; }
  void poles(int total, int generated) {
    gpar[0] = static_cast<float>(total), gpar[1] = static_cast<float>(generated);
    ipar[0] = total, ipar[1] = generated;
  }
  void run() { nodechain_rotor_fc(par, gpar, ipar, ierr); }
};

// Area (m2) of the elements per subregion name and colour, and the magnet angles.
struct FcRegions {
  std::map<std::string, double> area_by_name;
  std::map<std::pair<std::string, int>, double> area_by_name_colour;
  double total = 0.0;
};

inline FcRegions regions() {
  FcRegions r;
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || t.sekey[u] <= 0) continue;
    int type = 0;
    const double a = test::element_area(test::corners_of(k, type));
    const int sr = db().se_table.srkey[static_cast<std::size_t>(t.sekey[u])];
    std::string name = "????";
    int colour = -1;
    if (sr > 0) {
      const auto& n = db().sr_table.name[static_cast<std::size_t>(sr)];
      name.assign(n.begin(), n.end());
      colour = db().sr_table.col[static_cast<std::size_t>(sr)];
    }
    r.area_by_name[name] += a;
    r.area_by_name_colour[{name, colour}] += a;
    r.total += a;
  }
  return r;
}

// A fresh program state with the message sink installed and meshing switched on.
class FcModel : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  void fresh() {
    reset_state();
    texts.clear();
    auto sink = std::make_unique<FcMessages>(texts);
    log = sink.get();
    state().base.messages = std::move(sink);
    control().ndchn_with_nodes = 1;
    state().model.magnet->remanence = 1.2f;
  }
  const std::string& summary() const { return log->summaries.back(); }
  std::vector<std::string> texts;
  FcMessages* log = nullptr;
};

}  // namespace quelm::model::rotor_fc_fixture
