#include "calc/eval/ele_field_at_point.h"

#include <algorithm>

#include "base/control_state.h"
#include "calc/fe/element_energy.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/field_constants.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/db/mesh_index.h"

namespace quelm::calc {

namespace {
constexpr double kNodeAtCentre = 0.025;
}  // namespace

void ele_field_at_point(int key, float xi, float eta, float* b_re, float* b_im) {
  b_re[0] = b_re[1] = b_im[0] = b_im[1] = 0.0f;
  EleData e;
  if (!gather_element(key, e)) return;
  EleNodeData& d = e.nodes;
  // An element of a polar model with a node at the centre (within a fortieth of the model's
  // length) is evaluated in cartesian form: its angles are not defined there.
  int& coord = control().coord_system;
  const int saved = coord;
  bool at_centre = false;
  if (coord == kCoordPolar)
    for (int k = 0; k < d.n && !at_centre; ++k)
      at_centre = model::near_model_origin(d.x[static_cast<std::size_t>(k)],
                                           d.y[static_cast<std::size_t>(k)], kNodeAtCentre);
  if (at_centre)
    coord = kCoordCartesian;
  else
    to_model_coords(d);
  induc(d.n, d.x.data(), d.y.data(), d.vp.data(), d.vp_im.data(), e.type, key, xi, eta, b_re[0],
        b_im[0], b_re[1], b_im[1], e.len);
  coord = saved;
}

}  // namespace quelm::calc
