/*
 * Writes the model into a string on construction and reads that string back on restore.
 */
#include "store/buffers/stage_entry_copy.h"

#include "io/files/file_dirs.h"
#include "store/modelfile/model_file.h"

namespace quelm::store {

// bytes_ is declared before taken_, so it already exists when the write fills it.
StageEntryCopy::StageEntryCopy() : taken_(write_model_bytes(bytes_) == kModelFileOk) {}

int StageEntryCopy::restore() const {
  if (!taken_) return kModelFileOk;
  return read_model_bytes("the model at the stage's entry", bytes_, io::kFileFormBinary);
}

}  // namespace quelm::store
