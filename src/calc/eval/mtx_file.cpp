#include "calc/eval/mtx_file.h"

#include <cmath>

#include "base/file_names.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_questions.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/files/model_file_state.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

namespace {

constexpr std::string_view kMtxExtension = "MTX";
constexpr std::size_t kWindingNameLength = 4;

bool region_exists(const model::MtxRegion& r) {
  const model::ModelDb& d = model::db();
  switch (r.kind) {
    case model::kMtxSuperelement: return d.se_table.in_use(r.key);
    case model::kMtxSubregion: return d.sr_table.in_use(r.key);
    case model::kMtxWinding: return d.wb_table.in_use(r.key);
    default: return false;
  }
}

}  // namespace

int check_mtx_regions(std::vector<model::MtxRegion>& regions) {
  for (model::MtxRegion& r : regions) {
    if (!region_exists(r)) {
      write_mess("Check sequence of regions - some of them do not exist !!");
      return 1;
    }
    if (r.kind != model::kMtxWinding) continue;
    int key = r.key;
    model::WbFields w;
    model::read_wb(model::kByKey, key, w);
    r.name = std::string(trimmed(blank_pad(w.name, kWindingNameLength)));
    r.turns = model::winding_turns_per_side(r.key);
  }
  return 0;
}

int save_mtx_file(std::string& file_name, int& unit, int& open_flag, bool keep_open,
                  std::string& title, std::vector<model::MtxRegion>& regions) {
  std::string& model_name = state().io.model_file->model_name;
  const std::string kept_model_name = model_name;
  const std::string kept_file_name = file_name;
  const auto give_up = [&] {
    file_name = kept_file_name;
    model_name = kept_model_name;
    return 1;
  };

  std::string chosen = file_name;
  int status = 0;
  io::file_questions().name_output_file(chosen, kMtxExtension, status);
  chosen = std::string(trimmed(chosen));
  if (status != 0 || chosen.empty()) return give_up();
  FileNameParts parts = file_split_name(chosen);
  if (parts.extension.empty()) {
    chosen = file_make_name(parts.directory, parts.name, kMtxExtension, 0);
    parts = file_split_name(chosen);
  }

  int new_unit = -1;
  io::file_open(chosen, io::kFormText, io::kModeNew, new_unit);
  if (new_unit < 0) return give_up();
  file_name = chosen;
  io::file_questions().ask_model_title(title);
  if (model::manage_mtx_data(model::kMtxWrite, new_unit, parts.name, title, regions) !=
      io::kIostatOk) {
    write_mess(io::last_io_message());
    std::string name = chosen;
    io::file_close(new_unit, name, 0, io::kModeNew);
    return give_up();
  }
  unit = new_unit;
  open_flag = 1;
  if (!keep_open) {
    std::string name = chosen;
    io::file_close(unit, name, 1, io::kModeNew);
    open_flag = 0;
  }
  model_name = kept_model_name;
  return 0;
}

}  // namespace quelm::calc
