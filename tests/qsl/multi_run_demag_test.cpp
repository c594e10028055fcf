// The demagnetisation summary of a multi-position run on the small four-pole PM sector: the HC
// limit line of every current step in the protocol, the largest opposing field in the maxima
// table of the result values, the class totals in the demagnetisation row, and the magnet
// section of the result file fed by the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/losses/demag_check.h"
#include "calc/losses/loss_state.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multirun/multi_run.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_units.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "model/materials/loss_data.h"
#include "qsl_fixture.h"
#include "support/test_support.h"

namespace quelm::qsl::test {
namespace multi_run_demag_test {

constexpr const char* kPoc = "3\n1\n2\n3\n0\n240\n120\n180\nsin  \n0\n0\n";

class MultiRunDemag : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
    ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")\npm_poles(0, true)"), "");
    quelm::test::write_file(file("10p.poc"), kPoc);
    ASSERT_EQ(run("multi = {peakcurrent = 20, movepos0 = 0, movepos1 = 30, movesteps = 4, "
                  "speed = 1500}\n"
                  "model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, "
                  "skewsteps = 0, airgapdiameter = 52.5}"),
              "");
    ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  }
  // The run again on the records the command left, with its protocol lines and result file.
  void again(float allow_demagn, float hc_min) {
    state().calc.fe_contr->allow_demagn = allow_demagn;
    state().model.fe_loss->basind[6] = hc_min;
    protocol.clear();
    ASSERT_EQ(call([&] {
                int unit = 0;
                io::file_open(file("demag.BCH"), io::kFormText, io::kModeNew, unit);
                state().io.file_units->result_unit = unit;
                calc::MultiRunArgs args;
                args.write_file = 1;
                calc::MultiRunServices services;
                services.protocol = [&](std::string_view line) { protocol.emplace_back(line); };
                calc::calc_field_multi(args, services);
                EXPECT_EQ(args.status, 0) << args.message;
                std::string name;
                io::file_close(unit, name, 1, io::kModeNew);
                state().io.file_units->result_unit = 0;
              }),
              "");
    result = quelm::test::read_file(file("demag.BCH"));
  }
  std::vector<std::string> hc_lines() const {
    std::vector<std::string> found;
    for (const std::string& l : protocol)
      if (l.starts_with("HC_Limit :")) found.push_back(l);
    return found;
  }
  std::vector<std::string> protocol;
  std::string result;
};

TEST_F(MultiRunDemag, EachCurrentStepShowsItsHcLimitAndTheRunFeedsTheMagnetSection) {
  again(1.0f, -200.0f);
  const int positions = state().calc.multi_ctrl->num_move_pos;
  ASSERT_EQ(positions, 4);
  // One line per position and current step, 80 characters.
  const std::vector<std::string> lines = hc_lines();
  ASSERT_EQ(lines.size(), 4u);
  for (const std::string& l : lines) {
    EXPECT_EQ(l.size(), 80u);
    EXPECT_EQ(l.substr(0, 53), "HC_Limit : -200.00 [kA/m]     Magnets demagnetized:  ");
    EXPECT_EQ(l.substr(60, 5), "  [%]");
  }
  // Every cell of the maxima table holds the largest opposing field of the run.
  const calc::DemagArrays& d = *state().calc.demag;
  float largest = 0.0f;
  for (int p = 1; p <= positions; ++p)
    for (int m = 1; m <= calc::kDemagClasses; ++m)
      largest = std::max(largest, d.entmagn_h.at(p, 1, 1, 1, m));
  ASSERT_GT(largest, 0.0f);
  const std::array<float, 20>& maxima = state().calc.result_values->demag_maxima;
  for (const float v : maxima) EXPECT_FLOAT_EQ(v, largest);
  // The class totals of the last pass times the machine factor: the magnet area.
  const calc::CalcResults& r = *state().calc.results;
  EXPECT_GT(r.demag_row[0], 0.0f);
  // The magnet section, with the limit of the run and the magnet area of the check.
  EXPECT_NE(result.find("Magnet Data:"), std::string::npos);
  const std::size_t limit = result.find("Limit demagnetization Hx [kA/m]");
  ASSERT_NE(limit, std::string::npos);
  EXPECT_EQ(result.substr(limit, result.find('\n', limit) - limit).substr(40), "\t  -200.000");
  EXPECT_NE(result.find("Demagnetisation:"), std::string::npos);
}

