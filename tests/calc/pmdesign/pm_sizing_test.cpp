// The sizing of the PM machine pre-dimensioning: the full example, the outer-pole bore
// widening, the winding factors, the torque and voltage formulas, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/transform/message_log.h"
#include "support/test_support.h"
#include "calc/pmdesign/pm_design_file.h"
#include "calc/pmdesign/pm_dimensions.h"
#include "calc/pmdesign/pm_param_sets.h"
#include "calc/pmdesign/pm_sizing.h"

namespace quelm::calc {
namespace pm_sizing_test {
namespace {

constexpr const char* kCogging =
    " Number of slots Q and poles 2*p are not prime to each other -> cogging torque! ";

// The example machine: 10 kW, 400 V, 50 Hz, 4 poles, 3 phases, 36 slots.
model::TplPar example() {
  model::TplPar p{};
  const float v[] = {10, 400, 50, 2, 3, 36, 20, 1, 0.8f, 1.6f, 1.4f, 0, 2, 1,
                     90, 0.9f, 0.4f, 1, 1, 1.2f, 900, 80, 0.9f, 5, 1.5f, 1};
  for (std::size_t k = 0; k < std::size(v); ++k) p[k] = v[k];
  return p;
}

class PmSizing : public testing::Test {
 protected:
  void SetUp() override {
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  }
  std::vector<std::string> said;
};

TEST_F(PmSizing, TheExampleMachineHasItsDimensionsAndWinding) {
  PmDesign d;
  ASSERT_TRUE(pm_size_machine(example(), d));
  struct Case {
    const char* what;
    double got, want, tol;
  };
  const Case cases[] = {
      {"D mm", d.d * 1000.0, 137.16, 0.01},     {"T Nm", d.t, 63.662, 0.001},
      {"l mm", d.l * 1000.0, 107.72, 0.01},     {"Bd1 T", d.bd1, 0.9687, 0.0001},
      {"Ui V", d.ui, 207.85, 0.01},             {"PSI1 Vs", d.psi1, 0.0071564, 1e-7},
      {"IN A", d.in, 17.819, 0.001},            {"A A/m", d.a, 33746, 1.0},
      {"bds mm", d.bds * 1000.0, 5.98, 0.005},  {"As mm2", d.as * 1e6, 201.95, 0.01},
      {"hds mm", d.hds * 1000.0, 24.79, 0.005}, {"hy mm", d.hy * 1000.0, 23.73, 0.005},
      {"mmf A", d.mmf, 6282, 1.0},              {"hM mm", d.hm * 1000.0, 10.47, 0.005},
      {"Da1 mm", d.da1 * 1000.0, 234.18, 0.01}, {"Di2 mm", d.di2 * 1000.0, 62.57, 0.005},
      {"BMc T", d.bmc, 1.095, 0.001},           {"KW1", d.kw1, 0.9598, 0.0001},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, c.tol) << c.what;
  EXPECT_EQ(d.w1, 136);
  EXPECT_EQ(d.w, 9.0f);
  EXPECT_EQ(d.wsp0, 22);
  EXPECT_EQ(d.wsp, 22);
  EXPECT_EQ(d.cl, 0);
  EXPECT_EQ(d.nlay, 1);
  EXPECT_EQ(d.gq, 4);
  EXPECT_EQ(said, std::vector<std::string>{kCogging}) << "the cogging warning alone";
}

// The shear force density on the air-gap surface carries the torque; the induced voltage is
// that of the fundamental flux linked by w1 turns with the winding factor.
TEST_F(PmSizing, TorqueAndInducedVoltageFollowTheClassicalFormulas) {
  PmDesign d;
  ASSERT_TRUE(pm_size_machine(example(), d));
  const double fs = 20e3;
  const double torque = fs * M_PI * d.d * d.l * d.d / 2.0;
  EXPECT_NEAR(torque / d.t, 1.0, 0.005);
  const double ui = std::sqrt(2.0) * M_PI * 50.0 * d.w1 * d.kw1 * d.psi1;
  EXPECT_NEAR(ui / d.ui, 1.0, 0.005);
  EXPECT_NEAR(ui, 207.5, 0.5);
}

TEST_F(PmSizing, WindingFactorsAreTheZoneAndPitchFactors) {
  struct Case {
    float q, p, w;
    double kw1;
    int nlay, cl;
  };
  // Zone factor sin(pi/2m)/(q sin(pi/2mq)) times the pitch factor sin(W/taup pi/2).
  const Case cases[] = {
      {36, 2, 0, 0.5 / (3.0 * std::sin(M_PI / 18.0)), 1, 0},
      {12, 5, 1, std::sin(M_PI / 6.0) / (2.0 * std::sin(M_PI / 12.0)) * std::sin(M_PI / 2.4), 2, 1},
  };
  for (const Case& c : cases) {
    model::TplPar par = example();
    par[5] = c.q;
    par[3] = c.p;
    par[11] = c.w;
    PmDesign d;
    ASSERT_TRUE(pm_size_machine(par, d)) << c.q;
    EXPECT_NEAR(d.kw1, c.kw1, 1e-5) << c.q;
    EXPECT_EQ(d.nlay, c.nlay);
    EXPECT_EQ(d.cl, c.cl);
  }
  EXPECT_NEAR(0.5 / (3.0 * std::sin(M_PI / 18.0)), 0.9598, 1e-4);
  EXPECT_NEAR(std::sin(M_PI / 6.0) / (2.0 * std::sin(M_PI / 12.0)) * std::sin(M_PI / 2.4), 0.9330,
              1e-4);
}

TEST_F(PmSizing, AnOuterPoleMachineWidensItsBoreUntilTheSlotsFit) {
  model::TplPar par = example();
  par[17] = 2;
  PmDesign d;
  ASSERT_TRUE(pm_size_machine(par, d));
  EXPECT_EQ(d.enlargements, 145);
  EXPECT_NEAR(d.d * 1000.0, 282.7, 0.1);
  EXPECT_NEAR(d.l * 1000.0, 25.4, 0.1);
  EXPECT_EQ(d.w1, 281);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[1], " l/TauP < input data -> enlarge 2pl/(PI*Di) !");
}

TEST_F(PmSizing, ATeethRatioThatCannotFallStopsTheWidening) {
  model::TplPar par = example();
  par[17] = 2;
  par[8] = 1.5f;  // Bd/Bt above 0.9: the tooth at the slot bottom never gets narrow enough
  PmDesign d;
  EXPECT_FALSE(pm_size_machine(par, d));
  EXPECT_EQ(d.enlargements, kPmMaxEnlargements);
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.back().find("Bd/Bt too large"), std::string::npos) << said.back();
}

TEST_F(PmSizing, RefusedInputsSayWhyOrNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<std::pair<int, float>> change;  // par(k) := value
    const char* message;                        // nullptr: refused silently
  };
  const Case cases[] = {
      {{{1, 0.0f}}, "    PN = 0! Correct rated power input ! "},
      {{{2, nan}}, "    UN = 0! Correct rated voltage input ! "},
      {{{4, 0.5f}}, "    p = 0! Correct input for number of pole pairs ! "},
      {{{5, 0.9f}}, "    M1 = 0! Correct input for number of stator phases ! "},
      {{{6, -36.0f}}, "    Q = 0! Correct input for number of stator slots ! "},
      {{{11, 0.0f}}, "    By = 0! Correct input for yoke flux density ! "},
      {{{13, 0.0f}}, nullptr},
      {{{16, 0.0f}}, "    cos(phiN) = 0! Correct input for rated power factor ! "},
      {{{21, 0.0f}}, "    Hc <= 0! Correct input for coercive force of the magnet ! "},
      {{{24, -5.0f}}, "    J <= 0! Correct input for current density ! "},
      {{{19, 10.0f}}, "    IM not in 1..9! Correct input for magnet arrangement ! "},
      {{{5, 201.0f}}, " Number of Phases m <=  200 allowed! Try again:"},
      {{{5, 2.0f}, {6, 12.0f}}, " Number of slots and even Phases are not consistent! "},
      {{{6, 10.0f}, {4, 4.0f}, {12, 1.0f}}, " Number of slots and phases are not consistent! "},
  };
  for (const Case& c : cases) {
    said.clear();
    model::TplPar par = example();
    for (const auto& [k, v] : c.change) par[static_cast<std::size_t>(k - 1)] = v;
    PmDesign d;
    EXPECT_FALSE(pm_size_machine(par, d)) << c.change.front().first;
    if (c.message == nullptr) {
      EXPECT_TRUE(said.empty());
    } else {
      ASSERT_FALSE(said.empty()) << c.message;
      EXPECT_EQ(said.back(), c.message);
    }
  }
}

