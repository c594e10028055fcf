// The commutator current file as the PM characteristics rewrite it: its winding count read
// from the user's file, the phase angles and the series windings written back.
#include <string>

#include "calc/pmchar/corect_cmm_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  const std::string name = fuzz::input_file(data, size, "motor_2p.cmm");
  std::string text;
  // Read or refused, either is an answer: the fuzzer looks for what else happens.
  (void)calc::corect_cmm_file(name, text, 60);
  return 0;
}
