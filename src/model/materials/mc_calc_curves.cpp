#include "model/materials/mc_calc_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/zeroed_column.h"
#include "base/control_state.h"
#include "model/materials/mc_spline.h"
#include "io/files/dir_search.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "model/db/db_curves.h"
#include "model/db/db_superelements.h"
#include "model/materials/mc_convert.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_file.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mc_prepare.h"
#include "model/materials/mc_records.h"
#include "model/materials/mc_reluct.h"
#include "model/db/model_scans.h"
#include "model/materials/pm_curve.h"
#include "grf/view_state.h"
#include "model/draw/se_drawing.h"
#include "model/draw/picture_management.h"

namespace quelm::model {

int mc_loaded_flag() { return control().ctrl_word_block.integer(kWordCurvesLoaded); }

void take_curve_fill_factor(McKeyCurves& curves, int key, float fill) {
  if (key > 2) curves.mck_fillf[static_cast<std::size_t>(key)] = fill;
}

void set_mc_loaded_flag(int value) {
  control().ctrl_word_block.set_integer(kWordCurvesLoaded, value);
}

namespace {

constexpr int kListMax = 100;  // entries of the list of keys to read
constexpr int kCalcCurveFileKind = 2;
constexpr int kMcNameLength = 40;  // a curve name in the curve name table

std::string cut(std::string text, int length) {
  if (length >= 0 && static_cast<int>(text.size()) > length)
    text.resize(static_cast<std::size_t>(length));
  return text;
}

void close_curve_file(int& unit) {
  std::string name;
  io::file_close(unit, name, 1, 1);
}

// The loss model of every key back to its start: the base values, no coefficients, no table.
void reset_loss_model(McKeyCurves& c, int key) {
  const auto K = static_cast<std::size_t>(key);
  c.mck_base_freq[K] = 50.0f;
  c.mck_base_ind[K] = 1.5f;
  c.mck_ch[K] = 0.0f;
  c.mck_cw[K] = 0.0f;
  c.mck_hyst_fcoef[K] = 0.0f;
  c.mck_eddy_fcoef[K] = 0.0f;
  c.mck_ind_coef[K] = 0.0f;
  c.mck_nfreq[K] = 0;
  c.mck_nind[K] = 0;
}

void reset_loss_models(McKeyCurves& c) {
  for (int k = 1; k <= kMaxCurves; ++k) reset_loss_model(c, k);
}

// Copies the data of one key between two stores; `to_fresh`: into a store just made, whose
// curves are all zero. The curves are copied by their stretches: into a fresh store only those
// that hold anything (the curves a file does not fill leave its pages untouched), over a store
// in use all but those zero in both.
void copy_key(McKeyCurves& to, const McKeyCurves& from, std::size_t k, bool to_fresh) {
  if (to_fresh)
    copy_into_zeros(&to.keys[k - 1], &from.keys[k - 1], sizeof(McKeyEntry));
  else
    copy_over(&to.keys[k - 1], &from.keys[k - 1], sizeof(McKeyEntry));
  to.mck_fillf[k] = from.mck_fillf[k];
  to.mck_base_freq[k] = from.mck_base_freq[k];
  to.mck_base_ind[k] = from.mck_base_ind[k];
  to.mck_ch[k] = from.mck_ch[k];
  to.mck_cw[k] = from.mck_cw[k];
  to.mck_hyst_fcoef[k] = from.mck_hyst_fcoef[k];
  to.mck_eddy_fcoef[k] = from.mck_eddy_fcoef[k];
  to.mck_ind_coef[k] = from.mck_ind_coef[k];
  to.mck_spec_weight[k] = from.mck_spec_weight[k];
  to.mck_js_all[k] = from.mck_js_all[k];
  to.mck_nfreq[k] = from.mck_nfreq[k];
  to.mck_nind[k] = from.mck_nind[k];
  to.mck_loss_ind[k] = from.mck_loss_ind[k];
  to.mck_loss_freq[k] = from.mck_loss_freq[k];
  to.mck_loss[k] = from.mck_loss[k];
  to.mck_loss_ok[k] = from.mck_loss_ok[k];
  McKeyCurves::EnergyTable& e = to.energy;
  const McKeyCurves::EnergyTable& f = from.energy;
  e.rows[k] = f.rows[k];
  for (std::size_t r = 0; r < kMcCurves; ++r) {
    e.step[r][k] = f.step[r][k];
    e.samples[r][k] = f.samples[r][k];
    if (k <= kEnergyKeys) {
      const std::size_t at = (k - 1) * kMcPoints;
      std::copy_n(f.w[r].begin() + static_cast<std::ptrdiff_t>(at), kMcPoints,
                  e.w[r].begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
}

// The energy table of a key from the curves of its file: rows for soft iron only, the samples
// of keys 1..8.
void fill_energy(McKeyCurves& c, int key, const McFileHead& head) {
  McKeyCurves::EnergyTable& table = c.energy;
  const auto K = static_cast<std::size_t>(key);
  const int kind = std::abs(head.kind);
  const bool soft = kind == kCurveSoftIron || kind == kCurveSoftIronAngle;
  const McKeyEntry& e = *c.key(key);
  const int rows = std::min(e.ncurv, static_cast<int>(head.curves.size()));
  table.rows[K] = soft ? std::max(rows, 0) : 0;
  const std::size_t at = (K - 1) * kMcPoints;
  for (std::size_t r = 0; r < kMcCurves; ++r) {
    table.step[r][K] = 0.0f;
    table.samples[r][K] = 0;
    if (key <= kEnergyKeys)
      std::fill_n(table.w[r].begin() + static_cast<std::ptrdiff_t>(at), kMcPoints, 0.0f);
  }
  if (!soft) return;
  for (int r = 0; r < rows; ++r) {
    const auto R = static_cast<std::size_t>(r);
    const McFileCurve& fc = head.curves[R];
    McCurveData::Curve w{};
    float step = 0.0f;
    table.samples[R][K] = soft_iron_energy_samples(fc.b, fc.h, mc_points_used(fc.b, fc.h),
                                                   e.curves[R].ntab, step, w);
    table.step[R][K] = step;
    if (key <= kEnergyKeys)
      std::copy(w.begin(), w.end(), table.w[R].begin() + static_cast<std::ptrdiff_t>(at));
  }
}

// One curve of a key: the points as the calculation takes them and the table.
void take_curve(McKeyCurve& m, float br, const McFileCurve& fc, bool family) {
  McCurveData::Curve B = fc.b, H = fc.h, nur = fc.nur, nua = fc.nua;
  m.bmax = -100.0f;

  // Below the point of largest permeability the curve is replaced by the constant reluctivity
  // there: those points get B = 0, which the spline does not use.
  int p = 0;
  float mur_p = 0.0f;
  for (int i = 1; i <= kMcPoints; ++i) {
    const auto q = static_cast<std::size_t>(i - 1);
    if (H[q] > 0.0f) {
      const float mur = B[q] / (kMu0F * H[q]);
      if (p == 0 || mur > mur_p) {
        p = i;
        mur_p = mur;
      }
    }
  }
  if (p > 0 && mur_p != 0.0f) {
    for (int i = 1; i <= p; ++i) {
      const auto q = static_cast<std::size_t>(i - 1);
      nur[q] = 1.0f / mur_p;
      nua[q] = 1.0f / mur_p;
      H[q] = B[q] / (kMu0F * mur_p);
      B[q] = 0.0f;
    }
  }

  if (family) {
    m.par = fc.par;
    m.dtab = fc.dtab;
  } else {
    m.par = br;
  }

  m.b = B;
  m.h = H;
  m.npts = mc_points_used(B, H);
  for (float b : B) {
    if (b != 0.0f && b > m.bmax) m.bmax = b;
  }
  for (std::size_t j = 0; j + 1 < kMcPoints; ++j) {
    if (B[j] != 0.0f) {
      nur[0] = kMu0F * H[j] / B[j];
      break;
    }
  }
  m.xtab = fc.xtab;
  m.nur = nur;
  m.nua = nua;
  m.nub = fc.nub;
  int ntab = 0;
  for (int i = kMcPoints; i >= 1; --i) {
    if (fc.nub[static_cast<std::size_t>(i - 1)] != 0.0f) {
      ntab = i;
      break;
    }
  }
  m.ntab = ntab;
  m.mur_end = nur[kMcPoints - 1] > 0.0f ? 1.0f / nur[kMcPoints - 1] : 0.0f;
  for (int i = ntab + 1; i <= kMcPoints; ++i) {
    m.nua[static_cast<std::size_t>(i - 1)] = 1.0f;
    m.nub[static_cast<std::size_t>(i - 1)] = 0.0f;
  }
  m.bref = m.bmax;
}

// The loss part of a key: the file's values over the defaults.
void take_loss(McKeyCurves& c, int key, const McFileLoss& l) {
  const auto K = static_cast<std::size_t>(key);
  reset_loss_model(c, key);
  c.mck_spec_weight[K] = 7.65f;
  c.mck_js_all[K] = 2.15f;
  c.mck_loss_ok[K] = false;
  if (!l.has_model) return;
  c.set_loss_model(key, l.model);
  if (l.model[6] > 3.0f) c.mck_ind_coef[K] = 2.0f;
  if (!l.has_counts) return;
  const int nfreq = (l.nfreq < 0 || l.nfreq > 50) ? 0 : l.nfreq;
  c.mck_nfreq[K] = std::min(nfreq, kMcLossCols);
  c.mck_nind[K] = std::clamp(l.nind, 0, kMcLossRows);
  if (!l.has_inductions) return;
  c.mck_loss_ind[K] = l.ind;
  for (std::size_t f = 0; f < static_cast<std::size_t>(l.columns); ++f) {
    for (std::size_t j = 0; j < kMcLossRows; ++j) c.mck_loss[K][j][f] = l.loss[f][j];
    c.mck_loss_freq[K][f] = l.freq[f];
  }
  if (l.has_flag) c.mck_loss_ok[K] = check_loss_table(key, c.mck_nind[K], c.mck_nfreq[K]) == 1;
}

// Reads the curve file open on `unit`, in the form `mc_file_form` of the store, into the data
// of the key and builds its splines. A refused file leaves the message in `refusal`. Both
// loadings go through it: the solver looks the reluctivity up in the splines alone, so a load
// that left them out gave it the vacuum of a missing record, or the record an earlier load
// built for the key, perhaps from another curve file.
McReadResult read_key_file(int unit, int key, std::string& refusal) {
  const int form = mc_curve_data().mc_file_form;
  McKeyCurves& c = mc_key_curves();
  McKeyEntry& e = *c.key(key);
  const auto K = static_cast<std::size_t>(key);
  McFileHead head;
  const McReadResult r = read_mc_head(unit, form, head);
  if (r != McReadResult::Ok) {
    refusal = mc_refusal(unit, r, head);
    return r;
  }
  e.ncurv = 1;
  e.curves[0].npts = head.npts;
  e.curves[0].ntab = head.ntab;
  e.curves[0].dtab = head.dtab;
  e.kind = head.kind;
  if (head.has_materials) {
    e.br = head.br;
    e.param2 = head.param2;
    e.param3 = head.param3;
    take_curve_fill_factor(c, static_cast<int>(K), head.fillf);
    e.ncurv = head.ncurv;
  }
  for (std::size_t k = 0; k < head.curves.size(); ++k) {
    McKeyCurve& m = e.curves[k];
    take_curve(m, e.br, head.curves[k], head.family);
    // Magnets: the permeability at the top of the table from the magnet tables, and the
    // reference induction below the largest B.
    if (head.kind == kCurveMagnet || head.kind == kCurveMagnetFamily) {
      int member = static_cast<int>(k) + 1, status = 0;
      float b = m.bmax, nu = 1.0f, dnu = 0.0f;
      pm_curve_nu(key, member, b, nu, dnu, status);
      if (k > 0 && nu == 1.0f)
        m.mur_end = e.curves[k - 1].mur_end;
      else
        m.mur_end = 1.0f / nu;
      m.bref = m.bmax - kMu0F * m.mur_end * e.param2;
    }
  }
  fill_energy(c, key, head);
  McFileLoss loss;
  loss.ind = c.mck_loss_ind[K];
  for (std::size_t f = 0; f < kMcLossCols; ++f)
    for (std::size_t j = 0; j < kMcLossRows; ++j) loss.loss[f][j] = c.mck_loss[K][j][f];
  loss.freq = c.mck_loss_freq[K];
  read_mc_loss(unit, form, loss);
  take_loss(c, key, loss);
  for (int k = 0; k < e.ncurv; ++k) {
    const McKeyCurve& m = e.curves[static_cast<std::size_t>(k)];
    model::mc_spline_build(kMcSplineSubCurves, key, k + 1, m.npts, m.b.data(), m.h.data(), e.kind,
                          c.mck_js_all[K]);
  }
  return McReadResult::Ok;
}

// Marks the superelement of a missing curve (filled by key); and every one of a curve key.
void mark_se(int se) { model::draw_se_fill(model::kByKey, se, 1, 0); }

void mark_se_with_key(int key) {
  const int count = get_numse();
  int se = 0;
  SeFields f;
  for (int i = 0; i < count; ++i) {
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    if (se == 0) break;
    if (std::abs(f.mcv_typ) == key) mark_se(se);
  }
}

bool is_record_key(const std::vector<std::int32_t>& keys, int key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

void copy_mc_name(int key, std::string& name, std::string& path, int& found) {
  found = 1;
  name.clear();
  path.clear();
  if (key == 0) return;
  std::vector<std::int32_t> keys;
  get_mc_keys(keys);
  if (!is_record_key(keys, key)) return;
  int k = key;
  std::string file, text2;
  read_mc(kByKey, k, file, name, text2);
  path = file;
  if (io::file_found(path)) {
    found = 0;
    return;
  }
  std::string in_dir, out_dir;
  io::file_dirs(1, kCalcCurveFileKind, in_dir, out_dir);
  // The curve directory holds the file under its base name and the extension of its form.
  const char* extension = mc_form_of_name(file) == kMcFormText ? ".MCA" : ".MC";
  std::string other = std::string(trimmed(in_dir)) + std::string(trimmed(name)) + extension;
  if (io::file_found(other)) {
    found = 0;
    path = other;
    return;
  }
  found = 2;
}

void read_mc_file(int& status, std::string& message, int message_length) {
  McKeyCurves& c = mc_key_curves();
  status = 0;
  set_mc_loaded_flag(0);
  message = "Color:";
  reset_loss_models(c);
  if (get_nummc() == 0) {
    status = kMcNoRecords;
    message = cut(message, message_length);
    return;
  }

  // Check pass: the keys in use, in the order of the superelements, each run of one key once.
  std::vector<std::int32_t> record_keys;
  get_mc_keys(record_keys);
  std::vector<int> list;
  bool marked = false;
  int last = 0;
  const int count = get_numse();
  int se = 0;
  SeFields f;
  for (int i = 0; i < count; ++i) {
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    if (se == 0) break;
    const int key = std::abs(f.mcv_typ);
    if (key == 0 || key == last) continue;
    last = key;
    if (is_record_key(record_keys, key)) {
      // Beyond the list's room only keys not yet in it are kept: every key is read once.
      if (static_cast<int>(list.size()) < kListMax ||
          std::find(list.begin(), list.end(), key) == list.end()) {
        list.push_back(key);
      }
    } else {
      if (!marked) model::redraw_pictures();
      mark_se(se);
      marked = true;
      status = kMcMissing;
    }
    std::string name, path;
    int found = 0;
    copy_mc_name(key, name, path, found);
    if (found != 0) {
      message = "Missing file in dir: " + std::string(trimmed(name));
      mark_se(se);
      marked = true;
      status = kMcMissing;
    }
  }
  if (marked) {
    if (grf::view().graphics_on != 0) {
      write_mess(" Magnetic curve not attached!!");
      write_mess("Attach magnetic curves first !!");
    } else {
      write_mess_at(23, 1, 8, " Magnetic curve not attached!!");
    }
    message = cut(message, message_length);
    return;
  }

  // Read pass. A file that cannot be read leaves the key's data as they were: the data of the
  // keys of the list are kept aside first (those alone change; a copy of the whole store read
  // and wrote the curves of all twenty keys at every read).
  const auto before = std::make_unique<McKeyCurves>();
  for (int key : list) copy_key(*before, c, static_cast<std::size_t>(key), true);
  for (int key : list) {
    std::string name, path;
    int found = 0;
    copy_mc_name(key, name, path, found);
    int unit = found == 0 ? open_mc_file(path) : -1;
    if (unit <= 0) {
      write_mess("Cannot open " + name);
      message = "Cannot open " + name;
      mark_se_with_key(key);
      status = kMcMissing;
      continue;
    }
    std::string refusal;
    const McReadResult r = read_key_file(unit, key, refusal);
    close_curve_file(unit);
    if (r != McReadResult::Ok) {
      // The message line says where and what; the short message of the caller names the curve.
      write_mess(refusal);
      message = std::string(trimmed(mc_read_message(r))) + " " + name;
      copy_key(c, *before, static_cast<std::size_t>(key), false);
      mark_se_with_key(key);
      status = kMcMissing;
    }
  }
  if (status == 0) set_mc_loaded_flag(1);
  message = cut(message, message_length);
}

namespace {

constexpr std::string_view kColourNames =
    "red :gree:yelo:blue:mage:cyan:whit:blak:dblu:dred:dgre:dyel:mblu:viol:sblu:lgre:";
constexpr std::size_t kMissingMax = 99;

struct MissingCurve {
  int colour = 0;
  std::string name;
  bool operator==(const MissingCurve&) const = default;
};

// "Color:" and, from column 7, colour name and curve name of each distinct entry while they fit.
std::string colour_legend(const std::vector<MissingCurve>& missing, std::size_t length) {
  std::string text = "Color:";
  text.resize(std::max<std::size_t>(length, 80), ' ');
  std::vector<MissingCurve> kept;
  for (const MissingCurve& m : missing)
    if (std::find(kept.begin(), kept.end(), m) == kept.end()) kept.push_back(m);
  std::size_t column = 7;
  for (const MissingCurve& m : kept) {
    if (column > 75) break;
    const std::size_t index = static_cast<std::size_t>(std::clamp(m.colour, 1, 16));
    text.replace(column - 1, 5, kColourNames.substr(5 * index - 5, 5));
    std::size_t end = column + 5;  // the blank after the colour name
    const std::string name(trimmed(m.name));
    if (end + name.size() <= 79) {
      text.replace(end, name.size(), name);
      end += name.size() + 1;
    }
    column = end + 1;
  }
  return text;
}

void curves_not_attached() {
  write_mess(" Magnetic curve not attached!!");
  write_mess("Attach magnetic curves first !!");
}

}  // namespace

void read_mc_file_t(int& status, std::string& message, int message_length) {
  McKeyCurves& c = mc_key_curves();
  const auto length = static_cast<std::size_t>(std::max(message_length, 0));
  status = 0;
  set_mc_loaded_flag(0);
  mc_curve_data().mc_file_form = kMcFormBinary;
  reset_loss_models(c);
  c.mck_name.fill(std::string(kMcNameLength, ' '));
  message = cut("Color:", message_length);
  message.resize(length, ' ');
  if (get_nummc() == 0) {
    status = kMcNoRecords;
    curves_not_attached();
    return;
  }

  std::vector<std::int32_t> record_keys;
  get_mc_keys(record_keys);
  const int count = get_numse();
  bool marked = false;
  int se = 0;
  SeFields f;
  for (int i = 0; i < count; ++i) {
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    if (se == 0) break;
    const int key = std::abs(f.mcv_typ);
    if (key == 0) continue;
    if (!is_record_key(record_keys, key)) {
      if (!marked) model::redraw_pictures();
      marked = true;
      mark_se(se);
      status = kMcMissing;
      continue;
    }
    int k = key;
    std::string file, name, text2;
    read_mc(kByKey, k, file, name, text2);
    if (trimmed(file).empty()) {
      // The curve has no file entry to show: the message names the curve instead, so that
      // the designer knows which one to attach again.
      write_mess_at(23, 1, -80, "");
      message = cut("Missing file in dir: " + std::string(trimmed(name)), message_length);
      message.resize(length, ' ');
      if (!marked) model::redraw_pictures();
      marked = true;
      mark_se(se);
      status = kMcMissing;
    }
  }
  if (marked) {
    curves_not_attached();
    return;
  }

  std::vector<MissingCurve> missing;
  bool redrawn = false;
  for (int key : record_keys) {
    int k = key;
    std::string file, name, text2;
    read_mc(kByKey, k, file, name, text2);
    if (key >= 1 && key <= kMaxCurves) {
      std::string& entry = c.mck_name[static_cast<std::size_t>(key)];
      entry = cut(name, kMcNameLength);
      entry.resize(kMcNameLength, ' ');
    }
    const std::string path(trimmed(file));
    if (!io::file_found(path)) {
      if (!redrawn) model::redraw_pictures();
      redrawn = true;
      int s = 0;
      for (int i = 0; i < count; ++i) {
        read_se(i == 0 ? kFirstRecord : kNextRecord, s, f);
        if (s == 0) break;
        if (std::abs(f.mcv_typ) != key) continue;
        mark_se(s);
        if (missing.size() < kMissingMax) missing.push_back({f.col, name});
      }
      status = kMcNoRecords;
      continue;
    }
    int unit = open_mc_file(path);
    if (unit <= 0) {
      status = kMcNoRecords;
      continue;
    }
    mc_curve_data().mc_file_form = kMcFormBinary;
    std::string refusal;
    const McReadResult r = read_key_file(unit, key, refusal);
    close_curve_file(unit);
    if (r != McReadResult::Ok) {
      write_mess(refusal);
      del_mc(key);
    }
  }
  mc_curve_data().mc_file_form = kMcFormBinary;
  if (status == 0) {
    set_mc_loaded_flag(1);
    return;
  }
  if (!missing.empty()) {
    message = colour_legend(missing, length);
    write_mess_at(23, 1, 1, message);
    message = cut(message, message_length);
    message.resize(length, ' ');
  }
  curves_not_attached();
}

void lin_par_mc(int key, float& ur, int& kind, float& br, int& status) {
  McCurveData& d = mc_curve_data();
  status = 0;
  if (!mc_key_in_use(key)) {
    status = kMcFileNotFound;
    return;
  }
  int k = key;
  std::string path, name, text2;
  read_mc(kByKey, k, path, name, text2);
  if (!io::file_found(path)) {
    status = kMcFileNotFound;
    return;
  }
  int unit = open_mc_file(path);
  if (unit <= 0) {
    status = kMcFileNotFound;
    return;
  }
  // Only a binary file can be of the older layout that needs converting.
  int layout = 0;
  std::vector<std::byte> bytes;
  const bool readable = d.mc_file_form == kMcFormBinary &&
                        state().io.units->read_record(unit, bytes) == io::kIostatOk;
  if (readable) layout = io::RecordReader(bytes).i4();
  if (readable && layout != 0 && layout != 1 && layout != 2) {
    close_curve_file(unit);
    std::string converted = path;
    int conv_status = 0;
    convert_mc(converted, layout, conv_status);
    if (conv_status != 0) {
      status = kMcFileNotFound;
      return;
    }
    unit = open_mc_file(converted);
    if (unit <= 0) {
      status = kMcFileNotFound;
      return;
    }
  }
  io::file_rewind(unit);
  const int loaded = manage_mc_data(kMcRead, unit, mc_curve_data().mc_file_form);
  close_curve_file(unit);
  if (loaded != 0) {
    status = d.refusal.empty() ? kMcFileNotFound : kMcFileRefused;
    return;
  }
  float nu = 1.0f, dnu = 0.0f;
  int st = 0;
  const int t = d.mcrtyp;
  if (t == kCurveSoftIron || t == kCurveSoftIronAngle || t == kCurveSoftIronAc) {
    mc_nu_1(1, 1.0f, nu, dnu, st);
  } else {
    int curve = d.mc_ncurv;
    reluc_one_pm(curve, 1.0f, nu, dnu, st);
  }
  kind = d.mcrtyp;
  br = d.mc_br_last;
  ur = (br != 0.0f || nu <= 0.0f) ? 1.0f : 1.0f / nu;
}

void b_saturation(int key, float& bsat, float& mursat, int& status) {
  if (key == 0) {
    status = kMcNoKey;
    return;
  }
  status = 0;
  int k = key;
  std::string path, name, text2;
  if (mc_key_in_use(key)) read_mc(kByKey, k, path, name, text2);
  int unit = mc_key_in_use(key) && io::file_found(path) ? open_mc_file(path) : -1;
  if (unit <= 0) {
    status = kMcSatNotFound;
    bsat = 0.0f;
    return;
  }
  const int loaded = manage_mc_data(kMcRead, unit, mc_curve_data().mc_file_form);
  close_curve_file(unit);
  if (loaded != 0) {
    status = kMcSatNotFound;
    bsat = 0.0f;
    return;
  }
  const McCurveData& d = mc_curve_data();
  const int n = d.mc_npts[0];
  if (n < 1) {  // a first curve without points has no saturation
    bsat = 0.0f;
    mursat = 0.0f;
    return;
  }
  const auto p = static_cast<std::size_t>(n - 1);
  bsat = d.mc_b[0][p];
  const float h = d.mc_h[0][p];
  mursat = h != 0.0f ? bsat / (kMu0F * h) : 0.0f;
}

void check_mc_files(int& status) {
  std::vector<std::int32_t> keys;
  get_mc_keys(keys);
  for (std::int32_t signed_key : keys) {
    int key = std::abs(signed_key);
    std::string path, name, text2;
    read_mc(kByKey, key, path, name, text2);
    if (io::file_found(path)) {
      status = 0;
    } else {
      status = 1;
      del_mc(key);
      set_mc_loaded_flag(0);
    }
  }
}

}  // namespace quelm::model
