// What the sections of the multi-position result file share: the run's counts, mode, labels
// and the record helpers. Private to this folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/multirun/multi_result_file.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc::result_file {

inline constexpr const char* kTab = "\t";

struct Layout {
  Layout(int u, ResultFileRun& r, const MultiCtrl& c, const PosResultTables& t,
         const MultiWdgTab& wt, const IdentGrid& g)
      : unit(u), run(r), mc(c), res(t), wdg(wt), grid(g) {}
  int unit = 0;
  ResultFileRun& run;
  const MultiCtrl& mc;
  const PosResultTables& res;
  const MultiWdgTab& wdg;
  const IdentGrid& grid;
  int positions = 0, steps = 0, observed = 0, windings = 0, betas = 0;
  int mode = 0;
  int fourier_flag = 0;
  float omega = 0.0f, speed_factor = 0.0f, period = 0.0f;  // period in display units
  // The slot-pole count L of a rotation (`calc_lcm_steps` of the slots and the pole pairs): the
  // torque of the machine repeats after 360 / L degrees, its cogging period; 0 when unknown.
  int slot_pole_count = 0;
  bool axisym = false, per_mm = false;
  std::string disp_label, flux_label, force_label, torque_label;
  std::vector<std::string> observed_names;  // entity names of the observed list, from 1
  float peak = 0.0f;                        // running peak current
  bool flux_tables = false;                 // the winding flux and voltage tables were written

  float x(int k) const { return res.pos_value[static_cast<std::size_t>(k - 1)]; }
  // Display abscissa of the Fourier analyses: degrees in a rotation, millimetres otherwise.
  float four_x(int k) const { return mode == 0 ? x(k) * 57.295776f : x(k) * 1000.0f; }
  // Displacement of a table row: degrees in a rotation (milliseconds of a revolution without
  // movement), millimetres otherwise (with the offset of linear runs when `offset`).
  float displacement(int k, bool offset) const {
    const float p = x(k);
    if (mode != 0) return p * 1000.0f + (offset ? run.pos_offset : 0.0f);
    if (run.move_flag == 0)
      return run.speed != 0.0f ? p * 1000.0f / (2.0f * 3.1415927f * run.speed) : 0.0f;
    return p * 180.0f / 3.1415927f;
  }
  float beta(int b) const { return grid.angles[static_cast<std::size_t>(b - 1)]; }
  float step_value(int s) const { return res.step_irms[static_cast<std::size_t>(s - 1)]; }
  float i1(int k, int w, int s) const { return res.pos_wdg_current.at(k, w, s, 1); }
};

// The separator line, a parameter line "(A40, A1, F10.3)".
void separator(int unit);
void param_line(int unit, std::string_view label, float value);
// A layout whose first item is a position index: I1, I2 or I3 by the index.
std::string indexed(int k, std::string_view rest);
// Entity name of a kind; other kinds keep the name before (`carry`).
std::string entity_name(int kind, std::string& carry);
// The "Flux-Area k :" line of observed entry w.
void flux_area_line(const Layout& l, int w);
// Number of Fourier orders of a curve of n points: min(nint(n / 2 - 1), 49).
[[nodiscard]] int four_order_count(int n);
// The d-current or beta parameter line of a block.
void block_param_line(const Layout& l, int b);

void single_position_tables(Layout& l);
void flux_voltage_tables(Layout& l);
void current_fourier_sections(Layout& l);
void force_torque_tables(Layout& l, int fourier_forces);
void induction_tables(Layout& l);
void magnet_sections(Layout& l);

}  // namespace quelm::calc::result_file
