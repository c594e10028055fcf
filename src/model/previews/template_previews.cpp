#include "model/previews/template_previews.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "grf/window/gd_picture.h"
#include "model/templates/template_records.h"

namespace quelm::model::previews {

namespace {

// A row of a template under its own name also serves the names its record gives it in the
// template groups 1 to 4; the names of the data sheet's menu (group 8) show their mask without a
// preview. A name with a row of its own has that row: STAT/ROT_7 shows its picture, ROTOR_7
// (no template's name) the sketch of STATOR_7, and Stator_S41 a sketch that Stator_OFRUN does
// not show.
constexpr std::array<PreviewRow, 52> kRows{{
    {"Magnet Iron 2", draw_magnet_iron_2, {}},
    {"Magnet Iron 3", draw_magnet_iron_3, {}},
    {"Magnet in Iron", draw_magnet_in_iron, {}},
    {"Magnet Iron 4", draw_magnet_iron_4, {}},
    {"Magnet Iron 5", draw_magnet_iron_5, {}},
    {"Magnet Iron V", draw_magnet_iron_v, {}},
    {"MAGNET_N", draw_magnet_n, {}},
    {"Magnet-Sector", draw_magnet_sector, {}},
    {"STATOR_2", draw_stator_2, {}},
    {"STATOR_3", draw_stator_3, {}},
    {"STATOR_4", draw_stator_4, {}},
    {"ROTOR_7", draw_stator_7, {}},
    {"STATOR_7", draw_stator_7, {}},
    {"MAGNET_SHELL", draw_magnet_shell, {}},
    {"Magnet-VAC", draw_magnet_vac, {}},
    {"STATOR3_Linear", draw_stator3_linear, {}},
    {"M-Sector-Lin", draw_m_sector_lin, {}},
    {"STATOR_ASYN", draw_stator_asyn, {}},
    {"ROTOR_ASYN", draw_rotor_asyn, {}},
    {"pm_motor_d", draw_pm_motor_d, {}},
    {"STATOR_KS1", draw_stator_ks1, {}},
    {"STATOR_KS2", draw_stator_ks2, {}},
    {"STATOR_KS3", draw_stator_ks3, {}},
    {"ROTOR_KS2", draw_rotor_ks2, {}},
    {"ROTOR_KS3", draw_rotor_ks3, {}},
    {"ROTOR_2", draw_rotor_2, {}},
    {"Stator_S41", draw_stator_s41, {}},
    {"ROTOR_3", draw_rotor_3, {}},
    {"STATOR_5", draw_stator_5, {}},
    {"STATOR_BG", draw_stator_bg, {}},
    {"STATOR_KW", draw_stator_kw, {}},
    {"ROTOR_4", draw_rotor_4, {}},
    {"ROTOR_5", draw_rotor_5, {}},
    {"ROTOR_1", draw_rotor_1, {}},
    {"ROT_HSM", draw_rot_hsm, {}},
    {"ROTOR_8", draw_rotor_8, {}},
    {"STATOR_1", draw_stator_1, {}},
    {"HOLE_TEETH", draw_hole_teeth, {}},
    {"HOLE_GENERAL", draw_hole_general, {}},
    {"HOLE_MULTI", draw_hole_multi, {}},
    {"Magnet+Reluct", show_img_magreluctance, {}},
    {"Magnet_BG", show_img_magbg, {}},
    {"Rotor_FC2", nullptr, "img_magrotorfc2"},
    {"Rotor_FC", nullptr, "img_magrotorfc"},
    {"Magnets_EMB", nullptr, "img_magemb"},
    {"STATOR_6_MAGN", nullptr, "img_magstator6"},
    {"STATOR_SR", nullptr, "img_statorsr"},
    {"STATOR_flswi", nullptr, "img_statorfluxswi"},
    {"STAT/ROT_7", nullptr, "img_rotor7"},
    {"ROTOR_SR", nullptr, "img_rotorsr"},
    {"MAGNET", nullptr, "img_magnet"},
    {"Magnet_ebm1", nullptr, "img_magsingle"},
}};

bool has_row(std::string_view name) {
  return std::any_of(kRows.begin(), kRows.end(), [&](const PreviewRow& r) { return r.name == name; });
}

// The rows, each template's row followed by the names it also serves, in the order of its
// record.
std::vector<PreviewRow> table() {
  std::vector<PreviewRow> out;
  for (const PreviewRow& row : kRows) {
    out.push_back(row);
    const TemplateRecord* r = find_template_record(row.name);
    if (r == nullptr || r->name() != row.name) continue;
    for (const TemplatePlace& p : r->places.subspan(1))
      if (p.group <= 4 && !has_row(p.name)) out.push_back({p.name, row.sketch, row.picture});
  }
  return out;
}

// The name without its trailing blanks: the comparison pads the shorter text with blanks.
std::string_view trimmed(std::string_view s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

}  // namespace

std::span<const PreviewRow> preview_table() {
  static const std::vector<PreviewRow> kTable = table();
  return kTable;
}

void draw_template_preview(std::string_view name) {
  const std::string_view key = trimmed(name);
  for (const PreviewRow& row : preview_table()) {
    if (row.name != key) continue;
    if (row.sketch != nullptr) {
      row.sketch();
    } else if (!row.picture.empty()) {
      show_preview_picture(row.picture, static_cast<int>(row.picture.size()));
    }
  }
}

void show_preview_picture(std::string_view name, int length) {
  const auto n = static_cast<std::size_t>(length < 0 ? 0 : length);
  grf::gd_show_picture(name.substr(0, n));
}

void show_img_magbg() { show_preview_picture("img_magbg", 9); }

void show_img_magreluctance() { show_preview_picture("img_magreluctance", 17); }

}  // namespace quelm::model::previews
