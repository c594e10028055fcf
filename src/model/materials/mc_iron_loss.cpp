/*
 * Gives the iron loss in W/kg at a frequency and induction, from either a base-point formula or
 * the measured table, and lists or draws it. The table comes from the curve store or is copied
 * there from a key's data, with base-10 logarithms kept beside the values. Interpolation reads
 * those logarithms, so complete_loss_table or get_key_loss_table has to run after the losses
 * change and before fe_loss_from_table is called. The list and the drawing use the table when
 * has_table holds and the formula otherwise, and both may alter the store on the way.
 */
#include "model/materials/mc_iron_loss.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/dialogs.h"
#include "base/messages.h"
#include "msk/mask_front.h"
#include "model/materials/fe_loss_file.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/diagram/diagrams.h"
#include "model/draw/model_drawing.h"
#include "grf/view_state.h"
#include "model/draw/picture_management.h"

namespace quelm::model {

namespace {

constexpr std::array<float, 13> kListInductions{0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f, 1.4f,
                                                1.5f, 1.6f, 1.8f, 2.0f, 2.2f, 2.4f};
constexpr std::array<float, 6> kFormulaFrequencies{50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f};

// The loss of the formula.
float formula_loss(const McCurveData& d, float f, float b) {
  // A zero base value would divide by zero, so it gives no loss. With mc_ch = 0, mc_cw = 3,
  // exponent 1.45 and a base of 50 Hz and 1.5 T, the loss at 100 Hz and 1.5 T is 3 * 2^1.45, about
  // 8.2.
  if (d.mc_base_freq == 0.0f || d.mc_base_ind == 0.0f) return 0.0f;
  const float ff = f / d.mc_base_freq;
  return (d.mc_ch * std::pow(ff, d.mc_hyst_fcoef) + d.mc_cw * std::pow(ff, d.mc_eddy_fcoef)) *
         std::pow(b / d.mc_base_ind, d.mc_ind_coef);
}

// The switch between table and formula for the list and the drawing.
bool has_table(const McCurveData& d) { return d.mc_loss_ok && d.mc_nfreq >= 1; }

// A curve of the loss drawing needs two points; the first curve drawn brings the axes, the
// titles and the frame, so a frequency with fewer points is left out of the numbering.
bool drawable(const std::vector<float>& points) { return points.size() >= 2; }

// Formats one number; the buffer limits the result to 31 characters.
std::string fmt(const char* format, float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, static_cast<double>(v));
  return buf;
}

}  // namespace

void get_key_loss_table(int key) { get_key_loss_table(key, mc_curve_data()); }

void get_key_loss_table(int key, McCurveData& d) {
  // An invalid key leaves d as it was, so the caller still sees its former table.
  if (key < 1 || key > kMaxCurves) return;
  const McKeyCurves& c = mc_key_curves();
  const auto a = static_cast<std::size_t>(key);
  const int nf = std::clamp(c.mck_nfreq[a], 0, kMcLossCols);
  const int n = std::clamp(c.mck_nind[a], 0, kMcLossRows);
  d.mc_nfreq = nf;
  // Both helpers take row and column numbers from 1. The key's table is indexed by row first, d by
  // frequency first, so the copy below transposes it.
  auto ind = [&](int j) { return c.mck_loss_ind[a][static_cast<std::size_t>(j - 1)]; };
  auto loss = [&](int j, int k) {
    return c.mck_loss[a][static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(k - 1)];
  };
  for (int k = 1; k <= nf; ++k) {
    const auto col = static_cast<std::size_t>(k - 1);
    d.mc_loss_freq[col] = c.mck_loss_freq[a][col];
  }
  // Every measured loss of the key's rows, the top row included; rows above them and losses
  // not given stay 0 (nothing of an earlier table is left in the record).
  for (int r = 1; r <= kMcLossRows; ++r) {
    // Runs over all rows, not just the n measured ones, to overwrite what an earlier table left in
    // them.
    const auto row = static_cast<std::size_t>(r - 1);
    const bool measured_row = r <= n && ind(r) > 0.0f;
    for (int k = 1; k <= nf; ++k) {
      const auto col = static_cast<std::size_t>(k - 1);
      const float l = measured_row ? loss(r, k) : 0.0f;
      d.mc_loss[col][row] = l > 0.0f ? l : 0.0f;
      // A logarithm of 0 is ambiguous: it marks a loss not given and is also the true value for a
      // loss of 1.0. Readers must test the loss itself.
      d.mc_loss_log[col][row] = l > 0.0f ? std::log10(l) : 0.0f;
    }
  }
  for (int r = 1; r <= kMcLossRows; ++r) {
    const auto row = static_cast<std::size_t>(r - 1);
    const float b = r <= n ? ind(r) : 0.0f;
    d.mc_loss_ind[row] = b > 0.0f ? b : 0.0f;
    d.mc_loss_ind_log[row] = b > 0.0f ? std::log10(b) : 0.0f;
  }
  // Slots 1 to 4 are the frequency exponent, the induction exponent, the base frequency and the
  // base induction, as complete_loss_table and fe_loss_from_table expect them.
  d.mc_loss_fit[3] = c.mck_base_freq[a];
  d.mc_loss_fit[4] = c.mck_base_ind[a];
  d.mc_loss_fit[1] = c.mck_eddy_fcoef[a];
  d.mc_loss_fit[2] = c.mck_ind_coef[a];
}

