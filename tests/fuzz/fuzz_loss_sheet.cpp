// The reader of a steel supplier's loss sheet (J(H) curve and specific losses) of the curve
// menu.
#include "calc/losses/supplier_loss_sheet.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  std::string name = fuzz::input_file(data, size, "M330-50A.txt");
  std::string title, comment;
  model::McCurveData::Curve h{}, b{};
  // Read or refused, either is an answer: the fuzzer looks for what else happens.
  (void)calc::open_list_file_thyss(name, title, comment, 30, h, b);
  return 0;
}
