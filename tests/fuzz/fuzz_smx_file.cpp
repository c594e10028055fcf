// The buffer file reader of the SM winding-matrix analysis (".SMX").
#include "calc/eval/smx_buffer_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  int unit = fuzz::input_unit(data, size, "matrix.SMX");
  if (unit == 0) return 0;
  calc::SmxFileHead head;
  std::string message;
  // Read or refused, either is an answer: the fuzzer looks for what else happens.
  (void)calc::rest_smxbuf(unit, head, message);
  fuzz::close_unit(unit);
  return 0;
}
