#include "model/draw/winding_drawing.h"

#include <array>
#include <string_view>

#include "base/messages.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/draw/grx_file.h"

namespace quelm::model {

// The model drawing is not part of this build yet: every routine below draws only while
// graphics are on, and then nothing is drawn but the pictures that `redraw_pictures` shows again.
namespace {
bool off() { return grf::view().graphics_on == 0; }
}  // namespace

void draw_sr_polarization(int, int, int) {
  if (off()) return;
}
void draw_sr_list_polar(std::span<const int>, int, int, int, int) {
  if (off()) return;
}
void draw_wdg_polar_all(int) {
  if (off()) return;
}
void draw_windings(int) {
  if (off()) return;
}
void draw_wdg_factor_table(float, int& skew_steps, int, int, int, float, float) {
  if (off()) return;
  if (skew_steps == 1) skew_steps = 0;  // one step is shown, and kept, as no stepping
}
void show_message_gr(int, int, int attribute, std::string_view text) {
  if (off()) return;
  // The window itself is not drawn yet; its message line keeps the text (a negative mode
  // clears it).
  std::string& line = grf::view().gr_message;
  line = attribute < 0 ? std::string() : std::string(text.substr(0, 80));
}

void locate_rph(int, float&, float&, int& key_code) { key_code = kKeyEndPicking; }

void message_ok(std::string_view text) { write_mess(text); }

void message_n(std::string_view text, int kind, int& answer) {
  write_mess(text);
  if (answer < 1) answer = 1;
  (void)kind;
}

}  // namespace quelm::model
