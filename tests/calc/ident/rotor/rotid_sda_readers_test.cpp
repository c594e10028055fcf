// The rotor identification's readers of the standard data file.
#include "calc/ident/rotor/rotid_sda_readers.h"

#include <gtest/gtest.h>

#include <string>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rotid_state.h"
#include "calc/solver/solver_control.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace rotid_sda_readers_test {
namespace {

void write_sda(const quelm::test::ScratchDir& dir, const std::string& body) {
  state().io.model_file->model_name = "rotor";
  quelm::test::write_file(dir.file("rotor.SDA"), "Eingabedaten\n" + body);
}

}  // namespace

TEST(RotidSdaReaders, MachineAndControlKeys) {
  quelm::test::ScratchDir dir;
  dir.enter();
  MachineParam& mp = *state().base.machine;
  mp.fc_radius = 0.07f;
  write_sda(dir,
            "#007\tMittlerer Luftspaltradius.......................[mm]:\t40.5\n"
            "001\tStrom......................................[A]:\t12.5\n"
            "010\tNutzahl:\t36.7\n"
            "012\tBerechnungsart:\t2\n"
            "013\tMaximale Anzahl an Iterationen:\t300\n"
            "014\tPermeabilitaet:\t2\n"
            "029\tDrehbereich:\t\n");
  RotidSdaValues v;
  ASSERT_EQ(read_standard_data_t(v), SdaFile::Read);
  EXPECT_FLOAT_EQ(mp.fc_radius, 0.07f);  // "#007" does not read
  EXPECT_FLOAT_EQ(v.i_max, 12.5f);
  EXPECT_EQ(mp.tot_num_slot, 36);
  EXPECT_EQ(state().calc.solver->maxit, 1);  // a linear run, whatever key 13 says
  EXPECT_EQ(state().calc.solver->permode, 1);
  EXPECT_FLOAT_EQ(v.k_slots, 1.0f);  // a line without value is skipped
  write_sda(dir, "007\tMittlerer Luftspaltradius.......................[mm]:\t0.405E+02\n");
  ASSERT_EQ(read_standard_data_t(v), SdaFile::Read);
  EXPECT_FLOAT_EQ(mp.fc_radius, 0.0405f);
}

// The slot count is the integer part of its value; one beyond the integers is held at their end,
// as the rounded settings are, instead of a conversion that has no defined result.
TEST(RotidSdaReaders, ASlotCountBeyondTheIntegersIsHeldAtTheirEnd) {
  quelm::test::ScratchDir dir;
  dir.enter();
  write_sda(dir, "010\tNutzahl:\t3e20\n");
  RotidSdaValues v;
  ASSERT_EQ(read_standard_data_t(v), SdaFile::Read);
  EXPECT_EQ(state().base.machine->tot_num_slot, 2147483520);
  write_sda(dir, "010\tNutzahl:\t-3e20\n");
  ASSERT_EQ(read_standard_data_t(v), SdaFile::Read);
  EXPECT_EQ(state().base.machine->tot_num_slot, -2147483520);
}

// The machine data hold the speed in 1/min, as the file gives it: 1500 stays 1500 (read as
// revolutions per second, 25, it stood in the protocol as 25 1/min).
TEST(RotidSdaReaders, AnalyticKeysTakeTheSpeedInTheMachineDatasOwnUnit) {
  quelm::test::ScratchDir dir;
  dir.enter();
  write_sda(dir, "114\tDrehzahl [1/min]:\t1500\n116\tLaenge [mm]:\t120\n110\tWindungen:\t10\n");
  RotidAnaParams ana{};
  ASSERT_EQ(read_standard_data_ana_t(ana), SdaFile::Read);
  EXPECT_FLOAT_EQ(state().base.machine->speed, 1500.0f);
  EXPECT_FLOAT_EQ(state().base.machine->arm_length, 120.0f);
  EXPECT_FLOAT_EQ(ana[8], 10.0f);
}

TEST(RotidSdaReaders, OrdersStartFromNoneInEveryRun) {
  quelm::test::ScratchDir dir;
  dir.enter();
  write_sda(dir, "201\tOrdnungen:\t4\n202\tO1:\t3\n203\tO2:\t5\n204\tO3:\t7\n205\tO4:\t9\n");
  ASSERT_EQ(read_standard_data_ow_t(), SdaFile::Read);
  const RotidState& r = rotid();
  EXPECT_EQ(r.n_orders, 4);
  EXPECT_EQ(r.nu_order[1], 3);
  EXPECT_EQ(r.nu_order[4], 9);
  write_sda(dir, "202\tO1:\t3\n");
  ASSERT_EQ(read_standard_data_ow_t(), SdaFile::Read);
  EXPECT_EQ(r.n_orders, 0);  // no key 201: the main field alone
}

}  // namespace rotid_sda_readers_test
}  // namespace quelm::calc
