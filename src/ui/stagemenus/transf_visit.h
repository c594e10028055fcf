// One visit of the transformation menu: the values and marks that live from the entry into the
// stage TRANSF to its end, and the operations of the menu items. The range operations are in
// transf_menu.cpp, the copies and the mirror in transf_copies.cpp, the displacements and the
// ellipse in transf_displace.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelm {
struct MachineParam;
}

namespace quelm::ui::transf {

// Prompt rows of the mask library and their attributes.
inline constexpr int kRowArea = 22;
inline constexpr int kRowInput = 23;
inline constexpr int kRowPick = 24;
inline constexpr int kMarkColour = 1;
inline constexpr int kMarkSymbol = 3;
// Locator modes: a series ended at once, range points, node picks, path points.
inline constexpr int kLocReset = 4;
inline constexpr int kLocRange = -6;
inline constexpr int kLocNode = 6;
inline constexpr int kLocPath = -3;
inline constexpr float kZeroShift = 1e-20f;
inline constexpr float kDegToRad = 3.1415927f / 180.0f;

// The ACTION choices (texts of 12 characters; the range 1 to 2 offers the first two).
inline constexpr std::string_view kActions =
    " move        copy        limited     extended   ";
inline constexpr int kActionMove = 1;
inline constexpr int kActionCopy = 2;
inline constexpr int kActionWidth = 12;

struct Visit {
  float dx = 0.0f, dy = 0.0f;  // shift, m
  float angle = 0.0f;          // rad
  float sx = 1.0f, sy = 1.0f;
  int nfact = 1;
  int action = kActionCopy;
  int reverse = 2;  // 1 no, 2 yes
  float axixr = 0.0f;
  int range_transl = 0, range_rotate = 0, range_scale = 0;
  int answer_transl = 0, answer_rotate = 0;
  int undo_mark = 0;
  int copy_mark = 0;
  // The boundary nodes with a condition before each copy or mirror: those that the copies made
  // interior lose it on SAVE / RETURN.
  std::vector<std::int32_t> seam_candidates;
  float fc_radius_at_entry = 0.0f;
  std::string mask;  // the mask in use before the pointer

  // Field editing: shown, edited and shown again (not when the editor reports status 1).
  void edit_real(const char* name, float& value);
  void show_real(const char* name, float value);
  void edit_int(const char* name, int& value);
  void edit_action();
  void edit_mm(const char* name, float& metres);
  void remember_mask();
  void show_remembered_mask();
  void undo_copy();
  // Notes the boundary nodes with conditions before a copy or mirror changes the mesh.
  void note_seam_candidates();

  // The range of TRANSL, ROTATE or SCALE drawn with the pointer (or the old one kept); its
  // point count.
  enum class RangeOf { Translate, Rotate, Scale };
  int range_input(RangeOf op);

  // Items; false when the menu is to be left through its common end.
  bool translate();
  bool rotate();
  void scale();
  void undo();
  // Copies by boundary segments (`rotation` false for TRANSL); false: leave the menu.
  bool copies(bool rotation);
  bool mirror();
  void displace(bool stator);
  void ellipse();
};

void prompt(int row, int attr, std::string_view text);
void clear_row(int row);
// The mask of the menu for the current coordinate system.
const char* menu_mask();
// The machine data (a model file read puts a new record in place: never kept across one).
MachineParam& machine();
// Redraw, window fitted to all node chains, model drawn.
void refit_and_draw();

}  // namespace quelm::ui::transf
