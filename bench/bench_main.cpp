// The benchmark program's entry. Every benchmark writes its models and files below the
// temporary directory (`temp_directory_path()`, TMPDIR); the program makes a folder of its own
// there ("quelm_bench-<pid>-XXXXXX"), points TMPDIR at it for itself and the workers it starts,
// and removes it with what is in it at the end. So two benchmark programs run at the same time
// never open each other's models, and nothing of a run is left behind.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder under the temporary directory; empty when none can be made.
fs::path make_scratch_folder() {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return {};
  std::string pattern =
      (base / ("quelm_bench-" + std::to_string(::getpid()) + "-XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) return {};
  return fs::path(buffer.data());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const fs::path scratch = make_scratch_folder();
  if (scratch.empty() || ::setenv("TMPDIR", scratch.c_str(), 1) != 0) {
    std::fprintf(stderr, "quelm_bench: no scratch folder in the temporary directory\n");
    return 1;
  }
  const fs::path start = fs::current_path();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Benchmarks may leave the working folder inside the scratch folder.
  std::error_code ec;
  fs::current_path(start, ec);
  fs::remove_all(scratch, ec);
  if (ec) {
    std::fprintf(stderr, "quelm_bench: could not remove %s: %s\n", scratch.c_str(),
                 ec.message().c_str());
    return 1;
  }
  return 0;
}