void input_fe_loss_curves(std::string& title, int& is_induction) {
  int answer = 1;
  choice_dialog(" Input with Magnetic Induction B or Polarisation J ", kChoiceIndPol, answer);
  // Any answer other than 2 counts as induction. The choice goes into the store before the file is
  // opened.
  is_induction = answer == 2 ? 0 : 1;
  mc_curve_data().mc_input_induction = is_induction;
  int status = 0;
  open_list_file_fe_losses(status, title);
  // Status 0 ends the call here; otherwise the expected file format is shown as help.
  if (status == 0) return;
  write_mess(" No  Induction and Frequency values ");
  if (!unattended_run()) msk::open_mask("MFBLANK", 0);
  const bool b = is_induction == 1;
  const std::vector<std::string> help = {
      b ? "Input B[T]-Loss[W/kg]-Freq[Hz]-curves : Format of File xxx.vbf"
        : "Input J[T]-Loss[W/kg]-Freq[Hz]-curves : Format of File xxx.vbf",
      "Text (<80 characters) ",
      " Base Frequency [Hz], Base Induktion [T]",
      b ? "N_freq, N_B" : " N_freq, N_J",
      "       Frequency(1)   Frequency(2)    ... Frequency(N_freq)",
      b ? "B(1)   Losses(1,1)    Losses(1,2)     ... Losses(1,N_freq)"
        : "J(1)   Losses(1,1)    Losses(1,2)     ... Losses(1,N_freq)",
      b ? "B(2)   Losses(2,1)    Losses(2,2)     ... Losses(2,N_freq)"
        : "J(2)   Losses(2,1)    Losses(2,2)     ... Losses(2,N_freq)",
      b ? "B(3)   Losses(3,1)    Losses(3,2)     ... Losses(3,N_freq)"
        : "J(3)   Losses(3,1)    Losses(3,2)     ... Losses(3,N_freq)",
      "....   .....     .....    ...       ",
      b ? "B(N_B) Losses(N_B,1) Losses(N_B,2)... Losses(N_B,N_freq)"
        : "J(N_J) Losses(N_J,1) Losses(N_J,2)... Losses(N_J,N_freq)",
      "Seperated with TABS or Blanks",
      b ? "Induction B  [T] for soft iron" : "Polarisation J  [T] for soft iron",
      "Losses [W/kg]",
      "All Losses(I,K)-values must be defined :>= 0.0  "};
  for (std::size_t i = 0; i < help.size(); ++i)
    write_mess_at(static_cast<int>(i) + 2, 1, 0, help[i]);
  write_mess(" Press <RETURN> ");
}

