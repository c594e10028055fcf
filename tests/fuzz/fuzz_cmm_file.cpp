// The commutator current file reader (".cmm") of the commutator-machine simulations, on a
// model of three windings (keys 1, 2, 3), as the file of the seeds names.
#include "calc/losses/commutator_current_file.h"
#include "fuzz_input.h"
#include "model/db/db_subregions_windings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  static const bool windings = [] {
    fuzz::setup_once();
    for (int k = 0; k < 3; ++k) {
      int wb = 0;
      model::nxt_wbkey(wb);
      model::WbFields w;
      w.nturns = 12.0f;
      w.cur_re = static_cast<float>(k);
      model::writ_wb(wb, w);
    }
    return true;
  }();
  (void)windings;
  std::string name = fuzz::input_file(data, size, "motor_2p.cmm");
  std::string message;
  // Read or refused, either is an answer: the fuzzer looks for what else happens.
  (void)calc::read_com_file(name, message);
  return 0;
}
