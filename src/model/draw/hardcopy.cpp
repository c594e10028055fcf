/*
 * Turns the kernel's current pictures into a hardcopy file and swaps the window between the model
 * picture and a stored metafile. The settings live in the shared hardcopy parameters, from which
 * both the name proposal and the writing take the device, so a caller that wants another device
 * changes it there for the length of the call. Success is read from the kernel's error counter.
 * The metafile display works in steps that share one kept state: keep the view, show a file if
 * wanted, give the view back.
 */
#include "model/draw/hardcopy.h"
#include "model/draw/picture_management.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/file_names.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "grf/grf_metafile.h"
#include "grf/grf_primitives.h"
#include "grf/grf_render.h"
#include "grf/grf_state.h"
#include "grf/plot_settings.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "io/files/dir_file_names.h"
#include "io/files/dir_search.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/units/fortran_io.h"
#include "model/draw/coord_axes.h"
#include "model/draw/grx_file.h"
#include "model/draw/winding_drawing.h"
#include "msk/mask_library.h"

namespace quelm::model {

namespace {

// Also the capacity handed to the kernel when it is asked for its picture names.
constexpr int kMaxListedPictures = grf::kMaxShownPictures;
// The rendered picture is this much larger than the hardcopy size.
constexpr double kSizeMargin = 1.05;

// The renderer's device name; empty for the metafile.
std::string_view device_text(int device) {
  switch (device) {
    case grf::kHardcopyPsGrey: return "PS_GS";
    case grf::kHardcopyPsColour: return "PS_C";
    case grf::kHardcopyHpgl: return "HPGL";
    case grf::kHardcopySvg: return "SVG";
    case grf::kHardcopyPng: return "PNG";
    default: return {};
  }
}

std::string_view paper_text(const grf::HardcopyParam& h) {
  // A plotter file carries no paper name, whatever the paper setting says; for the other devices,
  // paper numbers besides 1 and 2 give NONE as well.
  if (h.device == grf::kHardcopyHpgl) return "NONE";
  switch (h.paper) {
    case 1: return "A4";
    case 2: return "A3";
    default: return "NONE";
  }
}

// The names of the pictures the kernel holds, at most kMaxListedPictures.
std::vector<std::string> listed_pictures() {
  // The list is sized to full capacity before the call and cut back afterwards, because count goes
  // in as the capacity and comes back as the number of names. A negative count is taken as an
  // empty list.
  std::vector<std::string> names(kMaxListedPictures);
  int count = kMaxListedPictures;
  grf::g_metafile_directory(count, names, grf::kNameLength);
  names.resize(static_cast<std::size_t>(std::max(count, 0)));
  return names;
}

// Relies on kMetafileKeepState having filled the window and viewport first.
void restore_view(const grf::MetafileShow& m) {
  grf::g_window(m.window[0], m.window[1], m.window[2], m.window[3]);
  grf::g_viewport(m.viewport[0], m.viewport[1], m.viewport[2], m.viewport[3]);
}

}  // namespace

void hardcopy_settings(int mode, int& device, int& paper, int& orientation, float& sx, float& sy,
                       float& px, float& py, float& lx, float& ly) {
  grf::HardcopyParam& h = *state().grf.hardcopy;
  if (mode == kHardcopyFetch) {
    device = h.device;
    paper = h.paper;
    orientation = h.orientation;
    sx = h.size_x;
    sy = h.size_y;
    px = h.portrait_x;
    py = h.portrait_y;
    lx = h.landscape_x;
    ly = h.landscape_y;
    return;
  }
  h.device = device;
  h.paper = paper;
  h.orientation = orientation;
  h.size_x = sx;
  h.size_y = sy;
  if (orientation == 1) {
    px = sx;
    py = sy;
  } else {
    lx = sx;
    ly = sy;
  }
  // Both sizes are stored whatever the orientation, so a caller must also pass a valid size for
  // the orientation it is not setting; a zero there would replace the stored one.
  h.portrait_x = px;
  h.portrait_y = py;
  h.landscape_x = lx;
  h.landscape_y = ly;
}

std::string_view hardcopy_extension(int device) {
  switch (device) {
    case grf::kHardcopyPsGrey:
    case grf::kHardcopyPsColour: return "PS";
    case grf::kHardcopyHpgl: return "HPG";
    case grf::kHardcopySvg: return "svg";
    case grf::kHardcopyPng: return "png";
    default: return "PIC";
  }
}

// The name is built from the model name, the lowest free number in the output directory and the
// extension of the current device. The two failures return before the dialog can run, so neither
// leaves a changed model name behind; name is then left as the caller passed it.
void def_metafile_new(std::string& name, int& status, int m) {
  int writing = 0, replaying = 0, log_unit = 0, log_lines = 0;
  msk::msklog_state(0, writing, replaying, log_unit, log_lines);
  ProgramState& s = state();
  const grf::HardcopyParam& h = *s.grf.hardcopy;
  const std::string_view extension = hardcopy_extension(h.device);
  std::string in_dir, out_dir;
  io::file_dirs(io::kDirsFetch, io::kKindHardcopy, in_dir, out_dir);

  // The dialog may take the chosen name as the model name; the model keeps its own.
  std::string& model_name = s.io.model_file->model_name;
  const std::string kept = model_name;
  std::string base(trimmed(first_chars(model_name, io::kModelNameLength)));
  if (base.empty()) {
    status = kHardcopyNoModelName;
    write_mess("The model has no name: no hardcopy file name can be proposed");
    return;
  }
  // The letter replaces the first character and is not put in front, so "pump" becomes "Mump".
  // Models whose names differ in the first character alone therefore share one series of numbers.
  // The empty name was turned away above, so base[0] exists.
  if (m > 0) base[0] = 'M';
  // Searches with the same directory, base and extension that the name is built from below; if
  // they differed, the number found free would say nothing about the file written. Zero stands for
  // a used-up range.
  const int number = io::first_free_number(out_dir, base, 4, extension, kHardcopyLastNumber);
  if (number == 0) {
    status = kHardcopyNamesUsedUp;
    write_mess("No free hardcopy file name: " + base + "_0001 to " + base + "_9999 exist");
    return;
  }
  // I4.4 fills with zeros: number 7 gives "_0007".
  name = file_make_name(out_dir, base + "_" + io::fmt_string("(I4.4)", number), extension, 0);
  status = 0;
  const bool log_active = writing != 0 || replaying != 0;
  // While a log is written or replayed the proposed name stands without a question, as it does for
  // m above 0. The switch for file names overrides both.
  if ((!log_active && m <= 0) || h.meta_name_switch) ask_output_file(name, extension, status);
  // Put back after a cancelled dialog too, since the status is not looked at here.
  model_name = kept;
}

// The kernel calls give no result that is used here; the error count taken before the writing and
// compared afterwards decides between success and failure. It must therefore be read before the
// first kernel call.
int write_hardcopy(std::string_view file, std::string& reason, bool script_model) {
  reason.clear();
  // A stored name of one character counts as no model file.
  if (trim_len(state().io.file_units->model_file_name) <= 1 && !script_model) {
    reason = "no model file is open";
    return 1;
  }
  const grf::HardcopyParam& h = *state().grf.hardcopy;
  const std::string name(trimmed(file));
  grf::GrfState& g = grf::grf_state();
  const int errors_before = g.lib_errors;

  const std::vector<std::string> pictures = listed_pictures();
  const std::string_view device = device_text(h.device);
  // An empty device text stands for the metafile, which is saved without a look at the picture
  // list. The rendered devices need at least one picture, because the span below points at the
  // first.
  if (device.empty()) {
    grf::g_save_metafile(name, "ALL");
  } else if (pictures.empty()) {
    reason = "no picture to write";
    return 1;
  } else {
    // A size of 20 is rendered at 21.
    const auto width = static_cast<float>(h.size_x * kSizeMargin);
    const auto height = static_cast<float>(h.size_y * kSizeMargin);
    grf::g_render_pictures(std::span(pictures.data(), 1), device, paper_text(h), h.orientation,
                           name, width, height);
  }
  if (g.lib_errors == errors_before) return 0;
  // The detail of the last error is preferred to the general text for its number, and a fixed
  // sentence stands in when both are empty, so a failure reported here has a reason.
  reason = !g.last_lib_detail.empty() ? g.last_lib_detail
                                      : std::string(trimmed(grf::g_lib_error_text(g.last_lib_error)));
  if (reason.empty()) reason = "the picture file could not be written";
  return 1;
}

// The comparison is case-sensitive and needs at least one character before the ending: "plan.png"
// selects PNG, while "plan.PNG" and a bare ".png" keep the current device.
int device_of_file_name(std::string_view file, int current) {
  const std::string_view name = trimmed(file);
  for (const auto& [ending, device] :
       {std::pair<std::string_view, int>{".svg", grf::kHardcopySvg}, {".png", grf::kHardcopyPng},
        {".eps", grf::kHardcopyPsColour}, {".ps", grf::kHardcopyPsColour},
        {".PS", grf::kHardcopyPsColour}}) {
    if (name.size() > ending.size() && name.ends_with(ending)) return device;
  }
  return current;
}

int write_picture_file(std::string_view file, std::string& reason, bool script_model) {
  // A model's picture carries its label block where the written view shows it: a script may
  // have changed the view since the block was drawn, or opened the model without drawing it.
  if (trim_len(state().io.file_units->model_file_name) > 1) refresh_coord_axes();
  std::int32_t& device = state().grf.hardcopy->device;
  const std::int32_t kept = device;
  // write_hardcopy reads the device from the shared settings, so it is exchanged there for the
  // call and put back on success and failure alike.
  device = device_of_file_name(file, kept);
  const int status = write_hardcopy(file, reason, script_model);
  device = kept;
  return status;
}

void show_metafile(int mode, std::string_view file) {
  grf::MetafileShow& m = grf::view().metafile_show;
  switch (mode) {
    case kMetafileKeepState:
      // Read before the scratch segment is switched off, because the give-back step needs the
      // state found on entry.
      m.scratch_open = grf::get_scratch_flag();
      grf::scratch_segment(0);
      grf::g_close_segment();
      grf::g_get_window(m.window[0], m.window[1], m.window[2], m.window[3]);
      grf::g_get_viewport(m.viewport[0], m.viewport[1], m.viewport[2], m.viewport[3]);
      // Marks that no metafile has replaced the pictures yet, so giving back without a show in
      // between leaves the pictures alone.
      m.shown = 0;
      return;
    case kMetafileShow: {
      // Reading a metafile discards every picture first: a file that cannot be read at all
      // must not cost the model picture.
      if (!io::file_found(std::string(trimmed(file)))) {
        grf::g_lib_error(grf::kErrMetafileOpen);
        return;
      }
      grf::g_reset_order();
      grf::g_get_metafile(trimmed(file));
      // These names are kept so that the give-back step knows which pictures to delete.
      m.pictures = listed_pictures();
      m.shown = 1;
      if (!m.pictures.empty()) grf::g_set_picture(m.pictures.front());
      grf::g_clear_screen();
      grf::g_draw_picture(1);
      restore_view(m);
      return;
    }
    case kMetafileGiveBack:
      if (m.shown != 0) {
        for (const std::string& picture : m.pictures) grf::g_delete_picture(picture);
        m.pictures.clear();
        m.shown = 0;
        const std::string_view model =
            harmonic_field_freq(*state().base.control) != 0.0f ? kModelPictureAc : kModelPicture;
        // The model picture has to exist again before the scratch segment and the redraw, which
        // draw into it.
        grf::g_create_picture(model);
        grf::scratch_segment(m.scratch_open);
        redraw_pictures();
      }
      // The window and viewport are restored with the scratch segment off, and it then returns to
      // the state kept on entry. This part also runs when no metafile was shown, as in the quick
      // hardcopy.
      grf::scratch_segment(0);
      restore_view(m);
      grf::scratch_segment(m.scratch_open);
      return;
    default:
      return;
  }
}

std::string get_model_name(int length) {
  if (length <= 0) return {};
  // Padding to the full name length first gives the cut below a text of known length: for "PUMP",
  // a length of 10 gives the four letters and six blanks, and a length of 2 gives "PU".
  const std::string name = blank_pad(first_chars(state().io.model_file->model_name, io::kModelNameLength),
                                     io::kModelNameLength);
  return blank_pad(first_chars(name, static_cast<std::size_t>(length)), static_cast<std::size_t>(length));
}

}  // namespace quelm::model
