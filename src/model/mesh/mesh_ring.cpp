/*
 * Decides whether a planned mesh still fits into the model and whether a boundary ring runs
 * clockwise. Refusals are kept in the shared `MeshSettings`, from which `MeshLimitWatch` later
 * builds its texts.
 */
#include "model/mesh/mesh_ring.h"

#include <algorithm>
#include <string>

#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/mesh/mesh_settings.h"
#include "model/db/model_db.h"

namespace quelm::model {

MeshSettings& mesh_settings() { return *state().model.mesh; }

std::string MeshLimitWatch::text() const {
  const std::string& said = mesh_settings().last_limit_refusal;
  return said.empty() ? std::string("Model limit reached") : room_refusal_now(said);
}

std::string MeshLimitWatch::reached_text() const {
  const std::string& said = mesh_settings().last_limit_refusal;
  return said.empty() ? std::string("Model limit reached")
                      : room_refusal_reached(said, mesh_settings().last_limit_needed);
}

// Nodes are tested first, so status 2 wins when both limits are hit. Reaching a limit exactly
// already refuses: with a limit of 80000 and 79990 nodes in use, 10 new ones are turned down. The
// room query therefore asks for one more than planned.
int mesh_limit_check(int new_nodes, int new_elements) {
  int status = 0;
  if (get_numnd() + new_nodes >= kMaxNodes) {
    status = 2;
  } else if (get_numel() + new_elements >= kMaxElements) {
    status = 3;
  }
  if (status != 0) {
    mesh_settings().limit_reached = status;
    std::string text;
    (void)db_room(status == 2 ? NUMND : NUMEL, status == 2 ? new_nodes + 1 : new_elements + 1,
                  text);
    count_mesh_limit_refusal(text);
    const long needed = status == 2 ? static_cast<long>(get_numnd()) + new_nodes
                                    : static_cast<long>(get_numel()) + new_elements;
    // Must follow `count_mesh_limit_refusal`, which sets this number to 0; it stays 0 when the
    // limit is met exactly.
    if (needed > (status == 2 ? kMaxNodes : kMaxElements))
      mesh_settings().last_limit_needed = needed;
  }
  return status;
}

void count_mesh_limit_refusal(std::string_view text) {
  MeshSettings& settings = mesh_settings();
  ++settings.limit_refusals;
  settings.last_limit_refusal = text;
  settings.last_limit_needed = 0;
}

int ring_not_clockwise(std::span<const float> x, std::span<const float> y) {
  const std::size_t n = std::min(x.size(), y.size());
  if (n < 3) return 1;
  // Twice the signed area with the sign reversed: negative for a clockwise ring.
  float sum = 0.0f;
  // The ring (0,0), (0,1), (1,1), (1,0) sums to -2, twice its area, and so counts as clockwise.
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t next = (k + 1 == n) ? 0 : k + 1;
    sum += (x[k] - x[next]) * (y[k] + y[next]);
  }
  return sum >= 0.0f ? 1 : 0;
}

}  // namespace quelm::model
