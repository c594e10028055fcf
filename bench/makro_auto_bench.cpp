// The design macros building their machines: MAKRO_AUTO on the pre-dimensioning's example
// (36 slots, 4 poles, magnets in the rotor, the whole machine; two template runs) and
// MAKRO_ASYN on an induction machine of 24 stator and 18 rotor slots, 4 poles (half the
// machine). Reported: the wall time of one build (the benchmark time), the elements of the
// model and, for MAKRO_AUTO, the seconds per template run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "model/db/model_db.h"
#include "slot36_wound.h"
#include "ui/makro/makro_run_hooks.h"
#include "ui/templates/template_dispatch.h"

namespace {

using namespace quelm;

// Walks the keys from 1 up to the table's high-water mark and counts those in use, so unused keys
// below the mark don't inflate the result.
int elements() {
  const auto& t = model::db().ele_table;
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k) n += t.in_use(k) ? 1 : 0;
  return n;
}

// Points the text and result directories at the current folder, so the caller must already have
// entered its temporary folder. The path gets a closing slash.
void text_dirs() {
  const std::string folder = std::filesystem::current_path().string() + "/";
  std::string in = folder, out = folder;
  std::int32_t in_form = 2, out_form = 2;
  io::file_dirs(io::kDirsStore, io::kKindText, in, out, in_form, out_form);
  io::file_dirs(io::kDirsStore, io::kKindResult, in, out, in_form, out_form);
}

// The pre-dimensioning of the example writes MAKRO_AUTO.dat.
void design_file() {
  // Directories and model name are set anew on each call, because the benchmark resets the program
  // state just before it.
  text_dirs();
  state().io.model_file->model_name = "motor";
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  // The values go by position into the first 26 entries of par, for example par[5] = 36, the
  // slots. Later entries stay zero.
  const float v[] = {10, 400, 50, 2, 3, 36, 20, 1, 0.8f, 1.6f, 1.4f, 0, 2, 1,
                     90, 0.9f, 0.4f, 1, 1, 1.2f, 900, 80, 0.9f, 5, 1.5f, 1};
  for (std::size_t k = 0; k < std::size(v); ++k) par[k] = v[k];
  ui::MaskTexts texts;
  // The mask texts are handed over as blanks of fixed widths, not as empty strings.
  for (std::string& l : texts.lines) l = std::string(53, ' ');
  for (std::string& l : texts.count_lines) l = std::string(53, ' ');
  texts.history_text = std::string(40, ' ');
  texts.script_name = std::string(255, ' ');
  texts.heading = std::string(40, ' ');
  int group = 10, entry = 7, ierr = 0;
  ui::makro_dispatch(group, entry, par, gpar, ipar, ierr, texts);
}

// Each iteration resets the state and writes the design file with the timer paused, then times the
// build that reads this file.
void BM_MakroAuto(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_makro_auto");
  double total = 0.0;
  int n = 0;
  for (auto _ : st) {
    st.PauseTiming();
    reset_state();
    design_file();
    st.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const ui::MakroOutcome built = ui::makro_auto_run("MAKRO_AUTO.dat");
    // The clock is read before the elements are counted, so total holds the build alone.
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (built.failed()) st.SkipWithError(built.message.c_str());
    n = elements();
  }
  st.counters["elements"] = n;
  // One build makes two template runs, hence the half; kAvgIterations then divides by the
  // iterations. With 6 s over 3 iterations this gives 1 s per template run.
  st.counters["s_per_template_run"] = benchmark::Counter(total / 2.0, benchmark::Counter::kAvgIterations);
  std::filesystem::current_path(kept);
  reset_state();
}
BENCHMARK(BM_MakroAuto)->Unit(benchmark::kMillisecond)->UseRealTime();

// Builds the input text by position: nine header lines, then groups of values parted by three-line
// banners. A value of 0.8 becomes "value = 0.800000 ! comment".
std::string asyn_file() {
  std::string text;
  auto value = [&](double v) { text += "value = " + std::to_string(v) + " ! comment\n"; };
  const std::string banner = "----------\nsection\n----------\n";
  for (int n = 1; n <= 9; ++n) text += "header\n";
  value(1.0);
  text += banner;
  for (double v : {0.5, 200.0, 120.0, 40.0}) value(v);
  text += banner;
  // This group opens with the 24 stator slots, the next one with the 18 rotor slots.
  for (double v : {24.0, 0.8, 2.5, 1.5, 8.0, 10.0, 0.0, 1.0, 7.0, 1.0, 7.0}) value(v);
  text += banner;
  for (double v : {18.0, 1.5, 0.8, 3.0, 3.0, 1.0, 1.5, 5.0, 3.0, 1.0, 10.0, 1.0}) value(v);
  text += banner;
  for (int k = 0; k < 6; ++k) value(0.0);
  text += banner + "Blech_ST                 dummy\nBlech_RO                 dummy\n" + banner;
  for (double v : {10.0, 5.0, 2.0, 10.0, 3.0}) value(v);
  text += banner;
  for (double v : {20.0, 4.0, 1.0}) value(v);
  return text + "EOF\n";
}

void BM_MakroAsyn(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_makro_asyn");
  {
    // The inner block closes the stream, so the text is on disk before the first build reads it.
    // One file serves all iterations, since resetting the state doesn't touch it.
    std::ofstream out("asyn.dat", std::ios::trunc);
    out << asyn_file();
  }
  int n = 0;
  for (auto _ : st) {
    st.PauseTiming();
    reset_state();
    st.ResumeTiming();
    const ui::MakroOutcome built = ui::makro_asyn_build("asyn.dat");
    if (built.failed()) st.SkipWithError(built.message.c_str());
    n = elements();
  }
  st.counters["elements"] = n;
  std::filesystem::current_path(kept);
  reset_state();
}
BENCHMARK(BM_MakroAsyn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
