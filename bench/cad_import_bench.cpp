// The DXF import of a 48-slot stator lamination of about 9000 entities: an outer circle, the
// bore arcs between the slot openings and each slot outline as 185 short LINE pieces. Reported
// (ms per phase): the two reader passes, the conversion into geometry lines (centring,
// polygons, pruning), and the node chains built from the lines with their gaps healed (the
// healing compares every open end with every chain); the entity and chain counts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/cad/cad_import.h"
#include "model/cad/dxf_entity_reader.h"
#include "model/cad/dxf_groups.h"
#include "grf/view_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_points_lines.h"
#include "model/edit/ndchn_from_geometry.h"
#include "bench_folder.h"

namespace {

using namespace quelm;

constexpr int kSlots = 48;
constexpr int kPiecesPerSide = 60;  // a slot: two flanks and a bottom of 60 pieces, 5 more

struct Drawing {
  std::vector<std::string> lines;
  int entities = 0;
  void pair(int code, const std::string& value) {
    lines.push_back(std::to_string(code));
    lines.push_back(value);
  }
  void line(double x1, double y1, double x2, double y2) {
    pair(0, "LINE");
    pair(8, "0");
    pair(10, std::to_string(x1));
    pair(20, std::to_string(y1));
    pair(11, std::to_string(x2));
    pair(21, std::to_string(y2));
    ++entities;
  }
  void polyline(const std::vector<std::array<double, 2>>& p) {
    for (std::size_t k = 0; k + 1 < p.size(); ++k) line(p[k][0], p[k][1], p[k + 1][0], p[k + 1][1]);
  }
};

// Millimetres: bore 50, outer 100, slots 20 deep with an opening of 2 mm.
Drawing lamination() {
  Drawing d;
  d.pair(0, "SECTION");
  d.pair(2, "ENTITIES");
  d.pair(0, "CIRCLE");
  d.pair(8, "0");
  d.pair(10, "0");
  d.pair(20, "0");
  d.pair(40, "100");
  ++d.entities;
  const double pitch = 2.0 * M_PI / kSlots, rb = 50.0, open = 1.0 / rb, width = 2.5 / rb;
  for (int s = 0; s < kSlots; ++s) {
    const double a = s * pitch;
    auto at = [&](double r, double phi) {
      return std::array<double, 2>{r * std::cos(a + phi), r * std::sin(a + phi)};
    };
    std::vector<std::array<double, 2>> outline{at(rb, -open), at(rb + 1, -open)};
    for (int k = 0; k <= kPiecesPerSide; ++k)
      outline.push_back(at(rb + 1 + 19.0 * k / kPiecesPerSide, -width));
    for (int k = 1; k <= kPiecesPerSide; ++k)
      outline.push_back(at(rb + 20, -width + 2.0 * width * k / kPiecesPerSide));
    for (int k = 1; k <= kPiecesPerSide; ++k)
      outline.push_back(at(rb + 20 - 19.0 * k / kPiecesPerSide, width));
    outline.push_back(at(rb + 1, open));
    outline.push_back(at(rb, open));
    d.polyline(outline);
    // The bore from this opening to the next.
    d.pair(0, "ARC");
    d.pair(8, "0");
    d.pair(10, "0");
    d.pair(20, "0");
    d.pair(40, std::to_string(rb));
    d.pair(50, std::to_string((a + open) * 180.0 / M_PI));
    d.pair(51, std::to_string((a + pitch - open) * 180.0 / M_PI));
    ++d.entities;
  }
  d.pair(0, "ENDSEC");
  d.pair(0, "EOF");
  return d;
}

double ms_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_CadImportLamination48(benchmark::State& st) {
  const bench::BenchFolder folder("quelm_bench_cad");
  const Drawing drawing = lamination();
  double passes = 0, conversion = 0, chains_ms = 0;
  int chains = 0, lines = 0;
  for (auto _ : st) {
    reset_state();
    control().ndchn_with_nodes = 1;
    state().grf.view->max_dist = 0.0005f;  // as the script import sets it
    // The two passes alone.
    auto t0 = std::chrono::steady_clock::now();
    model::DxfFile file(drawing.lines);
    model::DxfStats stats;
    int counter = 0, status = 0, unit = model::kCadMillimetre;
    std::string error;
    read_dxf(file, counter, error, {}, status, unit, stats);
    read_dxf_poly(file, counter, error, {}, status, unit, stats);
    passes += ms_since(t0);
    // The whole import as geometry lines (reading again), then the chains.
    t0 = std::chrono::steady_clock::now();
    model::CadImport imp;
    imp.kind = model::kCadGeometry;
    model::cad_to_fem(file, imp, status);
    conversion += ms_since(t0);
    t0 = std::chrono::steady_clock::now();
    int chain_status = 0;
    model::ndchn_from_geometry(chain_status, 1);
    chains_ms += ms_since(t0);
    chains = model::get_numnc();
    lines = model::get_numln();
  }
  const auto n = static_cast<double>(st.iterations());
  st.counters["entities"] = drawing.entities;
  st.counters["passes_ms"] = passes / n;
  st.counters["conversion_ms"] = conversion / n;
  st.counters["chains_ms"] = chains_ms / n;
  st.counters["geometry_lines"] = lines;
  st.counters["chains"] = chains;
  reset_state();
}

}  // namespace

BENCHMARK(BM_CadImportLamination48)->Unit(benchmark::kMillisecond)->Iterations(1);
