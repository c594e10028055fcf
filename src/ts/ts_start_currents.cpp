/*
 * Computes time averages of the recorded winding currents and subtracts them from the currents in
 * the time-stepping buffer. lua_calc_start_currents checks the window against the stored times,
 * loads the buffer into the model, lowers each winding by the result of avg_wdg_current and saves
 * the buffer again. The history arrays of ts_state are only read, and the model present at the
 * call is held aside meanwhile.
 */
#include "ts/ts_start_currents.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/windings/winding_data.h"
#include "ts/ts_state.h"
#include "ts/ts_wdg_setup.h"

namespace quelm::ts {

namespace {

constexpr int kStartMessage = 60;

float sc_time(int k) { return ts_state().t_hist[static_cast<std::size_t>(k - 1)]; }

// One column per step, one row per winding: with 3 rows, winding 2 at step 4 is at index 3 * 3 + 1
// = 10. A key beyond the recorded rows reads as 0.
float sc_current(int key, int k) {
  const TsState& s = ts_state();
  if (key < 1 || key > s.hist_rows) return 0.0f;
  return s.cur_hist[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(s.hist_rows) +
                    static_cast<std::size_t>(key - 1)];
}

// The current at time t: linear between the stored steps, the first or last value beyond them.
double sc_value(int key, double t) {
  const int n = ts_state().step;
  if (t <= sc_time(1)) return sc_current(key, 1);
  if (t >= sc_time(n)) return sc_current(key, n);
  int k = 1;
  while (k + 1 < n && sc_time(k + 1) <= t) ++k;
  const double t0 = sc_time(k), t1 = sc_time(k + 1);
  const double i0 = sc_current(key, k), i1 = sc_current(key, k + 1);
  // Two steps stored at the same time would divide by zero, so the later value is taken.
  return t1 > t0 ? i0 + (i1 - i0) * (t - t0) / (t1 - t0) : i1;
}

// The mean of `sc_value` over the window: exact for the piecewise linear current.
double sc_piecewise_mean(int key, double a, double b) {
  const int n = ts_state().step;
  // Cutting the window at each stored time inside it leaves pieces on which the current is linear,
  // so the trapezoid rule has no error there. The caller must ensure b > a.
  std::vector<double> points{a};
  for (int k = 1; k <= n; ++k)
    if (sc_time(k) > a && sc_time(k) < b) points.push_back(sc_time(k));
  points.push_back(b);
  double sum = 0.0;
  for (std::size_t j = 0; j + 1 < points.size(); ++j)
    sum += 0.5 * (sc_value(key, points[j]) + sc_value(key, points[j + 1])) * (points[j + 1] - points[j]);
  return sum / (b - a);
}

int sc_fail(int code, std::string_view text, std::string& message) {
  message = ts_message(text, kStartMessage);
  std::string line(1, ' ');
  line.append(text);
  write_mess(line);
  return code;
}

}  // namespace

float avg_wdg_current(int key, float t_from, float t_to, int i1, int i2, float& mean) {
  const int n = ts_state().step;
  const double a = t_from, b = t_to, d = b - a;
  if (n < 1 || d <= 0.0) {
    mean = n < 1 ? 0.0f : sc_current(key, std::max(1, std::min(n, i1)));
    return mean;
  }
  const bool covered = i1 >= 1 && i2 > i1 && i2 <= n && i1 + 1 <= n;
  if (!covered) {
    mean = static_cast<float>(sc_piecewise_mean(key, a, b));
    return mean;
  }
  const double ta = sc_time(i1), tb = sc_time(i1 + 1);
  const double Ii1 = sc_current(key, i1), Ii1n = sc_current(key, i1 + 1);
  const double Ia = tb > ta ? Ii1 + (Ii1n - Ii1) * (a - ta) / (tb - ta) : Ii1;
  const double t2 = sc_time(i2), t2p = sc_time(i2 - 1);
  const double Ii2 = sc_current(key, i2), Ii2p = sc_current(key, i2 - 1);
  const double Ib = t2 > t2p ? Ii2 + (Ii2 - Ii2p) * (b - t2) / (t2 - t2p) : Ii2;
  // The sum takes whole steps from i1 to i2, so the part before a is subtracted here and the part
  // after t2 added at the end. For a current of 2t stored at 0, 1, 2, 3 and the window 0.5 to 2.5:
  // -0.25 + 4 + 2.25 = 6, divided by 2 gives 3.
  double sum = -(Ia + Ii1) / 2.0 * (a - ta);
  for (int k = i1; k <= i2 - 1; ++k)
    sum += (sc_current(key, k) + sc_current(key, k + 1)) / 2.0 * (sc_time(k + 1) - sc_time(k));
  sum += (Ii2 + Ib) / 2.0 * (b - t2);
  mean = static_cast<float>(sum / d);
  return mean;
}

Status lua_calc_start_currents(float t_from, float t_to, int method, std::string& message) {
  int status = 0;
  TsState& s = ts_state();
  message = ts_message("", kStartMessage);
  const int n = s.step;
  // A window from 1.0 to 2.0 may start or end about 0.01 outside the stored times.
  const float tol = 0.01f * (t_to - t_from);
  if (t_from >= t_to) return sc_fail(1, kTsWindowOrderMsg, message);
  if (n < 1 || s.t_hist.size() < static_cast<std::size_t>(n) || t_from < sc_time(1) - tol)
    return sc_fail(2, kTsWindowEarlyMsg, message);
  if (t_to > sc_time(n) + tol) return sc_fail(3, kTsWindowLateMsg, message);
  // i1 stays 0 when the window starts within the tolerance before the first step, and i2 stays 0
  // when no later step falls inside; avg_wdg_current then uses the piecewise mean.
  int i1 = 0;
  for (int k = 1; k <= n; ++k)
    if (sc_time(k) <= t_from) i1 = k;
  int i2 = 0;
  for (int k = i1 + 1; k <= n; ++k)
    if (sc_time(k) <= t_to) i2 = k;
  TsServices& sv = s.services;
  if (sv.keep_model) sv.keep_model();
  // The destructor puts the model back on each return from here on. The window checks above return
  // earlier, before the model has been touched.
  struct PutBack {
    TsServices& sv;
    ~PutBack() {
      if (sv.put_back_model) sv.put_back_model();
    }
  } put_back{sv};
  if (sv.rest_buffer) sv.rest_buffer();
  if (model::get_numwb() == 0) return sc_fail(4, kTsNoWindingsMsg, message);
  if (method != 0) return sc_fail(5, kTsMethodMsg, message);
  model::WbTable& wb = model::db().wb_table;
  for (int key = 1; key <= wb.hwm; ++key) {
    if (!wb.in_use(key)) continue;
    float m = 0.0f;
    avg_wdg_current(key, t_from, t_to, i1, i2, m);
    wb.cur_re[static_cast<std::size_t>(key)] -= m;
    model::set_wdg_curdens(key, 0);
  }
  // The buffer must be saved before the function returns, because put_back then replaces the
  // lowered currents in the model.
  if (sv.save_buffer) sv.save_buffer();
  s.not_init = 1;
  return status;
}

}  // namespace quelm::ts
