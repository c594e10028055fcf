// `script_export_state`: where the model script export stands. The export appends the script
// text of every macro run from the menus to the model's script file ("<model>n.qsl"); between
// two calls the file is closed.
#pragma once

#include <cstdint>
#include <string>

namespace quelm::model {

struct ScriptExportState {
  bool operator==(const ScriptExportState&) const = default;
  // 0: no script file made since the last model reset; positive: the unit of the open file;
  // negative: the file exists and is closed (the unit it had, negated).
  std::int32_t script_unit = 0;
  std::string script_file_name;  // the file's path (at most 1023 characters)
  std::int32_t script_header_done = 0;  // 1 once the file header is written
  // Set by the caller before each call: non-zero where the macro may be the first of a model.
  std::int32_t script_new_model = 0;
  // While set, the file header also gets the block of the FE control data.
  std::int32_t script_fe_contr_pending = 1;
  // The callers export only while it is set ("Export parameters in script" of FE-contr-data).
  std::int32_t script_export_on = 0;
  // 1 while the operations of a design run are recorded into the model script.
  std::int32_t script_recording = 0;
  // While set, the next file header writes the block of the FE control data.
  std::int32_t fe_block_switch = 0;
  // 1 once the header began a new model (new_model_force): the script ends by saving it.
  std::int32_t script_makes_model = 0;
};

}  // namespace quelm::model
