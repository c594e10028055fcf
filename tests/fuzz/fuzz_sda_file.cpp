// The standard data file of the identifications (".SDA": numbered lines "key:<TAB>value"), as
// its readers take it: every readable record handed on, integers by their nearest value.
#include <map>
#include <string>

#include "calc/ident/template/sda_records.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  const std::string name = fuzz::input_file(data, size, "motor.SDA");
  std::map<int, int> integers;
  (void)calc::read_sda_records(
      name, [&](int key, float value) { integers[key] = calc::sda_nint(value); });
  return 0;
}
