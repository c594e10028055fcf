// A binary curve file of the older layout (up to five curves in five long records), converted
// into files of the current layout in the current directory, the scratch folder here.
#include <string>

#include "fuzz_input.h"
#include "model/materials/mc_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  fuzz::enter_scratch();
  std::string name = fuzz::input_file(data, size, "OLDFMT.MC");
  int status = 0;
  model::convert_mc(name, 1, status);
  return 0;
}
