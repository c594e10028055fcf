#include "model/draw/model_contour.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/cad_exchange_menu.h"
#include "model/draw/drawing_work.h"
#include "model/draw/field_plot_shapes.h"
#include "msk/mask_screens.h"

namespace quelm::model {

namespace {

constexpr int kContourLineWidth = 17600;
constexpr int kContourPlotWord = 7;
constexpr std::string_view kSaveQuestion = " Save contour in dxf-file ? ( Yes/No )";
constexpr std::string_view kFieldPlotMask = "MFPARA";

// The winding of a subregion (0 for none).
int winding_of(int sr) {
  if (sr <= 0) return 0;
  int key = sr;
  SrFields s;
  read_sr(kByKey, key, s);
  return key > 0 ? std::abs(s.wbkey) : 0;
}

// The kind of a superelement from its record and its first element; false, with the kind left
// as it is, when the first element is missing or belongs to no superelement.
bool read_kind(int se, const SeFields& f, ModelDrawingWork& w, ContourKind& kind) {
  int key = se;
  get_se_ele(kByKey, key, w.elements);
  int element = w.elements.empty() ? 0 : w.elements.front();
  if (element == 0 || !db().ele_table.in_use(element)) return false;
  int type = 0, sekey = 0;
  float reluc_1 = 0, reluc_2 = 0, mag_1 = 0, mag_2 = 0;
  read_ele(kByKey, element, type, sekey, reluc_1, reluc_2, mag_1, mag_2);
  if (sekey < 1) return false;
  kind.colour = f.col;
  kind.curve = f.mcv_typ;
  kind.conductor = f.cond_typ != 0;
  kind.winding = winding_of(f.srkey);
  kind.moving = f.velo_1 != 0.0f || f.velo_2 != 0.0f;
  kind.current = f.curd_re != 0.0f || f.curd_im != 0.0f;
  kind.conducting = f.conduc != 0.0f;
  kind.iron = reluc_1 != 1.0f;
  kind.aniso = reluc_2 != 1.0f;
  kind.magnet = mag_1 != 0.0f || mag_2 != 0.0f;
  return true;
}

// Whether superelement j is of the kind of superelement i. Plain iron (no magnet, current or
// conductivity) matches plain iron of the same curve and motion whatever its colour and
// conductor word; plain air matches plain air of the same curve, motion and conductor word;
// anything else needs every property equal.
bool same_kind(const ContourKind& i, const ContourKind& j) {
  const bool plain_j = !j.magnet && !j.current && !j.conducting;
  if (i.iron && !i.magnet && !i.current && !i.conducting)
    return j.iron && plain_j && j.moving == i.moving && j.curve == i.curve;
  if (!i.iron && !i.aniso && !i.magnet && !i.current && !i.conducting)
    return !j.iron && plain_j && j.moving == i.moving && j.curve == i.curve &&
           j.conductor == i.conductor;
  return i.colour == j.colour && i.iron == j.iron && i.magnet == j.magnet &&
         i.moving == j.moving && i.current == j.current && i.curve == j.curve &&
         i.conducting == j.conducting && i.conductor == j.conductor;
}

}  // namespace

int classify_contour_se() {
  ModelDrawingWork& w = drawing_work();
  const auto count = static_cast<std::size_t>(std::clamp(get_numse(), 0, kContourSuperelements));
  w.contour_keys.assign(count, 0);
  w.contour_classes.assign(count, 0);
  w.contour_kinds.assign(count, ContourKind{});
  int classes = 0;
  int se = 0;
  for (std::size_t i = 0; i < count; ++i) {
    SeFields f;
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    if (se == 0) {
      w.contour_keys.resize(i);
      w.contour_classes.resize(i);
      break;
    }
    w.contour_keys[i] = se;
    ContourKind& kind = w.contour_kinds[i];
    if (!read_kind(se, f, w, kind)) continue;
    // A superelement of class 0 stands for no region: joining it would drop a region from the
    // contour, so only classified ones are matched.
    std::size_t j = 0;
    while (j < i && (w.contour_classes[j] == 0 || !same_kind(kind, w.contour_kinds[j]))) ++j;
    w.contour_classes[i] = j < i && kind.winding < 1 ? w.contour_classes[j] : ++classes;
  }
  return classes;
}

void draw_contour(int ask) {
  if (grf::view().graphics_on == 0 || get_numse() == 0) return;
  grf::g_lwidth(kContourLineWidth);
  state().grf.flux_lines->contour_word = kContourPlotWord;
  const int classes = classify_contour_se();
  ModelDrawingWork& w = drawing_work();
  draw_se_group_outline(w.contour_keys, w.contour_classes, classes);
  grf::g_lwidth(0);
  if (ask == 0) return;
  int answer = kAnswerNo;
  choice_dialog(kSaveQuestion, kChoiceNoYes, answer);
  if (answer != kAnswerYes) return;
  // The dialog leaves its own mask on the screen, also when the file was refused or the
  // selection cancelled: the field plots' mask comes back in every case.
  (void)fem_cadex(kCadexContourExport, w.contour_keys, w.contour_classes, classes);
  msk::msknextm(kFieldPlotMask);
}

}  // namespace quelm::model
