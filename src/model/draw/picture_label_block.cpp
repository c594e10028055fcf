#include "model/draw/picture_label_block.h"

#include <algorithm>
#include <cmath>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/version.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/db/model_db.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/number_format.h"

namespace quelm::model {

namespace {

// The block stands right of the model area (x from 0.5) and above the two rows of the text bar
// (from -0.84 down), its lines 0.035 apart: a line of the window's smallest font is 12 pixels
// high, which a window of 768 lines gives 0.031 of its normalised height. Its widest line
// ("Angle I-Up: -30.50 [Dgr]", 24 characters of 7 pixels in that font) ends inside a window
// 768 pixels wide.
constexpr float kBlockLabelX = 0.51f, kBlockProgramY = -0.64f, kBlockVersionY = -0.695f;
constexpr float kBlockProgramSize = 1.5f, kBlockSmallSize = 0.7f;
constexpr float kBlockFileY = -0.73f, kBlockTitleY = -0.765f, kBlockRightX = 0.99f;
constexpr float kBlockCosysX = 0.53f, kBlockCosysY = -0.8f;
constexpr float kBlockStatusX = 0.53f, kBlockStatusY = -0.585f, kBlockStatusStep = 0.035f;
constexpr std::size_t kBlockFieldWidth = 40;

std::string block_program_label() {
  const ControlState& c = control();
  switch (c.problem_type) {
    // The kind of the field held: a time-harmonic solution may be asked of a magnetostatic
    // problem (a frequency given to the single field calculation), and a static pass leaves a
    // static field under the time-harmonic type with the frequency it had.
    case kProblemMagnetostatic:
    case kProblemMagnetodynamic:
      return harmonic_field_freq(c) != 0.0f ? "QUELM - AC" : "QUELM - DC";
    case kProblemTransient: return "QUELM - TS";
    case kProblemMechanical: return "QUELM - ME";
    case kProblemThermal: return "QUELM - TH";
    default: return "QUELM - DC";
  }
}

std::string block_cosys_label() {
  switch (control().coord_system) {
    case kCoordCartesian: return "Co-system: cartesian";
    case kCoordRz: return "Co-system: r-z";
    default: return "Co-system: polar";
  }
}

std::string block_number_line(std::string_view label, float value, std::string_view unit) {
  std::string line(label);
  // The number without the padding of its table text, so that the unit stays in the field; one
  // blank between label and number where neither brings one.
  const std::string text = print_zahl(value);
  const std::string_view digits = trimmed(text);
  if (!line.empty() && line.back() != ' ' && !digits.starts_with(' ')) line.push_back(' ');
  line.append(digits);
  if (!unit.empty()) {
    line.push_back(' ');
    line.append(unit);
  }
  return line;
}

// A model has movement data from this move period on (metres or radians).
constexpr float kMovementData = 1.0e-6f;

// The largest current of the model's windings (the peak of a time-harmonic one), A.
float largest_winding_current() {
  const WbTable& t = db().wb_table;
  float largest = 0.0f;
  for (int key = 1; key <= t.capacity; ++key) {
    if (!t.in_use(key)) continue;
    const auto k = static_cast<std::size_t>(key);
    largest = std::max(largest, std::hypot(t.cur_re[k], t.cur_im[k]));
  }
  return largest;
}

PictureOperatingPoint shown_operating_point() {
  PictureLabelSource* source = state().model.picture_labels.get();
  return source ? source->operating_point() : PictureOperatingPoint{};
}

}  // namespace

std::vector<LabelLine> picture_label_lines() {
  std::vector<LabelLine> lines;
  lines.push_back({kBlockLabelX, kBlockProgramY, kBlockProgramSize, block_program_label()});
  lines.push_back({kBlockLabelX, kBlockVersionY, kBlockSmallSize, std::string(trimmed(version_string()))});
  lines.push_back({kBlockCosysX, kBlockCosysY, kBlockSmallSize, block_cosys_label()});
  const ControlState& c = control();
  if (c.problem_type == kProblemMechanical) return lines;

  const PictureOperatingPoint p = shown_operating_point();
  const MachineParam& m = *state().base.machine;
  // A model with movement data is a machine: the operating point of its runs, its speed and
  // motion. One without (an electromagnet, a static field) shows the current of its windings
  // and no speed.
  const bool machine = m.move_period >= kMovementData;
  const bool motion = machine && c.ctrl_word_block.logical(kWordMoveFlag);
  float y = kBlockStatusY;
  auto add = [&](std::string text) {
    lines.push_back({kBlockStatusX, y, kBlockSmallSize, std::move(text)});
    y += kBlockStatusStep;
  };
  if (c.problem_type != kProblemTransient && !machine) {
    const float current = largest_winding_current();
    const bool kilo_amps = current > 1000.0f;
    add(block_number_line("Current  :", kilo_amps ? current / 1000.0f : current, kilo_amps ? "[kA]" : "[A]"));
    if (time_harmonic_field(c)) {
      const float hz = c.field_freq / kTwoPi;
      const bool kilo = hz > 10000.0f;
      add(block_number_line("Frequency", kilo ? hz / 1000.0f : hz, kilo ? "[kHz]" : "[Hz]"));
    }
  } else if (c.problem_type != kProblemTransient) {
    add(block_number_line("Angle I-Up:", p.current_angle, "[Dgr]"));
    const bool kilo_amps = p.current > 1000.0f;
    add(block_number_line("Current  :", kilo_amps ? p.current / 1000.0f : p.current,
                    kilo_amps ? "[kA]" : "[A]"));
    const bool kilo = m.speed > 10000.0f;
    const float speed = kilo ? m.speed / 1000.0f : m.speed;
    if (motion) {
      const std::string_view unit = p.unit_mode == 0 ? (kilo ? "[k/min]" : "[1/min]")
                                    : p.unit_mode == 1 ? "[m/s]"
                                                       : "";
      add(block_number_line("Speed    ", speed, unit));
    } else {
      add(block_number_line("Frequency", speed, kilo ? "[kHz]" : "[Hz]"));
    }
  } else {
    y += kBlockStatusStep;
  }
  // A model without pole pairs has no scale factor to show (not a factor 0).
  if (p.unit_mode == 0 && m.npols_gen > 0 && m.num_pol_pair > 0)
    add(block_number_line("Scale factor", 2.0f * static_cast<float>(m.num_pol_pair) /
                                        static_cast<float>(m.npols_gen), ""));
  else if (p.unit_mode > 0 && p.second_scale > 0.0f)
    add(block_number_line("Scale factor", p.second_scale, ""));
  if (p.excitation) add(block_number_line("Ex-Current:", p.excitation_current, "[A]"));
  // The linearity as the model scans left it: a scan here would move the superelement cursor
  // under a caller that draws while it walks the superelements.
  std::string last = motion ? (p.motion_extern ? "Move extern " : "Move intern ") : "";
  add(last + (c.nonlin_flag != 0 ? "Non linear" : "Linear"));
  return lines;
}

void draw_cosys_label(float xn, float yn, float size) {
  if (grf::view().graphics_on == 0) return;
  float x = 0.0f, y = 0.0f;
  grf::g_norm_to_window(xn, yn, x, y);
  draw_text_at(x, y, block_cosys_label(), size, grf::view().background_colour == 7 ? 8 : 1);
}

void draw_picture_label_block() {
  float ox = 0.0f, oy = 0.0f;
  grf::g_marker_symbol(grf::kMarkerCross);
  grf::g_marker(ox, oy);
  grf::g_marker_symbol(grf::kMarkerCircle);
  grf::g_marker(ox, oy);
  const int colour = grf::view().background_colour == 7 ? 8 : 1;
  for (const LabelLine& line : picture_label_lines()) {
    float x = 0.0f, y = 0.0f;
    grf::g_norm_to_window(line.xn, line.yn, x, y);
    draw_text_at(x, y, blank_pad(line.text, kBlockFieldWidth), line.size, colour);
  }
  float xn = kBlockRightX, yn = kBlockFileY;
  draw_file_label(xn, yn, kBlockSmallSize);
  xn = kBlockRightX;
  yn = kBlockTitleY;
  draw_title_label(xn, yn, kBlockSmallSize);
}

}  // namespace quelm::model
