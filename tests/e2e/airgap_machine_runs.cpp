/*
 * Runs scripts on top of the shared machine builders and collects the ring machine's printed
 * results into one record.
 */
#include "airgap_machine_runs.h"

namespace quelm::test {

ExampleRun run_airgap_script(ScratchDir& dir, const std::string& text,
                             const std::vector<std::string>& arguments) {
  // Setting exit_on_error first makes it cover loading the builders too.
  const std::string script = "exit_on_error = true\ndofile(\"" +
                             fixture("airgap/airgap_machines.qsl") + "\")\n" + text;
  return run_script(dir, "airgap_run.qsl", script, arguments);
}

RingPosition ring_printed(const std::string& log, const std::string& label, int theta) {
  return {theta, printed(log, label + "torque"), printed(log, label + "flux A"),
          printed(log, label + "flux B"), printed(log, label + "flux C")};
}

}  // namespace quelm::test
