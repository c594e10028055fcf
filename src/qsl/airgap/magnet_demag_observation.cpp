/*
 * Watches the permanent-magnet elements of a model over a series of solved positions and measures
 * how much of their area falls below a field-strength limit. Starting stores the limit, empties
 * the element list and opens the report; a step tests the magnets against the present solution and
 * adds new keys; closing turns the list into areas, a share in per cent and a picture. Limit,
 * list, model base name and warning flags live in the shared script state and so carry over
 * between calls. The observe and finish entry points look only at the limit, which makes it the
 * on/off switch of the sequence.
 */
#include "qsl/airgap/magnet_demag_observation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/fe/ele_integration.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "model/db/model_db.h"
#include "model/draw/model_contour.h"
#include "model/draw/picture_management.h"
#include "model/materials/magnet_defaults.h"
#include "qsl/airgap/element_force_density.h"
#include "qsl/airgap/force_arrows.h"
#include "qsl/backends/numeric_helpers.h"
#include "qsl/data/dev_access.h"
#include "qsl/data/dev_drawing.h"
#include "qsl/runtime/qsl_math_lib.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace magnet_demag_observation {

// 1/(4π·10⁻⁷), which turns tesla into A/m; the division by 1000 in demag_field_strength then gives
// kA/m.
constexpr double kInvMu0 = 795774.7154594767;
constexpr float kMagnetLimit = 1e-5f;
constexpr float kAnisotropyLimit = 1e-4f;
constexpr float kLowestReluc = 0.8695652173913044f;  // 1/1.15
constexpr std::size_t kModelNameLength = 254;
constexpr std::size_t kTitleLength = 39;
constexpr float kRoundPrecision = 0.001f;

DemagObservation& obs() { return qsl_state().demag; }

// The first `length` characters without trailing blanks.
std::string head_of(std::string_view text, std::size_t length) {
  return std::string(trimmed(first_chars(text, length)));
}

// The model file name without its extension (a dot in a directory name is no extension); a model
// without a model file names them as its other output files.
std::string model_base_name() {
  std::string name = head_of(state().io.file_units->model_file_name, kModelNameLength);
  if (name.size() <= 1) return io::output_stem();
  // The dot counts only behind the last slash: "run.2/motor" stays whole, while "run.2/motor.abc"
  // becomes "run.2/motor".
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
  return name;
}

// "<base><suffix>_N.<extension>" with N one above the highest index of the existing files.
std::string indexed_name(const std::string& base, const std::string& suffix,
                         const std::string& extension) {
  std::string dir, name, unused1, unused2;
  split_path(base, dir, name);
  // The search wants directory and name apart, while the returned name keeps the full base. A
  // result of 0 or less gives number 1, a result of 7 gives 8.
  const int last = GetLastIdx(dir, name + suffix, extension, unused1, unused2);
  return base + suffix + "_" + std::to_string(std::max(last, 0) + 1) + "." + extension;
}

// Linear in temperature and 1 at 20 °C: a coefficient of -0.1 %/K at 120 °C gives 1 + 100 · (-0.1)
// / 100 = 0.9.
float temperature_factor() {
  const model::MagnetDefaults& m = *state().model.magnet;
  const float temp = control().ctrl_word_block.real(kWordMagnTemp);
  return 1.0f + (temp - 20.0f) * m.temcoefbr / 100.0f;
}

// An upper bound for keys, not the number of live elements, so both loops that use it test each
// key with dev_key_valid.
int element_count() { return dev_hwm(DevTable::Element); }

// The element's record when it is a magnet element: in a superelement with a curve type of 0 or
// more and with a remanence component above 1e-5 T.
bool magnet_element(int key, DevElem& element) {
  int k = key;
  dev_read_elem(kAccKey, k, element);
  // The record is filled before the tests, so a caller that gets true can use it without reading
  // again. Key 0 means no superelement and has to leave before the lookup.
  if (element.sekey == 0) return false;
  int se = element.sekey;
  model::SeFields fields;
  dev_read_se(kAccKey, se, fields);
  if (fields.mcv_typ < 0) return false;
  return std::fabs(element.mag_1) > kMagnetLimit || std::fabs(element.mag_2) > kMagnetLimit;
}

