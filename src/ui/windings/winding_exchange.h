// Writing the windings of a model to a winding exchange file (WID) and re-creating windings
// from one on the present mesh; the entries of the two winding generators.
#pragma once

#include <span>
#include <string>

namespace quelm::ui {

// Modes of `eximp_windings`.
inline constexpr int kWidExport = 1;        // after asking whether all windings are taken
inline constexpr int kWidExportAll = -1;    // without the question
inline constexpr int kWidImport = 2;
inline constexpr int kWidGenerate = 3;      // parameter menu of the winding generation
inline constexpr int kWidGenerateCmm = 4;   // parameter menu of the commutator winding

// `eximp_windings`: export (the file dialog proposes <model>.WID; " This model has no windings "
// on row 23 and status 1 when `count` is 0), import (file selection, then the windings of the
// file placed by the coil-side definition from a pick or the full stop; "error in file for
// saving windings" on the message line and status 1 when the file cannot be read, nothing
// changed), or the parameter menu of a generator. `machine_type` in and out; `status` 0 done,
// else the dialog's status or 1 with the message.
void eximp_windings(int mode, int& machine_type, int count, std::span<const float> par,
                    int& status, std::string& message);
void eximp_windings(int mode, int count, std::span<const float> par, int& status,
                    std::string& message);

// The import after the file selection: the file read into the winding tables and the windings
// re-created on the mesh. Status 0; 1 with the message when the file cannot be opened or read.
int import_wid_file(const std::string& path, int& machine_type, std::string& message);

}  // namespace quelm::ui
