// What the fast run drivers take from the layers above the calculations: the services record of
// the run frame (calc/fastrun/fast_run_frame.h) with the path input of the menus, and for the
// menus the protocol file, the snapshots of the work buffer round a multi-position run, the
// path set-up and the script's warning when the boundary conditions of the model are missing.
#pragma once

#include <string>
#include <string_view>

#include "calc/fastrun/fast_path_setup.h"

namespace quelm::calc {
struct MultiRunArgs;
struct FastRunServices;
}

namespace quelm::qsl {

// What the script layer gives a fast run of calc/fastrun: the protocol file, the multi-position
// run with the work-buffer snapshots, the script's warnings, the path input of the script or
// of the pointer, the script's file finders, the parameter file and the work buffers.
calc::FastRunServices fast_run_services();

// A line of the protocol file.
void fast_protocol_line(std::string_view text);

// `calc_field_multi` as the fast runs call it: the undo and temporary snapshots of the work
// buffer, the protocol file for its lines.
void run_fast_field_multi(calc::MultiRunArgs& args);

// `input_fast_path` of calc/fastrun with the arc mask and the pointer polyline of the menus.
void input_fast_path(int npaths, int& ierr, std::string& message);

// `check_bcond_fast` of calc/fastrun with the script's warning.
void check_bcond_fast(int& status, std::string& text1, std::string& text2);

}  // namespace quelm::qsl
