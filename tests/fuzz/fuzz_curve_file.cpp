// The magnetisation-curve file reader of the curve store (binary ".MC" and text ".MCA"); the
// first byte of the input chooses the form, the rest is the file.
#include "fuzz_input.h"
#include "io/files/file_units.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  if (size < 1) return 0;
  const bool binary = (data[0] & 1) != 0;
  const std::string path = fuzz::input_file(data + 1, size - 1, binary ? "curve.MC" : "curve.MCA");
  int unit = model::open_mc_file(path);
  if (unit <= 0) return 0;
  model::manage_mc_data(model::kMcRead, unit, model::mc_curve_data().mc_file_form);
  std::string closed;
  io::file_close(unit, closed, 1, 1);
  return 0;
}
