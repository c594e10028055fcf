// The diagrams are not built yet: the routines keep their places in the callers and return
// at once.
#include "model/diagram/diagrams.h"

namespace quelm::model {

void plot_curves_loglog(std::span<const float>, std::span<const float>, std::string_view,
                        const LogLogFrame&, bool) {}

void plot_curves_loglog_points(std::span<const float>, std::span<const float>,
                               std::span<const float>, std::string_view, const LogLogFrame&, bool) {
}

}  // namespace quelm::model
