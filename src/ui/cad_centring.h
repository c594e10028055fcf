// Steps of the CAD exchange menu and of the window parameters that put the model onto an
// origin: the menu's remembered choices, the centre of the points the user encloses, the
// switch to keyboard input in x-y while a reference point is confirmed, and the shifts of
// listed points or of the whole model.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quelm::ui {

// `cad_keep_menu_state`: mode 1 copies the remembered direction, format, layer text (blank
// padded to `text_length`) and unit out; any other mode stores them (at most 40 characters of
// the text).
void cad_keep_menu_state(int mode, int& direction, int& format, std::string& layer, int& unit,
                         int text_length);

// `open_cad_file`: the file to import asked for by the file selection (IGES files "igs", DXF
// "dxf" by the remembered format, with the prompt on row 24) and opened as an old text file.
// Status 0 with the unit, else the selection's status (1 when the file could not be opened).
void open_cad_file(std::string& name, int mode, int& unit, int& status);

// `centre_of_area`: mode 1 the geometry points, else the nodes, strictly inside the polygon:
// their keys, and the middle of their box (marked). found 0 (centre (0, 0)) with fewer than 3
// vertices, nothing inside or a box without width or height.
void centre_of_area(int mode, int vertex_count, std::span<const float> px,
                    std::span<const float> py, int& count, std::vector<std::int32_t>& keys,
                    float& cx, float& cy, int& found);

// `cad_swap_coord_state`: mode 1 saves DEVICE and coord_system and sets keyboard input in x-y;
// any other mode restores them.
void cad_swap_coord_state(int mode, int& saved_device, int& saved_system);

// `shift_listed_points`: the listed points (mode 1) or nodes moved by minus the reference
// point; the window refitted when the moved model leaves it.
void shift_listed_points(int mode, int count, std::span<const std::int32_t> keys, float rx,
                         float ry);

// `ask_centre_to_origin`: the middle of the nodes' box; when it lies off the origin by more
// than 1 % of the box, the question "Move center of area to origin of co-system ?( Yes/No )"
// (No when nobody can answer): answer 1 move, 0 not. Sets origin_moved when already centred.
void ask_centre_to_origin(float& cx, float& cy, int& answer);

// `shift_model_origin`: every node and geometry point moved by minus (px, py); mark 1 fits the
// window and marks the old and new origin, 0 erases the old marks and goes back one window.
void shift_model_origin(float px, float py, int mark, int unused);

}  // namespace quelm::ui
