/*
 * Writes the loss results of a movement run to an output unit as fixed-format text, one section
 * per operating point. print_losses_calc_movement first sizes the vectors of the shared move
 * results, then hands each point to split_point, which reports stator and rotor apart, or to
 * total_point for a model without that division. Both can add the harmonic tables of
 * print_loss_harmonics, which selects, merges and filters the stored orders. The loss state is
 * changed on the way (region names, printed resistances, magnet losses per point), so the sizing
 * has to come before the point writers.
 */
#include "calc/losses/move_loss_report.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/loss_state.h"
#include "calc/multi/loss_arrays.h"
#include "io/units/fortran_io.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

namespace move_loss_report {
namespace {

constexpr std::string_view kTab = "\t";
// Compared with the magnitude of the current in copper_block, but with the copper losses
// themselves in total_point; a new value shifts both decisions.
constexpr float kNoCurrent = 1e-10f;
constexpr float kNoCopper = 1e-6f;
constexpr float kNoResistance = 1e-6f;
// Four dashes padded to eight characters, so that it fills the A8 columns and still reads as
// "----" where a heading takes A4.
const std::string kNoName = "----    ";

std::string star_line() { return std::string(57, '*') + std::string(23, ' '); }
std::string bracket_line() { return "[" + std::string(56, '*') + " "; }
void text(int unit, std::string_view t) { io::write_fmt(unit, "(A)", t); }
void value(int unit, std::string_view f, float v) { io::write_fmt(unit, f, v); }

// Selects the headings that name both magnet-loss methods and turns on the "No ..." lines for
// magnets; in the other modes a side without magnet losses is passed over in silence.
bool position_mode() { return control().ctrl_word_block.integer(kWordMoveFlag) == 1; }
int pole_pairs() { return state().base.machine->num_pol_pair; }

// Padded to eight characters for the two-column A8 heading; the A4 headings print the first four
// of them, so regions that differ only later in the name look alike there.
std::string name8(const LossRegion& r) { return blank_pad(r.name, 8); }

// A type below 1, negative ones included, is written as a literal 0; the I4 of that format gets no
// value.
void mcvtype_record(int unit, int mcvtype) {
  if (mcvtype >= 1)
    io::write_fmt(unit, "(A,I2)", "MCVTYPE = ", mcvtype);
  else
    io::write_fmt(unit, "(A,2X,I4)", "MCVTYPE = 0");
}

void region_block(int unit, std::string_view label, const LossRegion& r, float loss) {
  io::write_fmt(unit, "(A,A4)", label, name8(r));
  mcvtype_record(unit, r.mcvtype);
  value(unit, "(F12.3)", loss);
}

// The iron losses of the regions of one side (stator: "Fe-Losses-Stator", rotor
// "Fe-Losses-Rotor ").
void iron_block(int unit, const std::vector<LossRegion>& regions,
                const std::array<float, kMaxLossRegions>& fe, std::string_view column,
                std::string_view label) {
  // The layout follows the number of regions: one block, two columns side by side, three or four
  // blocks below each other, or a single summed block above four. Without regions the loop of the
  // third case does not run and nothing is written.
  const int n = std::min(static_cast<int>(regions.size()), kMaxLossRegions);
  if (n == 1) {
    region_block(unit, label, regions[0], fe[0]);
  } else if (n == 2) {
    io::write_fmt(unit, "(A16,4X,A16)", column, column);
    io::write_fmt(unit, "(A8,12X,A8)", name8(regions[0]), name8(regions[1]));
    // The types are shown only when both regions have one: types 2 and 0 give "MCVTYPE =  0" in
    // both columns.
    const bool both = regions[0].mcvtype >= 1 && regions[1].mcvtype >= 1;
    io::write_fmt(unit, "(A10,I2,8X,A10,I2)", "MCVTYPE = ", both ? regions[0].mcvtype : 0,
                  "MCVTYPE = ", both ? regions[1].mcvtype : 0);
    io::write_fmt(unit, "(F12.3,8X,F12.3)", fe[0], fe[1]);
  } else if (n <= 4) {
    for (int k = 0; k < n; ++k)
      region_block(unit, label, regions[static_cast<std::size_t>(k)],
                   fe[static_cast<std::size_t>(k)]);
  } else if (n > 4) {
    // More than four regions are reported as one: five regions of 10 W each give 50.000 under the
    // name and type of the first.
    float sum = 0.0f;
    for (int k = 0; k < n; ++k) sum += fe[static_cast<std::size_t>(k)];
    region_block(unit, label, regions[0], sum);
  }
}

// The copper block of a side; returns the resistance printed.
float copper_block(int unit, float losses, float current, std::string_view cu, std::string_view kw,
                   std::string_view plain, std::string_view none, int set, float res) {
  const MoveLossResults& m = loss_state().move;
  // Current and losses must both exceed their limits; the sign of the current does not matter.
  if (std::fabs(current) > kNoCurrent && losses > kNoCopper) {
    if (m.res_flag) {
      io::write_fmt(unit, "(A,2X,A,2X,A)", cu, kw, "Resistance [Ohm]");
      // The factor is taken from entry 3 for the stator (set 1) and entry 4 for the rotor (set 2);
      // total_point reads entry 4 directly.
      io::write_fmt(unit, "(F12.3,A1,8X,F4.2,A1,4X,G13.4)", losses, kTab,
                    state().model.cu_loss->culength[2 + set], kTab, res);
    } else {
      text(unit, plain);
      value(unit, "(F12.3)", losses);
    }
  } else {
    text(unit, none);
  }
  // Handed back in every branch, also where no resistance was written, so the caller's printed_res
  // field holds the selected value in any case.
  return res;
}

// Takes the first candidate of at least 1e-6: 0, 0.02, 0.5 gives 0.02. The last one is returned
// unchecked and may be 0. The stator call tries the two extra resistances in the order 1, 2, the
// rotor call in the order 2, 1.
float first_resistance(float a, float b, float c) {
  if (a >= kNoResistance) return a;
  if (b >= kNoResistance) return b;
  return c;
}

// Which of the two magnet losses the run keeps as its result value (`getval`).
constexpr std::string_view kMagnetResultNote = "getval('losses_magnet') = Magnet-Losses(B-method)";

// The 0.1 % in the heading is the factor 0.001 of the thresholds in print_loss_harmonics; the two
// have to be changed together.
void harmonics_head(int unit) {
  text(unit, bracket_line());
  text(unit, "Fe-Hysteresis- and Eddy current Losses[W] > 0.1 % Max:");
  io::write_fmt(unit, "(A11, A, A9, A, A15, A, A15)", "Order   ", kTab, "Frequency", kTab,
                "Hyst. Losses", kTab, "EC Losses  ");
  io::write_fmt(unit, "(A11, A, A9, A, A15, A, A15)", "mech. elec.", kTab, "[Hz] ", kTab,
                "[W]    ", kTab, "[W]     ");
  text(unit, "");
}

// Here r counts from 1, as print_loss_harmonics expects, and r - 1 indexes the magnet-loss
// vectors, which print_losses_calc_movement must have grown to the number of points. Setting
// `ended` makes the caller leave the whole report.
void split_point(int unit, int r, const MoveLossPoint& pt, bool& ended) {
  MoveLossResults& m = loss_state().move;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const bool positions = position_mode();
  const float i_abs = std::fabs(pt.current);
  m.printed_res_stator = copper_block(
      unit, pt.cu_stator, pt.current, "Cu-losses-Stator", "KW-factor-stator", "Cu-Losses-Stator",
      "No Cu-Losses in Stator", 1, first_resistance(m.res_stator, m.res_extra_1, m.res_extra_2));
  // Only the stator copper block has been written by now. The rest of this point, all later points
  // and the closing star line are left out.
  if (mc.skip_losses != 0) {
    ended = true;
    return;
  }
  iron_block(unit, m.stator, pt.fe_stator, "Fe-Losses-Stator", "Fe-Losses Stator: ");
  // The magnet losses of a side by either method: the B-method's are those of the run's
  // result values.
  if (m.stator_magnets && (pt.magnet_stator != 0.0f || pt.magnet_b != 0.0f)) {
    text(unit, positions ? "Magnet-Losses(J-method)  Magnet-Losses(B-method)"
                         : "Magnet-Losses-Stator");
    io::write_fmt(unit, "(F12.3,A1,F12.3,A1,F12.3)", pt.magnet_stator, kTab, pt.magnet_b);
    if (positions) text(unit, kMagnetResultNote);
    // Stored only when the line is printed; otherwise the entry stays as it was.
    m.magnet_j_stator[static_cast<std::size_t>(r - 1)] = pt.magnet_stator;
    m.magnet_b_stator[static_cast<std::size_t>(r - 1)] = pt.magnet_b;
  } else if (positions) {
    text(unit, "No Magnet-Losses in Stator");
  }
  // Exactly 0 stands for losses that were not calculated; every other value is printed, however
  // small.
  if (pt.eddy_stator != 0.0f) {
    text(unit, "EC-Losses-Stator");
    value(unit, "(F12.3)", pt.eddy_stator);
  } else {
    text(unit, "No EC-Loss-calculation in Stator");
  }
  text(unit, "");
  m.printed_res_rotor = copper_block(
      unit, pt.cu_rotor, i_abs, "Cu-losses-Rotor", "KW-factor-Rotor", "Cu-losses-Rotor",
      "No Cu-Losses in Rotor", 2, first_resistance(m.res_rotor, m.res_extra_2, m.res_extra_1));
  // Rotor regions without a proper name are written as "----".
  for (std::size_t k = 0; k < std::min<std::size_t>(2, m.rotor.size()); ++k) {
    // A name of up to three characters is replaced, one of four stays. The change is made in the
    // loss state, so the harmonic headings below and the later points show the dashes too.
    if (std::max(trim_len(m.rotor[k].name), 1) <= 3) m.rotor[k].name = kNoName;
  }
  // Rotor iron losses need more than two move positions; the stator block above has no such
  // condition.
  if (!m.rotor.empty() && mc.num_move_pos > 2)
    iron_block(unit, m.rotor, pt.fe_rotor, "Fe-Losses-Rotor ", "Fe-Losses Rotor: ");
  // The B-method value exists once per point and not per side, so it counts here only with magnets
  // in the rotor; a J-method value other than 0 is enough by itself.
  if (pt.magnet_rotor != 0.0f || (m.rotor_magnets && pt.magnet_b != 0.0f)) {
    text(unit, positions ? "Magnet-Losses(J-method)  Magnet-Losses(B-method)"
                         : "Magnet-Losses- Rotor");
    io::write_fmt(unit, "(F12.3,A1,F12.3,A1,F12.3)", pt.magnet_rotor, kTab, pt.magnet_b);
    if (positions) text(unit, kMagnetResultNote);
    m.magnet_j_rotor[static_cast<std::size_t>(r - 1)] = pt.magnet_rotor;
    m.magnet_b_rotor[static_cast<std::size_t>(r - 1)] = pt.magnet_b;
  } else if (positions) {
    text(unit, "No Magnet-Losses in Rotor");
  }
  if (pt.eddy_rotor != 0.0f) {
    text(unit, "EC-Losses-Rotor");
    value(unit, "(F12.3)", pt.eddy_rotor);
  } else {
    text(unit, "No EC-Loss-calculation in Rotor");
  }
  const int h = loss_state().harmonic_count;
  // One heading serves the tables of both sides. They need more than two loss positions and more
  // than one harmonic.
  if (state().calc.loss_lists->loss_pos_count > 2 && h > 1) {
    harmonics_head(unit);
    const int s = static_cast<int>(m.stator.size());
    if (s == 1) {
      io::write_fmt(unit, "(A,A4)", "Fe-Losses Stator: ", name8(m.stator[0]));
      print_loss_harmonics(unit, kHarmStatorRegion, r, 1);
    } else if (s >= 2 && s <= 4) {
      for (int k = 1; k <= s; ++k) {
        io::write_fmt(unit, "(A,A4)", "Fe-Losses Stator: ",
                      name8(m.stator[static_cast<std::size_t>(k - 1)]));
        print_loss_harmonics(unit, kHarmStatorRegion, r, k);
      }
    } else if (s > 4) {
      // Above four regions the orders of the whole side are merged under the first region's name,
      // matching the summed block of iron_block.
      io::write_fmt(unit, "(A,A4)", "Fe-Losses Stator: ", name8(m.stator[0]));
      print_loss_harmonics(unit, kHarmStatorMerged, r, 1);
    }
    const int sr = static_cast<int>(m.rotor.size());
    if (sr >= 1) {
      text(unit, "");
      if (sr == 1) {
        io::write_fmt(unit, "(A,A4)", "Fe-Losses Rotor: ", name8(m.rotor[0]));
        print_loss_harmonics(unit, kHarmRotorRegion, r, 1);
      } else if (sr <= 4) {
        for (int k = 1; k <= sr; ++k) {
          io::write_fmt(unit, "(A,A4)", "Fe-Losses Rotor: ",
                        name8(m.rotor[static_cast<std::size_t>(k - 1)]));
          print_loss_harmonics(unit, kHarmRotorRegion, r, k);
        }
      } else {
        io::write_fmt(unit, "(A,A4)", "Fe-Losses  Rotor: ", name8(m.rotor[0]));
        print_loss_harmonics(unit, kHarmRotorMerged, r, 1);
      }
    }
  }
  text(unit, "");
}

// Works without a division into sides: the copper losses come from the rotor field alone, and the
// iron losses from the first entry of each side. The magnet-loss vectors are not written here.
void total_point(int unit, int r, const MoveLossPoint& pt) {
  MoveLossResults& m = loss_state().move;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const bool positions = position_mode();
  if (pt.cu_rotor > kNoCurrent) {
    if (m.res_flag) {
      io::write_fmt(unit, "(A,2X,A,2X,A)", "Cu-losses", "KW-factor-Rotor", "Resistance [Ohm]");
      io::write_fmt(unit, "(F12.3,A1,8X,F4.2,A1,4X,G13.4)", pt.cu_rotor, kTab,
                    state().model.cu_loss->culength[4], kTab, m.res_rotor);
      // Set only when a resistance is printed, whereas split_point sets it for each point it
      // reports.
      m.printed_res_rotor = m.res_rotor;
    } else {
      text(unit, "Cu-losses");
      value(unit, "(F12.3)", pt.cu_rotor);
    }
  } else {
    text(unit, "No Cu-Losses in Rotor");
  }
  const bool moved = mc.num_move_pos > 2;
  if (moved) {
    // The blocks below are given records of their own with the dashes, so these two assignments
    // matter to later readers of the loss state, which no longer find the first region's name.
    if (!m.stator.empty()) m.stator[0].name = kNoName;
    if (!m.rotor.empty()) m.rotor[0].name = kNoName;
    // A side without regions counts as type 0, and its block is still written.
    const int mcv_s = m.stator.empty() ? 0 : m.stator[0].mcvtype;
    const int mcv_r = m.rotor.empty() ? 0 : m.rotor[0].mcvtype;
    region_block(unit, "Fe-Losses Stator: ", LossRegion{kNoName, mcv_s}, pt.fe_stator[0]);
    region_block(unit, "Fe-Losses Rotor: ", LossRegion{kNoName, mcv_r}, pt.fe_rotor[0]);
  }
  const std::string_view label = positions ? "Magnet-Losses  " : "Magnet-Losses";
  // Both magnet blocks carry the same label; when both are written, only their order, rotor first,
  // tells them apart.
  if (pt.magnet_rotor != 0.0f) {
    text(unit, label);
    value(unit, "(F12.3)", pt.magnet_rotor);
  } else if (positions) {
    text(unit, "No Magn-Losses in Rotor");
  }
  if (pt.magnet_stator != 0.0f) {
    text(unit, label);
    value(unit, "(F12.3)", pt.magnet_stator);
  } else if (positions) {
    text(unit, "No Magnet-Losses in Stator");
  }
  if (pt.eddy_rotor != 0.0f) {
    text(unit, "EC-Losses-Rotor");
    value(unit, "(F12.3)", pt.eddy_rotor);
  } else {
    text(unit, "No EC-Loss-calculation in Rotor");
  }
  if (state().calc.loss_lists->loss_pos_count > 2 && loss_state().harmonic_count > 1) {
    harmonics_head(unit);
    io::write_fmt(unit, "(A,A4)", "Fe-Losses Stator: ", kNoName);
    print_loss_harmonics(unit, kHarmStatorRegion, r, 1);
    text(unit, "");
    io::write_fmt(unit, "(A,A4)", "Fe-Losses Rotor: ", kNoName);
    print_loss_harmonics(unit, kHarmRotorRegion, r, 1);
  }
  text(unit, "");
}

}  // namespace
}  // namespace move_loss_report

