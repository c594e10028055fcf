// What the geometry menu and its line sub-menu share: the three message rows below the mask,
// the running action's title, the picks of the locator and the show-edit-show of mask fields.
#pragma once

#include <array>
#include <string_view>

namespace quelm::ui::geommenu {

// The message rows of the menus: the running action's title and the hint, which share row 23
// under the 22 lines of the mask, and the pick prompt on row 24 (where title and hint do not fit
// on one row, the hint takes row 24 while no prompt stands there, else it stands alone).
inline constexpr int kTitleRow = 22;
inline constexpr int kHintRow = 23;
inline constexpr int kPromptRow = 24;

void message(int row, std::string_view text);
void clear_row(int row);
void clear_rows();
// The locator's command line may be drawn once more.
void allow_command_line();

// One point from the locator in the given mode. `key` carries the series (0 at its start) and
// holds the key returned; `status` the locator's status of the point (how it was got). False
// for the end key.
struct PickResult {
  std::array<float, 2> p{};
  float r = 0.0f, phi = 0.0f;
  int status = 1;
};
bool pick(int mode, int& key, PickResult& out);
inline bool pick(int mode, int& key, std::array<float, 2>& p) {
  PickResult r;
  r.p = p;
  const bool got = pick(mode, key, r);
  p = r.p;
  return got;
}

// Fields shown, edited and shown again. The choice fields index `texts`, alternatives of
// `width` characters numbered from 1. Each returns the editor's terminator (0 RETURN).
int edit_real(const char* name, float& value);
int edit_int(const char* name, int& value);
int edit_choice(const char* name, int& entry, std::string_view texts, int width);
void show_real(const char* name, float value);
void show_int(const char* name, int value);
void show_choice(const char* name, int entry, std::string_view texts, int width);
void blank_real(const char* name);
void blank_choice(const char* name);

// The distance and the direction (0 .. 2 pi, 0 for equal points) from a to b.
float distance(const std::array<float, 2>& a, const std::array<float, 2>& b);
float direction(const std::array<float, 2>& a, const std::array<float, 2>& b);

}  // namespace quelm::ui::geommenu