// The demagnetisation results of the run (`post_models` "AV_DEMAGN": average, maximum, area)
// are the values of the last line of the magnet section: H av, H max and the share.
TEST_F(MultiRunDemag, TheRunSetsTheDemagnetisationResultsFromItsMagnetSection) {
  calc::CalcResultValues& v = *state().calc.result_values;
  v.av_demagn = v.max_demagn = v.area_demagn = -1.0f;
  again(1.0f, -200.0f);
  const std::size_t at = result.rfind("Situation of max. Demagnetization:");
  ASSERT_NE(at, std::string::npos) << result;
  std::vector<std::string> last;
  std::size_t line = result.find('\n', at);
  while (line != std::string::npos && line + 1 < result.size()) {
    const std::size_t next = result.find('\n', line + 1);
    const std::string row = result.substr(line + 1, next - line - 1);
    line = next;
    std::vector<std::string> cells;
    std::size_t from = 0;
    for (std::size_t tab; (tab = row.find('\t', from)) != std::string::npos; from = tab + 1)
      cells.push_back(row.substr(from, tab - from));
    cells.push_back(row.substr(from));
    if (cells.size() < 5) break;
    last = cells;
  }
  // Displacement, the currents of the three windings, H max, H av and the share.
  ASSERT_EQ(last.size(), 7u) << result.substr(at, 600);
  EXPECT_NEAR(v.max_demagn, std::stod(last[4]), 0.006);
  EXPECT_NEAR(v.av_demagn, std::stod(last[5]), 0.006);
  EXPECT_NEAR(v.area_demagn, std::stod(last[6]), 6e-5);
  EXPECT_NE(v.max_demagn, 0.0f);
  ASSERT_EQ(run("post_models('AV_DEMAGN', 'd')"), "");
  EXPECT_FLOAT_EQ(static_cast<float>(std::stod(eval("d[1]"))), v.av_demagn);
  EXPECT_FLOAT_EQ(static_cast<float>(std::stod(eval("d[2]"))), v.max_demagn);
  EXPECT_FLOAT_EQ(static_cast<float>(std::stod(eval("d[3]"))), v.area_demagn);
}

TEST_F(MultiRunDemag, WithoutIrreversibleDemagnetisationNoLineIsShown) {
  again(0.0f, 0.0f);
  EXPECT_TRUE(hc_lines().empty());
  // The maxima table is kept all the same.
  EXPECT_GT(state().calc.result_values->demag_maxima[0], 0.0f);
}

// The magnetisation magnitude of elements 1..n.
std::vector<float> magnitudes(const std::vector<std::pair<float, float>>& m) {
  std::vector<float> out;
  for (const auto& [a, b] : m) out.push_back(std::hypot(a, b));
  return out;
}

std::vector<std::pair<float, float>> model_magnetisation(int n) {
  const model::EleTable& el = model::db().ele_table;
  std::vector<std::pair<float, float>> m;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(n); ++k)
    m.emplace_back(el.mag_1[k], el.mag_2[k]);
  return m;
}

// A material buffer in memory in place of the work file: every save and read-back recorded.
struct BufferRecord {
  std::vector<std::vector<std::pair<float, float>>> saves;
  std::vector<int> restores;
  void install() {
    calc::MaterialBufferService& b = calc::loss_state().material_buffer;
    b.save = [this](int& n) {
      n = model::db().ele_table.hwm;
      saves.push_back(model_magnetisation(n));
      return 0;
    };
    b.restore = [this](int n) {
      restores.push_back(n);
      model::EleTable& el = model::db().ele_table;
      for (std::size_t k = 1; k <= static_cast<std::size_t>(n); ++k) {
        el.mag_1[k] = saves.back()[k - 1].first;
        el.mag_2[k] = saves.back()[k - 1].second;
      }
      return 0;
    };
  }
};