void print_losses_calc_movement(int unit) {
  using namespace move_loss_report;
  MoveLossResults& m = loss_state().move;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  // Cuts the region lists in the loss state itself, so that region numbers taken from their sizes
  // stay inside the fixed arrays of each point.
  m.stator.resize(std::min<std::size_t>(m.stator.size(), kMaxLossRegions));
  m.rotor.resize(std::min<std::size_t>(m.rotor.size(), kMaxLossRegions));
  const std::size_t n = m.points.size();
  // The vectors only grow: new entries start at 0, existing ones keep their values, and entries
  // beyond the present points are not dropped.
  for (auto* v : {&m.magnet_j_stator, &m.magnet_b_stator, &m.magnet_j_rotor, &m.magnet_b_rotor})
    v->resize(std::max(v->size(), n), 0.0f);

  text(unit, bracket_line());
  text(unit, "Losses [W]: in iron, magnets and conductors from move-calc ");
  if (!m.total_model) {
    text(unit, "Stator = area outside air gap");
    text(unit, "Rotor  = area inside  air gap");
  } else {
    text(unit, "total model");
  }
  // Only the heading depends on this; the values are printed as stored. An arm length of 1 gives
  // W/mm, one of 150 gives W, and an r-z model gives W at any length.
  const bool per_mm =
      !(state().base.machine->arm_length > 1.0f || control().coord_system == kCoordRz);
  text(unit, per_mm ? "Losses in Areas [W/mm]: " : "Losses in Areas [W]: ");
  const bool magnetisation = mc.exc_kind >= 2;
  for (std::size_t i = 0; i < n; ++i) {
    const MoveLossPoint& pt = m.points[i];
    const int r = static_cast<int>(i + 1);
    text(unit, star_line());
    // With a single point an angle of exactly 0 is taken as not set: 0 with a set angle of 30
    // prints 30.000. Among several points 0 is a real angle and is printed.
    const float angle = pt.angle == 0.0f && n == 1 ? m.set_angle : pt.angle;
    io::write_fmt(unit, "( A32, A1, F11.3 )", "Results for Angle I-Up [Degree]:", kTab, angle);
    if (!m.total_model) {
      // The magnitude is printed here, while the total model below keeps the sign.
      io::write_fmt(unit, "( A32, A1, F11.3 )",
                    magnetisation ? "Results for Magnetization   [T]:"
                                  : "Results for Terminal Current[A]:",
                    kTab, std::fabs(pt.current));
      text(unit, star_line());
      bool ended = false;
      split_point(unit, r, pt, ended);
      if (ended) return;
    } else {
      io::write_fmt(unit, "( A32, A1, F11.3 )",
                    magnetisation ? "Results for Magnetization   [T]:"
                                  : "Results for Current RMS     [A]:",
                    kTab, pt.current);
      text(unit, star_line());
      total_point(unit, r, pt);
    }
  }
  text(unit, star_line());
  text(unit, "");
}

