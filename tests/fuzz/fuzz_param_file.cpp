// The parameter file reader (binary ".A7" and text ".A7A"); the first byte of the input chooses
// the form, the rest is the file.
#include "base/program_state.h"
#include "fuzz_input.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "store/modelfile/param_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  if (size < 1) return 0;
  const bool binary = (data[0] & 1) != 0;
  const std::string path = fuzz::input_file(data + 1, size - 1, binary ? "model.A7" : "model.A7A");
  io::FileUnits& units = *state().io.file_units;
  state().io.file_dir_table->model_input_form = binary ? io::kFileFormBinary : 0;
  int unit = 0;
  io::file_open(path, binary ? io::kFormBinary : io::kFormText, io::kModeOld, unit);
  if (unit <= 0) return 0;
  units.param_unit = unit;
  store::rest_par();
  std::string closed;
  io::file_close(unit, closed, 1, 1);
  units.param_unit = 0;
  return 0;
}
