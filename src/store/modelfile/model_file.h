// The model file: the whole state of a model (database, calculation state, parameter tables,
// results) written in one pass and read back record by record, in binary or ASCII form, in
// the current layout or (written only) the older layout that carries the database alone.
//
// Saving never damages the file on disk: the new content goes to a file beside it that
// replaces the model file only when it is complete. Reading checks every count against the
// capacity of its table before using it and fills copies of the records, which replace the
// model in memory only when the file has been read as far as it goes. A file may end where
// the files of the older layout and of earlier releases end: after the database records (the
// free-key stacks; the older layout), after the second group of calculation records (the ASCII
// form, older binary files), after the release number and after the stored torque curve
// (binary files of earlier releases, and a model without a run list); the records it lacks
// keep the values they held before the reading (the defaults after the start or a new model).
// A damaged file (a record cut inside, an end at any other place, which the message names with
// the file, a count beyond its capacity,
// a linked list of the database that begins or links outside its pool, does not end, holds a
// key outside its member table or ends with a wrong end mark), an empty or foreign one is
// refused with a message and leaves the model as it was.
#pragma once

#include <string>
#include <string_view>

namespace quelm::store {

// Status of the model-file routines.
inline constexpr int kModelFileOk = 0;
inline constexpr int kModelFileRefused = 1;   // damaged, truncated, foreign or newer file
inline constexpr int kModelFileTooLarge = 2;  // more nodes, elements or chains than fit
inline constexpr int kModelFileNotSaved = 3;  // the file could not be written; disk unchanged
inline constexpr int kModelFileNotOpen = 4;   // no model file is open

// The message of a model file whose counts exceed the tables.
inline constexpr const char* kModelTooLargeText = "Problem-Data too large for this QUELM-Version";

// `save_wrkbuf`: writes the whole model to the model file open on the model-file unit, in the
// form of `model_file_form`. Nothing is written while no model file is open (status 0). The
// reserved words are set to 0, the eighth field of every winding takes its number of turns,
// the movement flag is cleared and the path count limited to 3, as the file holds them.
int save_wrkbuf();
// `save_wrkbuf_old_version`: the same in the older layout (header and database records). The
// older layout has binary records only; with the ASCII form chosen it is written in binary
// form, with a message.
int save_wrkbuf_old_version();
// `rest_wrkbuf`: reads the model back from the model file open on the model-file unit, in the
// form of `model_input_form` and the layout of `data_layout_no`. A model larger than the
// tables ("Problem-Data too large for this QUELM-Version") ends a batch run (ProgramStop).
int rest_wrkbuf();
// The same, telling whether the file carried the model's FE control data (the binary form in
// the current layout; the ASCII form and the older layout do not).
int rest_wrkbuf(bool& fe_control_read);
// `clear_wrkbuf`: clears the in-use flags, list heads and pool cells of the database up to the
// high-water marks, the curve records and the free-key stack tops (counters, cursors,
// high-water marks and value columns stay).
void clear_wrkbuf();

// The same on a named file: `form` 1 binary, any other value ASCII. The model-file unit is
// not used.
int write_model_file(std::string_view name, int form);
int write_model_file_old_version(std::string_view name);
int read_model_file(std::string_view name, int form);
// The same on the content of a model file held in memory; `name` stands for it in messages.
int read_model_bytes(std::string_view name, std::string_view bytes, int form);
// The model as a binary model file holds it, into memory (`bytes` replaced); `read_model_bytes`
// with the binary form reads it back.
int write_model_bytes(std::string& bytes);

}  // namespace quelm::store
