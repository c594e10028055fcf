// The section "Machine excitation:" against its gfortran reference: the first case that
// applies wins.
#include "calc/pmsim/write_machine_excitation.h"

#include <gtest/gtest.h>

#include <string>

#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace write_machine_excitation_test {
namespace {

TEST(MachineExcitation, TheFirstApplyingCaseIsWrittenAsTheReference) {
  quelm::test::ScratchDir dir;
  const std::string name = dir.file("excitation.txt");
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  struct Case {
    int magnets;
    float br;
    int rotor_winding, reluctance, se_flag;
    float se_current, excitation;
  };
  const Case cases[] = {
      // Magnets (a negative count too) win over a rotor winding and the rest.
      {-2, 1.23f, 1, 1, 1, 5.0f, 7.0f},
      {0, 1.23f, 1, 1, 1, 5.0f, 12.5f},
      {0, 1.23f, 0, 1, 1, 5.0f, 12.5f},
      // A current too large for its field is asterisks.
      {0, 1.23f, 0, 0, 1, 1.0e12f, 12.5f},
      {0, 1.23f, 0, 0, 0, 5.0f, 12.5f},
  };
  for (const Case& c : cases)
    write_machine_excitation(unit, c.magnets, c.br, c.rotor_winding, c.reluctance, c.se_flag,
                             c.se_current, c.excitation);
  io::file_close_keep(unit);
  EXPECT_EQ(quelm::test::file_difference(
                quelm::test::read_file(name),
                quelm::test::read_file(quelm::test::fixture("templates/machine_excitation.txt"))),
            "");
}

}  // namespace
}  // namespace write_machine_excitation_test
}  // namespace quelm::calc
