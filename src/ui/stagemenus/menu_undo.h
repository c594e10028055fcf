// The undo copy of the mechanical and thermal stage menus: the temporary work buffer of the
// model and, beside it, the superelement and element columns that buffer does not hold (the
// expansion coefficient, temperature and fill factor of every superelement and the loss
// density of every element), so that putting the copy back leaves the model exactly as it was
// when the copy was taken. The copy may be put back any number of times.
#pragma once

#include <string_view>
#include <vector>

namespace quelm::ui {

class MenuUndo {
 public:
  // Takes the copy of the model as it is now (replacing any earlier one).
  void take();
  // Puts the last copy back; nothing before the first `take`.
  void restore() const;

 private:
  bool taken_ = false;
  std::vector<float> expansion_, temperature_, fill_factor_, loss_density_;
};

// Both press-fit overlap slots to 1 mm, as every mechanical and thermal stage menu sets them on
// entry.
void reset_overlap_slots();

// The graphics switched on for a stage menu and put back as they were when it ends.
class GraphicsOnScope {
 public:
  GraphicsOnScope();
  ~GraphicsOnScope();
  GraphicsOnScope(const GraphicsOnScope&) = delete;
  GraphicsOnScope& operator=(const GraphicsOnScope&) = delete;

 private:
  int previous_;
};

// Shows, edits and shows again the real field `name` (its value in `value`).
void edit_real_field(const char* name, float& value);
// Shows the real field `name` as done.
void show_real_field(const char* name, float value);
// Blanks the field `name`.
void blank_field(const char* name);

// The action title of the pick dialogs (`action_title`, 60 characters; blank ends it).
void set_action(std::string_view text);

// One position of the locator in `mode` (its key code in `key`); false at the full stop.
bool locate_point(int mode, float& x, float& y, int& key);

// One pick of a region: " Select subregion/superelement, exit with <.>" in the graphics window,
// then the pointer until it hits a region (`get_se_at_pos`, the winding's superelement, the
// subregion's superelements or the element's own). False for the full stop; else the region's
// superelements in `keys` (possibly none) and the point picked.
bool pick_region(std::vector<int>& keys, float& x, float& y);

}  // namespace quelm::ui
