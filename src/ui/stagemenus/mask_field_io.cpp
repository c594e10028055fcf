/*
 * Wraps the msk editors for integer and choice fields so that menus pass just a name and a value;
 * the terminator and status are dropped, so callers can't tell how an input ended.
 */
#include "ui/stagemenus/mask_field_io.h"

#include "msk/field_editors.h"

namespace quelm::ui {

namespace {
constexpr int kEditAttr = 5;  // the field being edited is shown highlighted first
}  // namespace

void show_int_field(std::string_view name, int value) {
  int term = 0, status = 0;
  msk::mskint(name, msk::kEditShow, value, 0, term, status);
}

// The last call shows the value without the attribute, which takes the highlight away again.
void edit_int_field(std::string_view name, int& value) {
  int term = 0, status = 0;
  msk::mskint(name, msk::kEditShow, value, kEditAttr, term, status);
  msk::mskint(name, msk::kEditInput, value, 0, term, status);
  msk::mskint(name, msk::kEditShow, value, 0, term, status);
}

void blank_int_field(std::string_view name) {
  int term = 0, status = 0, none = 0;
  msk::mskint(name, msk::kEditClear, none, 0, term, status);
}

void show_choice_field(std::string_view name, int entry, std::string_view texts, int width) {
  int term = 0, status = 0;
  msk::mskchoice(name, msk::kEditShow, texts, width, 0, entry, term, status);
}

int edit_choice_field(std::string_view name, int entry, std::string_view texts, int width) {
  int term = 0, status = 0;
  msk::mskchoice(name, msk::kEditInput, texts, width, 0, entry, term, status);
  msk::mskchoice(name, msk::kEditShow, texts, width, 0, entry, term, status);
  return entry;
}

// The editor needs some list even for clearing, so it gets one entry of one blank.
void blank_choice_field(std::string_view name) {
  int term = 0, status = 0, none = 1;
  std::string_view nothing = " ";
  msk::mskchoice(name, msk::kEditClear, nothing, 1, 0, none, term, status);
}

}  // namespace quelm::ui