// Only warns; the element still takes part in the field test. Values of 0.95 and 0.96 differ by 2
// · 0.01 / 1.91 = 0.0105, above the limit. Two zeros give NaN, which fails that comparison, and
// the range test below then catches them.
void check_reluctivity(int key, const DevElem& e) {
  DemagObservation& o = obs();
  const float d = 2.0f * std::fabs(e.reluc_1 - e.reluc_2) / (std::fabs(e.reluc_2) + std::fabs(e.reluc_1));
  if (d > kAnisotropyLimit) {
    if (!o.warned_anisotropy) qsl_warning_print("Anisotropic reluctivity of PMs is not supported yet.");
    o.warned_anisotropy = true;
    // The details are printed only for a new largest difference, which keeps the log short on a
    // model with many such elements.
    if (d > o.largest_difference) {
      o.largest_difference = d;
      qsl_printf("  Difference of directional pm reluctivity in element %d is %g%%:\n", key,
                 static_cast<double>(d));
      qsl_printf("    reluc_1=%g, reluc_2=%g\n", static_cast<double>(e.reluc_1),
                 static_cast<double>(e.reluc_2));
    }
  }
  const float nu = std::fabs(e.reluc_1);
  // The range corresponds to a relative permeability from 1 to 1.15; 0.95 (about 1.053) passes.
  if ((nu < kLowestReluc || nu > 1.0f) && !o.warned_reluctivity) {
    qsl_warning_print("PM reluctivity is not feasible.");
    o.warned_reluctivity = true;
  }
}

float element_area(int key, int type) {
  float integral = 0.0f, area = 0.0f;
  calc::calc_ele_int_vp(key, type, integral, area);
  return area;
}

// The picture of the pictures as PostScript whatever hardcopy device is set.
void write_picture(const std::string& name) {
  grf::HardcopyParam& h = *state().grf.hardcopy;
  const std::int32_t device = h.device;
  // A grey PostScript setting is kept and any other device gives way to colour for this one
  // picture; the old value goes back afterwards.
  if (device != grf::kHardcopyPsGrey) h.device = grf::kHardcopyPsColour;
  dev_write_hardcopy(name);
  h.device = device;
}

}  // namespace magnet_demag_observation


// Projects B on the direction of the magnetisation, so a negative result opposes it. With bx =
// 0.2, by = 0, reluc_1 = 0.95, mag_1 = 1.2, mag_2 = 0 and k = 1 it is 0.95 · (0.2 - 1.2) · 795.77,
// about -756 kA/m.
double demag_field_strength(float bx, float by, float reluc_1, float mag_1, float mag_2, float k) {
  using namespace magnet_demag_observation;
  const float mx = k * mag_1, my = k * mag_2;
  double alpha = 0.0;
  if (std::fabs(mx) < 1e-10f && std::fabs(my) < 1e-10f) alpha = 0.0;
  else if (std::fabs(my) < 1e-10f) alpha = mx > 0.0f ? 0.0 : 3.14159265358979323846;
  else alpha = std::atan2(static_cast<double>(my), static_cast<double>(mx));
  const double m = std::hypot(static_cast<double>(mx), static_cast<double>(my));
  return std::fabs(reluc_1) * (bx * std::cos(alpha) + by * std::sin(alpha) - m) * kInvMu0 / 1000.0;
}

int demag_init(int method, float hdm) {
  using namespace magnet_demag_observation;
  DemagObservation& o = obs();
  // Stored before the test, so a limit that leaves the observation off also turns demag_observe
  // and demag_finish into calls that do nothing.
  o.hdm = hdm;
  if (hdm > kDemagOnLimit) return 0;
  o.warned_anisotropy = o.warned_reluctivity = false;
  o.largest_difference = 0.0f;
  qsl_printf("Observing demagnetization of PMs...\n");
  o.model_name = model_base_name();
  io::CheckedFile& file = qsl_state().demag_obs_file;
  if (file.is_open()) fclose2(file);  // a second start ends the open observation file
  o.elements.clear();
  o.elements.reserve(50000);
  const std::string name = indexed_name(o.model_name, "", "dem");
  // -1 from fopen2 is the good result here. Without a file the observation still runs and 1 is
  // returned; demag_close then leaves out the report lines.
  if (fopen2(file, name, io::CheckedFile::Mode::Replace) != -1 || !file.is_open()) return 1;
  const model::MagnetDefaults& m = *state().model.magnet;
  file.print("# Erstellt von QUELM-DEV Version %s\n#\n", qsl_state().build_date.c_str());
  file.print("# Modell:  %s\n", o.model_name.c_str());
  file.print("#          %s\n#\n", head_of(grf::view().model_title, kTitleLength).c_str());
  file.print("# ENTMAGNETISIERUNGSBETRACHTUNG\n# Berechnungsmethode %d\n#\n", method);
  file.print("# Magnettemperatur:          Tpm  = %g °C\n",
               static_cast<double>(control().ctrl_word_block.real(kWordMagnTemp)));
  file.print("# Temperaturkoeffizient Br:  TKpm = %g %%/K\n#\n",
               static_cast<double>(m.temcoefbr));
  file.print("# Feldstärkegrenzwert:       Hdm  = %g kA/m\n", static_cast<double>(hdm));
  return 1;
}

