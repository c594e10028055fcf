// The result bars: the cells of each bar and the common drawing of a bar.
#include "model/draw/result_bars.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/scratch_segment.h"
#include "model/draw/number_format.h"
#include "model/draw/text_bar.h"
#include "model/materials/loss_data.h"

namespace quelm::model {

namespace result_bars {
namespace {

constexpr int kOddColour = 1, kEvenColour = 8, kFill = 7;
// A loss exactly at this bound is neither present nor absent in `loss_result_cells` and so ends in
// the general layout; negative losses count as absent.
constexpr float kPresent = 1.0e-20f;

std::string num(float v) { return print_zahl(v); }

// The magnet-loss results that the evaluations hand over in the control words: the penetration
// depth of the eddy currents (mm) and the frequency (Hz).
float magnet_pen_depth_mm() { return control().ctrl_word_block.real(kWordMagnLossValue); }
float magnet_loss_freq() { return control().ctrl_word_block.real(kWordMagnLossFreq); }

// Reads a record by its word number counted from 1, so word 9 is w[8]. A number outside the record
// gives 0, which lets a short record show zeros instead of being read past its end.
float word(std::span<const float> w, int k) {
  return k >= 1 && static_cast<std::size_t>(k) <= w.size() ? w[static_cast<std::size_t>(k - 1)]
                                                            : 0.0f;
}
// The integer form for winding records; a record too short to hold its excitation kind gives kind
// 0, which `winding_info_cells` shows with blank texts.
int word(std::span<const int> w, int k) {
  return k >= 1 && static_cast<std::size_t>(k) <= w.size() ? w[static_cast<std::size_t>(k - 1)]
                                                            : 0;
}

// Appends to the cells already there, so a caller can put blanks behind a heading it has filled
// in.
void blanks(std::vector<std::string>& cells, int n) {
  for (int i = 0; i < n; ++i) cells.emplace_back(" ");
}

// Chooses the bar for drawing only; `show_bar` clears through the lower bar's routine whichever
// row is given.
enum class Row { Lower, Upper };

// Draws (draw) or clears the cells in the bar: the open segment closed first, the bar
// transient; afterwards "SCRATCH" is open with its flag set.
void show_bar(const std::vector<std::string>& cells, bool draw, Row row = Row::Lower) {
  grf::g_close_segment();
  std::vector<int> colours(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) colours[i] = result_bar_colour(i);
  const int n = static_cast<int>(cells.size());
  if (!draw) {
    // The last argument tells clearing (0) from drawing (1); the number of cells and their colours
    // are passed either way.
    text_table(cells, n, kFill, colours, 0);
  } else {
    if (row == Row::Upper) {
      text_table_upper(cells, n, kFill, colours, 1);
    } else {
      text_table(cells, n, kFill, colours, 1);
    }
    grf::g_flush();
  }
  // Reached after clearing as well as drawing, so callers find the same open segment in both
  // cases.
  grf::scratch_segment(1);
}

// The bars with a count: nothing for a negative count, the bar cleared (blank cells) for 0,
// else drawn with the cells `make` gives.
template <class Make>
void show_counted_bar(int count, int blank_cells, Make make) {
  // Leaves before `show_bar`, so the segment the caller has open stays open. `make` runs for
  // positive counts only, and clearing therefore reads none of the record data.
  if (count < 0) return;
  if (count == 0) {
    std::vector<std::string> cells;
    blanks(cells, blank_cells);
    show_bar(cells, false);
    return;
  }
  show_bar(make(), true);
}

// The two machine flags read the slip code differently. With flag 0 any slip below -1 means eddy
// currents, otherwise only exactly -2 does: a slip of -1.5 gives "Eddy-current losses" with flag 0
// but an iron-loss title with flag 1.
std::string iron_title(bool per_total, int machine_flag, float slip) {
  if (machine_flag == 0) {
    if (slip >= -1.0f) return per_total ? "Fe-Losses [W]:" : "Fe-Losses iron [W/mm]:";
    return per_total ? "Eddy-current losses [W]:" : "Eddy-current losses [W/mm]:";
  }
  if (slip != -2.0f) return per_total ? "Losses [W] total machine:" : "Mu-Fe-Losses iron [W/mm]:";
  return per_total ? "Mu-Eddy-current losses [W]:" : "Mu-Eddy-current losses [W/mm]:";
}

}  // namespace
}  // namespace result_bars

int result_bar_colour(std::size_t i) {
  // Index 0 is the first cell, odd when counted from 1, so even indices take the odd colour.
  return i % 2 == 0 ? result_bars::kOddColour : result_bars::kEvenColour;
}

std::vector<std::string> loss_result_cells(float iron, float magnet, float conductor,
                                           float kw_factor, float slip, int machine_flag,
                                           float opt_height, float length_factor) {
  using namespace result_bars;
  // Selects the wording only. The losses are printed as passed, so the caller must supply watts
  // when this is true and W/mm when it is false.
  const bool total = control().coord_system == kCoordRz || length_factor > 1.0f;
  auto present = [](float v) { return v > kPresent; };
  auto absent = [](float v) { return v < kPresent; };
  std::vector<std::string> c;
  // The three single-loss layouts need one loss present and the other two absent: iron 50 with
  // conductor and magnet 0 gives the short iron bar, iron 50 with magnet 3 the general one.
  if (present(iron) && absent(conductor) && absent(magnet)) {
    c = {iron_title(total, machine_flag, slip), num(iron)};
  } else if (present(conductor) && absent(iron) && absent(magnet)) {
    c = {total ? "I2R-Losses Conductor [W]:" : "I2R-Losses Conductor [W/mm]:", num(conductor),
         "; KW-Factor:", num(kw_factor)};
    // Label and value are added as a pair, which keeps labels on even indices and thus in the
    // label colour.
    if (opt_height != 0.0f) {
      c.emplace_back("; Opt.Conductor heigth [mm]:");
      c.push_back(num(opt_height));
    }
  } else if (present(magnet) && absent(iron) && absent(conductor)) {
    c = {total ? "EC-Losses Magnet[W]:" : "EC-Losses Magnet [W/mm]:", num(magnet),
         "P-depth [mm]:", num(magnet_pen_depth_mm()), "M-Frequency[Hz]:",
         num(magnet_loss_freq())};
  } else {
    // Taken for two or three present losses and also when none is present, so a zero result still
    // shows a full bar. The frequency comes from the iron-loss data of the program state, not from
    // an argument.
    c = {total ? "Losses[W] total:" : "Losses [W/mm]:",
         " Iron:", num(iron), "Conductor:", num(conductor), "Magnet:", num(magnet),
         "KW-Factor:", num(kw_factor), "Freq:", num(state().model.fe_loss->loss_frequency)};
  }
  // Applies to all layouts. A slip of 0.03 is shown as 3; zero and the negative calculation codes
  // add nothing.
  if (slip > 0.0f) {
    c.emplace_back(";Slip [%]:");
    c.push_back(num(100.0f * slip));
  }
  return c;
}

void show_loss_result(float iron, float magnet, float conductor, float kw_factor, float slip,
                      int machine_flag, float opt_height, float length_factor) {
  // The cells are built even when the bar is to be cleared. A conductor loss of exactly 0 still
  // draws, so only a negative one may be used as the clearing signal.
  result_bars::show_bar(loss_result_cells(iron, magnet, conductor, kw_factor, slip, machine_flag,
                                          opt_height, length_factor),
                        conductor >= 0.0f);
}

std::vector<std::string> fe_loss_coeff_cells(int curve_key) {
  using namespace result_bars;
  // The iron-loss data must exist in the program state before this call, as it is dereferenced
  // without a test.
  const FeLossCoeffs& fe = *state().model.fe_loss;
  const McLossCoeffs& m = fe.mc_loss_coeffs;
  return {"CW [W/kg]", num(m.cw),         "CH [W/kg]", num(m.ch),
          "Hys-Exp",   num(m.hys_exp),    "Eddy-Exp",  num(m.eddy_exp),
          "Ind-Exp",   num(m.ind_exp),    "Mat-f",     num(m.mat_factor),
          "MCkey",     num(static_cast<float>(curve_key)), "Bo[T]", num(fe.basind[1]),
          "Fo[Hz]",    num(fe.basfreq[1])};
}

void show_fe_loss_coeffs(float clear, int curve_key) {
  using namespace result_bars;
  // Zero draws too; the coefficients are read in either case.
  show_bar(fe_loss_coeff_cells(curve_key), clear >= 0.0f, Row::Upper);
}

std::vector<std::string> mech_result_cells(std::span<const float> values, int key) {
  using namespace result_bars;
  const ControlState& c = control();
  // The sign of the key is dropped, so node -12 is shown as 12.
  std::vector<std::string> cells = {"Node:", num(static_cast<float>(std::abs(key)))};
  // Missing values are taken as 0, so an empty span is allowed.
  const float v1 = values.size() > 0 ? values[0] : 0.0f;
  const float v2 = values.size() > 1 ? values[1] : 0.0f;
  // Both mechanical branches print the same two values; the coordinate system decides whether they
  // are read as x and y forces or as a radial force and an angle.
  if (c.problem_type == kProblemMechanical && c.coord_system != kCoordPolar) {
    cells.insert(cells.end(), {"Force x:", num(v1), " [N/mm]; Force y:", num(v2), "[N/mm]"});
  } else if (c.problem_type == kProblemMechanical) {
    cells.insert(cells.end(), {"Force fr:", num(v1), " [N/mm]; Angle:", num(v2), "[Degr]"});
  } else if (c.problem_type == kProblemThermal) {
    cells.insert(cells.end(), {"Loss:", num(v1), "[W/mm];"});
  } else {
    // Any other problem type keeps the node heading and fills up with blanks to 2 + 18 = 20 cells,
    // the width that `show_mech_results` uses for clearing.
    blanks(cells, 18);
  }
  return cells;
}

void show_mech_results(std::span<const float> values, int key, int count) {
  using namespace result_bars;
  // Capturing by reference works because the lambda is called, if at all, before
  // `show_counted_bar` returns.
  show_counted_bar(count, 20, [&] { return mech_result_cells(values, key); });
}

std::vector<std::string> mech_table_cells(std::span<const float> w, int key, int kind) {
  using namespace result_bars;
  // A kind other than 1 or 2 leaves the heading blank but still shows the key.
  std::vector<std::string> cells = {kind == 1 ? "Sele" : kind == 2 ? "SR  " : " ",
                                    num(static_cast<float>(key))};
  const int type = control().problem_type;
  if (type == kProblemMechanical) {
    cells.insert(cells.end(),
                 {";El.Modul:", num(word(w, 1)), "[kN/mm2];Poisson:", num(word(w, 2)),
                  "pu;sp.weigth:", num(word(w, 3)), "[kg/dm3];Exp-Coef:", num(word(w, 8)),
                  ";Temp:", num(word(w, 9)), "[\u00b0C]"});
  } else if (type == kProblemThermal) {
    // Word 9 is the temperature that the mechanical branch prints in degrees Celsius; here it
    // becomes the difference to 20 degrees, so 80 is shown as 60 K. A record without that word
    // gives -20.
    cells.insert(cells.end(),
                 {"sp.weigth:", num(word(w, 3)), "[kg/dm3]; th.conduct:", num(word(w, 6)),
                  "[W/mdegr]; th.cap:", num(word(w, 7)), "[Ws/m3 degr]; Start-Temp:",
                  num(word(w, 9) - 20.0f), "[K]"});
  } else {
    blanks(cells, 18);
  }
  return cells;
}

void show_mech_table(std::span<const float> words, int key, int kind, int count) {
  using namespace result_bars;
  show_counted_bar(count, 20, [&] { return mech_table_cells(words, key, kind); });
}

std::vector<std::string> therm_material_cells(std::span<const float> w, int key) {
  using namespace result_bars;
  // These words have their own numbering: conductivity is word 1 here but word 6 in
  // `mech_table_cells`, so the two kinds of record cannot be exchanged.
  return {"Sele",
          num(static_cast<float>(key)),
          "th.conduct:",
          num(word(w, 1)),
          "[W/m K]; th.cap:",
          num(word(w, 2)),
          "[Ws/kg K];sp.weigth:",
          num(word(w, 3)),
          "[kg/dm3];Fill-factor:",
          num(word(w, 4)),
          " [%]; Loss-Density:",
          num(word(w, 5)),
          " [W/mm2/m]"};
}

void show_therm_material(std::span<const float> words, int key, int count) {
  using namespace result_bars;
  show_counted_bar(count, 20, [&] { return therm_material_cells(words, key); });
}

std::vector<std::string> point_field_cells(float b, float br, float mu, float loss,
                                           float share) {
  using namespace result_bars;
  const ControlState& c = control();
  // Problem types other than magnetostatic mark the induction as the value at t=0.
  std::vector<std::string> cells = {field_problem_type(c) != kProblemMagnetostatic ? "B[T]t=0:" : "B[T]:",
                                    num(b), ";Br[T]:", num(br), ";muer:", num(mu)};
  if (loss > 1.0e-30f) {
    cells.emplace_back(c.coord_system == kCoordRz ? ";Ma-Loss[W/mm2]:" : ";Ma-Loss[W/mm3]:");
    cells.push_back(num(loss));
  }
  // A share up to 1 is left out; 1.5 is shown as 150 %.
  if (share > 1.0f) {
    cells.emplace_back(";Length [%]:");
    cells.push_back(num(100.0f * share));
  }
  // Read from the control words that the magnet-loss evaluation leaves behind, so the bar depends
  // on more than its arguments; `pm3d_result_cells` takes its frequency from the caller instead.
  if (magnet_loss_freq() > 0.0f) {
    cells.emplace_back(";Freq.[Hz]:");
    cells.push_back(num(magnet_loss_freq()));
  }
  return cells;
}

void show_point_field(float b, float br, float mu, float loss, float share) {
  using namespace result_bars;
  show_bar(point_field_cells(b, br, mu, loss, share), mu > 0.0f);
}

std::vector<std::string> pm3d_result_cells(float first, float second, float b, float kind,
                                           float mu, float loss, float share, float freq) {
  using namespace result_bars;
  const ControlState& c = control();
  std::vector<std::string> cells = {
      field_problem_type(c) != kProblemMagnetostatic ? "B [T]t=0:" : "B [T]:", num(b)};
  const char* labels[3][2] = {{";Bx:", ";By:"}, {";Br:", ";Bz:"}, {";Br:", ";Bphi:"}};
  // The coordinate system is the row index: 0 gives x and y, 1 r and z, 2 r and phi. Clamping
  // keeps other values inside the table, so 5 uses the last row and -1 the first.
  const auto& l = labels[std::clamp(c.coord_system, 0, 2)];
  cells.insert(cells.end(), {l[0], num(first), l[1], num(second), ";muer:", num(mu)});
  // The test uses the scaled loss, the same quantity that is printed: 0.02 appears as 2 in the
  // units of the labels below.
  if (100.0f * loss > 1.0e-30f) {
    const bool eddy = kind > 0.0f;
    if (c.coord_system == kCoordRz) {
      cells.emplace_back(eddy ? ";EC-Loss[W/cm2]" : ";Fe-Loss[W/cm2]:");
    } else {
      cells.emplace_back(eddy ? " ;EC-Losses[W/cm3]:" : ";Fe-Loss[W/cm3]:");
    }
    cells.push_back(num(100.0f * loss));
  }
  if (share > 1.0f) {
    cells.emplace_back(";Length [%]:");
    cells.push_back(num(100.0f * share));
  }
  if (freq > 0.0f) {
    cells.emplace_back(";Freq.[Hz]:");
    cells.push_back(num(freq));
  }
  return cells;
}

void show_pm3d_results(float first, float second, float b, float kind, float mu, float loss,
                       float share, float freq) {
  using namespace result_bars;
  // Must come before `show_bar`, which would close the open segment and clear the bar for a
  // permeability of 0.
  if (mu == 0.0f) return;
  show_bar(pm3d_result_cells(first, second, b, kind, mu, loss, share, freq), mu > 0.0f);
}

std::vector<std::string> energy_result_cells(float energy, float mu) {
  using namespace result_bars;
  // The r-z model gives the energy of the whole body in J, the others per mm of depth.
  return {"Magn. Energy =", num(energy),
          control().coord_system == kCoordRz ? "[J]; MUER =" : "[J/mm]; MUER =", num(mu)};
}

void show_energy_result(float energy, float mu) {
  using namespace result_bars;
  show_bar(energy_result_cells(energy, mu), mu > 0.0f);
}

std::vector<std::string> winding_info_cells(std::span<const int> winding,
                                            std::span<const float> data, float mu_bar,
                                            float sigma, int variant) {
  using namespace result_bars;
  const ControlState& c = control();
  const int kind = word(winding, 3);
  const bool short_texts = variant == 1;
  std::string type = " ";
  // Kind 3 has a single text for both variants. Kinds without a case, 4 among them, keep the blank
  // type, and the rest of the bar is still shown.
  switch (kind) {
    case 1: type = short_texts ? "Wi-Curr" : "Wire-Curr-Individ"; break;
    case 2: type = short_texts ? "Wi-Flux (Peak)" : "Wire-Flux-Individ (Peak)"; break;
    case 3: type = "Bar-Curr(Peak)"; break;
    case 5: type = short_texts ? "Wi-Volt (Peak)" : "Wire-Volt-Indiv (Peak)"; break;
    default: break;
  }
  std::vector<std::string> cells = {"Wd-Key:", num(static_cast<float>(word(winding, 2))),
                                    ";Type:", type, ";N-Turns:", num(word(data, 9))};
  const bool rz = c.coord_system == kCoordRz;
  // Follows the same kinds as the type text. For an unknown kind the label stays blank, yet it is
  // still pushed together with the value so that the colours keep their alternation.
  std::string label = " ";
  if (kind == 1 || kind == 3) label = ";Curr:";
  if (kind == 2) label = rz ? ";[Vs]:" : ";[Vs/z]:";
  if (kind == 5) label = rz ? ";[V]:" : ";[V/z]:";
  cells.push_back(label);
  cells.push_back(num(word(data, 5)));
  // The second excitation value appears only when the harmonic field frequency is not 0.
  if (harmonic_field_freq(c) != 0.0f) {
    cells.emplace_back(";");
    cells.push_back(num(word(data, 7)));
  }
  // The copper-loss data is read for wire currents only. Its fill factor is a fraction, so 0.45 is
  // shown as 45 %.
  if (kind == 1) {
    cells.insert(cells.end(), {"[A]; C-Dens:", num(word(data, 12)), "[A/mm2]; fill-fact:",
                               num(100.0f * state().model.cu_loss->cufilfact[1]), "%"});
  } else if (kind == 3) {
    // The only use of `mu_bar` and `sigma`; for other kinds the caller's values have no effect.
    cells.insert(cells.end(), {";muer:", num(mu_bar), ";sigm:", num(sigma), "S/m"});
  }
  return cells;
}

void show_winding_info(std::span<const int> winding, std::span<const float> data, float mu_bar,
                       float sigma, int count, int variant) {
  using namespace result_bars;
  // Clearing uses 25 blank cells, more than the 15 of the longest winding bar (8 fixed, 2 for the
  // second value, 5 for the kind).
  show_counted_bar(count, 25, [&] { return winding_info_cells(winding, data, mu_bar, sigma, variant); });
}

std::vector<std::string> heat_flow_cells(bool nodechain, float flow) {
  return {nodechain ? " Heat Flow thru nodechain :" : " Heat Flow thru polyline :",
          result_bars::num(flow), "W/m"};
}

void show_heat_flow(bool nodechain, float flow) {
  // There is no clearing value here: a flow of 0 or a negative one is drawn like any other.
  result_bars::show_bar(heat_flow_cells(nodechain, flow), true);
}

}  // namespace quelm::model
