// A command file of the command line (QCL), run as `qcl file` runs it: each line echoed,
// parsed and executed on a model that starts empty for every input, in the scratch folder
// (where a command that writes a file writes it). The run's output goes nowhere.
#include <algorithm>
#include <string>

#include "fuzz_input.h"
#include "model/db/model_db.h"
#include "qsl/qcl/qcl_loop.h"
#include "qsl/qcl/qcl_types.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_state.h"
#include "store/defaults/db_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  static const bool ready = [] {
    fuzz::setup_once();
    fuzz::enter_scratch();
    qsl::QslState& q = qsl::qsl_state();
    q.print_switch = 0;  // no output of the runtime
    qsl::qsl_context_create(q.context);
    return true;
  }();
  (void)ready;
  // The model the last input built is cleared (over the tables' capacities: only when it holds
  // anything, so that the inputs that build nothing run fast).
  const auto& counters = model::db().db_counters;
  if (std::any_of(counters.begin(), counters.end(), [](std::int32_t n) { return n != 0; }))
    store::init_counters();
  const std::string name = fuzz::input_file(data, size, "commands.qcl");
  try {
    std::string message;
    qsl::exec_qcl_file(name, message);
  } catch (const qsl::CommandException&) {
    // A command file the loop reports ("Error: ...") and ends.
  }
  return 0;
}
