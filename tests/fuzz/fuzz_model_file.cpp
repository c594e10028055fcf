// The model file reader (binary records ".I7" and text ".I7A"); the first byte of the input
// chooses the form, the rest is the file.
#include "base/errors.h"
#include "fuzz_input.h"
#include "io/files/file_dirs.h"
#include "store/modelfile/model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quelm::fuzz::setup_once();
  if (size < 1) return 0;
  const bool binary = (data[0] & 1) != 0;
  const std::string path = quelm::fuzz::input_file(data + 1, size - 1, binary ? "I7" : "I7A");
  try {
    quelm::store::read_model_file(path, binary ? quelm::io::kFileFormBinary : 0);
  } catch (const quelm::ProgramStop& stop) {
    // A model beyond the capacities ends a batch run by design; any other stop is a finding.
    if (stop.type() != "ProgramStop" || stop.message() != quelm::store::kModelTooLargeText) throw;
  }
  return 0;
}
