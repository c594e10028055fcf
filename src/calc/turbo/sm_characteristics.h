// The no-load and the short-circuit characteristic of the turbogenerator: the settings of the
// masks SM_LEERL and SM_KURZS, their check and settings blocks, the runs (the magnetizing
// current stepped evenly over its range, one solution per point, a record per point into the
// protocol) and the result table of the characteristics menu.
#pragma once

#include <array>
#include <string>

namespace quelm::calc {

inline constexpr int kSmNoLoad = 11;
inline constexpr int kSmShortCircuit = 12;
inline constexpr int kSmTablePoints = 32;

// The five settings: points (ints[0]), first and last value in per unit (reals[1], reals[2]),
// error limit in % (reals[3]), iterations (ints[4]).
struct SmCurveSettings {
  std::array<int, 5> ints{};
  std::array<float, 5> reals{};
};

// `sm_get_llmenu` / `sm_get_ksmenu` (kind kSmNoLoad or kSmShortCircuit): the settings, the two
// texts of the magnetization and the nominal value shown.
SmCurveSettings sm_get_curve_menu(int kind, std::string& text1, std::string& text2, float& nominal);
// `sm_check_llmenu` / `sm_check_ksmenu`: 0 or the code of the last failing test (message in
// `sm_message_line`); a last value below the first is exchanged with it.
[[nodiscard]] int sm_check_curve_menu(int kind, SmCurveSettings& v);
// `put_llmenu` / `put_ksmenu`: the settings stored; with points > 0 and item 4 ("Calculate")
// the settings block written.
void put_curve_menu(int kind, int item, const SmCurveSettings& v);

// The runs over `ll_steps` / `ks_steps` points. A field solution that fails ends the run; that
// point is not recorded.
void sm_noload_run(int position);
// The 68-character progress line of no-load point i of n: the magnetizing current and the
// terminal voltage in per unit.
std::string sm_noload_progress_line(int i, int n, float magnetizing, float u);
void sm_short_circuit_run(int position);

// `sm_llks_table`: the 64 values (32 first-column, 32 second-column) and the 51-character
// caption of the table of `kind`; `count` the run's points (unchanged for another kind).
void sm_llks_table(int kind, std::array<float, 2 * kSmTablePoints>& values, std::string& caption,
                   int& count);

}  // namespace quelm::calc
