// The response file of the rotor identification ("<model>.RID" and ".RIQ" in the current
// directory, unformatted records of amplitude and phase) read back for the rotor impedance of
// one axis. The first input byte chooses the axis and the points per frequency.
#include <complex>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rotid_state.h"
#include "calc/ident/rotor/rotor_response.h"
#include "fuzz_input.h"
#include "io/files/model_file_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  static const bool ready = [] {
    fuzz::setup_once();
    fuzz::enter_scratch();
    state().io.model_file->model_name = "rotor";
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = 2;
    mp.npols_gen = 2;
    mp.arm_length = 100.0f;
    calc::RotidState& r = calc::rotid();
    r.nu_order[0] = 1;
    const std::size_t at = calc::RotidState::at(1, 1, 1);
    r.Lhd[at] = r.Lhq[at] = 0.01f;
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const int axis = (data[0] & 1) != 0 ? calc::kRotidAxisQ : calc::kRotidAxisD;
  const int n = 1 + (data[0] >> 1) % 16;
  fuzz::input_file(data + 1, size - 1, calc::rotid_response_file(axis));
  std::vector<double> frequencies{0.1, 1.0, 10.0, 50.0, 200.0};
  std::vector<std::complex<double>> z;
  calc::calc_fdf(axis, frequencies, n, 1, z);
  return 0;
}
