// Directory pairs per file kind.
#include "io/files/file_dirs.h"

#include "base/program_state.h"
#include "io/files/dir_search.h"
#include "base/paths.h"

namespace quelm::io {

namespace {

// Index of the pair of a kind: 0 for the model kinds (0, 1 and negative), kind - 1 for 2..7.
std::size_t pair_index(int kind) {
  if (kind <= kKindModel) return 0;
  if (kind >= kKindOther) return kDirPairs - 1;
  return static_cast<std::size_t>(kind - 1);
}

bool is_model_kind(int kind) { return kind <= kKindModel; }

std::string as_directory(std::string& text) {
  std::string dir = file_dir_part(text);
  if (dir.size() > kDirLength) dir.resize(kDirLength);
  return dir;
}

}  // namespace

FileDirTable::FileDirTable() {
  for (Pair& p : pairs) p.in_dir = p.out_dir = kCurrentDir;
}

FileDirTable::Pair& FileDirTable::pair(int kind) { return pairs[pair_index(kind)]; }

void file_dirs(int mode, int kind, std::string& in_dir, std::string& out_dir, std::int32_t& in_form,
               std::int32_t& out_form) {
  FileDirTable& t = *state().io.file_dir_table;
  FileDirTable::Pair& p = t.pair(kind);
  const bool model = is_model_kind(kind);
  if (mode == kDirsFetch) {
    in_dir = p.in_dir;
    out_dir = p.out_dir;
    in_form = model ? t.model_input_form : t.data_input_form;
    out_form = model ? t.model_file_form : t.data_output_form;
    return;
  }
  if (model) {
    t.model_input_form = in_form;
    t.model_file_form = out_form;
  } else {
    t.data_input_form = in_form;
    t.data_output_form = out_form;
  }
  p.in_dir = as_directory(in_dir);
  p.out_dir = as_directory(out_dir);
  if (model) {
    for (int k = kKindCurves; k <= kKindHardcopy; ++k) t.pair(k).in_dir = p.in_dir;
  }
}

}  // namespace quelm::io

namespace quelm::io {

void file_dirs(int mode, int kind, std::string& in_dir, std::string& out_dir) {
  std::int32_t in_form = 0, out_form = 0;
  std::string in_kept, out_kept;
  file_dirs(kDirsFetch, kind, in_kept, out_kept, in_form, out_form);
  if (mode == kDirsFetch) {
    in_dir = std::move(in_kept);
    out_dir = std::move(out_kept);
    return;
  }
  file_dirs(mode, kind, in_dir, out_dir, in_form, out_form);
}

}  // namespace quelm::io
