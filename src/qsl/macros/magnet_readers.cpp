// The magnet readers: the surface and sector magnets (Magnet-Sector, Magnet-VAC, MAGNET,
// MAGNET_N, MAGNET_SHELL, M-Sector-Lin, Magnet_BG) and the magnets embedded in iron (Magnet
// Iron 4, Magnet in Iron, Magnet Iron 2, 3, 5, V and Magnet+Reluct). Magnet-Sector and Magnet
// Iron 4 check their values and set the pole counts of the machine; the others read, record and
// run their template. Every found iron curve goes to `mcv_key_1` alone. Each reader reads the
// fields of its template's record (template_fields_magnets.h).
#include <cmath>
#include <string_view>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/chains/ndchn_line.h"
#include "model/templates/magnets/magnet_bg_template.h"
#include "qsl/macros/template_readers.h"

namespace quelm::qsl {

namespace magnet_readers {

// --- Magnet-Sector, Magnet Iron 4 ------------------------------------------------------------

void checked_pole_counts(const ReadValues& v, ReaderCall& c) {
  c.ipar[0] = model::nint(v.of("m.num_poles"));
  c.ipar[1] = model::nint(v.of("m.npols_gen"));
}

// The checks both share after the magnet width: the pole counts.
ReaderRefusal pole_check(const ReadValues& v) {
  if (v.of("m.num_poles") <= 0.0f || v.of("m.npols_gen") <= 0.0f)
    return {" Number of poles  = 0 ", "m.num_poles", "m.npols_gen"};
  if (model::nint(v.of("m.num_poles")) % 2 != 0)
    return {" Number of poles must be even ", "m.num_poles"};
  return {};
}

ReaderRefusal magnet_sector_check(const ReadValues& v) {
  if (v.of("m.magn_height") <= 0.0f) return {" Magnet height  = 0 ", "m.magn_height"};
  if (v.of("m.magn_rad") <= 0.0f) return {" Magnet Radius magn_rad = 0 ", "m.magn_rad"};
  // A negative width is a width in millimetres.
  if (std::fabs(v.of("m.magn_width")) <= 0.0f) return {" Magnet width  = 0 ", "m.magn_width"};
  const ReaderRefusal poles = pole_check(v);
  if (!poles.empty()) return poles;
  if (v.of("m.magn_l") > 150.0f) return {" Rel. Magnet length > 150 % ", "m.magn_l"};
  return {};
}

ReaderRefusal magnet_iron_4_check(const ReadValues& v) {
  if (v.of("m.magn_height") <= 0.0f) return {" Magnet height  = 0 ", "m.magn_height"};
  if (v.of("m.magn_rad") <= 0.0f) return {" Magnet Radius magn_rad = 0 ", "m.magn_rad"};
  if (v.of("m.magn_width") <= 0.0f) return {" Magnet width  = 0 ", "m.magn_width"};
  return pole_check(v);
}

// The pole pairs and the poles of the model, once the values passed the checks (a refused set
// leaves the machine as it was).
void publish_pole_counts(const ReadValues& v, ReaderCall&) {
  MachineParam& m = *state().base.machine;
  m.num_pol_pair = model::nint(0.5f * v.of("m.num_poles"));
  m.npols_gen = model::nint(v.of("m.npols_gen"));
}

// A template that fails is reported as a failure, under the macro's own text.
void magnet_sector_result(const ReadValues&, ReaderCall& c) {
  if (c.status != 0) c.fail("error in Magnet_Sector");
}
void magnet_iron_4_result(const ReadValues&, ReaderCall& c) {
  if (c.status != 0) c.fail("error in Magnet Iron 4");
}

constexpr TemplateReader kMagnetSectorReader{
    .record = "Magnet-Sector", .slot = 2, .value_planes = 16,
    .curves = CurveLookup::IronThenShaft, .clear_keys = false, .check = magnet_sector_check,
    .prepare = checked_pole_counts, .before_template = publish_pole_counts,
    .after_template = magnet_sector_result};

constexpr TemplateReader kMagnetIron4Reader{
    .record = "Magnet Iron 4", .slot = 2, .value_planes = 15,
    .curves = CurveLookup::IronThenShaft, .clear_keys = false, .check = magnet_iron_4_check,
    .prepare = checked_pole_counts, .before_template = publish_pole_counts,
    .after_template = magnet_iron_4_result};

// --- Magnet-VAC, MAGNET, MAGNET_N, MAGNET_SHELL, M-Sector-Lin, Magnet_BG ----------------------

// Magnet_BG's magnet length is a per cent of the armature length, as its template builds the
// magnets; it also gives the magnet segment length, as on the template menu.
void magnet_bg_prepare(const ReadValues& v, ReaderCall& c) {
  model::magnet_bg_segment_length(v.of("m.magn_length"));
  pole_counts_from_gpar(v, c);
}

constexpr TemplateReader kMagnetVacReader{.record = "Magnet-VAC", .slot = 2, .value_planes = 15,
                                          .curves = CurveLookup::IronOnly,
                                          .prepare = pole_counts_from_gpar};
constexpr TemplateReader kMagnetReader{.record = "MAGNET", .slot = 2, .value_planes = 14};
constexpr TemplateReader kMagnetNReader{.record = "MAGNET_N", .slot = 2, .value_planes = 14,
                                        .curves = CurveLookup::IronOnly,
                                        .prepare = pole_counts_from_gpar};
// MAGNET_SHELL builds a stator and records in the stator's slot; M-Sector-Lin builds the mover
// of a linear motor and records on the rotor side: the reader writes the slot its template uses.
constexpr TemplateReader kMagnetShellReader{
    .record = "MAGNET_SHELL", .slot = 1, .value_planes = 15, .curves = CurveLookup::IronOnly};
constexpr TemplateReader kMSectorLinReader{
    .record = "M-Sector-Lin", .slot = 2, .value_planes = 15, .curves = CurveLookup::IronOnly,
    .prepare = pole_counts_from_gpar};
constexpr TemplateReader kMagnetBgReader{.record = "Magnet_BG", .slot = 2, .value_planes = 15,
                                         .curves = CurveLookup::IronOnly,
                                         .prepare = magnet_bg_prepare};

// --- Magnet in Iron, Magnet Iron 2, 3, 5, V, Magnet+Reluct -------------------------------------

// The readers of the embedded magnets differ only in their record.
constexpr TemplateReader embedded(std::string_view record) {
  return TemplateReader{.record = record, .slot = 2, .value_planes = 15,
                        .curves = CurveLookup::IronOnly, .prepare = pole_counts_from_gpar};
}

constexpr TemplateReader kMagnetInIronReader = embedded("Magnet in Iron");
constexpr TemplateReader kMagnetIron2Reader = embedded("Magnet Iron 2");
constexpr TemplateReader kMagnetIron3Reader = embedded("Magnet Iron 3");
constexpr TemplateReader kMagnetIron5Reader = embedded("Magnet Iron 5");
constexpr TemplateReader kMagnetIronVReader = embedded("Magnet Iron V");
constexpr TemplateReader kMagnetReluctReader = embedded("Magnet+Reluct");

}  // namespace magnet_readers

#define MAGNET_READER(fn, table) \
  void fn(ReaderCall& call) { run_template_reader(magnet_readers::table, call); }

MAGNET_READER(lua_magnet_sector_input, kMagnetSectorReader)
MAGNET_READER(lua_magnet_iron_4_input, kMagnetIron4Reader)
MAGNET_READER(lua_magnet_vac_input, kMagnetVacReader)
MAGNET_READER(lua_magnet_input, kMagnetReader)
MAGNET_READER(lua_magnet_n_input, kMagnetNReader)
MAGNET_READER(lua_magnet_shell_input, kMagnetShellReader)
MAGNET_READER(lua_m_sector_lin_input, kMSectorLinReader)
MAGNET_READER(lua_magnet_bg_input, kMagnetBgReader)
MAGNET_READER(lua_magnet_in_iron_input, kMagnetInIronReader)
MAGNET_READER(lua_magnet_iron_2_input, kMagnetIron2Reader)
MAGNET_READER(lua_magnet_iron_3_input, kMagnetIron3Reader)
MAGNET_READER(lua_magnet_iron_5_input, kMagnetIron5Reader)
MAGNET_READER(lua_magnet_iron_v_input, kMagnetIronVReader)
MAGNET_READER(lua_magnet_reluct_input, kMagnetReluctReader)

#undef MAGNET_READER

}  // namespace quelm::qsl
