/*
 * Puts the hardcopy mask on the screen, runs its menu, and carries the settings of the next
 * hardcopy between the model's store and a form that the user edits. The mask has to be loaded
 * through `fem_hardcopy` before a choice is asked, because loading builds the item table that
 * choosing reads. The form is a plain copy: it is fetched, shown or edited field by field, and
 * reaches the model again only through `store_hardcopy_form`.
 */
#include "ui/dialogs/hardcopy_mask.h"

#include <string_view>

#include "base/control_state.h"
#include "model/draw/hardcopy.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "msk/screen_hardcopy.h"
#include "msk/terminal_services.h"

namespace quelm::ui {

namespace hardcopy_mask {
namespace {

constexpr std::string_view kMaskName = "MFHDCPY";
constexpr int kPlacement = 5;
// Four entries of six characters each, blanks included; their order gives the item numbers 1 to 4,
// so it must agree with the constants in the header.
constexpr std::string_view kMenuItems = "OPTIONSAVEP GETP  EXIT  ";
constexpr int kMenuCount = 4;
constexpr int kMenuBarWidth = 14;
constexpr int kMenuAttr = 5;
constexpr int kEditAttr = 4;

// Each entry is 17 characters wide, leading blank included, and its place is the device number:
// device 3 starts at offset 34, " PostScript color". Moving an entry or changing its padding
// shifts the meaning of the device constants below.
constexpr std::string_view kDevices =
    " Picture          PostScript gray  PostScript color HPGL             SVG              ";
constexpr int kDeviceWidth = 17;
constexpr std::string_view kPapers = " A4   A3   None ";
constexpr int kPaperWidth = 5;
constexpr int kPaperNone = 3;
constexpr std::string_view kOrientations = " portrait  landscape ";
constexpr int kOrientationWidth = 10;
constexpr int kPortrait = 1;
constexpr int kLandscape = 2;

void choice(std::string_view field, int mode, std::string_view alternatives, int width,
            int& value) {
  // The terminator and status of the field editor are dropped here; callers see only the value.
  int term = 0, status = 0;
  msk::mskchoice(field, mode, alternatives, width, mode == msk::kEditShow ? 0 : kEditAttr, value,
                 term, status);
}

void show_height(float& height) {
  int term = 0, status = 0;
  msk::mskreal("SIZY", msk::kEditShow, height, 0, term, status);
}

constexpr int kDevicePicture = 1;
constexpr int kDeviceHpgl = 4;
constexpr int kDeviceSvg = 5;

// The fields that depend on the device: a picture file clears paper, orientation and height;
// the plotter is landscape; the display of the settings shows no paper for SVG.
void show_dependents(HardcopyForm& f, bool edit);

// The size kept for the orientation becomes the current size.
void take_orientation_size(HardcopyForm& f) {
  // Copies one way only, so a height typed for the former orientation gives way to the kept size.
  if (f.orientation == kPortrait) {
    f.size_x = f.portrait_x;
    f.size_y = f.portrait_y;
  } else {
    f.size_x = f.landscape_x;
    f.size_y = f.landscape_y;
  }
}

void show_dependents(HardcopyForm& f, bool edit) {
  int term = 0, status = 0;
  if (f.device == kDevicePicture) {
    for (std::string_view field : {"PAPER", "ORIENT"}) {
      int unused = 0;
      msk::mskchoice(field, msk::kEditClear, field == "PAPER" ? kPapers : kOrientations,
                     field == "PAPER" ? kPaperWidth : kOrientationWidth, 0, unused, term, status);
    }
    float unused = 0.0f;
    msk::mskreal("SIZY", msk::kEditClear, unused, 0, term, status);
    return;
  }
  if (f.device == kDeviceHpgl) f.orientation = kLandscape;
  // In edit mode SVG goes on, because paper and orientation are asked next and need their current
  // values on the mask.
  if (f.device == kDeviceSvg && !edit) return;
  choice("PAPER", msk::kEditShow, kPapers, kPaperWidth, f.paper);
  choice("ORIENT", msk::kEditShow, kOrientations, kOrientationWidth, f.orientation);
  show_height(f.size_y);
}

}  // namespace
}  // namespace hardcopy_mask

void set_screen_hardcopy_ps() {
  control().screen_hardcopy = 1;
  msk::msk_set_hardcopy(msk::mskhc_pst);
}

void fem_hardcopy(int mode, int& item, HardcopyMenu& menu) {
  namespace hm = hardcopy_mask;
  if (mode == kHardcopyMaskLoad) {
    msk::open_mask(hm::kMaskName, hm::kPlacement);
    msk::mskmenu_display(hm::kMenuCount, hm::kMenuItems, menu.items);
    return;
  }
  int term = 0;
  msk::mskmenu(hm::kMenuCount, hm::kMenuItems, menu.items, hm::kMenuBarWidth, hm::kMenuAttr, item,
               term);
}

HardcopyForm fetch_hardcopy_form() {
  HardcopyForm f;
  // Fetch and store pass the same ten arguments by position. Two neighbouring ones of the same
  // type, swapped in one of the calls, would still compile and mix up the settings.
  model::hardcopy_settings(model::kHardcopyFetch, f.device, f.paper, f.orientation, f.size_x,
                           f.size_y, f.portrait_x, f.portrait_y, f.landscape_x, f.landscape_y);
  // The form offers three papers and two orientations: any other value shows as the last.
  if (f.paper < 1 || f.paper > hardcopy_mask::kPaperNone) f.paper = hardcopy_mask::kPaperNone;
  if (f.orientation != hardcopy_mask::kPortrait) f.orientation = hardcopy_mask::kLandscape;
  return f;
}

void store_hardcopy_form(HardcopyForm& f) {
  model::hardcopy_settings(model::kHardcopyStore, f.device, f.paper, f.orientation, f.size_x,
                           f.size_y, f.portrait_x, f.portrait_y, f.landscape_x, f.landscape_y);
}

void hardcopy_form(int mode, HardcopyForm& f) {
  namespace hm = hardcopy_mask;
  if (mode == kHardcopyFormDeviceOnly) {
    // A stored picture file is shown: its format is the picture metafile, whatever device the
    // next hardcopy goes to (the settings stay as they are).
    int picture = hm::kDevicePicture;
    hm::choice("FORM", msk::kEditShow, hm::kDevices, hm::kDeviceWidth, picture);
    return;
  }
  hm::choice("FORM", msk::kEditShow, hm::kDevices, hm::kDeviceWidth, f.device);
  const bool edit = mode == kHardcopyFormEdit;
  hm::show_dependents(f, edit);
  if (!edit) return;

  hm::choice("FORM", msk::kEditInput, hm::kDevices, hm::kDeviceWidth, f.device);
  // Shown again with attribute 0, which takes the place of the edit attribute used for the input.
  hm::choice("FORM", msk::kEditShow, hm::kDevices, hm::kDeviceWidth, f.device);
  if (f.device == hm::kDevicePicture) {
    hm::show_dependents(f, true);  // a picture file has no paper: the fields are cleared
    return;
  }
  // Taken before the plotter forces landscape, so going from portrait PostScript to HPGL counts as
  // a change (1 to 2) and brings the landscape size.
  const int before = f.orientation;
  if (f.device == hm::kDeviceHpgl) {
    f.orientation = hm::kLandscape;  // the plotter draws landscape only
    hm::choice("ORIENT", msk::kEditShow, hm::kOrientations, hm::kOrientationWidth, f.orientation);
  } else {
    hm::choice("PAPER", msk::kEditInput, hm::kPapers, hm::kPaperWidth, f.paper);
    hm::choice("ORIENT", msk::kEditInput, hm::kOrientations, hm::kOrientationWidth, f.orientation);
  }
  // Without a change the current size stays, including a height typed earlier.
  if (f.orientation != before) {
    hm::take_orientation_size(f);
    hm::show_height(f.size_y);
  }
  float height = f.size_y;
  int term = 0, status = 0;
  msk::mskreal("SIZY", msk::kEditInput, height, hm::kEditAttr, term, status);
  if (height != f.size_y) {
    // The width is scaled before the old height is overwritten: 18 x 24 with a new height of 12
    // gives 18 * 12 / 24 = 9. An old height of zero or less has no ratio to keep, so the width is
    // set equal to the height, which also avoids the division by zero.
    f.size_x = f.size_y > 0.0f ? f.size_x * height / f.size_y : height;
    f.size_y = height;
  }
  hm::show_height(f.size_y);
}

}  // namespace quelm::ui
