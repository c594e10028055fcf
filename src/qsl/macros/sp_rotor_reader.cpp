// The reader of "SP_ROTOR": the data of the salient-pole rotor that the interactive macro reads
// from the salient-pole input file and the design program's transfer file, taken from plain
// global script variables into `sp_rotor_common`; then the rotor generator.
#include <array>
#include <string>
#include <string_view>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/sprotor/sp_rotor_run.h"
#include "model/templates/sp_rotor_common.h"
#include "qsl/macros/calc_readers.h"
#include "qsl/macros/reader_frame.h"
#include "qsl/runtime/qsl_var_api.h"
#include "ui/templates/sp_run_hooks.h"

namespace quelm::qsl {

namespace sp_rotor_reader {

// The design values by position in the key list of the salient-pole input file; an empty key
// is a position without a script variable (0.0).
constexpr std::array<std::string_view, 50> kDesignKeys = {
    "UN",     "",       "F1",    "P",     "N1",    "ZN1R",  "WEITE1", "AZWEIG", "DA1",  "DI1",
    "LA1",    "DELTAG", "BS1",   "BN1",   "BN1S",  "HS1",   "HK1",    "HO1",    "HCUO1", "HZW1",
    "HCUU1",  "HKR1",   "WE2P",  "HW2",   "HJ2",   "LJL",   "BDELTA", "DELTA",  "BPKO", "BPKU",
    "HPK",    "LPK",    "HSCH",  "LSCH",  "SINUS", "ALPHA", "BS3",    "BN3",    "BN3S", "HS3",
    "H13",    "H23",    "H33",   "N3",    "",      "",      "",       "",       "",     "ALPHAX",
};

constexpr std::array<std::string_view, 4> kTransferKeys = {"IE0", "XN", "LI", "IE_KS"};

constexpr std::array<std::string_view, 32> kExtraKeys = {
    "XDS_g_XDSS_g", "XQSS_g",      "XDS_ug_XDSS_ug", "XQSS_ug",     "LIN_MODE",
    "BW2",          "SCHW_H",      "SCHW_B",         "COEFF_S",     "COEFF_R",
    "COEFF_D",      "R_RDG",       "H_SCHR",         "AL_SCHR",     "AL_D",
    "DELTA_R",      "R_AUS",       "LEER_Anz",       "KS_Anz",      "FIELD_L",
    "COL_GRAD_01",  "COL_GRAD_02", "COL_GRAD_03",    "COL_GRAD_04", "COL_GRAD_05",
    "COL_GRAD_06",  "COL_GRAD_07", "COL_GRAD_08",    "COL_GRAD_09", "COL_GRAD_10",
    "COL_GRAD_11",  "COL_GRAD_12",
};

// Every number passes through single precision, as the script interface reads it.
template <std::size_t N>
std::array<float, N> read_numbers(const std::array<std::string_view, N>& keys) {
  std::array<float, N> values{};
  for (std::size_t i = 0; i < N; ++i)
    if (!keys[i].empty()) values[i] = read_real(keys[i]);
  return values;
}

template <std::size_t N, std::size_t M>
void store(const std::array<float, N>& values, std::array<double, M>& field) {
  static_assert(N <= M);
  for (std::size_t i = 0; i < N; ++i) field[i] = static_cast<double>(values[i]);
}

std::string read_name(std::string_view key) {
  std::string text = blank_pad("", kCurveNameLength);
  int status = 0;
  qsl_getstring(key, text, status, kCurveNameLength);
  return std::string(trimmed(text));
}

}  // namespace sp_rotor_reader

void lua_sp_rotor_input(int& status, std::string& message, int message_len) {
  using namespace sp_rotor_reader;  // NOLINT(google-build-using-namespace)
  status = 0;
  if (message_len > 0) message = blank_pad("", static_cast<std::size_t>(message_len));
  // All 80 numbers are read before the record changes: a missing one leaves it as it was.
  const std::array<float, 50> design = read_numbers(kDesignKeys);
  const std::array<float, 4> transfer = read_numbers(kTransferKeys);
  const std::array<float, 32> extra = read_numbers(kExtraKeys);
  model::SpRotorCommon& sp = *state().model.sp_rotor;
  // Once a salient-pole model has been built, the values go into the re-read set, which the
  // generator compares with the set the model was built from.
  const bool reread = sp.sp_model_built == 1;
  store(design, reread ? sp.sp_new_ein_values : sp.sp_ein_values);
  store(transfer, reread ? sp.sp_new_fem_values : sp.sp_fem_values);
  store(extra, reread ? sp.sp_new_extra_values : sp.sp_extra_values);
  sp.sp_ein_file = read_name("SP_DATEI_EIN");
  sp.sp_fem_file = read_name("SP_DATEI_LEDRO");
  constexpr std::array<std::string_view, 6> kCurveKeys = {
      "MAG_SZMAG", "MAG_SJMAG", "MAG_LZMAG", "MAG_LPKMAG", "MAG_LJMAG", "MAG_WELLE"};
  auto& names = reread ? sp.sp_new_curve_names : sp.sp_curve_names;
  for (std::size_t i = 0; i < kCurveKeys.size(); ++i) names[i] = read_name(kCurveKeys[i]);

  std::string text;
  calc::sp_rotor_run(ui::sp_run_services(), status, text);
  // The generator's own numbered message names the end.
  if (status != 0 && message_len > 0)
    message = blank_pad(text.substr(0, static_cast<std::size_t>(message_len)),
                        static_cast<std::size_t>(message_len));
}

}  // namespace quelm::qsl