TEST_F(MultiRunDemag, DamagedMagnetsCarryFromStepToStepThroughTheMaterialBuffer) {
  BufferRecord buffer;
  buffer.install();
  const std::vector<std::vector<std::pair<float, float>>>& saves = buffer.saves;
  const std::vector<int>& restores = buffer.restores;
  const int hwm = model::db().ele_table.hwm;
  const std::vector<std::pair<float, float>> at_call = model_magnetisation(hwm);
  // A limit of 60 % of the coercive field: the magnets are damaged at every position.
  again(1.0f, 60.0f);
  const int positions = state().calc.multi_ctrl->num_move_pos;
  ASSERT_EQ(positions, 4);
  // Saved at the start, after every current step (one per position) and once more at the end.
  ASSERT_EQ(saves.size(), static_cast<std::size_t>(positions + 2));
  EXPECT_EQ(saves.front(), at_call);
  // Read back before every position after the first, never more elements than the model has.
  ASSERT_EQ(restores.size(), static_cast<std::size_t>(positions - 1));
  for (const int n : restores) EXPECT_LE(n, hwm);
  // The damage only grows: each step starts from the magnets the step before left. The buffer
  // holds them in the frame of the model at the call (the rotor's magnets turned back), so a
  // lowered magnet keeps the direction it had at the call.
  const std::vector<float> start = magnitudes(saves.front());
  std::vector<float> before = start;
  bool damaged = false;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(positions); ++i) {
    const std::vector<float> now = magnitudes(saves[i]);
    for (std::size_t k = 0; k < now.size() && k < before.size() && k < start.size(); ++k) {
      EXPECT_LE(now[k], before[k] * 1.0001f + 1e-3f) << "step " << i << ", element " << k + 1;
      damaged = damaged || now[k] < start[k] * 0.999f;
      if (start[k] > 0.0f && now[k] > 0.01f * start[k]) {
        const auto [a1, a2] = saves.front()[k];
        const auto [b1, b2] = saves[i][k];
        EXPECT_LT(std::fabs(a1 * b2 - a2 * b1), 2e-3f * start[k] * now[k])
            << "step " << i << ", element " << k + 1;
        EXPECT_GT(a1 * b1 + a2 * b2, 0.0f) << "step " << i << ", element " << k + 1;
      }
    }
    before = now;
  }
  EXPECT_TRUE(damaged);
  // At the end the model and the buffer hold the magnets as they were at the call.
  EXPECT_EQ(model_magnetisation(hwm), at_call);
  EXPECT_EQ(saves.back(), at_call);
}

// The share on the "HC_Limit :" line of a position is the area of the magnet elements that the
// check leaves below 95 % of the strongest remanence it met, over the whole magnet area: the
// magnetisation before and after each check are the buffer's saves. Once damage carries over,
// the lowered elements fall into other magnet classes of the next solve, and the share must
// still describe the one magnet. The result file's demagnetisation block repeats the last one.
TEST_F(MultiRunDemag, TheShareOfEachStepIsTheDemagnetisedPartOfTheMagnetArea) {
  BufferRecord buffer;
  buffer.install();
  again(1.0f, 60.0f);
  const int positions = state().calc.multi_ctrl->num_move_pos;
  const std::vector<std::string> lines = hc_lines();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(positions));
  ASSERT_EQ(buffer.saves.size(), static_cast<std::size_t>(positions + 2));
  std::vector<float> area;
  for (std::size_t k = 1; k < buffer.saves.front().size() + 1; ++k)
    area.push_back(model::calc_ele_area(model::db().ele_table.type[k], static_cast<int>(k)));
  float share = 0.0f;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(positions); ++i) {
    SCOPED_TRACE(i);
    const std::vector<float> before = magnitudes(buffer.saves[i - 1]);
    const std::vector<float> after = magnitudes(buffer.saves[i]);
    const float strongest = *std::max_element(before.begin(), before.end());
    double total = 0.0, damaged = 0.0;
    for (std::size_t k = 0; k < before.size(); ++k) {
      if (!(before[k] > 1e-5f)) continue;
      total += area[k];
      if (after[k] < 0.95f * strongest) damaged += area[k];
    }
    ASSERT_GT(total, 0.0);
    share = std::stof(lines[i - 1].substr(53, 7));
    EXPECT_NEAR(share, 100.0 * damaged / total, 0.02);
    for (int m = 1; m <= calc::kDemagClasses; ++m)
      EXPECT_LE(state().calc.demag->m95_entmag_h.at(static_cast<int>(i), 1, 1, 1, m), 100.0f);
  }
  EXPECT_GT(share, 0.0f);
  const std::string label = " Area demagnetized         % ";
  const std::size_t at = result.find(label);
  ASSERT_NE(at, std::string::npos);
  EXPECT_NEAR(std::stof(result.substr(at + label.size() + 1, 10)), share, 0.005f);
}

