// The IGES check and Global-section reader of the CAD exchange (delimiters, model space scale,
// unit flag); a stream of 80-byte records is read through its copy "cad.tmp" in the current
// directory, the scratch folder here.
#include <string>

#include "fuzz_input.h"
#include "io/files/file_units.h"
#include "model/cad/iges_global.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  fuzz::enter_scratch();
  const std::string name = fuzz::input_file(data, size, "part.igs");
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeOld, unit);
  if (unit <= 0) return 0;
  int flag = 0, status = 0;
  float scale = 0.0f;
  char parameter_delimiter = ',', record_delimiter = ';';
  std::string record, reason;
  if (!model::check_iges_format(unit, name, reason)) return 0;
  model::read_iges_global_par(unit, flag, scale, parameter_delimiter, record_delimiter, record,
                              status, reason, name);
  fuzz::close_unit(unit);
  return 0;
}
