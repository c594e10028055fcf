/*
 * Reads curve files either into the data of a curve key, for the calculation, or into the single
 * curve store, which can also be written back to a file. Attaching finds or makes the record of
 * the path and reads the file into local structures; only when its curves are accepted are the
 * curves, loss model and splines of the key replaced. The curves-loaded flag is cleared at the
 * start and set after the splines are built, so it stays clear after a refusal. Loading and saving
 * go through manage_mc_data and take no key.
 */
#include "model/materials/mc_attach_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/file_names.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_spline.h"
#include "io/files/file_units.h"
#include "model/db/db_curves.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_file.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mc_records.h"
#include "model/materials/pm_curve.h"
#include "base/paths.h"

namespace quelm::model {

namespace {

constexpr std::size_t kAttachFileTextLength = 40;
constexpr int kNoFreeKey = 13001;

// The curves of the file into the data of the key.
void take_curves(int key, const McFileHead& head) {
  McKeyCurves& c = mc_key_curves();
  McKeyEntry& e = *c.key(key);
  e.ncurv = head.ncurv;
  e.kind = head.kind;
  if (head.has_materials) {
    e.br = head.br;
    e.param2 = head.param2;
    e.param3 = head.param3;
    take_curve_fill_factor(c, key, head.fillf);
  }
  for (std::size_t s = 0; s < head.curves.size(); ++s) {
    const McFileCurve& fc = head.curves[s];
    McKeyCurve& m = e.curves[s];
    // A family file gives each curve its own parameter; otherwise the curves share the file's
    // remanence, or get 0 when the file has no material data.
    m.par = head.family ? fc.par : (head.has_materials ? head.br : 0.0f);
    m.dtab = head.family ? fc.dtab : head.dtab;
    m.b = fc.b;
    m.h = fc.h;
    m.npts = mc_points_used(fc.b, fc.h);
    // Zero entries do not count towards the maximum: B values of -0.4, -0.1, 0 and 0 give -0.1,
    // not 0. A curve with no other value than 0 keeps -100.
    m.bmax = -100.0f;
    for (float b : fc.b) {
      if (b != 0.0f) m.bmax = std::max(m.bmax, b);
    }
    m.xtab = fc.xtab;
    m.nur = fc.nur;
    int second = 0;  // the last point of the second table with a value
    for (int i = kMcPoints; i >= 1; --i) {
      if (fc.nur[static_cast<std::size_t>(i - 1)] != 0.0f) {
        second = i;
        break;
      }
    }
    m.nua = fc.nua;
    m.nub = fc.nub;
    // `second` counts from 1, so with 40 filled entries the loop starts at 41, which is index 40.
    // The rest of the table gets the pair 1 and 0; with an empty table `second` is 0 and the whole
    // of both arrays is filled.
    for (int i = second + 1; i <= kMcPoints; ++i) {
      m.nua[static_cast<std::size_t>(i - 1)] = 1.0f;
      m.nub[static_cast<std::size_t>(i - 1)] = 0.0f;
    }
    m.ntab = head.ntab;  // the magnet table size of the file
    // The end permeability is the reciprocal of the last reluctivity, so 0.5 gives 2. An empty
    // table gives 0 instead of a division by zero; magnets get their own value below.
    m.mur_end = second > 0 ? 1.0f / fc.nur[static_cast<std::size_t>(second - 1)] : 0.0f;
    m.bref = m.bmax;
  }
  if (head.kind == kCurveMagnet || head.kind == kCurveMagnetFamily) {
    for (std::size_t s = 0; s < head.curves.size(); ++s) {
      McKeyCurve& m = e.curves[s];
      int member = static_cast<int>(s) + 1, status = 0;
      float b = m.bmax, nu = 1.0f, dnu = 0.0f;
      pm_curve_nu(key, member, b, nu, dnu, status);
      // For a later curve, a reluctivity of exactly 1, the value preset before the call, takes
      // over the end permeability of the curve before it. The first curve has none before it, so
      // there 1 simply gives 1.
      if (s > 0 && nu == 1.0f)
        m.mur_end = e.curves[s - 1].mur_end;
      else
        m.mur_end = 1.0f / nu;
      // Takes the field `param2` times the permeability off the largest B, so `mur_end` must be
      // final here. With bmax 1.2, mur_end 1.05 and param2 800000 the product is about 1.056 and
      // bref about 0.144.
      m.bref = m.bmax - m.mur_end * 12.566371f * 1e-7f * e.param2;
    }
  }
}

// The loss model of the key: iron-loss set 1, replaced by the file's loss record when it has
// one.
void take_loss_model(int key, const McFileLoss& loss) {
  McKeyCurves& c = mc_key_curves();
  const model::FeLossCoeffs& fe = *state().model.fe_loss;
  const auto K = static_cast<std::size_t>(key);
  c.mck_base_freq[K] = fe.basfreq[1];
  c.mck_base_ind[K] = fe.basind[1];
  c.mck_ch[K] = fe.ch[1];
  c.mck_cw[K] = fe.cw[1];
  c.mck_hyst_fcoef[K] = fe.hyscoef[1];
  c.mck_eddy_fcoef[K] = fe.edycoef[1];
  c.mck_ind_coef[K] = fe.indcoef[1];
  if (loss.has_model) c.set_loss_model(key, loss.model);
}

}  // namespace

void attach_mcurve_data(int& key, std::string_view group, std::string_view path, int& status,
                        std::string& message) {
  set_mc_loaded_flag(0);
  status = 0;
  // The record keeps the name whole (db_curves.h): only the same path is the same curve.
  const std::string name(trimmed(path));
  std::vector<std::int32_t> keys;
  get_mc_keys(keys);
  key = 0;
  for (std::int32_t k : keys) {
    int probe = std::abs(k);
    std::string stored, text2, text3;
    read_mc(kByKey, probe, stored, text2, text3);
    if (stored == name) {
      key = probe;
      break;
    }
  }
  bool created = false;
  if (key == 0) {
    int error = 0;
    nxt_mckey(key, error);
    if (error != 0) {
      message = " Attached number of nonlinear reached maximum!! Reset all.";
      status = kNoFreeKey;
      key = 0;
      return;
    }
    writ_mc(key, name, first_chars(group, kAttachFileTextLength), "");
    add_mc_to_cf(key);
    created = true;
  }

  auto refuse = [&](std::string_view text) {
    status = 1;
    message = std::string(trimmed(text));
    // After a refusal `key` goes back to 0 only for a record made in this call; for a record found
    // earlier it still holds that key.
    if (created) {
      del_mc(key);
      key = 0;
    }
  };
  int unit = open_mc_file(path);
  if (unit <= 0) return refuse("Cannot open " + name);
  const int form = mc_curve_data().mc_file_form;
  McFileHead head;
  const McReadResult r = read_mc_head(unit, form, head);
  if (r != McReadResult::Ok) {
    // mc_refusal takes the unit, so the text is made before the file is closed.
    const std::string refusal = mc_refusal(unit, r, head);
    std::string closed;
    io::file_close(unit, closed, 1, 1);
    return refuse(refusal);
  }
  McFileLoss loss;
  read_mc_loss(unit, form, loss);
  std::string closed;
  io::file_close(unit, closed, 1, 1);

  take_curves(key, head);
  take_loss_model(key, loss);
  McKeyCurves& c = mc_key_curves();
  const McKeyEntry& e = *c.key(key);
  // The splines come after take_curves and take_loss_model, since the points, their count and the
  // kind are taken from the key's stored data, not from the file structures.
  for (int s = 0; s < e.ncurv; ++s) {
    const McKeyCurve& m = e.curves[static_cast<std::size_t>(s)];
    model::mc_spline_build(kMcSplineSubCurves, key, s + 1, m.npts, m.b.data(), m.h.data(),
                           e.kind, c.mck_js_all[static_cast<std::size_t>(key)]);
  }
  set_mc_loaded_flag(1);
}

void load_mc_file(std::string& name, int& done, int& status, std::string& message) {
  done = 0;
  status = 0;
  message.clear();
  const FileNameParts parts = file_split_name(name);
  // A bare name is a file of the working directory.
  const std::string path = parts.directory.empty()
                               ? std::string(kCurrentDir) + std::string(trimmed(name))
                               : std::string(trimmed(name));
  int unit = -1;
  io::file_open(path, io::kFormBinary, io::kModeOld, unit);
  if (unit <= 0) {
    status = 1;
    message = "Cannot open " + path;
    return;
  }
  const int loaded = manage_mc_data(kMcRead, unit, kMcFormBinary);
  std::string closed;
  io::file_close(unit, closed, 1, 1);
  if (loaded != 0) {
    status = 1;
    const std::string& reason = mc_curve_data().refusal;
    // The refusal names the file and its record; a store that says nothing names the file.
    message = reason.empty() ? "Error in File-data " + path : reason;
    return;
  }
  // Reached only after a good read. The new `name` points to the working directory even when the
  // file was read from another one.
  mc_curve_data().mc_fname = first_chars(parts.name, kMcTextLength);
  name = file_make_name(kCurrentDir, parts.name, "MC", 0);
  done = 1;
}

void load_mc_file(std::string& name, int& done, int& status) {
  std::string message;
  load_mc_file(name, done, status, message);
}

int save_mc_file(std::string_view name, int& flag) {
  // A clear flag means there is nothing to write, which counts as success.
  if (flag == 0) return 0;
  const FileNameParts parts = file_split_name(name);
  mc_curve_data().mc_fname = first_chars(parts.name, kMcTextLength);
  // The curves go to a new file beside the target, which replaces the target only when it is
  // complete: a failed write leaves the old curve file as it was.
  const std::string target(trimmed(name));
  const std::string beside = target + ".saving";
  int unit = -1;
  io::file_open(beside, io::kFormBinary, io::kModeNew, unit);
  if (unit <= 0) return 1;
  const int written = manage_mc_data(kMcWrite, unit, kMcFormBinary);
  std::string closed;
  io::file_close(unit, closed, written == 0 ? 1 : 0, 2);
  if (written != 0) return written;
  int renamed = 0;
  io::file_rename_c(beside, target, renamed);
  if (renamed != 0) {
    write_mess("Could not rename " + beside + " -> " + target);
    int removed = 0;
    // Without this a failed rename would leave the side file next to the target. The result is not
    // used, as the save has failed either way.
    io::remove_file_c(beside, removed);
    return 1;
  }
  flag = 0;
  return 0;
}

}  // namespace quelm::model
