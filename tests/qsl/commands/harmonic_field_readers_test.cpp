// The readers of the field held after a single field calculation with a frequency: a
// magnetostatic problem solved at 50 Hz holds the complex field of the copper bar in its slot
// (its problem type comes back afterwards), and every reader gives what it gives after the same
// model was solved as a time-harmonic problem: the field at a point and in the plots, the flux
// linkage and voltage of the winding, the mean force of the field, the stored energy and the
// flux lines of the real and the imaginary part. So does a time-harmonic problem solved by a
// calculation that puts the magnetostatic type back afterwards. A static solution after it
// leaves a static field again, read as the static solution, without the voltage the
// time-harmonic field induced in the winding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/solver/solver_control.h"
#include "calc/ac/ac_field_solution.h"
#include "calc/eval/ec_density.h"
#include "calc/eval/ele_field_at_point.h"
#include "calc/eval/flux_linkage.h"
#include "calc/eval/force_polyline.h"
#include "calc/eval/maxwell_force.h"
#include "model/mesh/element_geometry.h"
#include "calc/fieldplot/colour_complex.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "calc/fieldplot/plot3d_grid.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/magstat/local_error.h"
#include "calc/magstat/vp_pass.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/picture_label_block.h"
#include "model/materials/loss_data.h"
#include "model/windings/wdg_circuit_data.h"
#include "qsl/commands/field_calc_commands.h"
#include "qsl/data/dev_access.h"
#include "qsl/data/dev_elem_data.h"
#include "qsl/data/dev_sreg_data.h"
#include "qsl/runtime/qsl_state.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "support/test_support.h"
#include "ts/ts_bar_in_slot_model.h"
#include "ts/ts_runs.h"

