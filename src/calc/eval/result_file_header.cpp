#include "calc/eval/result_file_header.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/control_state.h"
#include "base/file_names.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/version.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/draw/hardcopy.h"

namespace quelm::calc {

namespace {

constexpr int kMostResultListings = 999;
constexpr std::size_t kHeaderLineLength = 80;

std::string result_header_frame() { return "[" + std::string(56, '*') + " "; }

}  // namespace

void open_file_data_di(int& unit, int& flag, std::string_view extension, std::string_view title,
                       std::string& name) {
  flag = 0;
  unit = -1;
  std::string in_dir, out_dir;
  io::file_dirs(io::kDirsFetch, io::kKindResult, in_dir, out_dir);
  const std::string model(trimmed(model::get_model_name(255)));
  const std::string ext(trimmed(extension.substr(0, std::min<std::size_t>(extension.size(), 14))));
  name.clear();
  for (int n = 1; n <= kMostResultListings; ++n) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%03d", n);
    const std::string candidate = file_make_name(out_dir, model + suffix, ext, 0);
    if (!std::filesystem::exists(candidate)) {
      name = candidate;
      break;
    }
  }
  if (name.empty()) {
    flag = 1;
    return;
  }
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  if (unit < 0) {
    flag = 1;
    return;
  }
  const io::FileUnits& units = *state().io.file_units;
  const std::string project(trimmed(units.model_file_name));
  const std::string model_title(trimmed(state().grf.view->model_title));
  io::write_fmt(unit, "(A)", result_header_frame());
  io::write_fmt(unit, "(2A)", "QUELM Version: ", std::string(trimmed(version_string())));
  io::write_fmt(unit, "(A)", result_header_frame());
  io::write_fmt(unit, "(2A)", "Project File name:", "");
  io::write_fmt(unit, "(2A)", blank_pad(project.substr(0, 60), kHeaderLineLength), "");
  io::write_fmt(unit, "(A)", model_title.size() <= 2 ? std::string(kHeaderLineLength, ' ')
                                                     : blank_pad(model_title, kHeaderLineLength));
  io::write_fmt(unit, "(A)", result_header_frame());
  io::write_fmt(unit, "( A22, 2X, I7 )", " Number of Nodes   : ", model::get_numnd());
  io::write_fmt(unit, "( A22, 2X, I7 )", " Number of Elements: ", model::get_numel());
  io::write_fmt(unit, "( A22, 2X, F7.3 )", " Mesh Quality   [%]: ",
                100.0f * control().ctrl_word_block.real(kWordMeshFactor));
  io::write_fmt(unit, "(A)", std::string(49, '*') + std::string(31, ' '));
  io::write_fmt(unit, "(A)", std::string(title));
  io::write_fmt(unit, "(A)", result_header_frame());
  io::write_fmt(unit, "(2A)", "File name: ", blank_pad(file_split_name(name).name, 40));
}

}  // namespace quelm::calc
