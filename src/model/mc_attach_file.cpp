/*
 * Attaches nonlinear magnetisation curve files to curve keys and loads or saves a single curve
 * file. Attaching finds or creates the key for a file name, reads the whole head and the loss
 * records into local structures, and copies them into the per-key store only after the head was
 * read without error. The splines are built last, from the stored points, so the copy has to come
 * before them. The loaded flag is 0 from the start of an attach and becomes 1 only at its
 * successful end. Loading and saving one file work instead on the single record of mc_curve_data.
 */
#include "model/mc_attach_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/file_names.h"
#include "app/mask_front.h"
#include "app/program_state.h"
#include "app/text_helpers.h"
#include "calc/loss_data.h"
#include "calc/mc_spline.h"
#include "io/file_units.h"
#include "model/db_curves.h"
#include "model/mc_curve_data.h"
#include "model/mc_file.h"
#include "model/mc_key_curves.h"
#include "model/mc_records.h"
#include "model/mc_reluct.h"
#include "platform/paths.h"

namespace quelm::model {

namespace {

constexpr std::size_t kNameLength = 80;
constexpr std::size_t kTextLength = 40;
constexpr int kSplineCapacity = 20;
constexpr int kNoFreeKey = 13001;

// Clips to at most n characters; a shorter text passes unchanged, so the later substr never runs
// past the end.
std::string cut(std::string_view text, std::size_t n) {
  return std::string(text.substr(0, std::min(n, text.size())));
}

// The curves of the file into the data of the key.
void take_curves(int key, const McFileHead& head) {
  McKeyCurves& c = mc_key_curves();
  const auto K = static_cast<std::size_t>(key);
  c.mck_ncurv[K] = head.ncurv;
  c.mck_kind[K] = head.kind;
  // Files without material values leave these four entries of the key as they were.
  if (head.has_materials) {
    c.mck_br[K] = head.br;
    c.mck_param2[K] = head.param2;
    c.mck_param3[K] = head.param3;
    c.mck_fillf[K] = head.fillf;
  }
  for (std::size_t s = 0; s < head.curves.size(); ++s) {
    const McFileCurve& fc = head.curves[s];
    // In a family each curve brings its own parameter and table step. A single curve takes the
    // remanence as its parameter, or 0 without material values, and the step from the file head.
    c.mck_par[K][s] = head.family ? fc.par : (head.has_materials ? head.br : 0.0f);
    c.mck_dtab[K][s] = head.family ? fc.dtab : head.dtab;
    c.mck_b[K][s] = fc.b;
    c.mck_h[K][s] = fc.h;
    c.mck_npts[K][s] = mc_points_used(fc.b, fc.h);
    // Zeros are skipped because unused points are zero and would win over a curve lying wholly at
    // negative B: for -0.4, -0.1, 0, 0 the result is -0.1, not 0. A curve with no non-zero B keeps
    // -100.
    c.mck_bmax[K][s] = -100.0f;
    for (float b : fc.b) {
      if (b != 0.0f) c.mck_bmax[K][s] = std::max(c.mck_bmax[K][s], b);
    }
    c.mck_xtab[K][s] = fc.xtab;
    c.mck_nur[K][s] = fc.nur;
    int second = 0;  // the last point of the second table with a value
    for (int i = kMcPoints; i >= 1; --i) {
      if (fc.nur[static_cast<std::size_t>(i - 1)] != 0.0f) {
        second = i;
        break;
      }
    }
    c.mck_nua[K][s] = fc.nua;
    c.mck_nub[K][s] = fc.nub;
    // Past the last filled reluctivity entry the coefficients become 1 and 0. With second = 0,
    // when the table is empty, this covers the whole table.
    for (int i = second + 1; i <= kMcPoints; ++i) {
      c.mck_nua[K][s][static_cast<std::size_t>(i - 1)] = 1.0f;
      c.mck_nub[K][s][static_cast<std::size_t>(i - 1)] = 0.0f;
    }
    c.mck_ntab[K][s] = head.ntab;  // the magnet table size of the file
    // The inverse of the last non-zero reluctivity: 0.5 gives a relative permeability of 2. The
    // test on second keeps the index from going below the table and avoids a division by zero; an
    // empty table gives 0.
    c.mck_mur_end[K][s] = second > 0 ? 1.0f / fc.nur[static_cast<std::size_t>(second - 1)] : 0.0f;
    c.mck_bref[K][s] = c.mck_bmax[K][s];
  }
  // Magnet curves get their end permeability and reference induction again, now from pm_curve_nu
  // at the largest B. This is a second loop because it looks up the key's data by key and member,
  // after all curves of the file are stored.
  if (head.kind == kCurveMagnet || head.kind == kCurveMagnetFamily) {
    for (std::size_t s = 0; s < head.curves.size(); ++s) {
      int member = static_cast<int>(s) + 1, status = 0;
      float b = c.mck_bmax[K][s], nu = 1.0f, dnu = 0.0f;
      pm_curve_nu(key, member, b, nu, dnu, status);
      // A result of exactly 1 on any curve but the first takes over the value of the curve before
      // it, so the curves must be handled in ascending order.
      if (s > 0 && nu == 1.0f)
        c.mck_mur_end[K][s] = c.mck_mur_end[K][s - 1];
      else
        c.mck_mur_end[K][s] = 1.0f / nu;
      // Subtracts permeability times the field constant times param2 from the largest B. With 1.2
      // T, a permeability of 1.05 and param2 = 100000, that is 1.2 - 0.132 = 1.068 T.
      c.mck_bref[K][s] =
          c.mck_bmax[K][s] - c.mck_mur_end[K][s] * 12.566371f * 1e-7f * c.mck_param2[K];
    }
  }
}

// The loss model of the key: iron-loss set 1, replaced by the file's loss record when it has
// one.
void take_loss_model(int key, const McFileLoss& loss) {
  McKeyCurves& c = mc_key_curves();
  const calc::FeLossCoeffs& fe = *state().fe_loss;
  const auto K = static_cast<std::size_t>(key);
  c.mck_base_freq[K] = fe.basfreq[1];
  c.mck_base_ind[K] = fe.basind[1];
  c.mck_ch[K] = fe.ch[1];
  c.mck_cw[K] = fe.cw[1];
  c.mck_hyst_fcoef[K] = fe.hyscoef[1];
  c.mck_eddy_fcoef[K] = fe.edycoef[1];
  c.mck_ind_coef[K] = fe.indcoef[1];
  // Without a model record the seven values of set 1 stand, while mck_spec_weight and mck_js_all,
  // which have no counterpart there, keep what the key already held.
  if (!loss.has_model) return;
  c.mck_base_freq[K] = loss.model[0];
  c.mck_base_ind[K] = loss.model[1];
  c.mck_ch[K] = loss.model[2];
  c.mck_cw[K] = loss.model[3];
  c.mck_hyst_fcoef[K] = loss.model[4];
  c.mck_eddy_fcoef[K] = loss.model[5];
  c.mck_ind_coef[K] = loss.model[6];
  c.mck_spec_weight[K] = loss.model[7];
  c.mck_js_all[K] = loss.model[8];
}

}  // namespace

void attach_mcurve_data(int& key, std::string_view group, std::string_view path, int& status,
                        std::string& message) {
  set_mc_loaded_flag(0);
  status = 0;
  // The name is cut to the stored length before the search, since a longer path would otherwise
  // never match its own stored entry. The file itself is opened with the full path.
  const std::string name(trimmed(cut(trimmed(path), kNameLength)));
  std::vector<std::int32_t> keys;
  get_mc_keys(keys);
  key = 0;
  for (std::int32_t k : keys) {
    // Listed keys can carry a sign; the store is indexed by the magnitude.
    int probe = std::abs(k);
    std::string stored, text2, text3;
    read_mc(2, probe, stored, text2, text3);
    if (stored == name) {
      key = probe;
      break;
    }
  }
  // Remembers whether this call made the key, so that a later failure removes only a new entry and
  // leaves one that was already listed.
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
    writ_mc(key, name, cut(group, kTextLength), "");
    add_mc_to_cf(key);
    created = true;
  }