namespace quelm::qsl {
namespace harmonic_field_readers_test {
namespace {

using Values = std::vector<double>;

// A few elements of the bar and of the air above the slot.
std::vector<int> sample_elements(const ts::test::Slot& s) {
  std::vector<int> keys;
  const std::vector<std::int32_t> bar = model::se_element_keys(s.se);
  for (std::size_t i = 0; i < bar.size(); i += std::max<std::size_t>(1, bar.size() / 4))
    keys.push_back(bar[i]);
  const model::EleTable& t = model::db().ele_table;
  for (int e = 1; e <= t.hwm && keys.size() < 8; ++e) {
    if (!t.in_use(e)) continue;
    float x = 0.0f, y = 0.0f;
    model::ele_center(e, x, y);
    if (x > 0.025f && x < 0.035f && y > 0.040f && y < 0.050f) keys.push_back(e);
  }
  return keys;
}

Values field_at_point(const ts::test::Slot& s) {
  Values v;
  for (const int e : sample_elements(s)) {
    float re[2], im[2];
    calc::ele_field_at_point(e, 1.0f / 3.0f, 1.0f / 3.0f, re, im);
    v.insert(v.end(), {re[0], re[1], im[0], im[1]});
  }
  return v;
}

Values colour_plot_field(const ts::test::Slot& s) {
  Values v;
  for (const int e : sample_elements(s)) {
    float bxr, bxi, byr, byi;
    calc::get_ele_field_complex(e, bxr, bxi, byr, byi);
    v.insert(v.end(), {bxr, bxi, byr, byi});
  }
  return v;
}

// |B| over the slot and the air above it on the grid of the 3-D plot.
Values surface_plot_field(const ts::test::Slot&) {
  std::vector<float> z(300 * 300, 0.0f);
  int error = 0;
  calc::get_3values(z, 5, 5, 0.02f, 0.015f, 0.04f, 0.05f, 2, error, 0);
  Values v;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i) v.push_back(z[static_cast<std::size_t>(j * 300 + i)]);
  v.push_back(error);
  return v;
}

Values winding_reading(const ts::test::Slot& s, const char* name) {
  DevData data;
  int key = s.wb;
  EXPECT_TRUE(dev_read_wdg_data(kAccKey, key, name, data)) << data.message;
  return Values(data.reals.begin(), data.reals.end());
}
Values winding_flux(const ts::test::Slot& s) { return winding_reading(s, "flux"); }
Values winding_voltage(const ts::test::Slot& s) { return winding_reading(s, "volt"); }

// The flux linkage of the bar's superelement as the inductance menu reads it.
Values superelement_flux(const ts::test::Slot& s) {
  int kind = calc::kRegionSuperelement;
  float fr, fi, cr, ci, turns;
  calc::calc_flux_wdg(kind, s.se, fr, fi, cr, ci, turns);
  return {fr, fi};
}

Values force_of(const calc::PathForce& f) {
  return {f.force[0], f.force[1], f.torque, f.force_max[0], f.force_max[1], f.magnitude_max};
}

// The force on the iron block with its bar, on a closed path through the air round it.
Values force_round_the_block(const ts::test::Slot&) {
  const std::vector<float> x = {-0.02f, 0.07f, 0.07f, -0.02f, -0.02f};
  const std::vector<float> y = {-0.01f, -0.01f, 0.05f, 0.05f, -0.01f};
  calc::PathForce f;
  std::vector<std::int32_t> elements;
  std::vector<std::array<std::int32_t, 2>> edges;
  int status = 0;
  calc::sum_force_polyline(0.0f, 0.0f, x, y, f, elements, edges, status);
  EXPECT_EQ(status, 0);
  return force_of(f);
}

// The force across a straight line above the block.
Values force_across_a_line(const ts::test::Slot&) {
  const std::vector<float> x = {-0.02f, 0.08f}, y = {0.05f, 0.05f};
  calc::PathForce f;
  std::vector<std::int32_t> elements;
  int status = 0;
  calc::sum_force_path_pieces(0.0f, 0.0f, x, y, f, elements, status);
  EXPECT_EQ(status, 0);
  return force_of(f);
}

// The loss density and the current density of a few elements as a script reads them.
Values element_loss_and_current(const ts::test::Slot& s) {
  Values v;
  for (const int e : sample_elements(s)) {
    for (const char* name : {"curlosd", "curd"}) {
      DevData data;
      int key = e;
      EXPECT_TRUE(dev_read_elem_data(kAccKey, key, name, 0, 0, data)) << data.message;
      v.insert(v.end(), data.reals.begin(), data.reals.end());
    }
  }
  return v;
}

// The current density the colour plot and the plots along a path take, in a few elements.
Values plotted_current_density(const ts::test::Slot& s) {
  Values v;
  for (const int e : sample_elements(s)) {
    int kind = 0;
    float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
    calc::calc_ec_density(e, kind, 1.0f / 3.0f, 1.0f / 3.0f, xw, yw, jr, ji);
    v.insert(v.end(), {jr, ji});
  }
  return v;
}

// The lines of the picture's label block, character by character.
Values picture_label(const ts::test::Slot&) {
  Values v;
  for (const model::LabelLine& line : model::picture_label_lines()) {
    for (const char ch : line.text) v.push_back(static_cast<unsigned char>(ch));
    v.push_back('|');
  }
  return v;
}

Values stored_energy(const ts::test::Slot& s) {
  std::vector<int> keys;
  std::vector<float> areas;
  for (const std::int32_t e : model::se_element_keys(s.se)) {
    keys.push_back(e);
    areas.push_back(1.0f);
  }
  return {calc::calc_field_energy(keys, static_cast<int>(keys.size()), areas)};
}

// The first point of every pen-down run of a drawing, and their number.
Values drawn_lines(const std::vector<std::string>& calls) {
  Values v;
  for (const std::string& line : calls) {
    if (line.rfind("move ", 0) != 0) continue;
    const std::vector<float> p = grf::test::logged_numbers(line);
    v.insert(v.end(), {p.at(0), p.at(1)});
  }
  v.push_back(static_cast<double>(v.size()));
  return v;
}

std::vector<std::string>* g_calls = nullptr;

Values flux_lines(const ts::test::Slot&) {
  g_calls->clear();
  int n = 6;
  calc::draw_flux_lines(n);
  return drawn_lines(*g_calls);
}

// The lines of the imaginary part at levels of a third and two thirds of its largest potential.
Values imaginary_flux_lines(const ts::test::Slot&) {
  const model::NodTable& t = model::db().nod_table;
  float most = 0.0f;
  for (int k = 1; k <= t.hwm; ++k)
    if (t.in_use(k)) most = std::max(most, std::fabs(t.vp_im[static_cast<std::size_t>(k)]));
  state().grf.flux_lines->infplt = calc::kFlinesImag;
  g_calls->clear();
  const float levels[] = {-2.0f * most / 3.0f, -most / 3.0f, most / 3.0f, 2.0f * most / 3.0f};
  calc::draw_flines_ele(levels);
  return drawn_lines(*g_calls);
}

struct Reader {
  const char* name;
  Values (*read)(const ts::test::Slot&);
  bool of_static_field;  // a static field gives it too (not only an imaginary part)
};
constexpr Reader kReaders[] = {
    {"field at a point", field_at_point, true},
    {"flux density of the colour plot", colour_plot_field, true},
    {"flux density of the 3-D plot", surface_plot_field, true},
    {"flux linkage of the winding", winding_flux, true},
    {"voltage of the winding", winding_voltage, false},
    {"flux linkage of the bar's superelement", superelement_flux, true},
    {"force round the block", force_round_the_block, true},
    {"force across a line", force_across_a_line, true},
    {"stored energy of the bar", stored_energy, true},
    {"loss and current density of the elements", element_loss_and_current, true},
    {"current density of the plots", plotted_current_density, true},
    {"picture label", picture_label, true},
    {"flux lines", flux_lines, true},
    {"flux lines of the imaginary part", imaginary_flux_lines, false},
};
constexpr std::size_t kVoltage = 4;  // the voltage of the winding among the readers
static_assert(std::string_view(kReaders[kVoltage].name) == "voltage of the winding");

// How the field read is left.
enum class Road {
  kSingle,  // a single calculation at the frequency, under the problem type given
  // then a static pass of its own, as the inductance matrix and the force refinement solve
  kSingleThenStaticPass,
  // then the problem made static and solved once more by a single calculation (at 0 Hz)
  kSingleThenStaticProblem,
  // the problem type given solved time-harmonically by the field calculation (as the rotor
  // identification's frequency runs and the induction machine solve), then the magnetostatic
  // type put back (as the end of a script puts back the type it started with)
  kDriverThenStaticType,
  // the same by the induction machine's solution
  kInductionSolverThenStaticType,
};

// The bar fed by 1 kA solved at the frequency by the road, and the readings of every reader.
std::vector<Values> solve_and_read(int problem, double freq, Road road = Road::kSingle) {
  const ts::test::Slot s = ts::test::build();
  control().coord_system = kCoordCartesian;
  model::db().sr_table.cur_re[static_cast<std::size_t>(s.sr)] = static_cast<float>(ts::test::kAmps);
  control().problem_type = problem;
  control().nonlin_flag = 0;
  set_solver_flag(1);
  state().calc.fe_contr->num_nonl_it = 1.0f;
  qsl_state().unit_of_length = 1e-3;
  // The graphics kernel with the logging device, its window round the model.
  std::vector<std::string> calls, messages;
  state().base.messages = std::make_unique<grf::test::MessageLog>(messages);
  grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  grf::g_init_f(0, "BASE", io::run_scratch_dir() + "KERNEL");
  grf::grf_state().zoom_window = {-0.03f, 0.09f, -0.03f, 0.08f};
  grf::g_window(-0.03f, 0.09f, -0.03f, 0.08f);
  grf::view().graphics_on = 1;
  g_calls = &calls;
  std::vector<Values> out;
  std::string message;
  // A static solution takes the bar's current as the density it impresses.
  const auto impress = [&] {
    model::db().se_table.curd_re[static_cast<std::size_t>(s.se)] =
        static_cast<float>(ts::test::kAmps / s.area);
  };
  if (freq == 0.0) impress();
  const auto omega = static_cast<float>(2.0 * M_PI * freq);
  if (road == Road::kDriverThenStaticType || road == Road::kInductionSolverThenStaticType) {
    control().field_freq = omega;
    state().calc.solver->maxit = 1;
    EXPECT_EQ(road == Road::kDriverThenStaticType ? calc::calc_field_mag().code
                                                  : calc::c_calc_vp_com(),
              0);
    control().problem_type = kProblemMagnetostatic;
  } else {
    EXPECT_GE(calc_field_single_direct(1, 1, 0.001f, 2, omega, message), 0) << message;
    EXPECT_EQ(control().problem_type, problem);
  }
  // The voltage of the winding read from the first field (as a script asks it), which that
  // field induces.
  if (road == Road::kSingleThenStaticPass || road == Road::kSingleThenStaticProblem)
    winding_voltage(s);
  if (road == Road::kSingleThenStaticPass) {
    impress();
    EXPECT_LE(calc::solve_first_pass(1e-6f), 0);
  } else if (road == Road::kSingleThenStaticProblem) {
    control().problem_type = kProblemMagnetostatic;
    impress();
    EXPECT_GE(calc_field_single_direct(1, 1, 0.001f, 2, 0.0f, message), 0) << message;
  }
  for (const Reader& r : kReaders) out.push_back(r.read(s));
  g_calls = nullptr;
  grf::g_close_library();
  return out;
}

// Each reader's readings against those it gave of the reference field.
void expect_same_readings(const std::vector<Values>& reference, const std::vector<Values>& read,
                          bool static_field) {
  for (std::size_t r = 0; r < std::size(kReaders); ++r) {
    if (static_field && !kReaders[r].of_static_field) continue;
    SCOPED_TRACE(kReaders[r].name);
    const Values& want = reference[r];
    const Values& got = read[r];
    ASSERT_EQ(got.size(), want.size());
    double scale = 0.0;
    for (const double w : want) scale = std::max(scale, std::fabs(w));
    ASSERT_GT(scale, 0.0);
    // The reading furthest from the time-harmonic problem's, against its largest.
    std::size_t worst = 0;
    for (std::size_t i = 0; i < want.size(); ++i)
      if (std::fabs(got[i] - want[i]) > std::fabs(got[worst] - want[worst])) worst = i;
    EXPECT_LE(std::fabs(got[worst] - want[worst]), 1e-4 * scale)
        << "reading " << worst << " is " << got[worst] << ", not " << want[worst]
        << " (largest " << scale << ")";
  }
}

TEST(HarmonicFieldReaders, AStaticProblemSolvedAtAFrequencyReadsAsATimeHarmonicOne) {
  expect_same_readings(solve_and_read(kProblemMagnetodynamic, ts::test::kFreq),
                       solve_and_read(kProblemMagnetostatic, ts::test::kFreq), false);
}

// A calculation that solves a time-harmonic problem and puts the magnetostatic type back leaves
// the time-harmonic field, which every reader reads as that of the time-harmonic problem.
TEST(HarmonicFieldReaders, ATimeHarmonicSolutionReadsAsSuchWhenTheStaticTypeComesBack) {
  const std::vector<Values> reference = solve_and_read(kProblemMagnetodynamic, ts::test::kFreq);
  for (const Road road : {Road::kDriverThenStaticType, Road::kInductionSolverThenStaticType}) {
    SCOPED_TRACE(road == Road::kDriverThenStaticType ? "field calculation" : "induction machine");
    expect_same_readings(reference,
                         solve_and_read(kProblemMagnetodynamic, ts::test::kFreq, road), false);
  }
}

// A static solution after a time-harmonic one (a static pass of its own, or the problem made
// static and solved) leaves a static field, which every reader reads as it reads the same
// solution after a static one; the winding's voltage is then none, not the voltage the
// time-harmonic field induced.
TEST(HarmonicFieldReaders, AStaticSolutionAfterItReadsAsAStaticField) {
  struct Case {
    const char* name;
    int problem;
    Road road;
  };
  const Case cases[] = {
      {"static pass after a static problem at 50 Hz", kProblemMagnetostatic,
       Road::kSingleThenStaticPass},
      {"static problem after a time-harmonic one", kProblemMagnetodynamic,
       Road::kSingleThenStaticProblem},
      // the frequency stays, the field is static
      {"static pass after a time-harmonic problem", kProblemMagnetodynamic,
       Road::kSingleThenStaticPass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Values> reference = solve_and_read(kProblemMagnetostatic, 0.0, c.road);
    const std::vector<Values> read = solve_and_read(c.problem, ts::test::kFreq, c.road);
    expect_same_readings(reference, read, true);
    EXPECT_EQ(reference[kVoltage], Values({0.0, 0.0}));
    EXPECT_EQ(read[kVoltage], reference[kVoltage]);
  }
}

// What the field held reads as once something other than a time-harmonic solution has come
// after one: a model read from its file holds the field its problem type tells, a static pass
// or a run in time leaves a real field also under the time-harmonic type, and the parameter
// file read leaves the field its frequency.
TEST(HarmonicFieldReaders, WhatComesAfterATimeHarmonicFieldTellsHowTheFieldReads) {
  quelm::test::ScratchDir dir;
  dir.enter();
  const std::string model_file = dir.file("bar.I7"), param_file = dir.file("bar.A7");
  constexpr int kAsciiForm = 2;
  enum class After { kReadBinaryModel, kReadAsciiModel, kStaticPass, kRunInTime, kReadParamFile };
  struct Case {
    const char* name;
    int problem;
    After after;
    bool harmonic;  // the field read afterwards is time-harmonic
  };
  const Case cases[] = {
      {"magnetostatic model at 50 Hz, then a model file read", kProblemMagnetostatic,
       After::kReadBinaryModel, false},
      {"magnetostatic model at 50 Hz, then an ASCII model file read", kProblemMagnetostatic,
       After::kReadAsciiModel, false},
      {"time-harmonic problem, then a static pass", kProblemMagnetodynamic, After::kStaticPass,
       false},
      {"time-harmonic problem, then a run in time", kProblemMagnetodynamic, After::kRunInTime,
       false},
      {"magnetostatic model at 50 Hz, then its parameter file read", kProblemMagnetostatic,
       After::kReadParamFile, true},
      {"time-harmonic problem, then its parameter file read", kProblemMagnetodynamic,
       After::kReadParamFile, true},
  };
  const auto omega = static_cast<float>(2.0 * M_PI * ts::test::kFreq);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ts::test::Slot s = ts::test::build();
    state().io.model_file->model_name = "bar";
    control().coord_system = kCoordCartesian;
    control().nonlin_flag = 0;
    control().direct_solver = 1;
    set_solver_flag(1);
    state().calc.fe_contr->num_nonl_it = 1.0f;
    qsl_state().unit_of_length = 1e-3;
    std::vector<std::string> messages;
    state().base.messages = std::make_unique<grf::test::MessageLog>(messages);
    // The files of the model as built, before any field (their loss frequency 60 Hz).
    state().model.fe_loss->basfreq[3] = 60.0f;
    const int form = c.after == After::kReadAsciiModel ? kAsciiForm : io::kFileFormBinary;
    ASSERT_EQ(store::write_model_file(model_file, form), store::kModelFileOk);
    int unit = 0;
    io::file_open(param_file, io::kFileFormBinary, io::kModeNew, unit);
    ASSERT_GT(unit, 0);
    state().io.file_units->param_unit = unit;
    state().io.file_dir_table->model_file_form = io::kFileFormBinary;
    state().io.file_dir_table->model_input_form = io::kFileFormBinary;
    ASSERT_TRUE(store::save_par());
    // The bar fed by 1 kA solved at 50 Hz: a time-harmonic field held.
    model::db().sr_table.cur_re[static_cast<std::size_t>(s.sr)] =
        static_cast<float>(ts::test::kAmps);
    control().problem_type = c.problem;
    std::string message;
    ASSERT_GE(calc_field_single_direct(1, 1, 0.001f, 2, omega, message), 0) << message;
    ASSERT_TRUE(time_harmonic_field(control()));
    switch (c.after) {
      case After::kReadBinaryModel:
      case After::kReadAsciiModel:
        EXPECT_EQ(store::read_model_file(model_file, form), store::kModelFileOk);
        break;
      case After::kStaticPass:
        // The bar's current as the density a static solution impresses.
        model::db().se_table.curd_re[static_cast<std::size_t>(s.se)] =
            static_cast<float>(ts::test::kAmps / s.area);
        EXPECT_LE(calc::solve_first_pass(1e-6f), 0);
        break;
      case After::kRunInTime: {
        int status = 0;
        model::lua_def_ext_source(s.wb, model::kWaveSinus, model::kExtSourceCurrent,
                                  static_cast<float>(ts::test::kAmps), 0.0f,
                                  static_cast<float>(ts::test::kFreq), status, message);
        ASSERT_EQ(status, 0) << message;
        const auto dt = static_cast<float>(1.0 / (ts::test::kFreq * 100));
        const ts::TsRunArgs a{0, 2 * dt, 0.999f * dt, 0.999f * dt, dt, 0.01f, 0.1f};
        float end = 0.0f;
        EXPECT_EQ(ts::calc_field_ts(a, end, message, 80).code, 0) << message;
        break;
      }
      case After::kReadParamFile:
        io::file_rewind(unit);
        store::rest_par();
        break;
    }
    std::string closed;
    io::file_close(state().io.file_units->param_unit, closed, 1, io::kModeOld);
    EXPECT_EQ(control().problem_type, c.problem);
    EXPECT_EQ(time_harmonic_field(control()), c.harmonic);
    EXPECT_EQ(field_problem_type(control()),
              c.harmonic ? kProblemMagnetodynamic : kProblemMagnetostatic);
    if (c.after == After::kReadParamFile) {
      EXPECT_FLOAT_EQ(control().field_freq, omega);
    }
  }
}

}  // namespace
}  // namespace harmonic_field_readers_test
}  // namespace quelm::qsl
