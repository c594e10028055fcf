// The loss evaluation menu on a fake terminal, with pointer picks replayed: the frequency from
// the speed, the loss data edited in the mask, the kinds of area and the result file.
#include "ui/fe_losses_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../calc/losses/loss_fixture.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/loss_state.h"
#include "calc/multi/loss_arrays.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "io/files/file_units.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/materials/loss_data.h"
#include "model/materials/loss_scans.h"
#include "model/materials/mc_key_curves.h"
#include "model/runs/multi_ctrl.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace fe_losses_menu_test {
namespace {

const std::string kDown = "\x1b[B";
const std::string kKeepGroup(17, '\r');
// Leaves the menu: down to RETURN and take it.
const std::string kLeave = kDown + "\r";

class FeLossesMenu : public testing::Test {
 protected:
  void SetUp() override {
    term = quelm::test::install_fake_terminal();
    auto owned = std::make_unique<grf::test::ReplayedPicks>();
    picks = owned.get();
    grf::install_view_hooks(std::move(owned));
    control().coord_system = kCoordCartesian;
    control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
    MachineParam& m = *state().base.machine;
    m.speed = 3000.0f;
    m.num_pol_pair = 2;
    calc::test::set_test_iron_loss_data();
    // An iron square of 20 mm at 1.5 T: 8 elements.
    calc::test::RegionSpec spec;
    spec.size = 0.02f;
    spec.nu = 0.001f;
    iron = calc::test::add_region(spec, calc::test::uniform_field(1.5f, 0.0f));
    io::file_open(dir.file("losses.txt"), io::kFormText, io::kModeNew, unit);
  }
  std::string run(int area_type, const std::string& keys) {
    term->type(keys);
    fe_losses(npoly, xpoly, ypoly, unit, area_type, elements);
    io::file_close_keep(unit);
    unit = -1;
    return quelm::test::read_file(dir.file("losses.txt"));
  }
  // The value of the first result line that starts with `text`.
  static float result(const std::string& file, const std::string& text) {
    const std::size_t at = file.find(text);
    if (at == std::string::npos) return -1.0f;
    const std::size_t end = file.find('\n', at);
    const std::string line = file.substr(at, end - at);
    return std::stof(line.substr(line.rfind('\t') + 1));
  }
  static std::string mask_name() {
    std::string name;
    int placement = 0;
    msk::get_mask_on_screen(name, placement);
    return name;
  }
  // The seven loss positions of a run over a quarter turn of 15-degree steps, as it records
  // what it stores over them.
  static constexpr float kStep = 0.2618f;
  static constexpr calc::StoredPositions kSevenPositions{7, 0.0f, kStep, kStep * 6};
  static void set_seven_loss_positions() {
    calc::LossLists& l = *state().calc.loss_lists;
    l.loss_pos_count = 6;
    for (int p = 0; p <= 6; ++p) l.loss_pos_table[static_cast<std::size_t>(p)] = kStep * p;
  }
  // A rotating 1.5 T in the iron at the seven positions of simulation `sim` (current step 1).
  void store_rotating_iron_field(int sim) const {
    calc::LossArrays& a = *state().calc.loss_arrays;
    for (int e : iron.elements)
      for (int p = 1; p <= 7; ++p) {
        const double phase = 2.0 * kStep * (p - 1);
        a.el_fe_induction_1.at(e, p, 1, sim) = static_cast<std::int16_t>(1500.0 * std::cos(phase));
        a.el_fe_induction_2.at(e, p, 1, sim) = static_cast<std::int16_t>(1500.0 * std::sin(phase));
      }
    a.el_fe_induction_1.record_positions(1, sim, kSevenPositions);
    a.el_fe_induction_2.record_positions(1, sim, kSevenPositions);
  }
  // The menu's losses of the whole model for simulation 1 (said not evaluated for
  // `said_1`) and 2 (evaluated): the result file's line "<label>-Losses not evaluated: ..." and
  // the message row's "<label> losses not evaluated: <row_start>".
  void expect_said_not_evaluated(const std::string& label, const std::string& said_1,
                                 const std::string& row_start) {
    struct Case {
      int simulation;
      const char* keys;  // the simulation choice edited for 2
      bool said;
    };
    const Case cases[] = {{1, "", true}, {2, "\r", false}};
    const std::string line = label + "-Losses not evaluated: ";
    for (const Case& c : cases) {
      SCOPED_TRACE(c.simulation);
      calc::loss_state().sim_selection = c.simulation;
      term->output.clear();
      if (unit < 0) io::file_open(dir.file("losses.txt"), io::kFormText, io::kModeNew, unit);
      const std::string file = run(4, "\r\r" + std::string(c.keys) + "\r" + kKeepGroup + kLeave);
      if (label != "Iron") {
        EXPECT_EQ(file.find("Iron-Losses not evaluated"), std::string::npos) << file;
      }
      const std::size_t at = file.find(line);
      if (c.said) {
        ASSERT_NE(at, std::string::npos) << file;
        EXPECT_EQ(file.substr(at, file.find('\n', at) - at), line + said_1);
        EXPECT_NE(term->output.find(label + " losses not evaluated: " + row_start),
                  std::string::npos);
      } else {
        EXPECT_EQ(at, std::string::npos) << file;
      }
    }
  }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
  grf::test::ReplayedPicks* picks = nullptr;
  calc::test::Region iron;
  quelm::test::ScratchDir dir;
  int unit = -1;
  int npoly = 0;
  std::array<float, 10000> xpoly{}, ypoly{};
  std::vector<std::int32_t> elements;
};

// The results are printed with four digits (G12.4): compared to 5e-4.
// p = (ch r + cw r^2) rho ffactor at r = f / 50, over 4e-4 m^2 and 1 mm of length.
float iron_loss(float f, float ffactor) {
  const float r = f / 50.0f;
  return (4.0f * r + 2.0f * r * r) * 7600.0f * ffactor * 4e-4f * 0.001f;
}

TEST_F(FeLossesMenu, TheWholeModelAtTheFrequencyOfTheSpeed) {
  const std::string file = run(4, "\r\r" + kKeepGroup + kLeave);
  EXPECT_FLOAT_EQ(state().model.fe_loss->loss_frequency, 100.0f);
  // Nothing edited: the coefficients of set 1, the material factor 1.8 of the opened mask.
  EXPECT_EQ(state().model.fe_loss->override_on, 0);
  EXPECT_FLOAT_EQ(state().model.mc_key_curves->mck_fillf[1], 1.8f);
  EXPECT_EQ(file.rfind("Losses [W/mm]: in iron and conductors\n", 0), 0u) << file;
  EXPECT_NEAR(result(file, "Iron-Losses      [W/mm] in: \tRange          \t"), iron_loss(100.0f, 1.8f),
              5e-4f * iron_loss(100.0f, 1.8f));
  EXPECT_NE(file.find("Peak eff. C-Density [A/mm2] in SE  : "), std::string::npos);
  EXPECT_EQ(elements.size(), iron.elements.size());
}

// Without the movement word the frequency is the speed and the material factor 1, which
// switches the mask's coefficients on.
TEST_F(FeLossesMenu, WithoutMovementTheSpeedIsTheFrequency) {
  control().ctrl_word_block.set_integer(kWordMoveFlag, 0);
  state().base.machine->speed = 60.0f;
  const std::string file = run(4, "\r\r" + kKeepGroup + kLeave);
  EXPECT_FLOAT_EQ(state().model.fe_loss->loss_frequency, 60.0f);
  EXPECT_EQ(state().model.fe_loss->override_on, 1);
  EXPECT_FLOAT_EQ(state().model.fe_loss->override_coeffs.ffactor, 1.0f);
  EXPECT_NEAR(result(file, "Iron-Losses      [W/mm] in: "), iron_loss(60.0f, 1.0f),
              5e-4f * iron_loss(60.0f, 1.0f));
}

// The period of the movement sets the frequency of a translating model alone: a rotating model
// takes its pole pairs whatever period its movement has.
TEST_F(FeLossesMenu, OnlyATranslationTakesTheFrequencyFromItsPeriod) {
  struct Case {
    const char* what;
    int move_action;
    bool movement_flag;
    float speed, period;
    float frequency;
  } cases[] = {
      {"rotation with a movement of 90 degrees", 0, true, 3000.0f, 90.0f, 100.0f},
      {"translation of a script run, 30 mm at 3 m/s", 1, false, 3.0f, 30.0f, 100.0f},
      {"translation of the dialog, 20 mm at 1 m/s", 1, true, 1.0f, 20.0f, 50.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state().calc.multi_ctrl->move_action = c.move_action;
    state().calc.multi_ctrl->movement_flag = c.movement_flag;
    state().base.machine->speed = c.speed;
    state().base.machine->move_period = c.period;
    term->type(kLeave);
    int area_type = 4;
    fe_losses(npoly, xpoly, ypoly, unit, area_type, elements);
    EXPECT_NEAR(state().model.fe_loss->loss_frequency, c.frequency, 1e-4f * c.frequency);
  }
}

// A conductor value edited alone puts the mask's coefficients in use; the limits apply.
TEST_F(FeLossesMenu, EditingAConductorValueSwitchesTheOverrideOn) {
  const std::string group = std::string(9, '\r') + "0.5\r" + "\r" + "0.5\r" + std::string(5, '\r');
  run(4, "\r\r" + group + kLeave);
  const model::CuLossParams& cu = *state().model.cu_loss;
  EXPECT_EQ(state().model.fe_loss->override_on, 1);
  EXPECT_FLOAT_EQ(cu.cufilfact[1], 0.5f);
  EXPECT_FLOAT_EQ(cu.cuconduct[1], 5.6e7f);  // below 1 S/m
  EXPECT_FLOAT_EQ(state().model.fe_loss->override_coeffs.ffactor, 1.8f);
}

// The frequency typed into the mask is the one the losses are taken at, and the one kept.
TEST_F(FeLossesMenu, TheEditedFrequencyIsTheLossFrequency) {
  const std::string file = run(4, "\r\r" + std::string("50\r") + std::string(16, '\r') + kLeave);
  EXPECT_FLOAT_EQ(state().model.fe_loss->loss_frequency, 50.0f);
  EXPECT_NEAR(result(file, "Iron-Losses      [W/mm] in: \tRange          \t"), iron_loss(50.0f, 1.8f),
              5e-4f * iron_loss(50.0f, 1.8f));
}

// Picks one after another until the full stop: each superelement picked is one block.
TEST_F(FeLossesMenu, PickedSuperelementsUntilTheFullStop) {
  picks->pick(0.005f, 0.003f);
  picks->pick(0.015f, 0.012f);
  picks->pick(0.0f, 0.0f, 46);
  const std::string file = run(2, "\r\r" + kKeepGroup + kKeepGroup + kLeave);
  EXPECT_TRUE(picks->pending.empty());
  std::size_t blocks = 0;
  for (std::size_t at = file.find("\tSuperelement   \t"); at != std::string::npos;
       at = file.find("Iron-Losses      [W/mm] in: \tSuperelement   \t", at + 1))
    ++blocks;
  EXPECT_EQ(blocks, 2u) << file;
  EXPECT_EQ(file.find("Losses [W/mm]: in iron"), file.rfind("Losses [W/mm]: in iron"));  // one head
  EXPECT_NEAR(result(file, "Iron-Losses      [W/mm] in: \tSuperelement"), iron_loss(100.0f, 1.8f),
              5e-4f * iron_loss(100.0f, 1.8f));
}

// Any region: a winding is reported with its current, the iron by its superelement.
TEST_F(FeLossesMenu, AnyRegionTellsWindingsFromSuperelements) {
  calc::test::square_winding(-12.5f, 0.05f);
  picks->pick(0.055f, 0.105f);
  picks->pick(0.005f, 0.003f);
  picks->pick(0.0f, 0.0f, 46);
  const std::string file = run(1, "\r\r" + kKeepGroup + kKeepGroup + kLeave);
  EXPECT_NE(file.find("Conductor-Losses [W/mm] in: \tWinding        \t"), std::string::npos) << file;
  EXPECT_FLOAT_EQ(result(file, "Peak eff. Current [A]       in WD: "), 12.5f);
  EXPECT_NEAR(result(file, "Iron-Losses      [W/mm] in: \tSuperelement"), iron_loss(100.0f, 1.8f),
              5e-4f * iron_loss(100.0f, 1.8f));
  EXPECT_EQ(elements.size(), iron.elements.size());
}

// A polygon around the square takes all its elements; one of two points is dropped.
TEST_F(FeLossesMenu, PolygonRange) {
  struct Case {
    const char* what;
    std::vector<std::array<float, 2>> points;
    bool all;  // every element of the square, else none
    int npoly;
  } cases[] = {
      {"around the square", {{-0.001f, -0.001f}, {0.021f, -0.001f}, {0.021f, 0.021f}, {-0.001f, 0.021f}}, true, 4},
      {"two points", {{-0.001f, -0.001f}, {0.021f, 0.021f}}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& p : c.points) picks->pick(p[0], p[1]);
    picks->pick(0.0f, 0.0f, 46);
    npoly = 0;
    if (unit < 0) io::file_open(dir.file("losses.txt"), io::kFormText, io::kModeNew, unit);
    const std::string file = run(3, "\r\r" + kKeepGroup + kLeave);
    EXPECT_EQ(elements.size(), c.all ? iron.elements.size() : 0u);
    EXPECT_EQ(npoly, c.npoly);
    const float want = c.all ? iron_loss(100.0f, 1.8f) : 0.0f;
    EXPECT_NEAR(result(file, "Iron-Losses      [W/mm] in: \tRange"), want, 5e-4f * iron_loss(100.0f, 1.8f));
  }
}

// The currents and current densities a region reports per winding: the value after the label
// and the winding's key.
float winding_line(const std::string& file, const std::string& label, int key) {
  char tag[8];
  std::snprintf(tag, sizeof tag, "\t%3d\t", key);
  const std::size_t at = file.find(label + tag);
  if (at == std::string::npos) return -1.0f;
  const std::size_t end = file.find('\n', at);
  const std::string line = file.substr(at, end - at);
  return std::stof(line.substr(line.rfind('\t') + 1));
}

// A polygon and the whole model report the elements and the windings of the loss scans: each
// winding with its stored current and the current density of its turns. Winding 2's current
// was changed after its superelement took the current density of the solution.
TEST_F(FeLossesMenu, RangeAndTotalReportTheScannedElementsAndWindings) {
  const int w1 = calc::test::square_winding(12.5f, 0.05f);
  const int w2 = calc::test::square_winding(-7.0f, 0.07f);
  model::ModelDb& d = model::db();
  for (int wb : {w1, w2}) {
    std::vector<std::int32_t> subregions, superelements;
    model::get_wb_sr(wb, subregions);
    int sr = subregions.at(0);
    d.sr_table.curdir[static_cast<std::size_t>(sr)] = 1;
    model::get_sr_se(model::kByKey, sr, superelements);
    // 10 turns over 100 mm^2.
    d.se_table.curd_re[static_cast<std::size_t>(superelements.at(0))] =
        10.0f * d.wb_table.cur_re[static_cast<std::size_t>(wb)] / 1e-4f;
  }
  d.wb_table.cur_re[static_cast<std::size_t>(w2)] = -14.0f;
  const std::vector<float> around_x{-0.001f, 0.081f, 0.081f, -0.001f, -0.001f};
  const std::vector<float> around_y{-0.001f, -0.001f, 0.111f, 0.111f, -0.001f};
  struct Case {
    const char* what;
    int area_type;
  } cases[] = {{"polygon around the model", 3}, {"whole model", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model::LossScan scan;
    if (c.area_type == 3) {
      model::se_region_scan(around_x, around_y, 0, scan);
      for (std::size_t i = 0; i + 1 < around_x.size(); ++i) picks->pick(around_x[i], around_y[i]);
      picks->pick(0.0f, 0.0f, 46);
      npoly = 0;
    } else {
      model::se_total_scan(scan);
    }
    if (unit < 0) io::file_open(dir.file("losses.txt"), io::kFormText, io::kModeNew, unit);
    const std::string file = run(c.area_type, "\r\r" + kKeepGroup + kLeave);
    EXPECT_EQ(elements, scan.elements);
    ASSERT_EQ(scan.windings.size(), 2u);
    const float fill = state().model.cu_loss->cufilfact[1];
    for (const model::ScanWinding& w : scan.windings) {
      SCOPED_TRACE(w.key);
      EXPECT_NEAR(winding_line(file, "Peak Current [A] in Winding with Key: ", w.key), w.value_1,
                  5e-4f * std::fabs(w.value_1));
      const float density = std::fabs(w.scan_1) / fill;
      EXPECT_NEAR(winding_line(file, "Peak eff. C-Density [A/mm2] in Winding with Key: ", w.key),
                  density, 5e-4f * density);
    }
    // The density of the turns at the current edited: 10 x 14 A over 100 mm^2.
    EXPECT_NEAR(winding_line(file, "Peak eff. C-Density [A/mm2] in Winding with Key: ", w2),
                1.4f / fill, 1e-3f) << file;
  }
}

// A kept polygon: the question proposes a new one (Yes takes the picks); Cancel keeps it.
TEST_F(FeLossesMenu, KeptPolygonReusedOrDrawnAnew) {
  struct Case {
    const char* what;
    std::string answer;
    bool all;
    int npoly;
  } cases[] = {
      {"Yes: two new points are dropped", "\r", false, 0},
      {"Cancel: the kept polygon", " \r", true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float square[4][2] = {{-0.001f, -0.001f}, {0.021f, -0.001f}, {0.021f, 0.021f}, {-0.001f, 0.021f}};
    npoly = 4;
    for (int i = 0; i < 4; ++i) {
      xpoly[static_cast<std::size_t>(i)] = square[i][0];
      ypoly[static_cast<std::size_t>(i)] = square[i][1];
    }
    picks->pending.clear();
    picks->pick(0.0f, 0.0f);
    picks->pick(0.01f, 0.01f);
    picks->pick(0.0f, 0.0f, 46);
    if (unit < 0) io::file_open(dir.file("losses.txt"), io::kFormText, io::kModeNew, unit);
    run(3, "\r\r" + c.answer + kKeepGroup + kLeave);
    EXPECT_EQ(npoly, c.npoly);
    EXPECT_EQ(elements.size(), c.all ? iron.elements.size() : 0u);
  }
}

// After a multi-position run of three positions the mask with the simulations is used and the
// material factor starts from 1.
TEST_F(FeLossesMenu, StoredPositionsUseTheSimulationMask) {
  state().calc.loss_lists->loss_pos_count = 3;
  run(4, "\r\r\r" + kKeepGroup + kLeave);
  EXPECT_EQ(mask_name(), "MFFELOAR");
  EXPECT_FLOAT_EQ(state().model.mc_key_curves->mck_fillf[1], 1.0f);
  EXPECT_EQ(state().calc.loss_lists->loss_pos_count, 3);
  EXPECT_EQ(calc::loss_state().sim_selection, 1);
}

// After a first run under load of 7 positions the stores hold its load case (simulation 2) and
// nothing at no load (simulation 1), the simulation the menu starts with and shows alone: the
// iron losses of the whole model are not evaluated, and the result file and the message row
// say why (they read 0 W as a result). Simulation 2 is evaluated without a word.
TEST_F(FeLossesMenu, ASimulationTheRunDidNotStoreIsSaidNotEvaluated) {
  set_seven_loss_positions();
  ASSERT_EQ(calc::alloc_loss_arrays(7, 1, 3), calc::kAllocDone);
  store_rotating_iron_field(2);
  expect_said_not_evaluated("Iron", "no flux densities stored for simulation 1 (stored: 2)",
                            "no flux densities");
}

// A later run that lists more magnet elements reallocates the magnet arrays alone and keeps
// the element arrays: the simulation an earlier run stored keeps its flux densities in the
// element arrays and has none in the magnet arrays. Its iron losses are evaluated, its magnet
// losses are not, and the result file and the message row say so (0 W magnet loss without a
// word before). The simulation both arrays hold is evaluated without a word.
TEST_F(FeLossesMenu, MagnetLossesOfASimulationTheMagnetArraysDoNotHoldAreSaidNotEvaluated) {
  set_seven_loss_positions();
  calc::LossLists& l = *state().calc.loss_lists;
  calc::test::RegionSpec spec;
  spec.x0 = 0.05f;
  spec.size = 0.01f;
  spec.nu = 1.0f / 1.05f;
  spec.my = 1.2f;
  spec.se.conduc = 6.7e5f;
  const calc::test::Region magnet = calc::test::add_region(spec, calc::test::uniform_field(0.0f, 0.0f));
  l.magnet_se_count = 1;
  l.magnet_se_keys[0] = magnet.se;
  calc::set_magnet_ele_lists();
  ASSERT_EQ(calc::alloc_loss_arrays(7, 1, 3), calc::kAllocDone);
  // Iron at simulations 1 and 2, the magnets at 2 alone.
  store_rotating_iron_field(1);
  store_rotating_iron_field(2);
  calc::LossArrays& a = *state().calc.loss_arrays;
  for (int m = 1; m <= l.magnet_ele_count[0]; ++m)
    for (int p = 1; p <= 7; ++p)
      a.el_magn_induction_2.at(m, p, 1, 2) =
          static_cast<std::int16_t>(800.0 + 200.0 * std::cos(2.0 * kStep * (p - 1)));
  a.el_magn_induction_1.record_positions(1, 2, kSevenPositions);
  a.el_magn_induction_2.record_positions(1, 2, kSevenPositions);
  expect_said_not_evaluated("Magnet", "no magnet flux densities stored for simulation 1 (stored: 2)",
                            "no magnet flux densities");
}

}  // namespace
}  // namespace fe_losses_menu_test
}  // namespace quelm::ui