// Extends the columns above 100 Hz beyond their last measured row and then rebuilds the
// logarithms. mc_loss_nval is not changed, so a second call computes the same values again from
// the measured rows.
void complete_loss_table() {
  McCurveData& d = mc_curve_data();
  const float eb = d.mc_loss_fit[2];
  // Returning here also skips the logarithms, which then stay as they were.
  if (d.mc_loss_fit[3] == 0.0f || d.mc_loss_fit[4] == 0.0f) {
    write_mess("BASE_FREQUENCY or BASE_INDUCTION not defined ");
    return;
  }
  const int nb = std::clamp(d.mc_nind, 0, kMcLossRows);
  const int nf = std::clamp(d.mc_nfreq, 0, kMcLossCols);
  auto& B = d.mc_loss_ind;
  for (int k = 0; k < nf; ++k) {
    const auto col = static_cast<std::size_t>(k);
    // A column needs a frequency, at least one measured row to start from and a positive first
    // induction.
    if (!(d.mc_loss_freq[col] > 0.0f) || d.mc_loss_nval[col] < 1 || !(B[0] > 0.0f)) continue;
    if (d.mc_loss_freq[col] <= 100.0f) continue;
    for (int j = 2; j <= nb && B[static_cast<std::size_t>(j - 1)] > 0.0f; ++j) {
      if (j <= d.mc_loss_nval[col]) continue;
      const auto r = static_cast<std::size_t>(j - 1);
      // Each row builds on the one below, so the rows must be taken upwards. With an exponent eb
      // of 1.85, a loss of 10 at 1.5 T becomes 10 * 1.2^2.405, about 15.5, at 1.8 T.
      d.mc_loss[col][r] = d.mc_loss[col][r - 1] * std::pow(B[r] / B[r - 1], 1.3f * eb);
    }
  }
  // Logarithms of every positive loss and induction of the table, the top row included.
  for (auto& column : d.mc_loss_log) column.fill(0.0f);
  // Has to follow the extension above, so that the added rows get logarithms as well.
  for (int j = 1; j <= nb; ++j) {
    const auto r = static_cast<std::size_t>(j - 1);
    d.mc_loss_ind_log[r] = B[r] > 0.0f ? std::log10(B[r]) : 0.0f;
    if (!(B[r] > 0.0f)) continue;
    for (int k = 0; k < nf; ++k) {
      const float l = d.mc_loss[static_cast<std::size_t>(k)][r];
      if (l > 0.0f) d.mc_loss_log[static_cast<std::size_t>(k)][r] = std::log10(l);
    }
  }
}

float fe_loss_from_table(float p0, float f, float b) {
  McCurveData& d = mc_curve_data();
  if (std::clamp(d.mc_nfreq, 0, kMcLossCols) < 2) return 0.0f;
  // This overload writes the replacement base values into the store, where later calls find them;
  // the overload taking a const record applies the same defaults locally.
  if (d.mc_loss_fit[3] < 0.1f) d.mc_loss_fit[3] = 50.0f;
  if (d.mc_loss_fit[4] < 0.1f) d.mc_loss_fit[4] = 1.5f;
  return fe_loss_from_table(d, p0, f, b);
}

// p0 is the loss at the base frequency and base induction; it matters only below the first
// induction of the table. With fewer than two frequencies the result is 0.
float fe_loss_from_table(const McCurveData& d, float p0, float f, float b) {
  const int nf = std::clamp(d.mc_nfreq, 0, kMcLossCols);
  if (nf < 2) return 0.0f;
  const float f0 = d.mc_loss_fit[3] < 0.1f ? 50.0f : d.mc_loss_fit[3];
  const float b0 = d.mc_loss_fit[4] < 0.1f ? 1.5f : d.mc_loss_fit[4];
  const float ef = d.mc_loss_fit[1], eb = d.mc_loss_fit[2];
  const float sf = std::pow(f / f0, ef);
  const float sb = std::pow(b / b0, eb);
  const auto& F = d.mc_loss_freq;
  // The column: F(k-1) < f <= F(k); the first column at or below F(1), the highest above the
  // table, which is the measured column nearest to f and joins the losses at F(n) without a
  // step.
  int k = 1;
  // With columns at 50, 100 and 400 Hz, 60 Hz uses the 100 Hz column, 30 Hz the first and 500 Hz
  // the last. One column is used at a time; the step from its frequency to f is made by the power
  // ef, so 60 Hz takes 0.6^ef of the 100 Hz loss.
  if (f > F[static_cast<std::size_t>(nf - 1)]) {
    k = nf;
  } else {
    for (int c = nf; c >= 2; --c) {
      if (F[static_cast<std::size_t>(c - 2)] < f && f <= F[static_cast<std::size_t>(c - 1)]) {
        k = c;
        break;
      }
    }
  }
  const auto col = static_cast<std::size_t>(k - 1);
  const auto& L = d.mc_loss[col];
  const auto& LL = d.mc_loss_log[col];
  const auto& B = d.mc_loss_ind;
  const auto& LB = d.mc_loss_ind_log;
  const float fk = F[col];
  if (!(fk > 0.0f)) return 0.0f;  // a column without its frequency
  // Below the table there is nothing to interpolate, so the loss is scaled from the base point.
  if (b < B[0]) return p0 * sf * sb;
  // At the first induction the column's loss goes with the frequency as it does just above it.
  if (b == B[0]) return L[0] * std::pow(f / fk, ef);
  int j = 1;  // rows 1-based: B(j) <= b < B(j+1), upward while the next point is positive
  // The size test comes first because index j is the next row, which does not exist after the last
  // one.
  while (j + 1 <= kMcLossRows && L[static_cast<std::size_t>(j)] > 0.0f &&
         B[static_cast<std::size_t>(j)] > 0.0f) {
    const auto r = static_cast<std::size_t>(j - 1);
    if (B[r] <= b && b < B[r + 1]) {
      const float lb = std::log10(b);
      float y;
      // The parabola needs a row below, and is used only if the row after next also holds a loss;
      // otherwise a straight line is taken. The middle test must stand before the last, which
      // would read past the column's end.
      const bool linear = j == 1 || j + 2 > kMcLossRows || L[r + 2] < 1e-6f;
      if (linear) {
        const float span = LB[r + 1] - LB[r];
        // Linear in the logarithms, hence a power law: losses of 1.0 at 1.0 T and 4.0 at 2.0 T
        // give 2.0 at 1.414 T. Equal logarithms would divide by zero, so the lower point is used
        // then.
        y = span != 0.0f ? LL[r] + (LL[r + 1] - LL[r]) * (lb - LB[r]) / span : LL[r];
      } else {
        y = interp_parabola(LB[r - 1], LB[r], LB[r + 1], LL[r - 1], LL[r], LL[r + 1], lb);
      }
      // Back from the logarithm, then from the column's frequency to f.
      return std::pow(10.0f, y) * std::pow(f / fk, ef);
    }
    ++j;
  }
  // Above the last positive point of the column.
  int i = j;
  // Steps down once if the row reached has practically no loss, but never below the first row.
  if (L[static_cast<std::size_t>(i - 1)] < 1e-6f && i > 1) --i;
  const auto r = static_cast<std::size_t>(i - 1);
  if (!(B[r] > 0.0f)) return 0.0f;
  // Continues as a power law from that row: 10 at 1.8 T with eb = 1.85 gives about 12.2 at 2.0 T
  // for f equal to the column's frequency. The check before it prevents a division by a zero
  // induction.
  return L[r] * std::pow(f / fk, ef) * std::pow(b / B[r], eb);
}

