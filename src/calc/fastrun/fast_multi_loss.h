// `fast_multi_loss`: the losses and the efficiency of a permanent-magnet synchronous machine at
// the operating points of an operating-point file (".NTBI": speed, torque, current and current
// angle per point). A cogging run without current on the same model comes first; then the
// model is put back, the windings of the current-waveform file are set up and the loss engine
// runs over the move positions for every point. The loss file ("LOS") and the efficiency file
// ("eta") take the loss input data, the losses per point and the efficiency per point.
#pragma once

#include <functional>
#include <string>

#include "calc/multiloss/loss_engine.h"
#include "model/templates/template_args.h"

namespace quelm::calc {

struct FastRunServices;
struct FastRunRecords;

// What the driver hands on, each replaceable: the cogging run (`fast_cogging` unless replaced)
// and the loss run (`calc_field_multi_loss` unless replaced).
using CoggingRun = std::function<void(model::TplPar& par, model::TplGpar& gpar,
                                      model::TplIpar& ipar, int& group, int& entry, int& status,
                                      const std::string& file, std::string& message,
                                      int message_len)>;
struct MultiLossServices {
  CoggingRun cogging;
  std::function<void(calc::LossEngineArgs&)> loss_run;
};

// The movement of a loss run by the coordinate system and the move action m asked for: a polar
// model rotates for m up to 1; m 2 and 3 (above 3: 3) move nothing and shift the currents; an
// x-y model shifts for m up to 1 with one pole in the model; an r-z model always shifts.
struct MultiLossMotion {
  int move_action = 0;
  bool rotating = false;
  bool poles_forced = false;
};
MultiLossMotion multi_loss_motion(int coord_system, int move_action);

// par (mm, degrees, 1/min or m/s, A, deg C): 1 move action (0 rotation), 2 iron length, 3 pole
// pairs, 4 poles in the model (x-y and r-z: the movement period, mm), 5 speed (0 with a rotation
// becomes 3000), 6 current amplitude, 7 parallel windings, 8 force-path radius (on return the
// radius used, or 0 after a failed loss run), 9 magnet temperature, 10 winding temperature,
// 11 skew angle, 12 skew steps; gpar move range and start; ipar(1) move steps. `poc_file` the
// current-waveform file, `op_file` the operating-point file. ierr 0 done, 1 (or the status of
// the fast work buffer whose snapshot was not taken or not put back) with the reason in
// `message` (cut or blank-filled to `message_len`); every file the driver opened is closed on
// return. The operating-point file name read becomes the model's (`ntib_file_name`).
// `records.status` is the `ierr` of the call.
void fast_multi_loss(const FastRunServices& services, FastRunRecords records,
                     const std::string& poc_file, const std::string& op_file,
                     const MultiLossServices& runs = {});

}  // namespace quelm::calc
