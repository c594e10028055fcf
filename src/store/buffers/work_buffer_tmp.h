// The temporary work buffer: a binary snapshot of the model database on the model's "TMP"
// work file, the program's single level of undo and the fallback point of mesh-changing
// calculations. It holds the header and database records of the model file (the winding
// turns as real values) and five records of its own: the teeth foot nodes, the deformation
// radius, seven mechanical and thermal values per superelement and the second numbering word
// per node. The fast buffer writes the same file without those five records.
#pragma once

#include <string>

namespace quelm::store {

// `save_wrkbuf_tmp`: writes the snapshot and marks it as held (`wrkbuf_saved`, temporary
// buffer); sets `model_file_form` to 1. Without an open model (no work file) it keeps the same
// records in memory instead, marked as well, and says nothing. Returns 0, or the status of a
// save that kept nothing, with a message.
int save_wrkbuf_tmp();
// `rest_wrkbuf_tmp`: puts the snapshot back when one is held, from the work file or from
// memory (the mark stays); sets `model_input_form` to 1. A damaged or lost snapshot is refused
// with a message and leaves the model as it was. Returns 0 or the model-file status.
int rest_wrkbuf_tmp();

// The records of the temporary buffer kept in memory instead of on its file, so that they can
// be taken and put back whether or not a model file is open: the snapshot a calculation keeps
// of the model it starts from. Neither touches the work file or the saved marks. The save
// fills `bytes` (left empty when a record cannot be written, with a message); the restore
// refuses bytes that hold no complete snapshot with a message and leaves the model as it was.
// Both return 0 or the model-file status.
int save_wrkbuf_memory(std::string& bytes);
int rest_wrkbuf_memory(const std::string& bytes);

// The snapshot on a unit, with or without the five records of the temporary buffer (the fast
// buffer has none), written from the first record.
int write_work_buffer(int unit, bool with_tmp_records);

}  // namespace quelm::store