  // Shared exit for a file that cannot be used. A key created here is deleted and returned as 0;
  // an existing key keeps its number and its stored curves, because nothing has been copied yet.
  // The loaded flag stays 0 in both cases.
  auto refuse = [&](std::string_view text) {
    status = 1;
    message = std::string(trimmed(text));
    if (created) {
      del_mc(key);
      key = 0;
    }
  };
  int unit = -1;
  io::file_open(std::string(trimmed(path)), io::kFormBinary, io::kModeOld, unit);
  if (unit <= 0) return refuse("Cannot open " + name);
  McFileHead head;
  const McReadResult r = read_mc_head_binary(unit, head);
  if (r != McReadResult::Ok) {
    std::string closed;
    // The unit is closed before refusing, as nothing after this return would release it.
    io::file_close(unit, closed, 1, 1);
    return refuse(mc_read_message(r));
  }
  // The loss part is optional: its reader returns no status, and a file that ends after its curves
  // still attaches, with the model of set 1.
  McFileLoss loss;
  read_mc_loss_binary(unit, loss);
  std::string closed;
  io::file_close(unit, closed, 1, 1);

  take_curves(key, head);
  take_loss_model(key, loss);
  McKeyCurves& c = mc_key_curves();
  const auto K = static_cast<std::size_t>(key);
  // Needs both copies above: the points and their count from take_curves, and mck_js_all from
  // take_loss_model. Curve numbers passed on start at 1, the array index at 0.
  for (int s = 0; s < c.mck_ncurv[K]; ++s) {
    const auto q = static_cast<std::size_t>(s);
    calc::mc_spline_build(kSplineCapacity, key, s + 1, c.mck_npts[K][q], c.mck_b[K][q].data(),
                          c.mck_h[K][q].data(), c.mck_kind[K], c.mck_js_all[K]);
  }
  set_mc_loaded_flag(1);
}

