// The operating-point file reader (".NTBI") of the fast loss calculation.
#include "calc/losses/operating_point_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  std::string name = fuzz::input_file(data, size, "points.NTBI");
  calc::OperatingPoints points;
  // Read or refused, either is an answer: the fuzzer looks for what else happens.
  (void)calc::open_ntbi_file(name, points);
  return 0;
}
