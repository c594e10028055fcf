/*
 * Samples the winding currents over one movement period, plots them and asks whether the
 * calculation goes on. The reader fills the shared winding tables, a geometry scan finds the kind
 * of rotor, and calc_wdg_currents_pos then leaves the currents of each position in those same
 * tables. While the curves are sampled the tables carry the drawn amplitudes; the ones that were
 * read go back once the user continues. A file that cannot be used ends the step before the scan.
 */
#include "ui/identdialog/ident_current_preview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/losses/current_shape_file.h"
#include "calc/losses/current_shape_input.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multirun/source_excitation.h"
#include "io/files/file_units.h"
#include "model/diagram/curve_plot.h"
#include "model/windings/machine_data.h"
#include "model/windings/poc_file.h"
#include "store/modelfile/protocol_file.h"

namespace quelm::ui {

namespace {

constexpr std::size_t kFileNameLength = 1023;
constexpr std::size_t kTextLength = 80;
constexpr int kShapeSine = 2;
constexpr int kGeometryKeys = 200;
constexpr const char* kHelpHeading = "PM-Syn-Motor: Format of File  xxx.poc ";
constexpr int kHelpHeadingRow = 2;
// The diagram's frame in the window, as the program's other current previews place theirs.
constexpr float kFrameLeft = -0.6f, kFrameRight = 0.65f, kFrameBottom = -0.45f, kFrameTop = 0.8f;

}  // namespace

// The first position is the zero the vector starts with, and each later one adds the step to its
// predecessor, so the last equals the range but for rounding. The result is in radians or metres:
// a polar period of 90 gives a range of 1.5708 and a step of about 0.001973.
std::vector<double> preview_positions(float period, bool polar) {
  const double range = polar ? period * kPiDouble / 180.0 : period / 1000.0;
  const double step = range / (kPreviewPositions - 1);
  std::vector<double> x(kPreviewPositions);
  for (int k = 1; k < kPreviewPositions; ++k) x[static_cast<std::size_t>(k)] = x[static_cast<std::size_t>(k - 1)] + step;
  return x;
}

// The range is taken over all amplitudes before they are levelled to the first, so {3, -8} draws
// both curves with 3 in a range of 8. With {0, 5} both become 1 and the range drops from 5 to 1.
// An empty list leaves the range at 1e-20 and is not per unit.
bool preview_amplitudes(std::vector<float>& amplitudes, float& range) {
  range = 1e-20f;
  for (float a : amplitudes) range = std::max(range, std::fabs(a));
  bool per_unit = false;
  if (!amplitudes.empty() && std::fabs(amplitudes.front()) < 1e-7f) {
    amplitudes.front() = 1.0f;
    range = 1.0f;
    per_unit = true;
  }
  if (!amplitudes.empty()) std::fill(amplitudes.begin(), amplitudes.end(), amplitudes.front());
  return per_unit;
}

// Reluctance is tested first, so a reluctance rotor that also has an excitation winding gets the
// reluctance line.
std::string rotor_kind_line(int exc_present, int magnets, int reluctance) {
  if (reluctance != 0) return "Reluctance motor calculation";
  if (exc_present != 0) return "SM-Motor calculation";
  // A rotor excited by magnets, or only by a current of its regions, is a PM motor to the
  // identification.
  (void)magnets;
  return "PM-Motor calculation";
}

void ident_current_preview(IdentPreview& p, bool psid_psiq, std::string file_name) {
  p = IdentPreview{};
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  MachineParam& mp = *state().base.machine;
  file_name = blank_pad(file_name, kFileNameLength);
  std::string text(kTextLength, ' ');
  model::PocFileData table;
  p.status = calc::open_list_vc_file(0, 0, 1, file_name, text, table);
  t.shape.code = kShapeSine;
  if (p.status == 2) return;
  if (p.status != 0) {
    calc::show_poc_help(kHelpHeading, kHelpHeadingRow);
    return;
  }

  std::array<std::int32_t, kGeometryKeys> keys{};
  int windings = t.key_count, status = 0;
  model::winding_geometry(keys, p.geometry_count, windings, p.exc_present, p.exc_current,
                          p.reluctance, p.magnets, p.se_current, mp.fc_radius, status);
  if (psid_psiq) model::airgap_radius_nodes(mp.fc_radius);
  p.protocol_line = rotor_kind_line(p.exc_present, p.magnets, p.reluctance);
  io::FileUnits& u = *state().io.file_units;
  store::write_protocol(u.protocol_unit, u.protocol_name, blank_pad(p.protocol_line, kTextLength));

  const bool polar = control().coord_system == kCoordPolar;
  p.x_title = polar ? "Rotor position [Dgr]:" : "Rotor position [mm]:";
  // The count is held to the capacity of the tables, because the loops below index them with it.
  const int n = std::clamp(t.key_count, 0, calc::kMaxRunWindings);
  std::vector<float> kept(t.amplitude.begin(), t.amplitude.begin() + n);
  std::vector<float> shown = kept;
  const bool per_unit = preview_amplitudes(shown, p.y_range);
  p.y_title = per_unit ? " Coil currents [pu]" : " Coil currents [A]";
  for (int w = 0; w < n; ++w) {
    t.amplitude[static_cast<std::size_t>(w)] = shown[static_cast<std::size_t>(w)];
    t.currents[static_cast<std::size_t>(w)] = 0.0f;
  }

  const std::vector<double> x = preview_positions(mp.move_period, polar);
  const double to_display = polar ? 180.0 / kPiDouble : 1000.0;
  std::vector<std::vector<float>> y(static_cast<std::size_t>(n), std::vector<float>(x.size()));
  p.positions.resize(x.size());
  const float shift = state().calc.multi_ctrl->shape_phase;
  for (std::size_t k = 0; k < x.size(); ++k) {
    p.positions[k] = static_cast<float>(x[k] * to_display);
    int done = 0;
    // The flag and the period are set afresh for each position, so nothing the call writes to them
    // reaches the next position or the machine data.
    float period = mp.move_period;
    calc::calc_wdg_currents_pos(static_cast<float>(x[k]), done, polar ? 1 : 0, n, period, shift);
    for (int w = 0; w < n; ++w) y[static_cast<std::size_t>(w)][k] = t.currents[static_cast<std::size_t>(w)];
  }
  for (int w = 0; w < n; ++w) {
    model::CurvePlot plot;
    plot.x = p.positions;
    plot.y = y[static_cast<std::size_t>(w)];
    plot.last = kPreviewPositions;
    const int colour = t.colour[static_cast<std::size_t>(w)];
    // Colour 7 is drawn as 8 and values below 1 as 1, while 3 stays 3.
    plot.colour = colour == 7 ? 8 : std::max(colour, 1);
    plot.x_title = p.x_title;
    plot.plot_title = p.y_title;
    plot.frame_left = kFrameLeft;
    plot.frame_right = kFrameRight;
    plot.frame_bottom = kFrameBottom;
    plot.frame_top = kFrameTop;
    plot.xmin = p.positions.front();
    // A period of 0 would put both ends of the axis at 0; the small addition keeps its length
    // above zero.
    plot.xmax = std::max(p.positions.back(), p.positions.front() + 1e-6f);
    plot.ymin = -p.y_range;
    plot.ymax = p.y_range;
    plot.range_mode = w == 0 ? model::kRangesGivenY : model::kRangesOverlay;
    model::plot_curves(plot);
  }

  int answer = 2;
  choice_dialog(" Continue FE-calculation ? ( No/Yes )", kChoiceNoYes, answer);
  if (answer == 1) {
    p.status = 1;
    p.declined = true;
    return;
  }
  // The parameter mask takes its proposed current from amplitude[0], so it has to find the value
  // that was read, not the 1 of a per-unit drawing.
  for (int w = 0; w < n; ++w) t.amplitude[static_cast<std::size_t>(w)] = kept[static_cast<std::size_t>(w)];
}

}  // namespace quelm::ui
