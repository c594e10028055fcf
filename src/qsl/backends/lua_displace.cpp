#include "qsl/backends/lua_displace.h"

#include <algorithm>
#include <cstddef>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_room.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/transform/airgap_cut_state.h"
#include "model/transform/rotor_move.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kDisplaceMessageLength = 60;

void displace_fail(int code, std::string_view text, int& status, std::string& message) {
  status = code;
  message = blank_pad(text, kDisplaceMessageLength);
}

}  // namespace

void lua_displace(std::span<const float> xs, std::span<const float> ys, int n, float x, float y,
                  int dsel, int cmod, int mfact, float dphi, int& status, std::string& message) {
  status = 0;
  message = blank_pad("", kDisplaceMessageLength);
  if (model::get_numel() < 2) return displace_fail(1, "Nothing to move.", status, message);
  if (control().coord_system != kCoordCartesian)
    return displace_fail(1, "Diplacement is permitted in cartesian coordinates only.", status,
                         message);

  model::set_move_outer_region(dsel > 0 ? 0 : 1);
  DisplaceRegion& region = *state().qsl.displace_region;
  if (cmod > 0) {
    // A new polygon: the join of the air gap starts afresh on it.
    region = DisplaceRegion{};
    model::AirgapCutSet& cuts = model::airgap_cut_state().paths[0];
    cuts.airgap_se_count = 0;
    cuts.boundary_count = 0;
    const int points = std::clamp(std::min({n, static_cast<int>(xs.size()),
                                            static_cast<int>(ys.size())}),
                                  0, kDisplaceMaxPoints);
    for (int i = 0; i < points; ++i) {
      const auto u = static_cast<std::size_t>(i);
      model::draw_symbol(xs[u], ys[u], 2, 3);
      region.x[u] = xs[u];
      region.y[u] = ys[u];
    }
    if (points > 0) {
      region.x[static_cast<std::size_t>(points)] = xs[0];
      region.y[static_cast<std::size_t>(points)] = ys[0];
      region.points = points + 1;
    }
  }
  // The region is selected along the polygon at every call: a move before may have meshed the
  // air gap anew, so the keys selected then may name other entities now.
  model::move_region_sets() = model::MoveRegionSets{};
  if (region.points > 0) {
    float cx = 0.0f, cy = 0.0f;
    int winding_side = 0;
    model::sel_moving_region(region.points, region.x, region.y, 0, {}, {}, cx, cy, winding_side);
  }
  {
    const model::MoveRegionSets& sets = model::move_region_sets();
    region.elements = static_cast<int>(dsel > 0 ? sets.inside.size() : sets.outside.size());
    region.nodes = static_cast<int>(sets.nodes.size());
  }
  if (region.elements <= 0 || region.nodes <= 0)
    return displace_fail(1, "There are no elements to move, check specification of region", status,
                message);

  // The polarity sign starts from mfact; dphi is the step whose fraction bounds the reduction
  // of the shift to the period.
  int polarity = mfact == 0 ? 1 : mfact;
  const float step = dphi > 0.0f ? dphi : 0.001f;
  const model::MoveRegionSets& sets = model::move_region_sets();
  float moved_angle = 0.0f;
  int pitch_counter = 0;
  int move_status = 0;
  std::string refusal;
  model::connect_rotor_stator(region.points, region.x, region.y, x, y, 0.0f, 0, 1, move_status,
                              sets.inside, sets.outside, sets.nodes, region.period,
                              region.period_kind, polarity, step, moved_angle,
                              region.boundary_count, sets.outside_magnets, sets.inside_magnets,
                              sets.inside_fewer_windings, sets.outside_fewer_windings,
                              pitch_counter, &refusal);
  // The join ends with 0, or 5 when it laid a new mesh in the air gap; a join the tables had no
  // room for names the table.
  if (move_status == model::kStatusModelLimit) {
    status = move_status;
    message = blank_fill(refusal, kDisplaceMessageLength);
    return;
  }
  if (move_status != 0 && move_status != model::kJoinedWithNewMesh)
    return displace_fail(move_status, "Displacement routine MMOVE_FE_MOD terminates with failure.",
                status, message);
  model::redraw_pictures();
  model::draw_model();
}

}  // namespace quelm::qsl
