#include "model/draw/hardcopy.h"

#include <array>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "grf/grf_metafile.h"
#include "grf/grf_render.h"
#include "grf/grf_state.h"
#include "grf/plot_settings.h"
#include "io/files/file_units.h"

namespace quelm::model {

namespace {

constexpr int kMaxListedPictures = 100;
constexpr float kSizeMargin = 1.05f;

// The renderer's device name; empty for the metafile.
std::string_view device_text(int device) {
  switch (device) {
    case grf::kHardcopyPsGrey: return "PS_GS";
    case grf::kHardcopyPsColour: return "PS_C";
    case grf::kHardcopyHpgl: return "HPGL";
    case grf::kHardcopySvg: return "SVG";
    default: return {};
  }
}

std::string_view paper_text(const grf::HardcopyParam& h) {
  if (h.device == grf::kHardcopyHpgl) return "NONE";
  switch (h.paper) {
    case 1: return "A4";
    case 2: return "A3";
    default: return "NONE";
  }
}

}  // namespace

int write_hardcopy(std::string_view file, std::string& reason) {
  reason.clear();
  if (trim_len(state().io.file_units->model_file_name) <= 1) {
    reason = "no model file is open";
    return 1;
  }
  const grf::HardcopyParam& h = *state().grf.hardcopy;
  const std::string name(trimmed(file));
  grf::GrfState& g = grf::grf_state();
  const int errors_before = g.lib_errors;

  std::vector<std::string> pictures(kMaxListedPictures);
  int count = kMaxListedPictures;
  grf::g_metafile_directory(count, pictures, grf::kNameLength);
  const std::string_view device = device_text(h.device);
  if (device.empty()) {
    grf::g_save_metafile(name, "ALL");
  } else if (count < 1) {
    reason = "no picture to write";
    return 1;
  } else {
    grf::g_render_pictures(std::span(pictures.data(), 1), device, paper_text(h), h.orientation,
                           name, h.size_x * kSizeMargin, h.size_y * kSizeMargin);
  }
  if (g.lib_errors == errors_before) return 0;
  reason = std::string(trimmed(grf::g_lib_error_text(g.last_lib_error)));
  if (reason.empty()) reason = "the picture file could not be written";
  return 1;
}

}  // namespace quelm::model
