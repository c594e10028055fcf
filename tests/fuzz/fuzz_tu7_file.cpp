// The model key list of a turbogenerator (".TU7"): the fields the build recorded, read into a
// copy of the record.
#include <string>

#include "fuzz_input.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_model_key_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  static const model::SmModelCommon start = model::sm();
  const std::string name = fuzz::input_file(data, size, "model.TU7");
  model::SmModelCommon into = start;
  int status = 0;
  std::string message;
  model::sm_read_model_key_list(name, into, status, message);
  return 0;
}
