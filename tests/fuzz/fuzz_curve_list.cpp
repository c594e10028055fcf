// The curve list file reader (a winding's current, flux or voltage over the rotor position or
// time) of the loss and current menus.
#include "calc/losses/curve_list_file.h"
#include "calc/losses/loss_state.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  const std::string path = fuzz::input_file(data, size, "curve.txt");
  calc::loss_state().input_files.list_files.clear();  // a run takes at most 100 list files
  std::string title;
  // Read or refused, either is an answer: the fuzzer looks for what else happens.
  (void)calc::open_list_file_direct(path, title);
  return 0;
}
