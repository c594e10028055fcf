#include "model/element_refinement.h"

namespace quelm::model {

namespace {

constexpr int kStatusRefineUnavailable = 63;

}  // namespace

void refine_ele_list(std::vector<std::int32_t>&, std::vector<std::int32_t>&, int& count, int,
                     int, int, int& status) {
  // The bisection lives with the model operations on the mesh; until it is there no element is
  // refined and the caller is told that the refinement stopped.
  status = count > 0 ? kStatusRefineUnavailable : 0;
}

}  // namespace quelm::model
