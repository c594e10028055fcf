// The remanence-function file reader of permanent magnets (".mgn").
#include "fuzz_input.h"
#include "model/materials/mgn_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  const std::string path = fuzz::input_file(data, size, "magnet.mgn");
  model::MagnetTables tables;
  std::string message;
  model::open_list_magn_file(path, tables, message);
  return 0;
}
