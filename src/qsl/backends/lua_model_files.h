// Computational sides of the script's model commands: starting a new model, loading a model
// file and closing the model's files. They tie the script's model to the program's file units,
// the protocol file and the DXF capture of the drawing.
#pragma once

#include <string_view>

namespace quelm::qsl {

// The status of the loaders while the drawing is captured as DXF: nothing was loaded.
inline constexpr int kDxfCaptureStatus = -3;

// Closes the files of a model still open (nothing is saved) and the protocol file, then starts
// a new, empty model under the name (with its extension ".I7") and the title: the program state
// goes back to its defaults and the model file is written in the model output directory
// (`store::create_new_model`, whose status is passed on). Status 0 sets both model-opened flags;
// while the DXF capture is on, the model file name is then blanked and a capture of the name
// (without its extension) started.
void start_new_model(std::string_view name, std::string_view title, int& status);

// Loads the model file of the name (with its extension; a name without directory is read from
// the model input directory). While the DXF capture is on: status -3, nothing changes.
// Otherwise the run counts as a batch run, the protocol file "<name>.PROT" in the model output
// directory is opened anew and the model read (`store::file_model_dialog`, binary form), whose
// status is returned: 0 loaded; then the window is fitted to the node chains, the model drawn
// and both model-opened flags set. A failed load keeps the protocol file open.
void lua_load_model(std::string_view name, int& status);

// Closes the files of the open model without saving anything: the model of the model file
// name, or, without a name, a model that a script command opened. Clears both model-opened
// flags and the model file name.
void lua_close_model();

}  // namespace quelm::qsl
