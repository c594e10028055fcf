// The calculation readers that `run_models` runs by name: each reads the variables of its
// calculation from the script table m, publishes them into the model's records (machine data,
// move range and start, force areas, move-path points, the cells of the parameter record),
// settles the current-shape file and runs the fast driver. Status 0 success; otherwise the
// message (blank-padded or cut to `message_len`; `run_models` passes 60) says why.
#pragma once

#include <string>
#include <string_view>

namespace quelm::qsl {

// Length of the messages of `run_models`.
inline constexpr int kRunModelsMessageLength = 60;

// "mult_cal_fast": the multi-position calculation over the move path with current steps, its
// currents from a current-shape file (blank m.pocfilename: one is written), from a current
// list (current control 2) or constant (6).
void lua_mult_cal_fast_input(std::string_view name, int& status, std::string& message,
                             int message_len);
// "mult_cal_f_cur": the same for a machine with an excitation winding; every variable is
// required, the currents come from a current-shape file and the pole numbers of the script
// must match those of a polar model.
void lua_fast_multi_cur(std::string_view name, int& status, std::string& message,
                        int message_len);
// "torq_calc": the torque over the move path at given magnet and winding temperatures.
void lua_torq_calc_input(std::string_view name, int& status, std::string& message,
                         int message_len);
// "pm_sym_loss": losses and efficiency at the operating points of the file m.ntibfilename
// (" NTIB- file not found " when it is missing), after a cogging run without current.
void lua_pm_sym_loss_input(std::string_view name, int& status, std::string& message,
                           int message_len);
// "cogg_calc": the cogging torque over the move path without current (`fast_cogging`).
void lua_cogg_calc_input(std::string_view name, int& status, std::string& message,
                         int message_len);
// "pm_sym_fast": the PM synchronous motor simulation with the current and current angle of
// the script (optimised with m.optim_i_up), a no-load run unless m.calc_noload is 0, flux
// observation node pairs m.flx_x, m.flx_y (at most 50 values each) and a VTU hardcopy
// (m.hardcopy_type "vtu"); `fast_pm_syn_motor`.
void lua_pm_sym_fast_input(std::string_view name, int& status, std::string& message,
                           int message_len);
// "pm_sym_f_cur": the same for a machine with an excitation winding (m.wdgkeyex), its no-load
// and load excitation currents; every variable is required and the pole numbers of the script
// must match those of a polar model.
void lua_fast_pm_syn_calc_cur(std::string_view name, int& status, std::string& message,
                              int message_len);
// "ld_lq_fast": the Ld-Lq identification over current and current angle (m.num_cur_steps and
// m.nu_beta_steps at most 16, m.beta_max, m.beta_min) at the magnet temperature m.magn_temp;
// move steps of 2 or less become 8. A model that is not polar returns status 0 untouched by
// the checks and runs nothing.
void lua_ld_lq_fast_input(std::string_view name, int& status, std::string& message,
                          int message_len);
// "ld_lq_f_cur": the same for a machine with an excitation winding at the load excitation
// current m.load_ex_cur; every variable is required and the pole numbers of the script must be
// those of the model ("Inconsistent number of poles generated. Expected   4 got   2").
void lua_fast_ld_lq_cur(std::string_view name, int& status, std::string& message,
                        int message_len);
// "psd_psq_fast": the flux-linkage identification over the grid of d currents m.minid ..
// m.maxid in steps m.delta_id and q currents m.miniq .. m.maxiq in steps m.delta_iq (at most
// 16 points per axis: a finer step becomes the range / 15); `fast_psid_psiq`, whose status and
// message are the call's.
void lua_psd_psq_fast_input(std::string_view name, int& status, std::string& message,
                            int message_len);
// "SP_ROTOR": the 80 numbers and 8 file names of the salient-pole rotor from plain global
// variables into `sp_rotor_common`, then the rotor generator.
void lua_sp_rotor_input(int& status, std::string& message, int message_len);
// "asyn_motor": the 15 values of the induction-machine calculation, the path radius
// m.fc_radius1 (mm) and the voltage file m.pocfilename, which must exist; the status of the
// calculation (its message on the message line).
void lua_asyn_motor_input(int& status, std::string& message, int message_len);
// "shortcircuit": the 18 lumped values of the transient short circuit of a PM motor (the
// iterations at 300, the permeability mode of the FE control data), with m.allow_demagn above
// 0 also the current-shape file m.pocfilename (a missing one written, " poc- file not found,
// poc file created " with status 0); history slot 13; the status and message of `pm_sc_motor`.
void lua_shortcircuit_input(std::string_view name, int& status, std::string& message,
                            int message_len);

}  // namespace quelm::qsl
