// The turbogenerator model built from its key file: the two-pole machine of
// examples/turbo/TG2P.DAT (48 stator slots) and a variant of 72 stator slots (coil pitch 30),
// each with the build time, its nodes and elements; and one nonlinear solution of the TG2P
// model with a field current of 800 A (the no-load current).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/turbo/sm_run_steps.h"
#include "model/db/model_db.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_build.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_strand_windings.h"

namespace {

using namespace quelm;

class Quiet : public MessageSink {
 public:
  void write_mess(std::string_view) override {}
};

std::string source(const char* rel) { return std::string(QUELM_SOURCE_DIR) + "/" + rel; }

// A scratch folder for the key list of the build.
std::filesystem::path scratch() {
  const auto dir = std::filesystem::temp_directory_path() / "quelm_turbo_bench";
  std::filesystem::create_directories(dir);
  return dir;
}

// Builds the model of TG2P, or of its variant of `slots` stator slots.
bool build(int slots) {
  reset_state();
  state().base.messages = std::make_unique<Quiet>();
  std::filesystem::current_path(scratch());
  model::SmModelCommon& r = model::sm();
  r.dat_file_name = blank_pad(source("examples/turbo/TG2P.DAT"), model::kSmDatNameLength);
  if (slots != 48) {
    int ok = 0;
    model::inputf(ok);
    r.NNS = slots;
    r.WISCH = slots * 20 / 48;
    std::string message;
    const std::string name = (scratch() / "VARIANT.DAT").string();
    model::sm_write_key_file(name, r, message);
    r.dat_file_name = blank_pad(name, model::kSmDatNameLength);
  }
  const std::vector<std::string> names(4, source("examples/M330.MC"));
  int status = 0, done = 0;
  model::sm_modell_erzeugen(names, true, status, done);
  return done == 1;
}

void BM_TurboModelBuild(benchmark::State& state) {
  const int slots = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (!build(slots)) state.SkipWithError("the model was not built");
  }
  state.counters["nodes"] = model::db().db_counters[model::NUMND];
  state.counters["elements"] = model::db().db_counters[model::NUMEL];
}
BENCHMARK(BM_TurboModelBuild)->Arg(48)->Arg(72)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TurboNoLoadSolution(benchmark::State& state) {
  if (!build(48)) {
    state.SkipWithError("the model was not built");
    return;
  }
  model::sm().field_current = 800.0f;
  model::sm().stator_current = 0.0f;
  std::array<int, model::kSmStrands> drive;
  drive.fill(model::kSmDriveCurrent);
  for (auto _ : state) {
    model::sm_set_wdg_currents(2, drive, 0, 0);
    if (calc::sm_calc_field(40, 0.0005f, 0) != 0) state.SkipWithError("no solution");
  }
  state.counters["elements"] = model::db().db_counters[model::NUMEL];
}
BENCHMARK(BM_TurboNoLoadSolution)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
