// The protocol of the rotor identification's Ld/Lq step on the slotless two-pole machine of
// examples/airgap_rotate.qsl (coarser meshes; linear iron, an isotropic rotor): the table of
// the identification states the machine of the records, its iron length in mm and its speed
// in 1/min (the field runs work per metre at 50 Hz), and its Ld and Lq are the static
// inductance Laa - Lab of the phases' flux linkages, its induced voltage that of the magnets'
// flux linkage at the given speed and length. The table adapted to other turns per coil comes
// after a line that names the change and its factors, and is that table times them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/ident/rotor/rotid_ldlq_step.h"
#include "calc/ident/template/ident_model_setup.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/magstat/field_calc_entry.h"
#include "io/files/dir_file_names.h"
#include "qsl/qsl_fixture.h"
#include "qsl/slotless_magnet_machine.h"
#include "store/buffers/work_buffers.h"
#include "support/test_support.h"

namespace quelm::calc::test {
namespace rotid_ldlq_protocol_test {

// The first row of numbers after the line that begins with `header`, from `from` on.
std::vector<double> row_after(const std::string& text, const std::string& header,
                              std::size_t from = 0) {
  std::vector<double> v;
  const std::size_t at = text.find(header, from);
  if (at == std::string::npos) return v;
  const char* p = text.c_str() + text.find('\n', at) + 1;
  char* end = nullptr;
  for (double x = std::strtod(p, &end); end != p; x = std::strtod(p, &end)) {
    v.push_back(x);
    p = end;
  }
  return v;
}

class RotidLdLqProtocol : public qsl::test::QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run(qsl::test::coarse_slotless_machine("0.9", "2.5")), "") << log();
    all_wdg_keys(phases_);
    ASSERT_EQ(phases_.size(), 3u);
  }
  // The step with the records of the machine (one rotor angle, 10 A peak on the d axis, the
  // middle of the inner gap ring, 500 mm, 1500 1/min, `turns` per coil); its status.
  int step(int turns) {
    RotidMachineRec machine;
    machine.rho_steps = 1;
    machine.pole_pairs = 1;
    machine.poles_model = 2;
    machine.slots = 6;
    machine.turns_per_coil = turns;
    machine.par_wdgs = 1;
    RotidOperatingRec operating;
    operating.current = static_cast<float>(10.0 / std::sqrt(2.0));
    operating.beta = 90.0f;
    operating.r_airgap = 26.25f;
    operating.length = 500.0f;
    operating.speed = 1500.0f;
    float phi_d = 0.0f, phi_q = 0.0f;
    std::int32_t t_start = 0;
    int result = -1;
    EXPECT_EQ(call([&] {
                result = ld_lq_ident_rot_id(phi_d, phi_q, t_start, machine, operating, 1);
              }),
              "");
    theta_d_ = phi_d;
    return result;
  }
  // The same step, done; the protocol.
  std::string identify(int turns) {
    EXPECT_EQ(step(turns), kRotidLdLqDone);
    return quelm::test::read_file("ldlq_iso.PFR2");
  }
  // The flux linkage (V s per metre) of every phase in the solution of the model as it stands.
  std::vector<double> linkages() {
    EXPECT_EQ(calc_field_mag().code, 0);
    std::vector<double> psi;
    for (const std::int32_t key : phases_) {
      int kind = 7;
      float re = 0.0f, im = 0.0f, cur = 0.0f, cur_im = 0.0f, turns = 0.0f;
      calc_flux_wdg(kind, key, re, im, cur, cur_im, turns);
      psi.push_back(re);
    }
    return psi;
  }
  std::vector<std::int32_t> phases_;
  float theta_d_ = 0.0f;
};

