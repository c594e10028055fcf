/*
 * Translates a force path choice into item numbers of one shared list, lets the user step through
 * three choice fields, and translates the items back. All three fields are shown before the first
 * is asked, so the proposals are visible together.
 */
#include "ui/force_path_dialog.h"

#include <string_view>

#include "msk/field_editors.h"
#include "msk/mask_front.h"

namespace quelm::ui {

namespace {

// The alternatives of the three choice fields, one list of 10-character items; each field
// steps through its own range of it.
constexpr std::string_view kPathItems =
    "Closed    Open      Old       New       arc       polyline  circle    ";
constexpr int kPathItemWidth = 10;
// Numbers count the items of the list from 1, so they must follow its order; item 2, "Open", is
// written as kClosed + 1.
constexpr int kClosed = 1, kOld = 3, kNew = 4, kArc = 5, kPolyline = 6, kCircle = 7;

int item_of_type(int type) {
  // A type that is neither arc nor circle falls back to the polyline.
  return type == kForceArc ? kArc : type == kForceCircle ? kCircle : kPolyline;
}

int type_of_item(int item) {
  return item == kArc ? kForceArc : item == kCircle ? kForceCircle : kForcePolyline;
}

void choose(std::string_view field, int mode, int& item) {
  int term = 0, status = 0;
  msk::mskchoice(field, mode, kPathItems, kPathItemWidth, 0, item, term, status);
}

}  // namespace

void force_path_dialog(ForcePathChoice& choice, bool linear) {
  msk::open_mask("MFPATH", 0);
  int keep = choice.keep_old != 0 ? kOld : kNew;
  int type = linear ? kPolyline : item_of_type(choice.type);
  int mode = choice.polyline_kind != 0 ? kClosed + 1 : kClosed;
  choose("FPATH", msk::kEditShow, keep);
  choose("PTYPE", msk::kEditShow, type);
  choose("PMODE", msk::kEditShow, mode);
  choose("FPATH", msk::kEditInput, keep);
  // With `linear` set the type already stands at polyline, so the mode question below still
  // follows.
  if (!linear) choose("PTYPE", msk::kEditInput, type);
  if (type == kPolyline) {
    choose("PMODE", msk::kEditInput, mode);
  } else {
    choose("PMODE", msk::kEditClear, mode);
  }
  choice.keep_old = keep == kOld ? 1 : 0;
  choice.type = type_of_item(type);
  choice.polyline_kind = mode == kClosed ? 0 : 1;
}

}  // namespace quelm::ui
