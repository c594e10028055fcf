// The user's fragment of a result file in matrix-script syntax (".m"), copied after the
// results when the file is closed; both files are in the current directory.
#include <string>

#include "calc/ident/dqgrid/m_result_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  fuzz::enter_scratch();
  fuzz::input_file(data, size, "ld_lq2_in.m");
  int unit = 0;
  if (calc::open_m_result_file("ld_lq2.m", unit) != calc::kMFileOpened) return 0;
  (void)calc::close_m_result_file(unit, "ld_lq2_in.m", true);
  return 0;
}
