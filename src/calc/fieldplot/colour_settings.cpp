/*
 * Maps the fields of the colour mask onto the live drawing colours and moves whole sets between
 * them. Reading, applying and saving all go through colour_set_var, which hands out references, so
 * a write there changes the drawing state at once. Saving runs the same apply step first and then
 * passes the resulting colours on.
 */
#include "calc/fieldplot/colour_settings.h"

#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "model/diagram/diagram_frame.h"

namespace quelm::calc {

namespace colour_settings {
namespace {

// The colour-table entry of each field after the background.
constexpr std::array<int, kColourSetCount - 1> kTableEntry = {
    grf::kColourGeometry,    grf::kColourNcGeometry, grf::kColourMarkedNodes, grf::kColourNodeChains,
    grf::kColourCtrlWord,    grf::kColourSeOutline,  grf::kColourSeDefault,   grf::kColourPictureText,
    grf::kColourOverview,    grf::kColourBoundary,   grf::kColourInput,       grf::kColourNodeCheck,
    grf::kColourConvergence, grf::kColourDiagrams};

void apply(const ColourSet& colours) {
  grf::ViewState& v = grf::view();
  // Taken before the loop, because field 1 writes straight into this variable.
  const int old_background = v.background_colour;
  for (int k = 1; k <= kColourSetCount; ++k)
    colour_set_var(k) = grf::fill_colour(colours[static_cast<std::size_t>(k - 1)]);
  if (v.background_colour != old_background) {
    grf::g_background_color(v.background_colour);
    grf::view_hooks().draw_view_frame(1);
  }
}

}  // namespace
}  // namespace colour_settings

std::int32_t& colour_set_var(int k) {
  // A number outside 2..15 ends at the background, so the index below stays within 0..13.
  if (k <= kColourSetBackground || k > kColourSetCount) return grf::view().background_colour;
  return grf::colour_var(colour_settings::kTableEntry[static_cast<std::size_t>(k - 2)]);
}

void colour_set(int mode, ColourSet& colours) {
  namespace cs = colour_settings;
  switch (mode) {
    case kColourSetGet:
      grf::view_hooks().rest_par();
      for (int k = 1; k <= kColourSetCount; ++k) colours[static_cast<std::size_t>(k - 1)] = colour_set_var(k);
      return;
    case kColourSetApply:
      cs::apply(colours);
      model::plot_state().plot_bg = grf::view().background_colour;
      return;
    case kColourSetSave: {
      cs::apply(colours);
      // Read back after apply, so these take the mapped colours, not the raw numbers of the mask.
      grf::se_outline_colour() = colour_set_var(kColourSetContour);
      grf::view().locator_colour = colour_set_var(kColourSetBoundary);
      grf::view_hooks().save_par();
      // A local copy keeps the call from altering the colour-table entry through this argument.
      int curve = colour_set_var(kColourSetAxes2d);
      model::set_plot_colours(grf::view().background_colour, curve);
      return;
    }
    default:
      return;
  }
}

}  // namespace quelm::calc
