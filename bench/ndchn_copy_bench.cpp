// Completing a 36-slot stator from one slot pitch: a meshed 10-degree sector of the ring
// r 50 .. 80 mm with a slot (r 60 .. 75 mm, 3 .. 7 degrees) copied 35 times round the origin
// by the script side of `rotate_copy_nodechains` (undo copy, seam pairs, the copies and the
// closing of the turn). The sector is put back from the temporary model buffer before every
// copy, outside the timing. Reports the elements of the sector and of the finished ring.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/db/db_elements.h"
#include "model/geometry/window_extent.h"
#include "model/mesh/mesh_at_point.h"
#include "qsl/backends/lua_copy_nodechains.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file_open.h"

namespace {

using namespace quelm;
namespace fs = std::filesystem;

constexpr float kPitch = 10.0f;  // degrees
constexpr int kCopies = 35;

float rad(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

void radial(float r1, float r2, float a, int nodes) {
  float x2 = r2 * std::cos(rad(a)), y2 = r2 * std::sin(rad(a));
  model::ndchn_line(r1 * std::cos(rad(a)), r1 * std::sin(rad(a)), x2, y2, nodes, 0.0f);
}
void arc(float r, float a1, float a2, int nodes) {
  float r1 = r, p1 = rad(a1), r2 = r, p2 = rad(a2);
  model::ndchn_arc_center(r1, p1, r2, p2, nodes, 0.0f);
}

// The meshed slot pitch; its element count (0 when the meshing failed).
int slot_pitch() {
  control().coord_system = kCoordPolar;
  model::set_window_extent(-0.08f, -0.08f, 0.08f, 0.08f, 0);
  radial(0.050f, 0.080f, 0.0f, 16);
  radial(0.050f, 0.080f, kPitch, 16);
  arc(0.080f, 0.0f, kPitch, 8);
  arc(0.050f, 0.0f, kPitch, 6);
  radial(0.060f, 0.075f, 3.0f, 8);
  radial(0.060f, 0.075f, 7.0f, 8);
  arc(0.075f, 3.0f, 7.0f, 4);
  arc(0.060f, 3.0f, 7.0f, 4);
  std::string message;
  return model::mesh_all_regions(message) == 0 ? model::get_numel() : 0;
}

// The sector's sides: P1, P2 inner and outer corner at 0, P3, P4 outer and inner at the pitch.
std::array<float, 8> sides() {
  const float c = std::cos(rad(kPitch)), s = std::sin(rad(kPitch));
  return {0.050f, 0.0f, 0.080f, 0.0f, 0.080f * c, 0.080f * s, 0.050f * c, 0.050f * s};
}

void BM_SlotPitchCopiedRoundTheStator(benchmark::State& state) {
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("quelm-bench-" + std::to_string(rd()));
  fs::create_directories(dir);
  reset_state();
  store::file_fem_open((dir / "pitch.I7").string(), io::kModeNew, 1);
  const int sector = slot_pitch();
  if (sector == 0) state.SkipWithError("the slot pitch did not mesh");
  store::save_wrkbuf_tmp_new();
  int ring = 0, status = 0;
  for (auto _ : state) {
    if (sector == 0) break;
    state.PauseTiming();
    store::rest_wrkbuf_tmp_new();
    std::array<float, 8> xy = sides();
    state.ResumeTiming();
    status = qsl::lua_copy_nodechains(qsl::NdchnCopyKind::Rotate, xy, kCopies);
    state.PauseTiming();
    ring = model::get_numel();
    state.ResumeTiming();
    if (status != 0) {
      state.SkipWithError(("copy refused: " + qsl::ndchn_copy_status_text(status)).c_str());
      break;
    }
  }
  state.counters["sector_elements"] = sector;
  state.counters["ring_elements"] = ring;
  reset_state();
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_SlotPitchCopiedRoundTheStator)->Unit(benchmark::kMillisecond);

}  // namespace
