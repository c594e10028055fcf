#include "ui/files/file_dialogs.h"

#include <algorithm>

#include "base/file_names.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"

namespace quelm::ui {

// The dialog mask of the output file is not part of this build yet: the proposed name is
// taken as it stands.
void file_save_dialog2(std::string& name, std::string_view extension, int& status) {
  (void)name;
  (void)extension;
  status = 0;
}

// Nor is the mask of the output-file dialog: the dialog takes what it proposes, as an
// unattended run answers it.
void file_save_dialog(std::string& path, std::string_view text_extension,
                      std::string_view binary_extension, int kind, int form, int& open_mode,
                      int ask, int& status) {
  std::string in_dir, out_dir;
  std::int32_t in_form = 0, out_form = 0;
  io::file_dirs(io::kDirsFetch, kind, in_dir, out_dir, in_form, out_form);
  out_form = form == 2 ? 2 : io::kFileFormBinary;
  const std::string name = file_split_name(path).name;
  state().io.model_file->model_name = name.substr(0, io::kModelNameLength);
  io::file_dirs(io::kDirsStore, kind, in_dir, out_dir, in_form, out_form);

  std::string file_name = name;
  std::replace(file_name.begin(), file_name.end(), ' ', '_');
  path = file_make_name(out_dir, file_name,
                        out_form == io::kFileFormBinary ? binary_extension : text_extension, 0);
  open_mode = ask == 1 ? -2 : 2;
  status = 0;
}

}  // namespace quelm::ui
