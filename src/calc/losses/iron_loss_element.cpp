#include "calc/losses/iron_loss_element.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "base/control_state.h"
#include "base/errors.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/fourier/flux_fourier.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/period_window.h"
#include "calc/multi/loss_arrays.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_iron_loss.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/punch_zones.h"

namespace quelm::calc {

namespace {

constexpr float kMaxLossFrequency = 10000.0f;
constexpr float kMinOrderInduction = 0.01f;  // T
constexpr float kMinLossRange = 0.45f;       // of a movement period

float harmonic_phase_deg(float a, float b) {
  float p = std::atan2(b, a) * 57.29578f;
  if (p < 0.0f) p += 360.0f;
  return p;
}

// The lowest induction of curve `key`'s loss table at which every frequency column holds a
// loss (0 when none does).
float table_floor_induction(int key) {
  const model::McKeyCurves& mc = *state().model.mc_key_curves;
  const auto K = static_cast<std::size_t>(key);
  const int nind = std::clamp(mc.mck_nind[K], 0, model::kLossTableSize);
  const int nfreq = std::clamp(mc.mck_nfreq[K], 0, model::kLossTableSize);
  float floor = 0.0f;
  for (int j = 0; j < nfreq; ++j) {
    const auto J = static_cast<std::size_t>(j);
    if (!(mc.mck_loss_freq[K][J] > 0.0f)) continue;
    float lowest = 0.0f;
    for (int i = 0; i < nind; ++i) {
      const auto I = static_cast<std::size_t>(i);
      const float b = mc.mck_loss_ind[K][I];
      if (b > 0.0f && mc.mck_loss[K][I][J] > 0.0f && (lowest == 0.0f || b < lowest)) lowest = b;
    }
    floor = std::max(floor, lowest);
  }
  return floor;
}

// The measured specific loss (W/kg) of the curve's loss table `t` at the frequency f and the
// induction b; below the table's lowest induction the loss there, scaled by the curve's
// induction exponent.
float table_loss(const model::McCurveData& t, const IronLossCoeffs& c, float floor, float f,
                 float b) {
  if (floor > 0.0f && b < floor)
    return model::fe_loss_from_table(t, 0.0f, f, floor) * std::pow(b / floor, c.beta);
  return model::fe_loss_from_table(t, 0.0f, f, b);
}

}  // namespace

namespace {

// The coefficients as `iron_loss_coeffs` gives them; where it clears the loss-table flag, with
// `cleared` given it says so there and leaves the flag as it is.
IronLossCoeffs coeffs_of(int set, int curve_word, bool* cleared) {
  ProgramState& s = state();
  model::FeLossCoeffs& fe = *s.model.fe_loss;
  const model::McKeyCurves& mc = *s.model.mc_key_curves;
  IronLossCoeffs c;
  const int k = std::clamp(set, 1, 2);
  if (fe.override_on != 0) {
    const model::FeLossGroup& o = fe.override_coeffs;
    c = {o.basfreq, o.basind, o.ch, o.cw, o.hyscoef, o.edycoef, o.indcoef, o.ffactor, 0, false};
  } else {
    c.kf = loss_ffactor(k);
    const int key = std::abs(curve_word);
    const bool loaded = control().ctrl_word_block.integer(model::kWordCurvesLoaded) != 0;
    const auto K = static_cast<std::size_t>(key);
    if (key >= 1 && key <= model::kMaxCurves && loaded &&
        (mc.mck_ch[K] > 1e-6f || mc.mck_cw[K] > 1e-6f)) {
      c.f0 = mc.mck_base_freq[K];
      c.b0 = mc.mck_base_ind[K];
      c.ch = mc.mck_ch[K];
      c.cw = mc.mck_cw[K];
      c.alpha_h = mc.mck_hyst_fcoef[K];
      c.alpha_w = mc.mck_eddy_fcoef[K];
      c.beta = mc.mck_ind_coef[K];
      c.curve = key;
      c.table = fe.loss_table_flag != 0;
    } else {
      c.f0 = fe.basfreq[k];
      c.b0 = fe.basind[k];
      c.ch = fe.ch[k];
      c.cw = fe.cw[k];
      c.alpha_h = fe.hyscoef[k];
      c.alpha_w = fe.edycoef[k];
      c.beta = fe.indcoef[k];
      if (cleared != nullptr)
        *cleared = true;
      else
        fe.loss_table_flag = 0;
    }
  }
  if (c.b0 <= 0.1f) c.b0 = 1.5f;
  if (c.f0 <= 0.01f) c.f0 = 50.0f;
  return c;
}

}  // namespace

IronLossCoeffs iron_loss_coeffs(int set, int curve_word) {
  return coeffs_of(set, curve_word, nullptr);
}

IronLossRange iron_loss_range() {
  IronLossRange r;
  r.period = state().base.machine->move_period;
  r.covered = position_scale_of_run(1.0f) * run_samples().last_position();
  r.too_short = kMinLossRange * r.period > r.covered;
  return r;
}

namespace {

// An element's flux densities over the run at the operating point (i, j), a half period
// continued over the whole period, in the window of whole periods the losses take; the orders of
// the series that window asks for. `periods`: where the window's count of periods goes (null:
// the loss state's). False when the run holds no samples of the element.
struct WindowedSamples {
  std::array<float, 2 * kMaxPositions + 1> x{}, c1{}, c2{};  // room for the continued period
  PeriodWindow w;
  int orders = 0;
};

bool windowed_samples(int element, int i, int j, int m, float t, int* periods,
                      WindowedSamples& out) {
  const ProgramState& s = state();
  SampleRow x_read{}, b1_read{}, b2_read{};
  if (!run_flux_densities(s.calc.loss_arrays->el_fe_induction_1,
                          s.calc.loss_arrays->el_fe_induction_2, element, i, j, m, t, x_read,
                          b1_read, b2_read))
    return false;
  std::copy(x_read.begin(), x_read.end(), out.x.begin());
  std::copy(b1_read.begin(), b1_read.end(), out.c1.begin());
  std::copy(b2_read.begin(), b2_read.end(), out.c2.begin());
  const int samples = extend_half_period(out.x, out.c1, out.c2, m, t);
  out.w = calc_period_window(out.x, out.c1, out.c2, samples, t, periods);
  out.orders = std::min(static_cast<int>(std::lround(0.48 * out.w.m)), kLossOrders);
  return true;
}

}  // namespace

bool ElementSpectra::made_from(int m_, int orders_, std::span<const float> x_,
                               std::span<const float> c1_, std::span<const float> c2_) const {
  const auto n = static_cast<std::size_t>(std::max(m_, 0));
  const auto same = [n](const std::vector<float>& a, std::span<const float> b) {
    return a.size() == n && b.size() >= n && std::equal(a.begin(), a.end(), b.begin());
  };
  return m == m_ && orders == orders_ && same(x, x_) && same(c1, c1_) && same(c2, c2_);
}

bool element_spectra(int element, int i, int j, ElementSpectra& out) {
  const RunSamples run = run_samples();
  if (run.steps <= 1) return false;
  const model::ModelDb& d = model::db();
  if (!d.ele_table.in_use(element)) return false;
  WindowedSamples ws;
  int periods = 1;
  if (!windowed_samples(element, i, j, run.steps + 1, position_scale_of_run(1.0f), &periods, ws))
    return false;
  const int m = ws.w.m;
  if (m < 2) return false;
  int nh = ws.orders;
  out.m = m;
  out.orders = nh;
  const auto n = static_cast<std::ptrdiff_t>(m);
  out.x.assign(ws.x.begin(), ws.x.begin() + n);
  out.c1.assign(ws.c1.begin(), ws.c1.begin() + n);
  out.c2.assign(ws.c2.begin(), ws.c2.begin() + n);
  four_trans_bas_s1(m, nh, 0, ws.x, ws.c2, out.mean2, out.a2, out.b2, out.amp2, kFourierNoProtocol);
  four_trans_bas_s1(m, nh, 0, ws.x, ws.c1, out.mean1, out.a1, out.b1, out.amp1, kFourierNoProtocol);
  out.orders_held = nh;
  return true;
}

namespace {

// The iron losses of an element (`calc_fe_loss_el_pos_l_com`). With `dry` given the program
// state is only read, what the call would leave in it goes into `dry`, and an element whose
// evaluation would change what it reads is left alone (false): exponents of the set out of
// their range, a run in time before its first element set the movement, a loss function of the
// script.
bool element_loss(int element, int& set, int i, int j, ElementIronLoss& out,
                  const ElementSpectra* ahead, ElementLossEffects* dry) {
  ProgramState& s = state();
  model::FeLossCoeffs& fe = *s.model.fe_loss;
  if (set < 1 || set > 2) set = 1;
  if (dry != nullptr) {
    const bool exponents_out = fe.hyscoef[set] > 2.0f || fe.edycoef[set] > 3.0f ||
                               fe.edycoef[set] < 1.0f || fe.indcoef[set] > 3.0f ||
                               fe.indcoef[set] < 1.0f;
    const bool time_unset = control().ctrl_word_block.integer(kWordMoveFlag) == 0 &&
                            s.calc.multi_ctrl->move_action != kMoveTime;
    const int funct = fe.loss_funct;
    const bool script = funct == model::kLossPfe7 || funct == model::kLossPfe7All ||
                        funct == model::kLossPfe9;
    if (exponents_out || time_unset || script) return false;
    *dry = ElementLossEffects{};
  } else {
    if (fe.hyscoef[set] > 2.0f) fe.hyscoef[set] = 1.0f;
    if (fe.edycoef[set] > 3.0f || fe.edycoef[set] < 1.0f) fe.edycoef[set] = 2.0f;
    if (fe.indcoef[set] > 3.0f || fe.indcoef[set] < 1.0f) fe.indcoef[set] = 2.0f;
  }
  const float f = std::min(loss_frequency(), kMaxLossFrequency);
  out = ElementIronLoss{};

  const RunSamples run = run_samples();
  const float period = s.base.machine->move_period;
  if (period < 1e-8f || run.steps <= 1) {
    (dry != nullptr ? dry->period_count : loss_state().period_count) = 1;
    return true;
  }
  const model::ModelDb& d = model::db();
  if (!d.ele_table.in_use(element)) return true;
  const auto e = static_cast<std::size_t>(element);
  const float nu_r = std::fabs(d.ele_table.reluc_1[e]);
  const int se = std::abs(static_cast<int>(d.ele_table.sekey[e]));
  if (!d.se_table.in_use(se)) return true;
  const auto S = static_cast<std::size_t>(se);
  const float rel_len = d.se_table.rlength[S] > 0.0f ? d.se_table.rlength[S] : 1.0f;
  if (nu_r > 0.85f || d.se_table.conduc[S] / rel_len > 0.0f) return true;

  const IronLossCoeffs c = coeffs_of(set, d.se_table.mcv_typ[S],
                                     dry != nullptr ? &dry->table_flag_cleared : nullptr);
  const float rho = fe.spweight[set];
  const float t = dry != nullptr ? position_scale_of_run(1.0f) : position_scale(1.0f);
  if (iron_loss_range().too_short) return true;

  WindowedSamples ws;
  if (!windowed_samples(element, i, j, run.steps + 1, t,
                        dry != nullptr ? &dry->period_count : nullptr, ws))
    return true;
  const PeriodWindow& w = ws.w;
  auto& x = ws.x;
  auto& c1 = ws.c1;
  auto& c2 = ws.c2;
  const int pc = std::max(dry != nullptr ? dry->period_count : loss_state().period_count, 1);
  out.fr = w.ratio / static_cast<float>(pc);
  if (w.m < 2) return true;
  int nh = ws.orders;
  (dry != nullptr ? dry->harmonic_count : loss_state().harmonic_count) = nh;
  std::array<float, kLossOrders> a1{}, b1{}, a2{}, b2{};
  std::array<float, kLossOrders + 1> amp1{}, amp2{};
  float mean1 = 0.0f, mean2 = 0.0f;
  if (ahead != nullptr && ahead->made_from(w.m, nh, x, c1, c2)) {
    a1 = ahead->a1;
    b1 = ahead->b1;
    a2 = ahead->a2;
    b2 = ahead->b2;
    amp1 = ahead->amp1;
    amp2 = ahead->amp2;
    mean1 = ahead->mean1;
    mean2 = ahead->mean2;
    nh = ahead->orders_held;
  } else {
    four_trans_bas_s1(w.m, nh, 0, x, c2, mean2, a2, b2, amp2, kFourierNoProtocol);
    four_trans_bas_s1(w.m, nh, 0, x, c1, mean1, a1, b1, amp1, kFourierNoProtocol);
  }
  const auto A1 = [&](int k) { return amp1[static_cast<std::size_t>(k)]; };
  const auto A2 = [&](int k) { return amp2[static_cast<std::size_t>(k)]; };

  // The dominant order, and the factor of rotating and biased fields for the fundamental.
  int dom = 0;
  float top = 0.0f;
  for (int k = 1; k <= nh - 1; ++k) {
    const float v = std::hypot(A1(k), A2(k));
    if (v > top) {
      top = v;
      dom = k;
    }
  }
  float khy = 1.0f;
  if (dom >= 1) {
    float p1 = harmonic_phase_deg(a1[0], b1[0]) - harmonic_phase_deg(a2[0], b2[0]);
    if (p1 > 90.0f) p1 -= 180.0f;
    if (p1 < -90.0f) p1 += 180.0f;
    if (dom > 1) p1 = 90.0f;
    if (A2(dom) > 0.001f) {
      float r = A1(dom) / A2(dom);
      if (r > 1.0f) r = 1.0f / r;
      if (std::fabs(p1) > 60.0f && r > 0.3f) khy = 1.55f;
    }
  }
  const float b_dc = std::max(std::fabs(mean1), std::fabs(mean2));
  if (b_dc > 0.2f) khy = 1.0f + 0.65f * std::pow(b_dc, 2.1f);
  // A saturated fundamental raises the hysteresis by a tenth on top of the factor of its
  // shape: in place of it, a rotating field crossing 1.85 T would lose 29 % of its hysteresis.
  if (dom >= 1 && std::hypot(A1(dom), A2(dom)) > 1.85f) khy *= 1.1f;
  out.khy = khy;

  float fill = fe.fillfact[set];
  if (fill > 1.0f || fill <= 0.0f) fill = 1.0f;
  float b_min = 1e6f, b_max = 0.0f;
  for (int l = 0; l < w.m; ++l) {
    const float b = std::hypot(c1[static_cast<std::size_t>(l)], c2[static_cast<std::size_t>(l)]);
    b_min = std::min(b_min, b);
    b_max = std::max(b_max, b);
  }
  const int zone = model::punch_zone_class(element);
  const float dist = model::get_punch_dist(element);
  const float density = rho * 1000.0f * c.kf;
  const int funct = fe.loss_funct;
  const float floor = c.table ? table_floor_induction(c.curve) : 0.0f;
  // The curve's loss table in a record of this element's own (the curve being edited stays).
  std::optional<model::McCurveData> table;
  if (c.table) model::get_key_loss_table(c.curve, table.emplace());
  for (int k = 1; k <= nh - 2; ++k) {
    const auto u = static_cast<std::size_t>(k - 1);
    const float fk = static_cast<float>(k) * f * w.ratio / static_cast<float>(pc);
    const float khy_k = k == 1 ? khy : 1.0f;
    const float amp = std::hypot(A1(k), A2(k));
    if (funct == model::kLossCoefficients) {
      const float bk = amp / fill;
      if (bk <= kMinOrderInduction) continue;
      if (c.table) {
        // The measured loss, split into its hysteresis and eddy-current parts as the curve's
        // loss formula divides it at this frequency; the hysteresis part with the factor of
        // rotating and biased fields.
        const float total = table_loss(*table, c, floor, fk, bk) * density;
        const float hyst = c.ch * std::pow(fk / c.f0, c.alpha_h);
        const float eddy = c.cw * std::pow(fk / c.f0, c.alpha_w);
        const float share = hyst + eddy > 0.0f ? hyst / (hyst + eddy) : 0.0f;
        out.ph[u] = total * share * khy_k;
        out.pw[u] = total * (1.0f - share);
      } else {
        const float bpow = std::pow(bk / c.b0, c.beta);
        out.ph[u] = c.ch * khy_k * std::pow(fk / c.f0, c.alpha_h) * bpow * density;
        out.pw[u] = c.cw * std::pow(fk / c.f0, c.alpha_w) * bpow * density;
      }
    } else if (funct == model::kLossPfe7 || funct == model::kLossPfe7All) {
      if (funct == model::kLossPfe7 && !(amp > kMinOrderInduction)) continue;
      const PfeValues v = call_pfe7(A1(k), A2(k), khy_k, fk, loss_ffactor(set),
                                    static_cast<float>(zone), dist);
      out.ph[u] = v.pvh;
      out.pw[u] = v.pvw;
    } else if (funct == model::kLossPfe9) {
      const PfeValues v = call_pfe9(A1(k), A2(k), b_min, b_max, fk,
                                    static_cast<float>(k / pc), static_cast<float>(element),
                                    static_cast<float>(zone), dist);
      out.ph[u] = v.pvh;
      out.pw[u] = v.pvw;
    } else {
      continue;
    }
    out.p += out.ph[u] + out.pw[u];
  }
  if (nu_r > 0.8f) out.p = 0.0f;
  return true;
}

}  // namespace

void calc_fe_loss_el_pos_l_com(int element, int& set, int i, int j, ElementIronLoss& out,
                               const ElementSpectra* ahead) {
  element_loss(element, set, i, j, out, ahead, nullptr);
}

bool element_iron_loss_ahead(int element, int set, int i, int j, ElementIronLoss& out,
                             ElementLossEffects& effects) {
  return element_loss(element, set, i, j, out, nullptr, &effects);
}

void apply_element_loss_effects(const ElementLossEffects& effects) {
  if (effects.period_count >= 0) loss_state().period_count = effects.period_count;
  if (effects.harmonic_count >= 0) loss_state().harmonic_count = effects.harmonic_count;
  if (effects.table_flag_cleared) state().model.fe_loss->loss_table_flag = 0;
}

}  // namespace quelm::calc