std::vector<std::string> loss_data_list_lines() {
  McCurveData& d = mc_curve_data();
  std::vector<std::string> lines;
  lines.emplace_back("Loss(B,f)= (ch*(f/bf)**fh+cw*(f/bf)**fw)*(B/bI)**fb     ");
  lines.push_back("ch = " + fmt("%6.2f", d.mc_ch) +
                  " [W/kg]   fh = " + fmt("%6.2f", d.mc_hyst_fcoef));
  lines.push_back("cw = " + fmt("%6.2f", d.mc_cw) + " [W/kg]   fw = " +
                  fmt("%6.2f", d.mc_eddy_fcoef) + "   fb = " + fmt("%6.2f", d.mc_ind_coef));
  lines.push_back("bI = " + fmt("%6.2f", d.mc_base_ind) +
                  " [T]     bf = " + fmt("%6.2f", d.mc_base_freq) + " [Hz]");
  // Without base values or coefficients the list ends after the four formula lines.
  if (d.mc_base_freq == 0.0f || d.mc_base_ind == 0.0f || (d.mc_ch == 0.0f && d.mc_cw == 0.0f))
    return lines;
  const bool table = has_table(d);
  std::vector<float> freqs;
  if (table) {
    for (int k = 0; k < d.mc_nfreq; ++k)
      freqs.push_back(d.mc_loss_freq[static_cast<std::size_t>(k)]);
    // Must come before the rows are computed, since the table lookup reads the logarithms rebuilt
    // here.
    complete_loss_table();
  } else {
    freqs.assign(kFormulaFrequencies.begin(), kFormulaFrequencies.end());
    // Recorded in the store, not just locally: after a list from the formula the frequency count
    // is 0.
    d.mc_nfreq = 0;
  }
  lines.emplace_back("B[T] Fe-L [W/kg], Fe-L [W/kg] ....");
  std::string head = "F[Hz]";
  // Either branch gives eight characters, 5 + 3 or 4 + 4, to line up with the %8 columns of the
  // loss rows.
  for (float f : freqs) head += f < 1000.0f ? "     " + fmt("%3.0f", f) : "    " + fmt("%4.0f", f);
  lines.push_back(head);
  for (float b : kListInductions) {
    std::string row = fmt("%4.1f", b);
    for (std::size_t k = 0; k < freqs.size(); ++k) {
      // The table lookup gets mc_cw as its base-point loss, which matters for list inductions
      // below the first row.
      const float v =
          table ? fe_loss_from_table(d.mc_cw, freqs[k], b) : formula_loss(d, freqs[k], b);
      row += fmt(k == 0 ? "%8.2f" : "%8.1f", v);
    }
    lines.push_back(row);
  }
  return lines;
}

