/*
 * Rebuilds the windings of the turbogenerator model from the record that `sm()` returns. For each
 * listed strand, `sm_set_wdg_currents` gets name, current and turns from `sm_strand_wdg_data`,
 * writes a winding record under a new key, and then moves the listed superelements into subregions
 * tied to that key. The current densities are set last, once the winding has its coil sides. The
 * other functions only read the record or the constant tables.
 */
#include "model/turbo/sm_strand_windings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>

#include "base/text_helpers.h"
#include "grf/grf_primitives.h"
#include "model/db/db_access.h"
#include "model/db/db_record_change.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/picture_management.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_protocol.h"
#include "model/windings/wdg_subregion_helpers.h"
#include "model/windings/winding_data.h"

namespace quelm::model {

namespace sm_strand_windings_detail {
namespace {

// Seven names of four characters, then four prefixes of two that start at offset 28. Strand 9 with
// index 7 reads offset 30 and becomes "DA07".
constexpr char kNames[] = "A   B   C   D   E   F   ERR KEDAR1R2";
constexpr int kCodes[kSmStrands] = {15, 14, 13, 16, 9, 1, 10, 3, 5, 6, 2};

}  // namespace
}  // namespace sm_strand_windings_detail

int sm_strand_code(int s) {
  using namespace sm_strand_windings_detail;
  return s >= 1 && s <= kSmStrands ? kCodes[s - 1] : 0;
}

void sm_strand_wdg_data(int s, int index, std::string& name, float& current, int& turns) {
  using namespace sm_strand_windings_detail;
  const SmModelCommon& r = sm();
  turns = 1;
  current = 0.0f;
  name = "    ";
  if (s < 1 || s > kSmStrands) return;
  const std::string table(kNames);
  if (s <= 7) {
    name = table.substr(static_cast<std::size_t>(4 * (s - 1)), 4);
  } else {
    name = table.substr(static_cast<std::size_t>(28 + 2 * (s - 8)), 2);
    // Two digits are appended, so the index is held to 0..99 to keep the name at four characters.
    const int i = std::clamp(index, 0, 99);
    name += static_cast<char>('0' + i / 10);
    name += static_cast<char>('0' + i % 10);
  }
  if (s <= 3) {
    if (r.ANZP >= 1)
      current = static_cast<float>(std::sqrt(2.0) * r.stator_current * 0.5 *
                                   std::cos(r.current_angle + (s - 1) * 4.0 * kSmPi / 3.0) /
                                   r.ANZP);
  } else if (s == 7) {
    current = r.field_current;
    turns = r.GGT;
  }
}

double sm_end_winding_inductance() {
  const SmModelCommon& r = sm();
  // 2 pi FN turns the reactance X1S into an inductance. With FN 50, LAE 1000, PPZ 1, ANZP 1 and
  // X1S 0.1 the divisor is 314.16 and the result about 6.4e-4.
  const double den = 2.0 * kSmPi * r.FN * r.LAE / 1000.0 * r.PPZ;
  if (std::fabs(den) < 1e-12) return 0.0;
  return 2.0 * r.ANZP * r.ANZP * r.X1S / den;
}

void sm_set_wdg_currents(int mode, const std::array<int, kSmStrands>& drive, int /*position*/,
                         int inductance_flag) {
  SmModelCommon& r = sm();
  redraw_pictures();
  // Must come before the loop, or it would delete the windings made there.
  if (mode == 2) lua_del_all_coils();
  for (int li = 0; li < r.strand_count && li < kSmStrandListSize; ++li) {
    const int s = r.strand_list[static_cast<std::size_t>(li)];
    if (s < 1 || s > kSmStrands) continue;
    const auto S = static_cast<std::size_t>(s - 1);
    const int kind = drive[S] == kSmDriveFlux ? kSmDriveFlux : kSmDriveCurrent;
    // Strands 1 to 7 form one winding over all their table entries; strands 8 to 11 get one
    // winding per entry. A strand without entries gets none.
    const int n = s <= 7 ? 1 : r.strand_sub_count[S];
    if (n < 1) continue;
    if (s <= 7 && r.strand_sub_count[S] < 1) continue;
    for (int i = 1; i <= n; ++i) {
      std::string name;
      float current = 0.0f;
      int turns = 1;
      sm_strand_wdg_data(s, i, name, current, turns);
      int w = 0;
      nxt_wbkey(w);
      WbFields f;
      f.col = sm_strand_code(s);
      f.name = name;
      f.nturns = static_cast<float>(turns);
      // A winding is fed by current or by flux, so the word of the other drive is written as 0.
      f.cur_re = kind == kSmDriveCurrent ? current : 0.0f;
      f.volt_re = kind == kSmDriveFlux ? r.strand_flux[S][static_cast<std::size_t>(i - 1)] : 0.0f;
      f.extra_2 = inductance_flag > 0 && s <= 6 ? static_cast<float>(sm_end_winding_inductance()) : 0.0f;
      writ_wb(w, f);
      const int first = s <= 7 ? 1 : i;
      const int last = s <= 7 ? r.strand_sub_count[S] : i;
      for (int j = first; j <= last && j <= kSmMarkersPerList; ++j) {
        const int e = r.strand_se_keys[S][static_cast<std::size_t>(j - 1)];
        // A zero entry is an empty place. Otherwise the magnitude is the superelement key and the
        // sign the current direction: -12 is superelement 12 with `curdir` -1.
        if (e == 0) continue;
        const int se = std::abs(e);
        // The superelement leaves the subregion of its region kind for a coil side of its own.
        SeFields sf;
        int key = se;
        read_se(kByKey, key, sf);
        if (key == 0) continue;
        if (sf.srkey != 0) {
          int old = sf.srkey;
          del_se_to_sr(se, old);
        }
        int sr = 0;
        new_sr_for_se(se, sr, w);
        change_sr(sr, [&](SrFields& g) {
          g.word = sm_strand_code(s);
          g.type = kind;
          g.curdir = e > 0 ? 1 : -1;
          g.nturns = turns;
        });
      }
      set_wdg_curdens(w, 1);
      grf::g_flush();
    }
  }
  if (mode == 1) {
    r.prot_entry_text = blank_pad("Modell erzeugt, 3.: Wicklungsdefinition", 60);
    protokoll_eintrag();
  }
}

}  // namespace quelm::model
