#include "ui/files/cad_export_driver.h"

#include "base/file_names.h"
#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/cad/cad_export.h"
#include "model/draw/dxf_contour.h"
#include "ui/files/file_dialogs.h"

namespace quelm::ui {

namespace {
constexpr int kTextForm = 2;
}

void fem_to_cad(std::string& name, int kind, int cad_format, int cad_unit_flag, int& status) {
  int iges_flag = model::kIgesMillimetre;
  std::string extension = "dxf";
  if (cad_format == model::kCadFormatIges) {
    model::map_iges_unit(2, cad_unit_flag, iges_flag);
    extension = "igs";
  }
  std::string& model_name = state().io.model_file->model_name;
  const std::string kept_model_name = model_name, kept_name = name;
  int open_mode = io::kModeNew;
  status = 0;
  file_save_dialog(name, extension, extension, io::kKindModel, kTextForm, open_mode, 0, status);
  if (status != 0) {
    name = kept_name;
    model_name = kept_model_name;
    return;
  }
  int unit = 0;
  io::file_open(name, io::kFormText, open_mode, unit);
  model_name = kept_model_name;
  if (unit <= 0) {
    status = 1;  // the file service has said why
    return;
  }
  const FileNameParts parts = file_split_name(name);
  if (kind > model::kExportChains) {
    model::draw_contour_dxf(unit);
  } else if (cad_format == model::kCadFormatIges) {
    model::fem_to_iges(unit, kind, iges_flag, parts.name, name);
    unit = 0;
  } else {
    model::fem_to_dxf(unit, kind, model::kIgesMillimetre);
    unit = 0;
  }
  if (unit > 0) io::file_close_keep(unit);
}

}  // namespace quelm::ui
