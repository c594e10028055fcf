/*
 * Turns loss figures into label and number cells and draws them in the text bar. `show_loss_page`
 * gets its cells from `loss_page_cells`, pads and colours them, and does its drawing between
 * closing the open segment and starting the scratch segment.
 */
#include "ui/cadmenus/loss_result_page.h"

#include <array>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/losses/loss_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/scratch_segment.h"
#include "model/draw/number_format.h"
#include "model/draw/text_bar.h"

namespace quelm::ui {

namespace loss_result_page_detail {

constexpr float kPresent = 1e-20f;
constexpr int kCells = 12;
constexpr int kFill = 7;

// The number as the text bar shows it, without the padding.
std::string number(float v) {
  std::string t = model::print_zahl(v);
  // For a text of blanks alone the search gives `npos`; adding 1 wraps to 0, so the whole text is
  // erased and the result is empty.
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

}  // namespace loss_result_page_detail

std::vector<std::string> loss_page_cells(float iron, float magnet, float conductor, float current) {
  using namespace loss_result_page_detail;
  const bool whole = control().coord_system == kCoordRz || state().base.machine->arm_length > 1.0f;
  // Zero and negative values count as absent, which also holds for the negative conductor losses
  // that ask for clearing.
  const bool fe = iron > kPresent, ma = magnet > kPresent, cu = conductor > kPresent;
  if (fe && !cu && !ma)
    return {whole ? "Fe-Losses iron [W]:" : "Fe-Losses iron [W/mm]:", number(iron)};
  if (cu && !fe && !ma)
    return {whole ? "I2R-Losses Conductor [W]:" : "I2R-Losses Conductor [W/mm]:", number(conductor),
            "Current [A]:", number(current)};
  if (ma && !fe && !cu) {
    const calc::LossState& s = calc::loss_state();
    return {whole ? " EC-Losses Magnet[W]:" : "EC-Losses Magnet [W/mm]:", number(magnet),
            "P-depth [mm]:", number(1000.0f * s.magnet_depth), "M-factor:",
            number(s.magnet_skin_factor), "M-Frequency[Hz]:", number(s.magnet_freq)};
  }
  // Reached when two or three losses are present and also when none is, so the page can show
  // zeros.
  return {whole ? "Losses[W]:" : "Losses [W/mm]:", " Iron :", number(iron), ";Conductor:",
          number(conductor), ";Magnet:", number(magnet), "Current [A]:", number(current)};
}

void show_loss_page(float iron, float magnet, float conductor, float current) {
  using namespace loss_result_page_detail;
  grf::g_close_segment();
  std::vector<std::string> cells(kCells, std::string(model::kTextBarCellLength, ' '));
  std::array<int, kCells> colours{};
  // Labels stand in the even cells and get colour 1, numbers get 8. In the nine-cell page the
  // heading shifts the pairs by one, so there the numbers get 1.
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = i % 2 == 0 ? 1 : 8;
  const std::vector<std::string> page = loss_page_cells(iron, magnet, conductor, current);
  for (std::size_t i = 0; i < page.size(); ++i)
    cells[i] = blank_pad(page[i], model::kTextBarCellLength);
  if (conductor < 0.0f) {
    model::text_table(cells, static_cast<int>(page.size()), kFill, colours, 0);
  } else {
    model::text_table(cells, static_cast<int>(page.size()), kFill, colours, 1);
    grf::g_flush();
  }
  // Done on both paths, because the segment open before was closed at the start.
  grf::scratch_segment(1);
}

}  // namespace quelm::ui
