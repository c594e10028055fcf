/*
 * Asks the current direction of coil sides and stores it in their subregion records. A direction
 * has two forms, the stored one and the one shown on the drawing, and conv_wdg_dir turns one into
 * the other (mode 1 to shown, mode 2 to stored). Each step highlights the coil side, draws its
 * mark, asks, writes the record, and then draws the side again in the winding colour with its new
 * mark. The two change functions at the end also set the current densities of the winding, which
 * the walks themselves do not.
 */
#include "ui/windings/coil_side_polarity.h"

#include <cstdint>
#include <string>
#include <vector>

#include "model/db/db_access.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/db/model_db.h"
#include "model/windings/wdg_edit_services.h"
#include "model/windings/winding_data.h"
#include "msk/mask_front.h"

namespace quelm::ui {

namespace coil_side_polarity_detail {

constexpr const char* kQuestion = "Current direction in white region ?";
// Three entries of 11 characters each, as kChoiceWidth says. A changed text must keep its padding,
// or the entries after it are cut in the wrong place.
constexpr const char* kChoices = " OUT        IN         Correct   ";
constexpr int kChoiceWidth = 11;
constexpr std::size_t kMaxCoilSides = 1000;

int winding_colour(int key) {
  model::WbFields w;
  int k = key;
  model::read_wb(model::kByKey, k, w);
  return w.col;
}

int stored_dir(int sr) {
  model::SrFields s;
  int k = sr;
  model::read_sr(model::kByKey, k, s);
  return s.curdir;
}

int shown_dir(int stored) {
  int shown = 0;
  model::conv_wdg_dir(1, shown, stored);
  return shown;
}

// The direction is read from the record again, so a new one must be stored before this call.
void mark(int sr, int key) { model::draw_sr_polarization(sr, shown_dir(stored_dir(sr)), key); }

}  // namespace coil_side_polarity_detail

namespace pol = coil_side_polarity_detail;

void wdg_polarity_prompt(int& stored_dir, int& answer) {
  msk::ask_choice(pol::kQuestion, pol::kChoices, pol::kChoiceWidth, answer);
  // Correct returns before the conversion, so the caller's stored direction is untouched and can
  // be written back as it is.
  if (answer >= kAnswerCorrect) return;
  int shown = answer == kAnswerOut ? -1 : answer == kAnswerIn ? 1 : 0;
  model::conv_wdg_dir(2, shown, stored_dir);
}

void def_wdg_polarity(int key, int flag) {
  if (key == 0) return;
  std::vector<std::int32_t> sides;
  model::get_wb_sr_list(key, sides);
  // Coil sides beyond the first 1000 are not asked and keep their direction.
  if (sides.size() > pol::kMaxCoilSides) sides.resize(pol::kMaxCoilSides);
  const int colour = pol::winding_colour(key);
  // The highlight must differ from the winding colour to be seen: 7, or 3 in a winding of colour
  // 7. After the first answer it is 8, or 7 in a winding of colour 8.
  int highlight = colour == 7 ? 3 : 7;
  int proposal = 0;
  int previous = -1;
  std::size_t i = 0;
  while (i < sides.size()) {
    const int sr = sides[i];
    model::draw_sr_fill(sr, highlight);
    int d = pol::stored_dir(sr);
    model::draw_sr_polarization(sr, pol::shown_dir(d), key);
    // The proposal comes from the record at the first coil side and otherwise from the alternation
    // below: a first side shown as -1 gives OUT, IN, OUT. With flag 1 the record is used again
    // whenever it differs from the direction last stored.
    if (proposal == 0 || (flag == 1 && d != previous)) {
      proposal = pol::shown_dir(d) == -1 ? kAnswerOut : kAnswerIn;
    }
    int answer = proposal;
    wdg_polarity_prompt(d, answer);
    // At the first coil side there is nothing to go back to: Correct falls through, and the
    // unchanged direction is stored again.
    if (answer == kAnswerCorrect && i > 0) {
      // The coil side before is asked again.
      model::draw_sr_fill(sr, colour);
      --i;
      continue;
    }
    model::change_sr(sr, [&](model::SrFields& s) { s.curdir = d; });
    model::draw_sr_fill(sr, colour);
    pol::mark(sr, key);
    previous = d;
    highlight = colour == 8 ? 7 : 8;
    ++i;
    proposal = proposal == kAnswerOut ? kAnswerIn : kAnswerOut;
  }
}

void def_wdg_polarity_all(int key) { def_wdg_polarity(key, 0); }

void check_wdg_dirs(int key, int& status, std::string& message) {
  status = 0;
  message.clear();
  if (key == 0) return;
  // Checked before the winding is read or drawn, so a wrong key has no effect on the drawing.
  if (!model::db().wb_table.in_use(key)) {
    status = 1;
    message = std::string(model::kWdgKeyNotExistMsg);
    return;
  }
  std::vector<std::int32_t> sides;
  model::get_wb_sr(key, sides);
  const int colour = pol::winding_colour(key);
  const int highlight = colour == 7 ? 3 : 7;
  std::size_t i = 0;
  while (i < sides.size()) {
    const int sr = sides[i];
    model::draw_sr_fill(sr, highlight);
    int d = pol::stored_dir(sr);
    model::draw_sr_polarization(sr, pol::shown_dir(d), key);
    // Shown -1 proposes OUT and everything else IN, so a coil side without a direction (0) becomes
    // IN when the proposal is accepted.
    int answer = pol::shown_dir(d) == -1 ? kAnswerOut : kAnswerIn;
    wdg_polarity_prompt(d, answer);
    if (answer == kAnswerCorrect && i > 0) {
      // The coil side before is asked again; this one keeps its direction.
      model::draw_sr_fill(sr, colour);
      --i;
      continue;
    }
    model::change_sr(sr, [&](model::SrFields& s) { s.curdir = d; });
    model::draw_sr_fill(sr, colour);
    pol::mark(sr, key);
    ++i;
  }
}

void def_coil_side_polarity(int key, int sr) {
  if (sr == 0) return;
  const int colour = pol::winding_colour(key);
  model::draw_sr_fill(sr, colour == 7 ? 3 : 7);
  int d = pol::stored_dir(sr);
  model::draw_sr_polarization(sr, pol::shown_dir(d), key);
  int answer = pol::shown_dir(d) == -1 ? kAnswerOut : kAnswerIn;
  wdg_polarity_prompt(d, answer);
  model::change_sr(sr, [&](model::SrFields& s) { s.curdir = d; });
  model::draw_sr_fill(sr, colour);
  pol::mark(sr, key);
}

void change_coil_side_polarity(int key, int sr) {
  def_coil_side_polarity(key, sr);
  // The densities are set after the direction has been stored, so that they are worked out with
  // the new record.
  model::set_wdg_curdens(key, 1);
  model::draw_wdg_polarization(key);
}

void change_wdg_polarity(int key) {
  def_wdg_polarity_all(key);
  model::set_wdg_curdens(key, 1);
  model::draw_wdg_polarization(key);
}

}  // namespace quelm::ui
