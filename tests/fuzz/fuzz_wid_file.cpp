// The winding exchange file reader (WID) of the windings functions menu.
#include "fuzz_input.h"
#include "model/windings/wid_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  int unit = fuzz::input_unit(data, size, "windings.WID");
  if (unit == 0) return 0;
  int machine_type = 0;
  model::read_wid_file(unit, machine_type);
  fuzz::close_unit(unit);
  return 0;
}
