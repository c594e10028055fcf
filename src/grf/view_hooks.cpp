/*
 * Gives the kernel's callbacks their stand-alone behaviour and keeps the single installed object
 * in the graphics state, where view_hooks() dereferences it unchecked.
 */
#include "grf/view_hooks.h"

#include "base/messages.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"

namespace quelm::grf {

void ViewHooks::message_ok(std::string_view text) { write_mess(text); }

void ViewHooks::close_inset_view() { view().draw_param.overview_flag = 0; }

// The picture again in the current window, outside every segment; window and viewport as on
// entry afterwards.
void ViewHooks::draw_view_frame(int clear) {
  // Declared first and so destroyed last: the scratch segment reopens only after window and
  // viewport are back.
  ScratchSegmentPause pause;
  if (clear != 0) g_clear_screen();
  g_close_segment();
  const GrfState& g = grf_state();
  // Copies, since g refers to the live state that the drawing below may change.
  const Window window = g.window, viewport = g.viewport;
  g_draw_picture(0);
  g_window(window[0], window[1], window[2], window[3]);
  g_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

ViewHooks& view_hooks() { return *grf_state().hooks; }

std::unique_ptr<ViewHooks> install_view_hooks(std::unique_ptr<ViewHooks> hooks) {
  // Moved out first, so that the assignment below does not destroy the hooks handed back to the
  // caller.
  std::unique_ptr<ViewHooks> old = std::move(grf_state().hooks);
  grf_state().hooks = hooks ? std::move(hooks) : std::make_unique<ViewHooks>();
  return old;
}

}  // namespace quelm::grf
