// The design file of the induction-machine design macro MAKRO_ASYN, read by line position.
#include <string>

#include "fuzz_input.h"
#include "calc/makro/makro_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  const std::string name = fuzz::input_file(data, size, "MAKRO_ASYN.dat");
  calc::MakroAsynInput in;
  std::string message;
  calc::read_makro_asyn_input(name, in, message);
  return 0;
}
