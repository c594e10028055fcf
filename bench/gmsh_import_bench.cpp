// The Gmsh import of a large mesh and the DXF capture of a full drawing:
//   - a square plate of 60000 triangles with 8 square holes: reading the file with the
//     superelements built (boundary loops, holes, the shortest cuts), then the transfer into
//     the model database;
//   - a 48-slot stator captured: one slot outline rotate-copied 47 times (10000 entities),
//     the drawing written.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/numbers.h"
#include "base/program_state.h"
#include "model/draw/dxf_capture.h"
#include "model/draw/dxf_entities.h"
#include "model/mesh/gmsh/gmsh_mesh.h"

namespace {

using namespace quelm;

constexpr int kCells = 173;  // 173 x 173 squares, two triangles each, less the holes
constexpr int kHoles = 8;
constexpr int kHoleCells = 6;

bool in_hole(int i, int j) {
  for (int h = 0; h < kHoles; ++h) {
    const int i0 = 10 + (h % 4) * 40, j0 = 30 + (h / 4) * 80;
    if (i >= i0 && i < i0 + kHoleCells && j >= j0 && j < j0 + kHoleCells) return true;
  }
  return false;
}

// The mesh file of the plate, written once.
const std::string& plate_file() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "quelm_bench_plate.msh").string();
    std::ofstream out(p);
    const int n = kCells + 1;
    out << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" << n * n << "\n";
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) out << j * n + i + 1 << " " << 0.001 * i << " " << 0.001 * j << " 0\n";
    }
    out << "$EndNodes\n";
    std::ostringstream elements;
    int count = 0;
    for (int j = 0; j < kCells; ++j) {
      for (int i = 0; i < kCells; ++i) {
        if (in_hole(i, j)) continue;
        const int a = j * n + i + 1, b = a + 1, c = a + n + 1, d = a + n;
        elements << ++count << " 2 2 1 1 " << a << " " << b << " " << c << "\n";
        elements << ++count << " 2 2 1 1 " << a << " " << c << " " << d << "\n";
      }
    }
    out << "$Elements\n" << count << "\n" << elements.str() << "$EndElements\n";
    return p;
  }();
  return path;
}

void BM_GmshReadAndCut(benchmark::State& state) {
  reset_state();
  const std::string& file = plate_file();
  for (auto _ : state) {
    model::GmshImport mesh;
    std::ostringstream out;
    benchmark::DoNotOptimize(model::gmsh_read_mesh(file, mesh, out));
    state.counters["elements"] = static_cast<double>(mesh.elements.size());
  }
}
BENCHMARK(BM_GmshReadAndCut)->Unit(benchmark::kMillisecond);

void BM_GmshTransfer(benchmark::State& state) {
  reset_state();
  model::GmshImport mesh;
  std::ostringstream out;
  model::gmsh_read_mesh(plate_file(), mesh, out);
  for (auto _ : state) {
    std::ostringstream lines;
    model::gmsh_transfer(mesh, plate_file(), lines);
  }
}
BENCHMARK(BM_GmshTransfer)->Unit(benchmark::kMillisecond);

// One slot of a 48-slot stator: bore arc pieces and a slot outline of short lines, about 212
// entities, then 47 copies.
void BM_DxfCaptureStator48(benchmark::State& state) {
  reset_state();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  const float pitch = kTwoPi / 48.0f;
  for (auto _ : state) {
    model::dxfconv("quelm_bench_stator");
    constexpr int kPieces = 106;
    for (int k = 0; k < kPieces; ++k) {
      const float a0 = pitch * static_cast<float>(k) / kPieces;
      const float a1 = pitch * static_cast<float>(k + 1) / kPieces;
      model::dxfconv_add_line(0.05f * std::cos(a0), 0.05f * std::sin(a0), 0.05f * std::cos(a1),
                              0.05f * std::sin(a1));
      model::dxfconv_add_arc(0.08f, a0, 0.08f, a1, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    model::dxfconv_rotate_copy(0.05f, 0.0f, 0.08f, 0.0f, -pitch, 47);
    state.counters["entities"] = static_cast<double>(model::dxf_capture().entities.size());
    model::dxfconv_close();
  }
}
BENCHMARK(BM_DxfCaptureStator48)->Unit(benchmark::kMillisecond);

}  // namespace
