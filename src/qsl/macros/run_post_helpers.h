// The small back ends and readers that `run_models` and `post_models` run by name, and the
// `pre_models` reader of "gen_out_file": the basic model parameters kept around a calculation,
// the rotor reset and turn, one field solution, flux lines and colour plots, the magnet losses
// of an area and the position value files of the fast calculations. Messages of `run_models` and
// `post_models` are 60 characters long.
#pragma once

#include <array>
#include <string>

namespace quelm::qsl {

// The eleven basic model parameters into their copy (first step of every `run_models` and
// `post_models` call) and back (its last step).
void save_basic_modpar();
void rest_basic_modpar();

// "reset_angle": the model of the temporary model buffer (the rotor before it was turned).
void lua_reset_angle();
// "rotate_angle": the moving part turned as m.kinddisp, m.disp_info, m.disp_phi, m.fc_radius
// (and the soft m.disp_x, m.con_x1 .. m.con_y4) say; a failed turn: status 1, "error in
// rotate_angle".
void lua_rotate_angle_input(int& group, int& entry, int& status, std::string& message,
                            int message_len);
// "calc_field_s": the curves read, then one magnetostatic solution (relaxation 0.3, one linear
// pass without curves).
void lua_calc_field_s(int& status, std::string& message, int message_len);
// "draw_f_lines": the pictures, the contour, the superelements and the stored number of flux
// lines in the flux-line colour 1 (`ui::cad_draw_field_lines`, the menu item's picture).
void lua_draw_f_lines();
// "draw_c_grad": the colour plot in mode m.cgrad_mode (0 or 1, else 1) and quality
// m.cgrad_qual (1..15, else 1).
void lua_draw_c_grad_input(int& status);
// "calc_losses": the magnet losses of the area at (m.coord_x, m.coord_y); four results and a
// 60-character text.
void lua_calc_losses_input(std::array<float, 4>& results, std::string& text, int& status,
                           int text_len);
// "gen_out_file": the switches m.torq_pos_nl, m.torq_pos_l, m.flux_pos_nl, m.flux_pos_l of
// the position value files (each 0 to 15, above 0 writes the file; the last outside gives
// status 1 and "ERROR IN gen_out_file POS k"), then the files (`output_file`); a file that
// cannot be opened gives status 1 with its message.
void lua_gen_out_file_input(int& status, std::string& message, int message_len);

}  // namespace quelm::qsl