int demag_step() {
  using namespace magnet_demag_observation;
  DemagObservation& o = obs();
  const float k = temperature_factor();
  if (k < 0.75f || k > 1.25f) qsl_fatal("Br temperature factor not feasible");
  const int count = element_count();
  for (int key = 1; key <= count; ++key) {
    if (!dev_key_valid(DevTable::Element, key)) continue;  // a free slot holds no magnet
    DevElem e;
    if (!magnet_element(key, e)) continue;
    float bx = 0.0f, by = 0.0f;
    dev_ele_induc_xy(key, bx, by);
    // Elements with |B| of 1 mT or less (0.001² = 1e-6) are passed over and neither checked nor
    // listed.
    if (bx * bx + by * by <= 1e-6f) continue;
    check_reluctivity(key, e);
    const double h = demag_field_strength(bx, by, e.reluc_1, e.mag_1, e.mag_2, k);
    // Both numbers are normally negative: with Hdm = -700 an H of -756 is listed and one of -600
    // is not. The search keeps a key from entering twice, which would count its area twice at the
    // end.
    if (static_cast<double>(o.hdm) > h &&
        std::find(o.elements.begin(), o.elements.end(), key) == o.elements.end())
      o.elements.push_back(key);
  }
  // Draws the whole list, so elements found at earlier positions are filled as well.
  for (std::int32_t key : o.elements) draw_elem_fill(key, 1, 0);
  return 1;
}

int demag_close(float& share) {
  using namespace magnet_demag_observation;
  DemagObservation& o = obs();
  // The model is redrawn before the fills below, so that they lie on top in the picture written at
  // the end.
  model::redraw_pictures();
  model::draw_contour(0);
  const int count = element_count();
  double apm = 0.0, ahdm = 0.0;
  for (int key = 1; key <= count; ++key) {
    if (!dev_key_valid(DevTable::Element, key)) continue;
    DevElem e;
    // The same magnet test as in demag_step, so the listed area is a part of this total as long as
    // the model stays the same.
    if (magnet_element(key, e)) apm += element_area(key, e.type);
  }
  for (std::int32_t key : o.elements) {
    // The list may be older than the present mesh. The check must precede the type lookup, which
    // uses the key directly as an index.
    if (key < 1 || key > count || !dev_key_valid(DevTable::Element, key)) {
      std::printf("Element key out of valid range [%d,%d]\n", 1, count);
      qsl_fatal("demag_close");
      continue;  // the user continued: the key adds nothing
    }
    ahdm += element_area(key, model::db().ele_table.type[static_cast<std::size_t>(key)]);
    draw_elem_fill(key, 1, 0);
  }
  // A model without magnet area reports 0 instead of dividing by zero; 3 mm² of 60 mm² gives 5 per
  // cent.
  share = apm > 0.0 ? static_cast<float>(ahdm / apm * 100.0) : 0.0f;
  io::CheckedFile& file = qsl_state().demag_obs_file;
  // Uses the base name stored at the start. The picture number is searched on its own and can
  // differ from that of the report file.
  const std::string picture = indexed_name(o.model_name, "_dem", "PS");
  if (file.is_open()) {
    file.print("# Magnetfläche:              Apm  = %g mm²\n",
                 round_sig(apm * 1e6, kRoundPrecision));
    file.print("# Fläche mit H<Hdm:          AHdm = %g mm²\n",
                 round_sig(ahdm * 1e6, kRoundPrecision));
    file.print("# Relative Fläche mit H<Hdm: aHdm = %g %%\n",
                 round_sig(share, kRoundPrecision));
  }
  write_picture(picture);
  if (file.is_open()) {
    file.print("#\n# Postscript: %s\n", picture.c_str());
    fclose2(file);
  }
  // Gives the list's memory back. The limit is not reset, so demag_observe still regards the
  // observation as on after this.
  o.elements.clear();
  o.elements.shrink_to_fit();
  qsl_printf("  Rel. magnet area with H<Hdm: %g %%\n", round_sig(share, kRoundPrecision));
  qsl_printf("Demagnetization check terminated|\n");
  return 1;
}

int demag_observe() { return qsl_state().demag.hdm <= kDemagOnLimit ? demag_step() : 0; }

// When the observation is off, `share` keeps the value the caller gave it.
int demag_finish(float& share) {
  return qsl_state().demag.hdm <= kDemagOnLimit ? demag_close(share) : 0;
}

void F_demag_finish() {
  float share = 0.0f;
  demag_finish(share);
}

}  // namespace quelm::qsl
