// The simulation file of the fast Ld/Lq identification ("ZOV", unformatted records): the load
// tables, the cogging series and the winding keys.
#include <string>

#include "calc/ident/template/zov_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  const std::string name = fuzz::input_file(data, size, "motor.ZOV");
  calc::ZovData zov;
  // Read or refused, either is an answer: the fuzzer looks for what else happens.
  (void)calc::read_zov_data(name, zov);
  return 0;
}
