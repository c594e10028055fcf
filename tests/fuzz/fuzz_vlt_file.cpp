// The simulation file of the rotor identification ("<model>.VLT" in the current directory,
// unformatted records) read back for its fast analytic calculation.
#include <string>

#include "base/program_state.h"
#include "calc/ident/rotor/rotid_fast_analytic.h"
#include "fuzz_input.h"
#include "io/files/model_file_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  static const bool ready = [] {
    fuzz::setup_once();
    fuzz::enter_scratch();
    state().io.model_file->model_name = "vlt_small";
    return true;
  }();
  (void)ready;
  fuzz::input_file(data, size, "vlt_small.VLT");
  calc::VltData vlt;
  // Read or refused, either is an answer: the fuzzer looks for what else happens.
  (void)calc::read_vlt_data_t(vlt);
  return 0;
}