void display_loss_data_list() {
  const std::vector<std::string> lines = loss_data_list_lines();
  // An unattended run opens no mask, but the lines are still written, starting at 2.
  if (!unattended_run()) msk::open_mask("MFBLANK", 0);
  for (std::size_t i = 0; i < lines.size(); ++i)
    write_mess_at(static_cast<int>(i) + 2, 1, 0, lines[i]);
  write_mess(" Press <RETURN> ");
}

void draw_loss_values() {
  if (grf::view().graphics_on == 0) return;
  model::redraw_pictures_plain();
  McCurveData& d = mc_curve_data();
  LogLogFrame frame;
  // The axes are logarithmic: -1 stands for 0.1 T, and the right end for 2.5 T.
  frame.x_first = -1.0f;
  frame.x_last = std::log10(2.5f);
  frame.x_title = " Induction [T]";
  if (!has_table(d)) {
    // The formula's base values are copied to the fit record, also when the drawing is then given
    // up for lack of coefficients.
    d.mc_loss_fit[3] = d.mc_base_freq;
    d.mc_loss_fit[4] = d.mc_base_ind;
    if (d.mc_ch == 0.0f && d.mc_cw == 0.0f) {
      write_mess("Loss values  not defined ");
      return;
    }
    frame.y_title = d.mc_ch != 0.0f ? "V = (ch.(F/Fo)**chf+cw.(F/Fo)**chw).(B/Bo)**beta [W/kg] "
                                    : " V = cw.(F/Fo)**alfa (B/Bo)**beta [W/kg]";
    const float top = formula_loss(d, 1000.0f, 2.5f);
    const int e = static_cast<int>(std::lround(std::log10(std::max(top, 1e-30f))));
    // Rounds the top up to a whole decade: 300 has logarithm 2.48, rounds to 2, and exceeds 100,
    // so the axis ends at 3; 800 rounds to 3 at once. The floor of 1e-30 keeps the logarithm
    // finite for a top of 0.
    frame.y_last = e + (top > std::pow(10.0f, static_cast<float>(e)) ? 1 : 0);
    int curve = 0;
    for (float f : kFormulaFrequencies) {
      std::vector<float> lx, ly;
      for (int i = 1; i <= 20; ++i) {
        const float b = 0.1f * static_cast<float>(i);
        const float p = formula_loss(d, f, b);
        // A loss of zero or less has no logarithm and is left out.
        if (p <= 0.0f) continue;
        lx.push_back(std::log10(b));
        ly.push_back(std::log10(p));
      }
      if (!drawable(lx)) continue;
      plot_curves_loglog(ly, lx, fmt("%5.0f", f) + "[Hz]", frame, ++curve);
    }
    return;
  }
  if (d.mc_loss_fit[3] == 0.0f || d.mc_loss_fit[4] == 0.0f) {
    write_mess("BASE_FREQUENCY or BASE_INDUCTION not defined ");
    return;
  }
  // Completed before the maximum is sought, because the added rows can hold the highest loss.
  complete_loss_table();
  frame.y_title = " Fe-losses = f(F/Fo, B/Bo) [W/kg]";
  float top = 0.0f;
  for (int k = 0; k < d.mc_nfreq; ++k)
    for (float l : d.mc_loss[static_cast<std::size_t>(k)]) top = std::max(top, l);
  const int e = static_cast<int>(std::lround(std::log10(std::max(top, 1e-30f))));
  frame.y_last = e + (top > std::pow(10.0f, static_cast<float>(e)) ? 1 : 0);
  int curve = 0;
  for (int k = 0; k < d.mc_nfreq; ++k) {
    const auto col = static_cast<std::size_t>(k);
    std::vector<float> lx, ly, ly2;
    // Ends one row early, since each point is compared with the row above it.
    for (int j = 0; j + 1 < kMcLossRows; ++j) {
      const auto r = static_cast<std::size_t>(j);
      const float l = d.mc_loss[col][r], b = d.mc_loss_ind[r];
      if (!(l > 0.0f && b > 0.0f && l < d.mc_loss[col][r + 1])) continue;
      lx.push_back(std::log10(b));
      ly.push_back(std::log10(l));
      // The second series is the value the lookup returns at the same point, drawn beside the
      // table's own. The floor keeps log10 finite when the lookup gives 0, as it does with a
      // single frequency.
      ly2.push_back(std::log10(
          std::max(fe_loss_from_table(d.mc_loss_fit[0], d.mc_loss_freq[col], b), 1e-30f)));
    }
    if (!drawable(lx)) continue;
    plot_curves_loglog_points(ly, ly2, lx, fmt("%5.0f", d.mc_loss_freq[col]) + "[Hz]", frame,
                              ++curve);
  }
}

}  // namespace quelm::model