void load_mc_file(std::string& name, int& done, int& status) {
  done = 0;
  status = 0;
  const FileNameParts parts = file_split_name(name);
  // A bare name is a file of the working directory.
  const std::string path = parts.directory.empty()
                               ? std::string(platform::kCurrentDir) + std::string(trimmed(name))
                               : std::string(trimmed(name));
  int unit = -1;
  io::file_open(path, io::kFormBinary, io::kModeOld, unit);
  if (unit <= 0) {
    status = 1;
    return;
  }
  const int loaded = manage_mc_data(kMcRead, unit, kMcFormBinary);
  std::string closed;
  io::file_close(unit, closed, 1, 1);
  if (loaded != 0) {
    status = 1;
    return;
  }
  mc_curve_data().mc_fname = cut(parts.name, kMcTextLength);
  // Rewritten only on success, and built from the working directory, so a file read from elsewhere
  // loses its old directory here. After a failure the caller still has the name it passed in.
  name = file_make_name(platform::kCurrentDir, parts.name, "MC");
  done = 1;
}

int save_mc_file(std::string_view name, int& flag) {
  // A flag of 0 means there is nothing to save: the call reports success without touching the
  // file. If the file cannot be opened the flag keeps its value, so the save can be tried again.
  if (flag == 0) return 0;
  const FileNameParts parts = file_split_name(name);
  mc_curve_data().mc_fname = cut(parts.name, kMcTextLength);
  int unit = -1;
  io::file_open(std::string(trimmed(name)), io::kFormBinary, io::kModeNew, unit);
  if (unit <= 0) return 1;
  const int written = manage_mc_data(kMcWrite, unit, kMcFormBinary);
  std::string closed;
  io::file_close(unit, closed, written == 0 ? 1 : 0, 2);
  flag = 0;
  return written;
}

}  // namespace quelm::model
