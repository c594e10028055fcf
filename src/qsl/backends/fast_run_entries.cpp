#include "qsl/backends/fast_run_entries.h"

#include "calc/fastrun/fast_run_frame.h"
#include "qsl/backends/fast_script_services.h"

namespace quelm::qsl {

void fast_cogging(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                  int& entry, int& ierr, const std::string& file, std::string& message,
                  int message_len) {
  const calc::FastRunServices services = fast_run_services();
  calc::fast_cogging(services, {par, gpar, ipar, group, entry, ierr, message, message_len}, file);
}

void fast_torque(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                 int& entry, int& status, const std::string& file, std::string& message,
                 int message_len) {
  const calc::FastRunServices services = fast_run_services();
  calc::fast_torque(services, {par, gpar, ipar, group, entry, status, message, message_len}, file);
}

void fast_multi(FastMultiInput& in, int& status, std::string& message) {
  const calc::FastRunServices services = fast_run_services();
  calc::fast_multi(services, in, status, message);
}

void fast_multi(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                int& entry, int& status, const std::string& file, std::string& message,
                int message_len, bool with_excitation) {
  const calc::FastRunServices services = fast_run_services();
  calc::fast_multi(services, {par, gpar, ipar, group, entry, status, message, message_len}, file,
                   with_excitation);
}

void fast_multi_loss(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                     int& entry, int& ierr, const std::string& poc_file,
                     const std::string& op_file, std::string& message, int message_len,
                     const MultiLossServices& runs) {
  const calc::FastRunServices services = fast_run_services();
  calc::fast_multi_loss(services, {par, gpar, ipar, group, entry, ierr, message, message_len},
                        poc_file, op_file, runs);
}

bool fast_extra_force_paths(int& status, std::string& message) {
  return calc::fast_extra_force_paths(fast_run_services().input_move_path, status, message);
}

}  // namespace quelm::qsl
