#include "example_runs.h"

#include <cmath>
#include <cstdlib>

namespace quelm::test {
namespace {

ExampleRun run_batch(ScratchDir& dir, const std::string& script,
                     const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {"-b", script};
  args.insert(args.end(), arguments.begin(), arguments.end());
  ExampleRun run;
  run.result = run_quelm(args, dir.path().string());
  run.log = read_file(dir.file("QUELM-QSL.log"));
  return run;
}

}  // namespace

ExampleRun run_example(ScratchDir& dir, const std::string& name,
                       const std::vector<std::string>& arguments) {
  return run_batch(dir, std::string(QUELM_SOURCE_DIR) + "/examples/" + name, arguments);
}

ExampleRun run_script(ScratchDir& dir, const std::string& name, const std::string& text,
                      const std::vector<std::string>& arguments) {
  write_file(dir.file(name), text);
  return run_batch(dir, dir.file(name), arguments);
}

double printed(const std::string& log, const std::string& label) {
  const std::size_t at = log.find(label);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(log.c_str() + at + label.size(), nullptr);
}

std::string printed_line(const std::string& log, const std::string& label) {
  std::size_t at = log.find(label);
  while (at != std::string::npos && at != 0 && log[at - 1] != '\n') at = log.find(label, at + 1);
  if (at == std::string::npos) return "";
  return log.substr(at, log.find('\n', at) - at);
}

}  // namespace quelm::test