TEST_F(RotidLdLqProtocol, TheTableStatesTheMachineAndItsStaticInductances) {
  ASSERT_EQ(store::save_wrkbuf_fast(), 0);
  const std::string pfr2 = identify(100);  // the model's turns: nothing to adapt but the sum
  // The machine data of the records after the step.
  EXPECT_EQ(state().base.machine->speed, 1500.0f);
  EXPECT_EQ(state().base.machine->arm_length, 500.0f);
  const std::size_t table = pfr2.find("***** LD-LQ-Bestimmung *****");
  ASSERT_NE(table, std::string::npos) << pfr2;
  EXPECT_NE(pfr2.find("l =    500.0mm", table), std::string::npos) << pfr2;
  EXPECT_NE(pfr2.find("n =   1500.0 1/min", table), std::string::npos) << pfr2;
  EXPECT_EQ(pfr2.find("l =   1000.0mm"), std::string::npos) << pfr2;
  const std::vector<double> first = row_after(pfr2, "  I [A]       Bp [T]", table);
  ASSERT_EQ(first.size(), 7u) << pfr2;
  const double ld = first[2], lq = first[3];

  // The static inductance of the isotropic machine: Laa - Lab of one phase's unit current with
  // the magnets off, per mm of the whole machine (the model is the whole machine).
  ASSERT_EQ(store::rest_wrkbuf_fast(), 0);
  MagnetSave magnets;
  switch_magnets(kMagnetsOff, magnets);
  for (std::size_t k = 0; k < 3; ++k) set_wdg_curr_rec(k == 0 ? 1.0f : 0.0f, phases_[k]);
  const std::vector<double> unit = linkages();
  const double static_l = 0.001 * (unit[0] - unit[1]);
  ASSERT_GT(static_l, 0.0);
  EXPECT_NEAR(ld, static_l, 0.01 * static_l) << pfr2;
  EXPECT_NEAR(lq, static_l, 0.01 * static_l) << pfr2;

  // The induced voltage of the magnets at 1500 1/min and 500 mm: omega psi_d / sqrt 2, psi_d
  // the magnets' flux linkage on the d axis (per mm: 0.001 per metre).
  ASSERT_EQ(store::rest_wrkbuf_fast(), 0);
  for (std::size_t k = 0; k < 3; ++k) set_wdg_curr_rec(0.0f, phases_[k]);
  const std::vector<double> noload = linkages();
  double c = 0.0, cc = 0.0;
  for (std::size_t k = 0; k < 3; ++k) {
    float axis = 0.0f;
    calc_wdg_axis(phases_[k], axis);
    const double delta = axis - theta_d_;
    c += noload[k] * std::cos(delta);
    cc += std::cos(delta) * std::cos(delta);
  }
  const double psi_d = 0.001 * c / cc * 500.0;
  const double omega = 2.0 * M_PI * 1500.0 / 60.0;
  const std::vector<double> voltages = row_after(pfr2, "  Up [V] rms", table);
  ASSERT_EQ(voltages.size(), 5u) << pfr2;
  EXPECT_NEAR(voltages[0], omega * std::fabs(psi_d) / std::sqrt(2.0), 0.02 * voltages[0]) << pfr2;

  // The sum of the cross inductances is the one adaptation: named, and the table after it
  // that of the static inductances still. The current lies on the d axis: the cross terms
  // have no q current to be summed over, and the rotor's q field (the rest of a d axis that
  // the mesh puts a little off) is none to be summed over either.
  const std::size_t mitte = pfr2.find("***** Mitte *****");
  ASSERT_NE(mitte, std::string::npos);
  EXPECT_NE(pfr2.find("Gegeninduktivitaeten M, Mh in Ld, Lq, Lhd, Lhq eingerechnet", mitte),
            std::string::npos)
      << pfr2;
  EXPECT_EQ(pfr2.find("Windungen je Spule", mitte), std::string::npos) << pfr2;
  const std::vector<double> second = row_after(pfr2, "  I [A]       Bp [T]", mitte);
  ASSERT_EQ(second.size(), 7u) << pfr2;
  EXPECT_NEAR(second[0], first[0], 1e-3 * first[0]);
  EXPECT_NEAR(second[2], static_l, 0.01 * static_l);
  EXPECT_NEAR(second[3], static_l, 0.01 * static_l) << pfr2;
}

TEST_F(RotidLdLqProtocol, OtherTurnsPerCoilAreNamedWithTheirFactors) {
  ASSERT_EQ(store::save_wrkbuf_fast(), 0);
  const std::string pfr2 = identify(200);
  const std::size_t mitte = pfr2.find("***** Mitte *****");
  ASSERT_NE(mitte, std::string::npos) << pfr2;
  EXPECT_NE(pfr2.find("  Windungen je Spule: Modell  100.00, Maschine  200.00: I x  0.5000, "
                      "L x  4.0000",
                      mitte),
            std::string::npos)
      << pfr2;
  const std::vector<double> first = row_after(pfr2, "  I [A]       Bp [T]");
  const std::vector<double> second = row_after(pfr2, "  I [A]       Bp [T]", mitte);
  ASSERT_EQ(first.size(), 7u) << pfr2;
  ASSERT_EQ(second.size(), 7u) << pfr2;
  EXPECT_NEAR(second[0], 0.5 * first[0], 1e-3 * first[0]);
  // Ld, Lq (with the cross terms summed) and the d-axis leakage: one machine's.
  for (std::size_t k : {2u, 3u, 4u}) {
    EXPECT_NEAR(second[k], 4.0 * first[k], 0.02 * 4.0 * std::fabs(first[k]) + 1e-12) << k;
  }
  EXPECT_GT(first[4], 0.0);
  // The induced voltage of twice the turns: half the field current, four times the inductance.
  const std::vector<double> u1 = row_after(pfr2, "  Up [V] rms");
  const std::vector<double> u2 = row_after(pfr2, "  Up [V] rms", mitte);
  ASSERT_EQ(u1.size(), 5u);
  ASSERT_EQ(u2.size(), 5u);
  EXPECT_NEAR(u2[0], 2.0 * u1[0], 0.01 * u1[0]);
}

// The analytic evaluation reads the step's tables back from the VLT file: a file that cannot be
// made (a folder of its name stands there) fails the step instead of evaluating no tables, or
// those an earlier run left, as done.
TEST_F(RotidLdLqProtocol, ATableFileThatCannotBeMadeFailsTheStep) {
  ASSERT_EQ(store::save_wrkbuf_fast(), 0);
  const std::string vlt = io::file_name_curdir("VLT");
  std::filesystem::create_directory(vlt);
  quelm::test::write_file(vlt + "/keep", "x\n");
  EXPECT_EQ(step(100), kRotidLdLqFailed);
  EXPECT_TRUE(std::filesystem::is_directory(vlt));
}

}  // namespace rotid_ldlq_protocol_test
}  // namespace quelm::calc::test
