// The script layer's entries of the fast run drivers (calc/fastrun): each hands the argument
// record of its template on, with the services the script layer gives a run
// (`fast_run_services`). The macro dispatcher, the calculation readers and the script commands
// call these; the menus reach the same drivers through the dispatcher.
#pragma once

#include <string>

#include "calc/fastrun/fast_cogging.h"
#include "calc/fastrun/fast_multi.h"
#include "calc/fastrun/fast_multi_loss.h"
#include "calc/eval/run_side_files.h"
#include "calc/fastrun/fast_run_paths.h"
#include "calc/fastrun/fast_torque.h"
#include "model/templates/template_args.h"

namespace quelm::qsl {

using calc::airgap_path_radius;
using calc::FastMultiInput;
using calc::force_density_kind;
using calc::kCoggingResultTitle;
using calc::multi_loss_motion;
using calc::MultiLossMotion;
using calc::MultiLossServices;
using calc::torque_run_succeeded;
using calc::write_current_angles;

// The drivers of calc/fastrun (see there) with the script layer's services.
void fast_cogging(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                  int& entry, int& ierr, const std::string& file, std::string& message,
                  int message_len);
void fast_torque(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                 int& entry, int& status, const std::string& file, std::string& message,
                 int message_len);
void fast_multi(FastMultiInput& in, int& status, std::string& message);
void fast_multi(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                int& entry, int& status, const std::string& file, std::string& message,
                int message_len, bool with_excitation = false);
void fast_multi_loss(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                     int& entry, int& ierr, const std::string& poc_file,
                     const std::string& op_file, std::string& message, int message_len,
                     const MultiLossServices& runs = {});

// The extra force paths of a run (calc::fast_extra_force_paths) with the script's path input.
bool fast_extra_force_paths(int& status, std::string& message);

}  // namespace quelm::qsl
