// The current-waveform file reader (".poc").
#include "fuzz_input.h"
#include "model/windings/poc_file.h"

// Passes the whole input on, with no byte set aside as a selector; status and message go unread,
// so refused files end normally.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  const std::string path = fuzz::input_file(data, size, "currents.poc");
  model::PocFileData poc;
  int status = 0;
  std::string message;
  model::read_poc_file(path, 0, 0, poc, status, message);
  return 0;
}
