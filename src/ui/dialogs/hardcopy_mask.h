// The hardcopy mask MFHDCPY: its menu (set options, save a picture, get a picture, return) and
// its form of picture-file options (file format, paper, orientation, picture height).
#pragma once

#include <vector>

namespace quelm::ui {

// Items of the hardcopy menu.
inline constexpr int kHardcopyOption = 1;
inline constexpr int kHardcopySavePicture = 2;
inline constexpr int kHardcopyGetPicture = 3;
inline constexpr int kHardcopyExit = 4;

// Modes of `fem_hardcopy`.
inline constexpr int kHardcopyMaskLoad = 1;
inline constexpr int kHardcopyMaskChoose = 2;

// The menu of the mask on the screen, built when the mask is loaded.
struct HardcopyMenu {
  std::vector<int> items;
};

// Mode 1 lays MFHDCPY over the screen (placement 5) and builds its menu; any other mode lets
// the user choose an item: `item` in is the one highlighted first, out the one chosen
// (1 OPTION, 2 SAVEP, 3 GETP, 4 EXIT).
void fem_hardcopy(int mode, int& item, HardcopyMenu& menu);

// Hardcopies of the text screen (Ctrl-G at a mask) as PostScript from now on, and the
// program's screen-hardcopy flag set.
void set_screen_hardcopy_ps();

// The hardcopy settings as the form edits them: device 1 picture metafile, 2 PostScript grey,
// 3 PostScript colour, 4 HPGL, 5 SVG; paper 1 A4, 2 A3, 3 none; orientation 1 portrait,
// 2 landscape; the current picture size and the sizes kept for portrait and landscape (cm).
struct HardcopyForm {
  int device = 0;
  int paper = 0;
  int orientation = 0;
  float size_x = 0.0f, size_y = 0.0f;
  float portrait_x = 0.0f, portrait_y = 0.0f;
  float landscape_x = 0.0f, landscape_y = 0.0f;
};

// The settings of the next hardcopy (`hardcopy_settings`), fetched and stored.
HardcopyForm fetch_hardcopy_form();
void store_hardcopy_form(HardcopyForm& form);

// Modes of `hardcopy_form`.
inline constexpr int kHardcopyFormEdit = 1;
inline constexpr int kHardcopyFormShow = 2;
inline constexpr int kHardcopyFormDeviceOnly = 3;

// Mode 1 shows the form and lets the user edit format, paper, orientation and picture height;
// mode 2 shows it; mode 3 shows the file format alone, as " Picture": a stored picture file is
// shown, and the form is left as it is. A new orientation brings the size kept for it; a new
// height keeps the width-to-height ratio of the picture.
void hardcopy_form(int mode, HardcopyForm& form);

}  // namespace quelm::ui
