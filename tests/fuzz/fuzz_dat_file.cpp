// The key file of a turbogenerator (".DAT"): its 222 lines read by position into a copy of the
// record, with the notes of the values their fields cut or scale.
#include <string>

#include "fuzz_input.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  static const model::SmModelCommon start = model::sm();
  const std::string name = fuzz::input_file(data, size, "TG2P.DAT");
  model::SmModelCommon into = start;
  model::sm_read_key_file(name, into);
  return 0;
}
