#include "model/cad/cad_auto_setup.h"

#include <array>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/cad/cad_primitive_table.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/subregions.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace cad_auto_setup {

constexpr float kIronPermeability = 1000.0f;
constexpr float kMagnetPermeability = 1.05f;
constexpr int kCoilMarker = 41;

// The iron codes: subregion number (its colour) and the superelement kind code.
struct IronCode {
  int code, number, kind;
};
constexpr std::array<IronCode, 3> kIronCodes{{{11, 15, 4}, {21, 15, 4}, {22, 16, 16}}};

}  // namespace cad_auto_setup

void auto_mesh_regions(int curve_11, int curve_21, int curve_22, int& status) {
  using namespace cad_auto_setup;  // NOLINT(google-build-using-namespace)
  status = 0;
  control().ctrl_word_block.set_real(static_cast<std::size_t>(kWordMagnetPerm),
                                     kMagnetPermeability);
  const std::vector<DxfMarker>& markers = state().model.cad_exchange->cad_primitives.markers;
  if (markers.empty()) return;
  redraw_pictures();
  draw_ndchn(1);
  const std::array<int, 3> curves{curve_11, curve_21, curve_22};
  std::array<int, 3> subregions{};
  for (const DxfMarker& m : markers) {
    int mesh_status = 0, se = 0, found = 0;
    mesh_se_at_point(m.x, m.y, mesh_status);
    find_se_at_xy(m.x, m.y, se, found);
    if (se <= 0) continue;
    for (std::size_t k = 0; k < kIronCodes.size(); ++k) {
      if (kIronCodes[k].code != m.code) continue;
      sel_se_subregion_2(se, subregions[k], "    ", kIronCodes[k].number);
      def_mat_se_short(se, kIronCodes[k].kind, curves[k], kIronPermeability);
    }
  }
  const DxfMarker& last = markers.back();
  if (last.code == kCoilMarker) {
    CoilRefPoints& c = windings().coil_ref_points;
    c.x[0] = c.x[1] = last.x;
    c.y[0] = c.y[1] = last.y;
    draw_symbol(last.x, last.y, 1, 3);
  }
  std::string message;
  status = mesh_all_regions(message);
}

void auto_model_setup(std::string& message, int& status) {
  using namespace cad_auto_setup;  // NOLINT(google-build-using-namespace)
  status = 1;
  message = "auto_model_setup is not available in this version";
}

}  // namespace quelm::model
