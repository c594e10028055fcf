// The hardcopy: the settings of the next hardcopy (`hardcopy_param`), numbered file names that
// do not overwrite earlier hardcopies, the pictures of the graphics kernel written to a picture
// file (the kernel's metafile, PostScript in grey or colour, HPGL or SVG), and a stored
// metafile shown in the window in place of the model picture.
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

// Modes of `hardcopy_settings`: 1 returns the settings; any other mode (2) stores them.
inline constexpr int kHardcopyFetch = 1;
inline constexpr int kHardcopyStore = 2;

// Mode 1 returns device, paper, orientation, the current size (sx, sy), the portrait size
// (px, py) and the landscape size (lx, ly). Any other mode stores device, paper and orientation
// and makes (sx, sy) the current size and, with orientation 1, also the portrait size (written
// back into px, py) while the landscape size is taken from (lx, ly); with any other orientation
// it becomes the landscape size (written back into lx, ly) and the portrait size is taken from
// (px, py).
void hardcopy_settings(int mode, int& device, int& paper, int& orientation, float& sx, float& sy,
                       float& px, float& py, float& lx, float& ly);

// The file extension of a hardcopy device: "PIC" (metafile, and any unknown device), "PS"
// (PostScript grey or colour), "HPG" (HPGL), "svg" (SVG).
std::string_view hardcopy_extension(int device);

// Statuses of `def_metafile_new` besides 0 (a name is ready) and the dialog's cancel.
inline constexpr int kHardcopyNamesUsedUp = 2;  // every name _0001 to _9999 exists
inline constexpr int kHardcopyNoModelName = 3;  // no model name to derive a name from
inline constexpr int kHardcopyLastNumber = 9999;

// Proposes the next free file name for the current device in the hardcopy output directory:
// model name + "_" + four digits (the lowest number from 0001 whose file does not exist) + "."
// + extension; with m > 0 the first character of the model name is replaced by "M". Status 0:
// `name` holds the name. The output-file dialog shows the name for confirmation or change
// (status non-zero when cancelled) when no input log is written or replayed and m <= 0, or
// whenever the switch to ask for file names (`meta_name_switch`) is on. When every number up to
// 9999 is taken, or the model has no name, a message says so and the status is non-zero. The
// model name is the same afterwards.
void def_metafile_new(std::string& name, int& status, int m);

// Writes the current pictures to the file: the metafile (device 1) holds every picture, the
// rendered devices (PostScript grey or colour, HPGL, SVG) the first one, at 1.05 times the
// hardcopy size. Nothing is written while no model file is named, unless a script has started
// the model (`script_model`). Returns 0 when the file was written, else 1 with the reason (the
// kernel's error text when the kernel refused).
int write_hardcopy(std::string_view file, std::string& reason, bool script_model = false);

// The hardcopy device that a picture file's name asks for by its ending: ".svg" SVG, ".png"
// PNG, ".eps", ".ps" or ".PS" PostScript in colour; `current` for any other name (leading and
// trailing blanks do not count).
int device_of_file_name(std::string_view file, int current);

// Writes the current pictures to the file (`write_hardcopy`) with the device its name asks for
// (`device_of_file_name`), for this file only: the run's hardcopy device is the same afterwards.
// While a model file is open, the co-system symbol and the label block are drawn afresh in the
// current view first (`refresh_coord_axes`).
int write_picture_file(std::string_view file, std::string& reason, bool script_model = false);

// The hardcopy dialog of the mask screen, which the program installs in
// `state().model.hardcopy_dialog` (the layers below the menus cannot reach the masks).
class HardcopyDialog {
 public:
  virtual ~HardcopyDialog() = default;
  // Runs the dialog; false when it cannot be shown (nobody at the screen to answer).
  virtual bool run() = 0;
  // The automatic hardcopy of a script run: the pictures written to the next free numbered
  // file of the type the script names in m.hardcopy_type; nothing when it names none.
  virtual void script_hardcopy() {}
};

// The hardcopy dialog of the current picture: the installed dialog. Without one, or when it
// cannot be shown (a batch run), the picture is written under the next free numbered name of
// the current device (`def_metafile_new`, so the output-file dialog may change it) with
// `write_hardcopy`; a failure is shown on the message line.
void hardcopy_menu();
// Asks " Hardcopy ? ( Yes/No )" (No proposed; a run without a console answers No). On Yes the
// views of all pictures are frozen (`save_rest_views` 0), the hardcopy dialog runs, the views are
// released and the scratch flag is set again.
void ask_hardcopy_views();
// The hardcopy question after a page of result diagrams, only while `hardcopy_request` is 1. A
// batch run never waits: the installed dialog writes the page as the file type the script
// asks for (`script_hardcopy`). Otherwise " Hardcopy of picture ? ( No/Yes )" is asked (No
// proposed) and Yes runs `hardcopy_menu`.
void ask_page_hardcopy();

// The quick hardcopy: the drawing state kept (`show_metafile` mode 0), the pictures written with
// the current settings under the next free numbered name with the letter M in front
// (`def_metafile_new` with m = 1), the drawing state given back (mode 2).
void open_metafile_default();

// Modes of `show_metafile`.
inline constexpr int kMetafileKeepState = 0;
inline constexpr int kMetafileShow = 1;
inline constexpr int kMetafileGiveBack = 2;

// Mode 0 keeps the drawing state (scratch flag, window, viewport) and closes the open segment;
// mode 1 reads the metafile in place of every picture and shows its first picture (a file that
// cannot be opened is reported by the kernel's message and changes nothing); mode 2 deletes the
// pictures of a shown metafile, creates the model picture again ("QUELM-AC" for an AC field,
// else "QUELM-DC") and redraws, then in every case restores window, viewport and the scratch
// segment as mode 0 found them. Any other mode does nothing.
void show_metafile(int mode, std::string_view file);

// The model name as a text of `length` characters: its first min(length, 255) characters
// (blank-padded to 255), then blanks.
std::string get_model_name(int length);

}  // namespace quelm::model
