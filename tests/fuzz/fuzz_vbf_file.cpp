// The iron-loss list file reader (".vbf") of the curve menu, with the fit of the loss formula.
#include "model/materials/fe_loss_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  const std::string path = fuzz::input_file(data, size, "LOSS.vbf");
  int status = 0;
  std::string title;
  model::read_fe_loss_file(path, status, title);
  return 0;
}