// The design file is written from the parameter sets read back: a set that cannot be read
// back fails the design (ierr 1, its refusal said) and leaves no design file. Before, the
// design file took the lines of the sets as they were and the design ended with ierr 0.
TEST_F(PmSizing, ASetNotReadBackFailsTheDesign) {
  quelm::test::ScratchDir dir;
  dir.enter();
  const std::string overlong((1u << 20) + 1, '1');
  struct Case {
    const char* what;
    std::string set_text;  // what the save dialog writes to the magnet sets ("-": nothing)
    int ierr;
    bool design_file;
  };
  const Case cases[] = {
      {"every set read back", "title\nline\n", 0, true},
      {"a magnet set with a line beyond the bound", "title\n" + overlong + "\n", 1, false},
      {"a magnet set not written", "-", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    said.clear();
    std::filesystem::remove(kPmDesignFile);
    PmDesignServices services;
    services.save_set = [&](const PmParamSet& set, std::string& path, std::string_view) {
      path = std::string(trimmed(set.proposed));
      const bool magnet = set.group != 1;  // the laminations are group 1
      if (!magnet) {
        quelm::test::write_file(path, "title\nline\n");
      } else if (c.set_text != "-") {
        quelm::test::write_file(path, c.set_text);
      } else {
        std::filesystem::remove(path);
      }
    };
    services.script_block = [](int, int, std::string_view, std::string_view) {};
    services.trace = [](std::string_view) {};
    model::TplPar par = example();
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    int ierr = -1;
    pm_dimensions(par, gpar, ipar, ierr, services);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(std::filesystem::exists(kPmDesignFile), c.design_file);
    if (c.ierr != 0) {
      ASSERT_FALSE(said.empty());
      EXPECT_NE(said.back().find(c.set_text == "-" ? "" : "is longer than 1048576 characters"),
                std::string::npos)
          << said.back();
    }
  }
}

}  // namespace
}  // namespace pm_sizing_test
}  // namespace quelm::calc
