/*
 * Small commands that check their script values first and leave the real work to the model and
 * calculation code, reporting through a status and a message. Two of them are linked by the
 * salient-pole rotor record: `lua_calc_symm` leaves the section counts there, and
 * `lua_calc_noLoadCrv` takes the second count as its symmetry, so the symmetry has to be set
 * before the curve is computed.
 */
#include "qsl/backends/lua_small_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/asyn/no_load_curve.h"
#include "base/program_state.h"
#include "model/materials/data_file_finder.h"
#include "model/db/model_db.h"
#include "model/cad/count_divisor.h"
#include "model/chains/ndchn_delete.h"
#include "model/templates/sp_rotor_common.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl {

namespace {

constexpr int kFindDxf = 4;

}  // namespace

void lua_calc_symm(int& status, std::string& message) {
  status = 0;
  message.clear();
  int slots1 = 0, slots2 = 0, slots_jw2 = 0;
  float poles_value = 0.0f;
  int s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  qsl_getint_soft("m.tnSlots1", slots1, s1);
  qsl_getint_soft("m.tnSlots2", slots2, s2);
  qsl_getint_soft("m.tnSlotsJW2", slots_jw2, s3);
  qsl_getfloat_soft("m.num_poles", poles_value, s4);
  if (s1 != 0 || s2 != 0 || s3 != 0 || s4 != 0) {
    status = 1;
    message = "error occured while reading LUA variables";
    return;
  }
  const int poles = static_cast<int>(std::lround(poles_value));
  if (slots1 == 0 || slots2 == 0 || poles == 0) {
    write_mess("At least one segment has no elements!");
    status = 1;
    message = "At least one segment has no elements!";
    return;
  }
  // This count is left out of the zero test above, because 0 is a valid entry here and means the
  // same number as slots2.
  if (slots_jw2 == 0) slots_jw2 = slots2;
  const int counts[] = {slots1, slots2, slots_jw2, poles};
  // Slots 36 and 48, with slots_jw2 taken as 48, and 8 poles give c = 4; 8 / 4 = 2 is even, so the
  // periodicity flag is 1. With 4 poles c is 4 again, but 4 / 4 = 1 is odd and the flag is 0.
  const int c = model::gcd_of_counts(counts);
  model::SpRotorCommon& sp = *state().model.sp_rotor;
  if (c >= 2) {
    sp.symm_sections = {c, c};
    sp.symm_flag = 1;
    sp.symm_periodic = (poles / c) % 2 == 0 ? 1 : 0;
  } else {
    sp.symm_sections = {1, 1};
    sp.symm_flag = 0;
  }
}

void lua_del_nc_single(int key, int& status, std::string& message) {
  status = 0;
  message.clear();
  if (!model::db().ndchn_table.in_use(key)) {
    status = 1;
    message = "Node chain key not exist";
    return;
  }
  model::del_ndchn(key);
}

void find_dxf_file(std::string_view name, std::string& path, int& status, std::string& message,
                   int message_length) {
  path.clear();
  std::string work(name), base, text;
  status = model::find_data_file(work, kFindDxf, path, base, text);
  message.clear();
  if (status != 0) {
    path.clear();
    // A negative length counts as 0; cast to an unsigned size it would become huge and cut
    // nothing.
    message = text.substr(0, static_cast<std::size_t>(std::max(message_length, 0)));
  }
}

void lua_calc_noLoadCrv(int& status, std::string_view file_name, std::string& message) {
  status = 0;
  message.clear();
  calc::NoLoadInput in;
  int st = 0, bad = 0;
  qsl_getfloat_soft("m.NLC_dperm_max", in.dperm_max, st);
  // Each read overwrites `st`, so its bits are gathered in `bad`; one failed read is enough to
  // refuse the run.
  bad |= st;
  qsl_getint_soft("m.NLC_crv_points", in.points, st);
  bad |= st;
  qsl_getint_soft("m.NLC_maxit", in.maxit, st);
  bad |= st;
  qsl_getint_soft("m.NLC_restore_mod", in.restore_mode, st);
  bad |= st;
  qsl_getfloat_soft("m.I_0_REL", in.i0_rel, st);
  bad |= st;
  if (bad != 0) {
    status = 1;
    message = "error occured while reading LUA variables";
    return;
  }
  if (in.dperm_max < 1e-5f) {
    status = 1;
    message = "max. change of permeability to low";
    return;
  }
  // Out-of-range counts are moved to the nearest bound, not refused: 5 points become 10, 500
  // become 100.
  in.points = std::clamp(in.points, 10, 100);
  in.maxit = std::clamp(in.maxit, 10, 100);
  in.restore_mode = std::clamp(in.restore_mode, 0, 1);
  // The cut to 30 characters comes before the trimming, so leading blanks use up part of the 30.
  const std::string name(trimmed(file_name.substr(0, std::min<std::size_t>(file_name.size(), 30))));
  if (name.empty()) {
    status = 1;
    message = "file name not defined";
    return;
  }
  in.symmetry = state().model.sp_rotor->symm_sections[1];
  in.phases = state().base.machine->num_phases;
  status = calc::calc_noloadcrv(in, name);
  if (status != 0) message = " No-load curve calculation failed";
}

}  // namespace quelm::qsl
