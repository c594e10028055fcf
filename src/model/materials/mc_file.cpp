/*
 * Moves the one curve store in the program state to and from an open curve file, and also empties
 * and validates it. A read gathers the records in McFileHead and McFileLoss, turns them into a new
 * store with apply_head and apply_loss, and replaces the old store in one step before the curves
 * are sorted and their splines built. A write first normalises the store in place and then emits
 * the records in a fixed order, with a binary and a text writer kept parallel. The loss check
 * serves both the store and the per-key tables by taking the loss lookup as a function.
 */
#include "model/materials/mc_file.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/materials/mc_spline.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mc_prepare.h"
#include "model/materials/mc_records.h"

namespace quelm::model {

// Callers share one object through this reference, so a change made by one is seen by the others.
// The pointer in the program state must be set before the first call.
McCurveData& mc_curve_data() { return *state().model.mc_curve_data; }

namespace {

// Works on the copy that read_file supplies, so fields can be set one by one without the store
// showing a half-read file.
void apply_head(McCurveData& d, const McFileHead& head, bool binary) {
  d.mc_layout = head.layout;
  d.mc_title = head.title;
  d.mcrtyp = head.kind;
  d.mc_recalc = head.recalc;
  d.mc_npts[0] = head.npts;
  d.mc_ntab[0] = head.ntab;
  d.mc_dtab[0] = head.dtab;
  // A head without material values leaves these fields alone, mc_ncurv included, so the single
  // curve preset by read_file stands.
  if (head.has_materials) {
    d.mc_br_last = head.br;
    d.mc_param2 = head.param2;
    d.mc_param3 = head.param3;
    d.mc_fillf = head.fillf;
    d.mc_ncurv = head.ncurv;
    // Counterpart of the writers, which take this value from the last curve's parameter. In a
    // family the loop below then sets mc_par from the curves' own records. The index needs
    // mc_ncurv to be at least 1.
    if (d.mcrtyp == kCurveMagnetFamily)
      d.mc_par[static_cast<std::size_t>(d.mc_ncurv - 1)] = d.mc_br_last;
  }
  for (std::size_t c = 0; c < head.curves.size(); ++c) {
    const McFileCurve& fc = head.curves[c];
    d.mc_b[c] = fc.b;
    d.mc_h[c] = fc.h;
    d.mc_xtab[c] = fc.xtab;
    d.mc_nur[c] = fc.nur;
    d.mc_nua[c] = fc.nua;
    d.mc_nub[c] = fc.nub;
    // A positive count found in the arrays themselves wins over the count set before; a result of
    // 0 leaves that count in place.
    if (const int n = mc_points_used(fc.b, fc.h); n > 0) d.mc_npts[c] = n;
    if (const int n = mc_table_used(fc.nua, fc.nub, binary); n > 0) d.mc_ntab[c] = n;
    d.mc_js[c] = fc.s_last;
    const int n = d.mc_npts[c];
    // A stored value below 1 is replaced by one derived from the curve's last point: B = 2.0 with
    // kMu0F * H = 0.125 gives 1.875. It uses the count settled just above, and n >= 1 keeps the
    // index from going below zero.
    if (fc.s_last < 1.0f && n >= 1) {
      const auto p = static_cast<std::size_t>(n - 1);
      d.mc_js[c] = d.mc_b[c][p] - kMu0F * d.mc_h[c][p];
    }
    if (head.family) {
      d.mc_par[c] = fc.par;
      d.mc_dtab[c] = fc.dtab;
    }
  }
}

// The loss at induction row j and frequency f (both from 0) of a table being checked.
using LossAt = std::function<float(int j, int f)>;
// Declared ahead of its definition because apply_loss calls it.
int check_loss(std::span<const float> ind, std::span<const float> freq, const LossAt& loss,
               int& nind, int& nfreq);

// The store keeps losses by frequency first and row second, hence the swapped indices. The lambda
// holds a reference to d and must not outlive it.
LossAt store_loss(const McCurveData& d) {
  return [&d](int j, int f) {
    return d.mc_loss[static_cast<std::size_t>(f)][static_cast<std::size_t>(j)];
  };
}

// The loss records arrive in a fixed order and reading may stop at any of them. Each has_ flag
// guards the next part, so the parts that came through are applied and the function returns at the
// first one that did not.
void apply_loss(McCurveData& d, const McFileLoss& l, bool binary) {
  if (binary) d.mc_loss_ok = false;
  if (!l.has_model) return;
  d.mc_base_freq = l.model[0];
  d.mc_base_ind = l.model[1];
  d.mc_ch = l.model[2];
  d.mc_cw = l.model[3];
  d.mc_hyst_fcoef = l.model[4];
  d.mc_eddy_fcoef = l.model[5];
  d.mc_ind_coef = l.model[6];
  d.mc_spec_weight = l.model[7];
  d.mc_js_all = l.model[8];
  // The limit applies to text files alone: an exponent of 2.4 becomes 2.0 from text but stays 2.4
  // from a binary file.
  if (!binary && d.mc_ind_coef > 2.0f) d.mc_ind_coef = 2.0f;
  if (!l.has_counts) return;
  // The counts become loop bounds and array indices later, so they are forced into the table's
  // size here, negative values included.
  d.mc_nfreq = std::clamp(l.nfreq, 0, kMcLossCols);
  d.mc_nind = std::clamp(l.nind, 0, kMcLossRows);
  if (!l.has_inductions) return;
  d.mc_loss_ind = l.ind;
  for (std::size_t f = 0; f < static_cast<std::size_t>(l.columns); ++f) {
    d.mc_loss[f] = l.loss[f];
    d.mc_loss_freq[f] = l.freq[f];
  }
  if (!l.has_fit) return;
  d.mc_loss_fit = l.fit;
  if (!l.has_flag) return;
  // A binary file's own flag is not used: the verdict is worked out again from the table just
  // copied, and check_loss may also cut the two counts of d. The text form takes the flag as read.
  if (binary) {
    d.mc_loss_ok =
        check_loss(d.mc_loss_ind, d.mc_loss_freq, store_loss(d), d.mc_nind, d.mc_nfreq) == 1;
    return;
  }
  d.mc_loss_ok = l.flag;
  for (int f = 0; f < d.mc_nfreq; ++f) {  // every frequency's highest row with a positive loss
    const auto col = static_cast<std::size_t>(f);
    // Searching from the top finds the last measured row even when there are gaps below it: losses
    // 1.2, 2.5, 0, 0 give 2. complete_loss_table extends a column from this row upwards.
    for (int j = d.mc_nind; j >= 1; --j) {
      if (d.mc_loss[col][static_cast<std::size_t>(j - 1)] > 0.0f) {
        d.mc_loss_nval[col] = j;
        break;
      }
    }
  }
}

// The head decides whether the file is accepted. Until it has been read in full, refusal is the
// one field of the store that changes.
int read_file(int unit, int form) {
  const bool binary = form == kMcFormBinary;
  McCurveData& store = mc_curve_data();
  McFileHead head;
  const McReadResult r = read_mc_head(unit, form, head);
  if (r != McReadResult::Ok) {
    store.refusal = mc_refusal(unit, r, head);
    write_mess(store.refusal);
    return 1;
  }
  store.refusal.clear();
  McFileLoss loss;
  // Seeded from the store because apply_loss copies whole arrays back: entries the reader does not
  // fill then keep their present values instead of turning into something arbitrary.
  loss.ind = store.mc_loss_ind;
  loss.loss = store.mc_loss;
  loss.freq = store.mc_loss_freq;
  loss.fit = store.mc_loss_fit;
  read_mc_loss(unit, form, loss);

  // Starting from a copy keeps the fields that no record sets; the defaults must come before the
  // two apply calls, which overwrite them with what the file gave.
  McCurveData d = store;
  // Defaults of the loss part, and one curve unless the file says otherwise.
  d.mc_base_freq = 50.0f;
  d.mc_base_ind = 1.5f;
  d.mc_ch = 0.0f;
  d.mc_cw = 0.0f;
  d.mc_hyst_fcoef = 0.0f;
  d.mc_eddy_fcoef = 0.0f;
  d.mc_ind_coef = 0.0f;
  d.mc_spec_weight = 7.65f;
  d.mc_js_all = 2.15f;
  // With both counts at 0 a file that ends before its loss counts yields an empty loss table,
  // whatever the store held earlier.
  d.mc_nfreq = 0;
  d.mc_nind = 0;
  d.mc_ncurv = 1;
  apply_head(d, head, binary);
  apply_loss(d, loss, binary);
  // From here on the new curve is the current one. The steps below need that: the loop reads the
  // store, and the sort takes no argument.
  store = std::move(d);

  // The family in the order of its parameter, then the splines of the curves as ordered.
  sort_mc_curves();
  // Curve numbers passed to the spline builder start at 1, while the arrays start at 0. The
  // saturation argument is mc_js_all, shared by the curves, not the per-curve mc_js.
  for (int k = 0; k < store.mc_ncurv; ++k) {
    const auto c = static_cast<std::size_t>(k);
    model::mc_spline_build(kMcSplineSubCurves, 0, k + 1, store.mc_npts[c], store.mc_b[c].data(),
                          store.mc_h[c].data(), store.mcrtyp, store.mc_js_all);
  }
  return 0;
}

// ---- Writing ------------------------------------------------------------------------------

int write_failed(int s) {
  // Turns an I/O status into 0 or 1 so that the writers can collect results with |=. The message
  // is fetched at once, while it still belongs to this failure.
  if (s == io::kIostatOk) return 0;
  write_mess(state().io.units->message());
  return 1;
}

// One call makes one record: fill assembles the bytes in memory and they go out in a single write.
// Splitting or joining calls would therefore change the file's record structure.
template <class F>
int binary_out(int unit, F&& fill) {
  io::RecordWriter w;
  fill(w);
  return write_failed(state().io.units->write_record(unit, w.bytes()));
}

// Interleaves two arrays as a0, b0, a1, b1 and so on. The full kMcPoints length is written
// whatever the curve's count, which is why prepare_for_writing clears the tails.
std::vector<float> pairs(const McCurveData::Curve& a, const McCurveData::Curve& b) {
  std::vector<float> v;
  v.reserve(2 * kMcPoints);
  for (std::size_t i = 0; i < kMcPoints; ++i) {
    v.push_back(a[i]);
    v.push_back(b[i]);
  }
  return v;
}

// Four values per interval: the two coefficients, the curve's single mc_js repeated each time, and
// a zero that fills the fourth place.
std::vector<float> quadruples(const McCurveData& d, std::size_t c) {
  std::vector<float> v;
  v.reserve(4 * kMcPoints);
  for (std::size_t i = 0; i < kMcPoints; ++i) {
    v.push_back(d.mc_nua[c][i]);
    v.push_back(d.mc_nub[c][i]);
    v.push_back(d.mc_js[c]);
    v.push_back(0.0f);
  }
  return v;
}

// The order must match the indices 0 to 8 that apply_loss reads; moving an entry in one place
// alone would exchange coefficients silently.
std::array<float, 9> loss_model(const McCurveData& d) {
  return {d.mc_base_freq,  d.mc_base_ind, d.mc_ch,          d.mc_cw,    d.mc_hyst_fcoef,
          d.mc_eddy_fcoef, d.mc_ind_coef, d.mc_spec_weight, d.mc_js_all};
}

// The store as it is written: tails beyond the counts cleared, single-curve angle families
// and AC curves as one-curve files.
void prepare_for_writing(McCurveData& d) {
  // With 12 points in use, the entries from index 12 on become zero, so values left from a longer
  // curve do not reach the file. The clamps keep odd counts from running the loops outside the
  // arrays.
  for (int k = 0; k < std::clamp(d.mc_ncurv, 1, kMcFileCurves); ++k) {
    const auto c = static_cast<std::size_t>(k);
    for (int i = std::clamp(d.mc_npts[c], 0, kMcPoints); i < kMcPoints; ++i) {
      d.mc_b[c][static_cast<std::size_t>(i)] = 0.0f;
      d.mc_h[c][static_cast<std::size_t>(i)] = 0.0f;
    }
    for (int i = std::clamp(d.mc_ntab[c], 0, kMcPoints); i < kMcPoints; ++i) {
      d.mc_nua[c][static_cast<std::size_t>(i)] = 0.0f;
      d.mc_nub[c][static_cast<std::size_t>(i)] = 0.0f;
      d.mc_wint[c][static_cast<std::size_t>(i)] = 0.0f;
    }
  }
  // A family of one angle curve needs neither a curve count nor a parameter record, so it is
  // turned into the plain kind. Layout 0 makes the writers leave both out.
  if (d.mcrtyp == kCurveSoftIronAngle && d.mc_ncurv == 1) {
    d.mcrtyp = kCurveSoftIron;
    d.mc_layout = 0;
  }
  if (d.mcrtyp == kCurveSoftIronAc) d.mc_layout = 0;
  // The magnet-family branch of the writers indexes with mc_ncurv - 1, so the count must be at
  // least 1 by then.
  d.mc_ncurv = std::clamp(d.mc_ncurv, 1, kMcFileCurves);
}

// Failures are gathered in e rather than ending the function. The curve loop alone stops on an
// earlier failure; the other records are still attempted.
int write_binary(McCurveData& d, int unit) {
  int e = 0;
  e |= binary_out(unit, [&](io::RecordWriter& w) { w.i4(d.mc_layout); });
  e |= binary_out(unit, [&](io::RecordWriter& w) { w.text(kMcHeaderText, kMcTextLength); });
  e |= binary_out(unit, [&](io::RecordWriter& w) { w.text(d.mc_title, kMcTextLength); });
  e |= binary_out(unit, [&](io::RecordWriter& w) {
    w.i4(d.mc_npts[0]).i4(d.mc_ntab[0]).i4(d.mcrtyp).i4(d.mc_recalc).r4(d.mc_dtab[0]);
  });
  const bool family = d.mc_layout == 1 || d.mc_layout == 2;
  if (d.mc_layout == 0) {
    e |= binary_out(unit, [&](io::RecordWriter& w) {
      w.r4(d.mc_br_last).r4(d.mc_param2).r4(d.mc_param3).r4(d.mc_fillf);
    });
    d.mc_ncurv = 1;
  } else if (family) {
    // The value written must be that of the last curve, since apply_head puts it back into that
    // curve's parameter.
    if (d.mcrtyp == kCurveMagnetFamily)
      d.mc_br_last = d.mc_par[static_cast<std::size_t>(d.mc_ncurv - 1)];
    e |= binary_out(unit, [&](io::RecordWriter& w) {
      w.r4(d.mc_br_last).r4(d.mc_param2).r4(d.mc_param3).r4(d.mc_fillf).i4(d.mc_ncurv);
    });
  }
  // Layouts other than 0, 1 and 2 get no material record, yet their curves are written here with
  // the mc_ncurv they have.
  for (int k = 0; k < d.mc_ncurv && e == 0; ++k) {
    const auto c = static_cast<std::size_t>(k);
    const auto bh = pairs(d.mc_b[c], d.mc_h[c]);
    const auto tab = pairs(d.mc_xtab[c], d.mc_nur[c]);
    const auto q = quadruples(d, c);
    e |= binary_out(unit, [&](io::RecordWriter& w) { w.array(std::span<const float>(bh)); });
    e |= binary_out(unit, [&](io::RecordWriter& w) { w.array(std::span<const float>(tab)); });
    e |= binary_out(unit, [&](io::RecordWriter& w) { w.array(std::span<const float>(q)); });
    if (family)
      e |= binary_out(unit, [&](io::RecordWriter& w) { w.r4(d.mc_par[c]).r4(d.mc_dtab[c]); });
  }
  const auto model = loss_model(d);
  e |= binary_out(unit, [&](io::RecordWriter& w) { w.array(std::span<const float>(model)); });
  // The row count is derived from the inductions instead of being trusted: 0.5, 1.0, 1.5 followed
  // by zeros gives 3. An all-zero column gives 1.
  d.mc_nind = 1;
  for (int j = kMcLossRows; j >= 1; --j) {
    if (d.mc_loss_ind[static_cast<std::size_t>(j - 1)] != 0.0f) {
      d.mc_nind = j;
      break;
    }
  }
  e |= binary_out(unit, [&](io::RecordWriter& w) { w.i4(d.mc_nfreq).i4(d.mc_nind); });
  e |= binary_out(unit,
                  [&](io::RecordWriter& w) { w.array(std::span<const float>(d.mc_loss_ind)); });
  // The binary form has a fixed size: all kMcLossCols columns are written at full height, whatever
  // the counts say. The text form writes just the counted part.
  for (std::size_t f = 0; f < kMcLossCols; ++f) {
    e |= binary_out(unit,
                    [&](io::RecordWriter& w) { w.array(std::span<const float>(d.mc_loss[f])); });
    e |= binary_out(unit, [&](io::RecordWriter& w) { w.r4(d.mc_loss_freq[f]); });
  }
  e |= binary_out(unit,
                  [&](io::RecordWriter& w) { w.array(std::span<const float>(d.mc_loss_fit)); });
  e |= binary_out(unit, [&](io::RecordWriter& w) { w.l4(d.mc_loss_ok); });
  if (d.mc_nfreq > kMcLossCols) d.mc_nfreq = kMcLossCols;
  return e;
}

// Same record order as write_binary, and both must change together. The formats come from mc_fmt.
int write_text(McCurveData& d, int unit) {
  int e = 0;
  e |= write_failed(io::write_fmt(unit, mc_fmt::i10(), d.mc_layout));
  e |= write_failed(io::write_fmt(unit, mc_fmt::a80(), kMcHeaderText));
  e |= write_failed(io::write_fmt(unit, mc_fmt::a80(), blank_pad(d.mc_title, kMcTextLength)));
  e |= write_failed(io::write_fmt(unit, mc_fmt::rec4_out(), d.mc_npts[0], d.mc_ntab[0], d.mcrtyp,
                                  d.mc_recalc, d.mc_dtab[0]));
  const bool family = d.mc_layout == 1 || d.mc_layout == 2;
  if (d.mc_layout == 0) {
    e |= write_failed(
        io::write_fmt(unit, mc_fmt::p5(), d.mc_br_last, d.mc_param2, d.mc_param3, d.mc_fillf));
    d.mc_ncurv = 1;
  } else if (family) {
    if (d.mcrtyp == kCurveMagnetFamily)
      d.mc_br_last = d.mc_par[static_cast<std::size_t>(d.mc_ncurv - 1)];
    e |= write_failed(io::write_fmt(unit, mc_fmt::rec5b(), d.mc_br_last, d.mc_param2, d.mc_param3,
                                    d.mc_fillf, d.mc_ncurv));
  }
  for (int k = 0; k < d.mc_ncurv && e == 0; ++k) {
    const auto c = static_cast<std::size_t>(k);
    e |= write_failed(io::write_fmt(unit, mc_fmt::p5(), pairs(d.mc_b[c], d.mc_h[c])));
    e |= write_failed(io::write_fmt(unit, mc_fmt::g5(), pairs(d.mc_xtab[c], d.mc_nur[c])));
    e |= write_failed(io::write_fmt(unit, mc_fmt::g5(), quadruples(d, c)));
    if (family) e |= write_failed(io::write_fmt(unit, mc_fmt::g2(), d.mc_par[c], d.mc_dtab[c]));
  }
  const auto model = loss_model(d);
  e |= write_failed(io::write_fmt(unit, mc_fmt::g9(), std::span<const float>(model)));
  // Clamped before use, because nind sets the length of the spans taken from the arrays and
  // mc_nfreq bounds the column loop.
  d.mc_nfreq = std::clamp(d.mc_nfreq, 0, kMcLossCols);
  d.mc_nind = std::clamp(d.mc_nind, 0, kMcLossRows);
  const auto nind = static_cast<std::size_t>(d.mc_nind);
  e |= write_failed(io::write_fmt(unit, mc_fmt::i10(), d.mc_nfreq));
  e |= write_failed(io::write_fmt(unit, mc_fmt::i10(), d.mc_nind));
  e |=
      write_failed(io::write_fmt(unit, mc_fmt::g5(), std::span<const float>(d.mc_loss_ind.data(), nind)));
  for (std::size_t f = 0; f < static_cast<std::size_t>(d.mc_nfreq); ++f) {
    e |= write_failed(
        io::write_fmt(unit, mc_fmt::g5(), std::span<const float>(d.mc_loss[f].data(), nind)));
    e |= write_failed(io::write_fmt(unit, mc_fmt::g5(), d.mc_loss_freq[f]));
  }
  e |= write_failed(io::write_fmt(unit, mc_fmt::g5(), std::span<const float>(d.mc_loss_fit)));
  e |= write_failed(io::write_fmt(unit, mc_fmt::l1(), d.mc_loss_ok));
  return e;
}

// ---- Reset --------------------------------------------------------------------------------

void reset_store(McCurveData& d) {
  // Leaves one empty soft-iron curve with usable loss coefficients, so the loss formula gives
  // values even before a file is read.
  d.mc_layout = 0;
  d.mcrtyp = kCurveSoftIron;
  d.mc_br_last = 0.0f;
  d.mc_recalc = 0;
  d.mc_param2 = 0.0f;
  d.mc_param3 = 0.0f;
  d.mc_ncurv = 1;
  for (std::size_t c = 0; c < kMcFileCurves; ++c) {
    d.mc_npts[c] = 0;
    d.mc_b[c].fill(0.0f);
    d.mc_h[c].fill(0.0f);
    d.mc_xtab[c].fill(0.0f);
    d.mc_nur[c].fill(0.0f);
    d.mc_nub[c].fill(0.0f);
    d.mc_wint[c].fill(0.0f);
    // These coefficients start at 1, unlike the other arrays, which start at 0.
    d.mc_nua[c].fill(1.0f);
    d.mc_par[c] = 0.0f;
    d.mc_dtab[c] = 0.0f;
  }
  d.mc_loss_ok = false;
  d.mc_nind = 0;
  d.mc_nfreq = 0;
  d.mc_title = "Magnetic Curve";
  d.mc_ind_coef = 1.85f;
  d.mc_spec_weight = 7.65f;
  d.mc_js_all = 2.15f;
  d.mc_eddy_fcoef = 1.45f;
  d.mc_cw = 3.0f;
  d.mc_hyst_fcoef = 1.0f;
  d.mc_ch = 0.0f;
  d.mc_base_ind = 1.5f;
  d.mc_base_freq = 50.0f;
  // Slot order: loss at the base point, frequency exponent, induction exponent, base frequency,
  // base induction. The numbers repeat the formula coefficients set above.
  d.mc_loss_fit = {3.0f, 1.45f, 1.85f, 50.0f, 1.5f};
}

int check_loss(std::span<const float> ind, std::span<const float> freq, const LossAt& loss,
               int& nind, int& nfreq) {
  // Cut first, so that the loops below stay inside the tables; the caller's variables keep the cut
  // values.
  if (nind > kMcLossRows) nind = kMcLossRows;
  if (nfreq > kMcLossCols) nfreq = kMcLossCols;
  int ok = (nind > 0 && nfreq > 0) ? 1 : 0;
  // Equal neighbours fail too: 1.0, 1.0 is no valid axis, since interpolation divides by the
  // distance between rows.
  for (int j = 1; j < nind; ++j) {
    if (ind[static_cast<std::size_t>(j)] <= ind[static_cast<std::size_t>(j - 1)]) ok = 0;
  }
  for (int f = 1; f < nfreq; ++f) {
    if (freq[static_cast<std::size_t>(f)] <= freq[static_cast<std::size_t>(f - 1)]) ok = 0;
  }
  for (int j = 0; j + 1 < nind; ++j) {
    for (int f = 0; f + 1 < nfreq; ++f) {
      const float here = loss(j, f);
      const float up = loss(j + 1, f);
      const float right = loss(j, f + 1);
      // A zero neighbour counts as not given and passes. With 2.0 here, 0 above is accepted, while
      // 2.0 or 1.9 above fails.
      if (up > 0.0f && !(up > here)) ok = 0;
      if (right > 0.0f && !(right > here)) ok = 0;
    }
  }
  return ok;
}

}  // namespace

int manage_mc_data(int mode, int unit, int form) {
  McCurveData& d = mc_curve_data();
  const bool binary = form == kMcFormBinary;
  if (mode == kMcRead) return read_file(unit, form);
  if (mode == kMcWrite) {
    // This changes the store itself, not a copy: after a write the cleared tails and a converted
    // kind remain in memory.
    prepare_for_writing(d);
    return binary ? write_binary(d, unit) : write_text(d, unit);
  }
  reset_store(d);
  return 0;
}

int mc_form_of_name(std::string_view name) {
  const std::string_view n = trimmed(name);
  // The last dot decides: "steel.v2.mca" is text, "steel.mca.bak" is binary.
  const std::size_t dot = n.rfind('.');
  if (dot == std::string_view::npos) return kMcFormBinary;
  const std::string_view ext = n.substr(dot + 1);
  // The length test must come first, because std::equal reads as many characters of "MCA" as the
  // extension has. The cast to unsigned char is needed since toupper is undefined for negative
  // values.
  const bool text = ext.size() == 3 && std::equal(ext.begin(), ext.end(), "MCA", [](char a, char b) {
                      return std::toupper(static_cast<unsigned char>(a)) == b;
                    });
  return text ? kMcFormText : kMcFormBinary;
}

int open_mc_file(std::string_view path) {
  McCurveData& d = mc_curve_data();
  // Set before the file is opened, so the store's form changes even when opening fails.
  d.mc_file_form = mc_form_of_name(path);
  int unit = -1;
  io::file_open(std::string(trimmed(path)),
                d.mc_file_form == kMcFormBinary ? io::kFormBinary : io::kFormText, io::kModeOld,
                unit);
  return unit;
}

int check_loss_table(int key, int& nind, int& nfreq) {
  if (key < 0) {
    McCurveData& d = mc_curve_data();
    return check_loss(d.mc_loss_ind, d.mc_loss_freq, store_loss(d), nind, nfreq);
  }
  // Key 0 and keys above kMaxCurves give 0 and leave both counts untouched.
  if (key < 1 || key > kMaxCurves) return 0;
  McKeyCurves& c = mc_key_curves();
  const auto k = static_cast<std::size_t>(key);
  const auto& table = c.mck_loss[k];
  return check_loss(
      c.mck_loss_ind[k], c.mck_loss_freq[k],
      [&table](int j, int f) {
        return table[static_cast<std::size_t>(j)][static_cast<std::size_t>(f)];
      },
      nind, nfreq);
}

}  // namespace quelm::model