// Prints the orders of one region, or of a whole side in the merged modes, where `region` is not
// used. Load point and region count from 1; a load point out of range, or a region out of range in
// the region modes, writes nothing.
void print_loss_harmonics(int unit, int mode, int load_point, int region) {
  using namespace move_loss_report;
  const MoveLossResults& m = loss_state().move;
  if (load_point < 1 || load_point > static_cast<int>(m.points.size())) return;
  const MoveLossPoint& pt = m.points[static_cast<std::size_t>(load_point - 1)];
  // Limits each walk over the order lists to their capacity, whatever count the loss state holds.
  const int h = std::clamp(loss_state().harmonic_count, 0, kMaxLossHarmonics);
  const bool stator = mode == kHarmStatorRegion || mode == kHarmStatorMerged;
  const auto& tables = stator ? pt.harm_stator : pt.harm_rotor;
  // The merging below adds into this list and the print loop stops at its first order below 1, so
  // both rely on its entries starting at zero.
  RegionHarmonics list;
  float threshold = 0.001f;
  if (mode == kHarmStatorRegion || mode == kHarmRotorRegion) {
    if (region < 1 || region > kMaxLossRegions) return;
    list = tables[static_cast<std::size_t>(region - 1)];
    if (list.order[0] != 0) {
      float top = 0.0f;
      for (int k = 0; k < h && list.order[static_cast<std::size_t>(k)] >= 1; ++k)
        top = std::max(top, list.hyst[static_cast<std::size_t>(k)] +
                                list.eddy[static_cast<std::size_t>(k)]);
      // The limit is 0.1 % of the largest order's loss but at least 0.001 W: a top of 50 W drops
      // orders up to 0.05 W, a top of 0.2 W those up to 0.001 W.
      threshold = 0.001f * std::max(top, 1.0f);
    }
  } else {
    // The regions of the side merged into one list of distinct orders (100 at most; further
    // orders are left out).
    const int regions = std::min(static_cast<int>(stator ? m.stator.size() : m.rotor.size()),
                                 kMaxLossRegions);
    int count = 0;
    // Equal orders of different regions are added: order 6 with hysteresis losses of 2 W and 3 W
    // becomes one entry of 5 W. Entries keep the sequence of their first appearance and are not
    // sorted.
    for (int g = 0; g < regions; ++g) {
      const RegionHarmonics& t = tables[static_cast<std::size_t>(g)];
      for (int k = 0; k < h && t.order[static_cast<std::size_t>(k)] != 0; ++k) {
        const auto u = static_cast<std::size_t>(k);
        int at = 0;
        while (at < count && list.order[static_cast<std::size_t>(at)] != t.order[u]) ++at;
        if (at == count) {
          // Skips only the new order: orders already in the full list still receive their shares
          // from the remaining entries.
          if (count == kMaxLossHarmonics) continue;
          list.order[static_cast<std::size_t>(count++)] = t.order[u];
        }
        list.hyst[static_cast<std::size_t>(at)] += t.hyst[u];
        list.eddy[static_cast<std::size_t>(at)] += t.eddy[u];
      }
    }
    float top = 0.0f;
    for (int k = 0; k < count && list.hyst[static_cast<std::size_t>(k)] > 0.0f; ++k)
      top = std::max(top, list.hyst[static_cast<std::size_t>(k)] +
                              list.eddy[static_cast<std::size_t>(k)]);
    threshold = 0.001f * std::max(top, 1.0f);
  }
  const int p = pole_pairs();
  const float frq = loss_frequency();
  const bool merged = mode == kHarmStatorMerged || mode == kHarmRotorMerged;
  for (int k = 0; k < h; ++k) {
    const auto u = static_cast<std::size_t>(k);
    const int n = list.order[u];
    // The lists are filled from the front, so the first order below 1 ends them.
    if (n < 1) break;
    // Written as a negation so that a sum that is not a number is left out as well.
    if (!(list.hyst[u] + list.eddy[u] > threshold)) continue;
    if (p >= 1) {
      // The stored order is the mechanical one: order 12 with 4 pole pairs is electrical order
      // 3.0, and at a loss frequency of 50 Hz the line shows 150 Hz.
      const float electrical = static_cast<float>(n) / static_cast<float>(p);
      const auto hz = static_cast<std::int32_t>(std::lround(frq * electrical));
      // The merged table differs only in its wider frequency column, 12 places instead of 8.
      io::write_fmt(unit,
                    merged ? "(I3, 3X, F4.1, A, I12, A, F12.3, A, F12.3)"
                           : "(I3, 3X, F4.1, A, I8, A, F12.3, A, F12.3)",
                    n, electrical, kTab, hz, kTab, list.hyst[u], kTab, list.eddy[u]);
    } else {
      // Without pole pairs there is no electrical order to divide out: the line has a single order
      // column, and the frequency is the order times the loss frequency.
      const auto hz = static_cast<std::int32_t>(std::lround(frq * static_cast<float>(n)));
      io::write_fmt(unit, "(7X, I4, A, I12, A, F12.3, A, F12.3)", n, kTab, hz, kTab,
                    list.hyst[u], kTab, list.eddy[u]);
    }
  }
}

}  // namespace quelm::calc
