// The salient-pole rotor macro on the example generator (3.3 kV, 4 poles, 36 slots, six damper
// bars a pole, M330-50A iron; examples/salient_pole.qsl). The argument is the node-density
// coefficient of stator and rotor times 10 (7 gives about 10k nodes). Reported: seconds to build
// the model (chains to boundary), per reactance block (Xd''/Xd' saturated, Xq'' saturated,
// Xd''/Xd' and Xq'' unsaturated as linear passes), per point of the no-load characteristic, and
// the nodes of the model.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "base/program_state.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/sprotor/sp_characteristics.h"
#include "calc/sprotor/sp_reactance_runs.h"
#include "io/files/file_units.h"
#include "model/db/model_db.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/sp_rotor_files.h"
#include "model/templates/sp_rotor_main.h"
#include "model/templates/sp_rotor_model.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file_open.h"
#include "ui/templates/sp_run_hooks.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// Writes the two text inputs of the run into dir, bench.ein and bench.FEM. The one coeff string
// goes to both COEFF_S and COEFF_R, so stator and rotor are always refined together; COEFF_D stays
// at 1.
void write_inputs(const std::string& dir, const std::string& coeff) {
  const std::string curve = std::string(QUELM_FIXTURES_DIR) + "/curves/M330.MC";
  // A std::map keeps its keys sorted, so the lines of bench.ein come out in key order, not in the
  // order listed here.
  std::map<std::string, std::string> m = {
      {"UN", "3300."},     {"F1", "50."},       {"P", "2"},          {"N1", "36"},
      {"ZN1R", "10"},      {"WEITE1", "8"},     {"AZWEIG", "1"},     {"DA1", "1.0"},
      {"DI1", "0.7"},      {"LA1", "0.5"},      {"DELTAG", "0.004"}, {"BS1", "0.01"},
      {"BN1", "0.02"},     {"BN1S", "0.02"},    {"HS1", "0.002"},    {"HK1", "0.004"},
      {"HO1", "0.002"},    {"HCUO1", "0.03"},   {"HZW1", "0.002"},   {"HCUU1", "0.03"},
      {"WE2P", "50"},      {"HW2", "0.10"},     {"HJ2", "0.08"},     {"LJL", "0.5"},
      {"BPKO", "0.16"},    {"BPKU", "0.16"},    {"HPK", "0.12"},     {"LPK", "0.5"},
      {"HSCH", "0.07"},    {"LSCH", "0.5"},     {"SINUS", "0"},      {"ALPHA", "0.7"},
      {"BS3", "0.004"},    {"BN3", "0.012"},    {"BN3S", "0.012"},   {"HS3", "0.003"},
      {"H13", "0.006"},    {"H23", "0.01"},     {"H33", "0.006"},    {"N3", "24"},
      {"ALPHAX", "0."},    {"BW2", "0.04"},     {"COEFF_S", coeff},  {"COEFF_R", coeff},
      {"COEFF_D", "1."},   {"AL_D", "0.5"},     {"LIN_MODE", "0"},
  };
  // All six material keys name the same curve file; they are added to the map before the loop that
  // writes it out.
  for (const char* key :
       {"MAG_SZMAG", "MAG_SJMAG", "MAG_LZMAG", "MAG_LPKMAG", "MAG_LJMAG", "MAG_WELLE"})
    m[key] = curve;
  std::ofstream ein(dir + "/bench.ein");
  ein << "  Salient-pole generator 3.3 kV\n\n";
  for (const auto& [k, v] : m) ein << "   " << k << " = " << v << " ! value\n";
  std::ofstream fem(dir + "/bench.FEM");
  fem << " LEDRO transfer\n   IE0 = 120. ! x\n   XN = 5.45 ! x\n   LI = 0.5 ! x\n"
         "   IE_KS = 300. ! x\n";
}

void BM_SpRotorMacro(benchmark::State& bs) {
  // Argument 7 becomes 0.7 and is written as "0.700000".
  const std::string coeff = std::to_string(static_cast<double>(bs.range(0)) / 10.0);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quelm_sp_bench";
  std::filesystem::create_directories(dir);
  // The working folder is kept before the change, since relative names such as bench.I7 are to
  // land in the scratch folder; it is put back after the loop.
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  write_inputs(dir.string(), coeff);
  double build = 0, blocks[4] = {}, point = 0;
  int nodes = 0;
  for (auto _ : bs) {
    // Each pass starts from a reset state, so the reference sp is taken after it, inside the loop.
    reset_state();
    store::file_fem_open("bench.I7", io::kModeNew, 1);
    model::SpRotorCommon& sp = *state().model.sp_rotor;
    sp.sp_ein_file = (dir / "bench.ein").string();
    std::string message;
    model::sp_read_input_files(sp, message);
    // The clock starts after the input files are read, so build_s covers only sp_rotor_main and
    // sp_complete_model.
    auto t = Clock::now();
    int status = 0;
    // Carries the points and the shaft from sp_rotor_main over to sp_complete_model, which
    // therefore has to run second.
    model::SpBuildResult built;
    model::sp_rotor_main(status, message, &built);
    model::SpBuildServices s;
    s.save_tmp = [] { store::save_wrkbuf_tmp_new(); };
    s.restore_tmp = [] { store::rest_wrkbuf_tmp_new(); };
    s.winding_axis = [](int key) {
      float a = 0.0f;
      calc::calc_wdg_axis(key, a);
      return a;
    };
    model::sp_complete_model(sp, built.points, built.shaft, s);
    build = seconds_since(t);
    nodes = model::db().nod_table.hwm;
    store::save_wrkbuf_tmp_new();
    // The same 120 as IE0 in bench.FEM.
    sp.IE0_start = 120.0f;
    model::SpWorkValues& v = sp.v;
    // The order fixes the meaning of blocks[0..3] and must match the counters set at the end: Xd
    // saturated, Xq saturated, Xd unsaturated, Xq unsaturated.
    std::int32_t* flags[4] = {&v.XDS_g, &v.XQSS_g, &v.XDS_ug, &v.XQSS_ug};
    for (int b = 0; b < 4; ++b) {
      // All four flags are cleared before one is set, so each call of calc_xd_xq is timed with a
      // single block switched on.
      for (std::int32_t* f : flags) *f = 0;
      *flags[b] = 1;
      t = Clock::now();
      calc::calc_xd_xq(sp, ui::sp_run_services(), 0.0f, 0.0f);
      blocks[b] = seconds_since(t);
    }
    // The last block leaves XQSS_ug at 1; it is cleared before the characteristic is run.
    for (std::int32_t* f : flags) *f = 0;
    // The number of no-load points; the divisor 4.0 below has to change with it.
    v.LEER_Anz = 4;
    v.KS_Anz = 0;
    t = Clock::now();
    calc::curves_sp_rotor(sp, ui::sp_run_services());
    point = seconds_since(t) / 4.0;
  }
  std::filesystem::current_path(cwd);
  // The counters hold the values of the last pass, not a mean over passes.
  bs.counters["build_s"] = build;
  bs.counters["xd_sat_s"] = blocks[0];
  bs.counters["xq_sat_s"] = blocks[1];
  bs.counters["xd_unsat_s"] = blocks[2];
  bs.counters["xq_unsat_s"] = blocks[3];
  bs.counters["noload_point_s"] = point;
  bs.counters["nodes"] = nodes;
}
// One iteration, reported in seconds; the benchmark's own time spans the whole loop body,
// including the reading of the inputs that build_s leaves out.
BENCHMARK(BM_SpRotorMacro)->Arg(7)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
