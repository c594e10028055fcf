#include "msk/text_field_editors.h"

#include "base/text_helpers.h"
#include "msk/field_editors.h"

namespace quelm::msk {

namespace {

constexpr int kShowAttr = 0;
constexpr int kEditAttr = 4;

void edit_window(int mode, std::string_view field, std::string& text, std::size_t width) {
  std::string window = blank_pad(text, width);
  int term = 0, status = 0;
  if (mode != kFieldEdit) {
    msk::mskchar(field, mode == kFieldClear ? msk::kEditClear : msk::kEditShow, window, kShowAttr,
                 term, status);
    return;
  }
  msk::mskchar(field, msk::kEditShow, window, kShowAttr, term, status);
  int edited = 0;
  msk::mskchar(field, msk::kEditInput, window, kEditAttr, term, edited);
  msk::mskchar(field, msk::kEditShow, window, kShowAttr, term, status);
  // A text left as it was keeps what lies beyond the window.
  if (edited == msk::kEditDone) text = std::string(trimmed(window));
}

}  // namespace

void edit_dir_field(int mode, std::string_view field, std::string& text) {
  edit_window(mode, field, text, 40);
}

void edit_name_field(int mode, std::string_view field, std::string& text) {
  edit_window(mode, field, text, 40);
}

void show_text_field(int mode, std::string_view field, std::string& text) {
  edit_window(mode, field, text, 80);
}

}  // namespace quelm::msk
