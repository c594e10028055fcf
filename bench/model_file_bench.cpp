// The model file of a full model: 70000 triangles on a grid of 35376 nodes with a solved field,
// in 100 superelements with their boundary node chains; saved and restored in the binary and
// the ASCII form. Reports the time of one save or restore and the size of the file.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "base/program_state.h"
#include "full_model.h"
#include "store/modelfile/model_file.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"

namespace {

using namespace quelm;
using namespace quelm::model;

// The grid fills the element table exactly: with kMaxElements at 70000, 70000 / (2 * 175) gives
// 200 rows. At 700 elements each, a superelement covers two full rows of cells, which makes 100
// superelements.
constexpr int kCells = 175;  // cells per grid row: 175 x 200 cells, two triangles each
constexpr int kRowsOfCells = kMaxElements / (2 * kCells);
constexpr int kElementsPerSe = 700;

// Starts from an empty model because the triangles below compute their node keys instead of
// looking them up. The nodes must therefore get the keys 1, 2, 3 and so on, row by row.
void build_model() {
  reset_state();
  const int columns = kCells + 1;
  for (int j = 0; j <= kRowsOfCells; ++j)
    for (int i = 0; i < columns; ++i) {
      int key;
      nxt_nkey(key);
      float x = 0.001f * static_cast<float>(i), y = 0.001f * static_cast<float>(j);
      writ_nod(key, 0, 0, 0, 0, x, y, 0.01f * std::sin(100.0f * x) * y, 0.0f);
    }
  int se = 0, written = 0;
  for (int j = 0; j < kRowsOfCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      // Corners of the cell, counter-clockwise from the lower left. With 176 nodes per row, cell i
      // = 0, j = 0 has a = 1, b = 2, c = 178, d = 177. The two triangles share the diagonal a-c
      // and keep the same sense of rotation.
      const int a = j * columns + i + 1, b = a + 1, c = a + columns + 1, d = a + columns;
      const std::array<std::array<std::int32_t, 3>, 2> triangles{{{a, b, c}, {a, c, d}}};
      for (const auto& t : triangles) {
        // True at 0, 700, 1400 and so on, so a superelement exists before its first triangle is
        // linked. Its single chain uses only the three corners of that triangle.
        if (written % kElementsPerSe == 0) {
          nxt_sekey(se);
          writ_se(se, SeFields{});
          int chain;
          nxt_nckey(chain);
          writ_ndchn(chain, a, c, b);
          writ_se_ndchn(se, std::array<std::int32_t, 1>{chain});
        }
        bench::add_linked_triangle(se, t);
        ++written;
      }
    }
}

std::string bench_file(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// Call this before the file is removed, since file_size throws when the file is missing. The size
// is in units of 10^6 bytes.
void report_size(benchmark::State& state, const std::string& file) {
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1.0e6;
  state.counters["elements"] = static_cast<double>(db().db_counters[NUMEL]);
}

void BM_SaveModelFile(benchmark::State& state) {
  build_model();
  const int form = static_cast<int>(state.range(0));
  std::string file = bench_file(form == 1 ? "quelm_bench.I7" : "quelm_bench.I7A");
  for (auto _ : state) {
    if (store::write_model_file(file, form) != store::kModelFileOk) state.SkipWithError("save failed");
  }
  report_size(state, file);
  std::filesystem::remove(file);
}
BENCHMARK(BM_SaveModelFile)->Arg(1)->Arg(2)->ArgName("form")->Unit(benchmark::kMillisecond);

void BM_RestoreModelFile(benchmark::State& state) {
  build_model();
  const int form = static_cast<int>(state.range(0));
  std::string file = bench_file(form == 1 ? "quelm_bench_r.I7" : "quelm_bench_r.I7A");
  // Written once ahead of the loop, so the timing covers reading only.
  store::write_model_file(file, form);
  for (auto _ : state) {
    if (store::read_model_file(file, form) != store::kModelFileOk) state.SkipWithError("restore failed");
  }
  // The element count comes from the model as the last restore left it.
  report_size(state, file);
  std::filesystem::remove(file);
}
BENCHMARK(BM_RestoreModelFile)->Arg(1)->Arg(2)->ArgName("form")->Unit(benchmark::kMillisecond);

}  // namespace
