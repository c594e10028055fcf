/*
 * Sizes the kernel's polygon buffers once, sets its defaults and gives access to the run's one
 * instance.
 */
#include "grf/grf_state.h"

#include <numeric>

#include "base/program_state.h"
#include "grf/plot_drivers.h"
#include "grf/view_hooks.h"

namespace quelm::grf {

GrfState::GrfState()
    : work_x(kPolygonCapacity),
      work_y(kPolygonCapacity),
      read_x(kPolygonCapacity),
      read_y(kPolygonCapacity),
      hooks(std::make_unique<ViewHooks>()),
      plot(std::make_unique<PlotDriverState>()) {
  record_free.fill(true);
  std::iota(order.begin(), order.end(), 1);
}

// Defined here because deleting the unique_ptr members needs the complete ViewHooks and
// PlotDriverState types.
GrfState::~GrfState() = default;

GrfState& grf_state() { return *state().grf.kernel; }

PlotDriverState& plot_driver_state() { return *grf_state().plot; }

}  // namespace quelm::grf
