// The factor table of the fundamental-wave stator (".GWS", unformatted records).
#include <string>

#include "calc/ident/template/gws_table.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  const std::string name = fuzz::input_file(data, size, "motor.GWS");
  calc::GwsTable table;
  calc::read_gws_table(name, table);
  return 0;
}
