/*
 * Loads a binary curve file into the shared curve store, then either recalculates the curve for
 * another fill factor and writes it back, or appends its parameters to a text file. Both commands
 * begin with the same loader, which empties the store first, so the curves it held before are
 * lost. The recalculation works on the store in place: its fields carry the state from step to
 * step, and the record copy is taken again after they change. The curve file is written last, once
 * the checks have passed.
 */
#include "qsl/backends/lua_mag_curve_files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "model/materials/mc_attach_file.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_file.h"
#include "model/materials/mc_prepare.h"
#include "model/materials/mc_recalc.h"
#include "model/materials/mc_record_xchg.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "qsl/runtime/qsl_conventions.h"

namespace quelm::qsl {

namespace lua_mag_curve_files_detail {

constexpr int kParamUnit = 55;
constexpr int kMagDynamic = 2;
constexpr int kStartTableSize = 48;

// The start of both commands: an empty store of one soft-iron curve, then the curve file read
// into it. False with status 1 and the loader's message when the file cannot be read.
bool load_curve_file(std::string& name, model::McRecordCopy& copy, int& status,
                     std::string& message) {
  // Counts, parameters and tables are cleared before the load, so nothing of an earlier curve can
  // remain where the file brings no value.
  model::McCurveData& d = model::mc_curve_data();
  d.mc_ncurv = 1;
  d.mcrtyp = model::kCurveSoftIron;
  d.mc_layout = 0;
  d.mc_fillf = 1.0f;
  d.mc_br_last = 0.0f;
  d.mc_nfreq = 0;
  d.mc_nind = 0;
  if (msk::msk_get_mode() != msk::kRunBatch) grf::view().graphics_on = 1;
  model::manage_mc_data(model::kMcReset, 0, 0);
  d.mc_npts.fill(0);
  d.mc_ntab.fill(kStartTableSize);
  d.mc_par.fill(0.0f);
  d.mc_dtab.fill(0.0f);
  status = 0;
  message.clear();
  int done = 0;
  model::load_mc_file(name, done, status, message);
  if (status != 0) {
    // Whatever code the loader gives, the caller sees 1; the loader's text stays in the message.
    status = 1;
    return false;
  }
  model::mc_record_xchg(model::kXchgFromStore, copy);
  return true;
}

bool magnet_kind(int kind) {
  return kind == model::kCurveMagnet || kind == model::kCurveMagnetFamily ||
         kind == model::kCurveMagnetAngle;
}

}  // namespace lua_mag_curve_files_detail

using namespace lua_mag_curve_files_detail;

void lua_recalc_mag_curve(std::string& name, const RecalcCurveArgs& args, int& status,
                          std::string& message) {
  model::McRecordCopy copy;
  if (!load_curve_file(name, copy, status, message)) return;
  model::McCurveData& d = model::mc_curve_data();
  // A negative type marks a curve recalculated for AC. The AC type goes into the store before the
  // copy is taken again, and the choice of the table routine uses the magnitude, so the mark does
  // not disturb it.
  if (copy.curve_type < 0) {
    d.mcrtyp = model::kCurveSoftIronAc;
    write_mess("BH-curve was recalculated for QUELM-AC");
  }
  model::mc_record_xchg(model::kXchgFromStore, copy);
  const int kind = std::abs(copy.curve_type);
  if (kind == model::kCurveSoftIron || kind == model::kCurveSoftIronAngle) {
    model::calc_mc_nu_tab();
    d.mc_br_last = 0.0f;
  } else {
    model::calc_mc_nu_tab_pm();
  }
  // The clamp keeps the curve count within the arrays indexed by the loops below, and a negative
  // count becomes no curves.
  const int curves = std::clamp(d.mc_ncurv, 0, model::kMcFileCurves);
  for (std::size_t j = 0; j < static_cast<std::size_t>(curves); ++j) d.mc_npts0[j] = d.mc_npts[j];

  d.mc_nfreq = 0;
  d.mc_nind = 0;
  // For these three, 0 keeps the file's value; the five coefficients after them are overwritten
  // even by 0.
  if (args.base_freq != 0.0f) d.mc_base_freq = args.base_freq;
  if (args.base_ind != 0.0f) d.mc_base_ind = args.base_ind;
  if (args.spec_weight != 0.0f) d.mc_spec_weight = args.spec_weight;
  d.mc_ch = args.ch;
  d.mc_cw = args.cw;
  d.mc_hyst_fcoef = args.hyst_fcoef;
  d.mc_eddy_fcoef = args.eddy_fcoef;
  d.mc_ind_coef = args.ind_coef;

  model::mc_record_xchg(model::kXchgFromStore, copy);
  if (copy.npts[0] == 0) {
    qsl_fail(1, "Curve does not exist!!", status, message);
    return;
  }
  // A magnet curve has no fill factor: its tables are not soft iron's.
  if (magnet_kind(copy.curve_type)) {
    qsl_fail(1, "Not implemented!!", status, message);
    return;
  }
  // The solid iron's curve from the stored fill factor (converted files hold 0, which gives
  // no curve).
  const float stored = d.mc_fillf;
  // The factor is the divisor below; the negated test also refuses a NaN.
  if (!(stored > 0.0f)) {
    qsl_fail(1, "Fill factor of the file must be above 0!!", status, message);
    return;
  }
  model::McPointSet b_solid{}, h_solid{};
  for (std::size_t j = 0; j < static_cast<std::size_t>(curves); ++j) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(d.mc_npts0[j]); ++i) {
      h_solid[j][i] = d.mc_h[j][i];
      // The sheet stack carries flux in the iron share and in the air share, B = s Bs + (1 - s)
      // mu0 H, solved here for Bs. With s = 0.95, B = 1.5 T and H = 10000 A/m the air part is 0.05
      // * 0.01257 = 0.00063 T, so Bs = 1.49937 / 0.95 = 1.578 T.
      b_solid[j][i] = (d.mc_b[j][i] - (1.0f - stored) * kMu0F * d.mc_h[j][i]) / stored;
    }
  }

  // Must follow the loop above, which needs the old factor; from here on the store holds the
  // factor to mix for.
  if (args.fill != 0.0f) d.mc_fillf = args.fill;
  // A zero or negative base value, whether from the file or the script, falls back to 50 Hz and
  // 1.5 T.
  if (d.mc_base_freq <= 0.0f) d.mc_base_freq = 50.0f;
  if (d.mc_base_ind <= 0.0f) d.mc_base_ind = 1.5f;
  d.mc_hyst_fcoef = std::fabs(d.mc_hyst_fcoef);
  d.mc_cw = std::fabs(d.mc_cw);
  d.mc_ch = std::fabs(d.mc_ch);
  d.mc_eddy_fcoef = std::fabs(d.mc_eddy_fcoef);
  if (control().problem_type == kMagDynamic && !unattended_run()) {
    msk::open_mask("C_MFCURV", 15);
    msk::open_mask("MFCURV", 0);
  }
  d.mc_recalc = 0;
  model::McPointSet b_out{}, h_out{};
  model::recalc_bh_curve(model::kAcNone, d.mc_fillf, b_solid, h_solid, b_out, h_out);

  int flag = 1;
  // The early returns above come before this write, which is why they leave the curve file as it
  // was.
  if (model::save_mc_file(name, flag) != 0) qsl_fail(1, "Cannot write " + name, status, message);
}

void lua_read_mag_curve_data(std::string& name, int& status, std::string& message) {
  model::McRecordCopy copy;
  if (!load_curve_file(name, copy, status, message)) return;
  const model::McCurveData& d = model::mc_curve_data();
  io::UnitTable& units = *state().io.units;
  io::OpenSpec spec;
  spec.file = kMagKennParamFile;
  spec.status = io::FileStatus::Unknown;
  spec.access = io::FileAccess::Append;
  spec.form = io::FileForm::Formatted;
  if (units.open(kParamUnit, spec) != io::kIostatOk) {
    qsl_fail(1, std::string("Cannot open ") + kMagKennParamFile, status, message);
    return;
  }
  // The order of the values is the format of the text file: nothing labels them, so a reader can
  // tell them apart only by position.
  for (float v : {d.mc_fillf, d.mc_spec_weight, d.mc_base_freq, d.mc_base_ind, d.mc_ch, d.mc_cw,
                  d.mc_hyst_fcoef, d.mc_eddy_fcoef, d.mc_ind_coef}) {
    io::write_list(kParamUnit, v);
  }
  io::write_fmt(kParamUnit, "(A)", " ");
  units.close(kParamUnit);
}

}  // namespace quelm::qsl