// A move past the pole pitch of the antiperiodic sector reverses the magnets of the moved model.
// A check that damages no magnet hands the buffer the magnets as they were at the call at every
// step, and the run gives the flux linkage of a run without the check at every position.
TEST_F(MultiRunDemag, UndamagedMagnetsStayAsTheyWerePastTheAntiperiodicSide) {
  ASSERT_EQ(run("multi = {peakcurrent = 0, movepos0 = 60, movepos1 = 150, movesteps = 4, "
                "speed = 1500}"),
            "");
  // The run of the script command over 60 to 150 degrees, and the flux linkage of the first
  // winding at its positions.
  const auto run_flux = [&](float allow_demagn, float hc_min) {
    state().calc.fe_contr->allow_demagn = allow_demagn;
    state().model.fe_loss->basind[6] = hc_min;
    EXPECT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    std::vector<float> f;
    for (int p = 1; p <= mc.num_move_pos; ++p)
      f.push_back(state().calc.multi_pos->results.flux_grid.at(p, 1, 1, 1));
    return f;
  };
  const std::vector<float> plain = run_flux(0.0f, 0.0f);
  ASSERT_EQ(plain.size(), 4u);
  EXPECT_NEAR(state().calc.multi_pos->results.pos_value[3] * 180.0 / 3.141592653589793, 150.0,
              1e-3);
  float peak = 0.0f;
  for (const float v : plain) peak = std::max(peak, std::fabs(v));
  ASSERT_GT(peak, 0.0f);

  BufferRecord buffer;
  buffer.install();
  const std::vector<std::pair<float, float>> at_call =
      model_magnetisation(model::db().ele_table.hwm);
  // A limit no opposing field reaches.
  const std::vector<float> checked = run_flux(1.0f, -1.0e5f);
  ASSERT_EQ(checked.size(), plain.size());
  for (std::size_t p = 0; p < plain.size(); ++p)
    EXPECT_NEAR(checked[p], plain[p], 1e-3f * peak) << "position " << p + 1;
  ASSERT_EQ(buffer.saves.size(), plain.size() + 2);
  for (std::size_t i = 0; i < buffer.saves.size(); ++i) {
    const std::vector<std::pair<float, float>>& m = buffer.saves[i];
    for (std::size_t k = 0; k < m.size() && k < at_call.size(); ++k) {
      ASSERT_NEAR(m[k].first, at_call[k].first, 1e-4f) << "save " << i << ", element " << k + 1;
      ASSERT_NEAR(m[k].second, at_call[k].second, 1e-4f) << "save " << i << ", element " << k + 1;
    }
  }
}

// Without demagnetisation the buffer is left alone.
TEST_F(MultiRunDemag, WithoutDemagnetisationTheMaterialBufferIsNotUsed) {
  int calls = 0;
  calc::MaterialBufferService& b = calc::loss_state().material_buffer;
  b.save = [&](int&) { return ++calls, 0; };
  b.restore = [&](int) { return ++calls, 0; };
  again(0.0f, 0.0f);
  EXPECT_EQ(calls, 0);
}

}  // namespace multi_run_demag_test
}  // namespace quelm::qsl::test
