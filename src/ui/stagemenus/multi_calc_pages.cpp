/*
 * Shows and edits the mask pages on which a multi-position run is set up, writing the answers
 * straight into the shared run settings (mc()), machine data (machine()) and control state. The
 * movement flag, move action and pole data set in multi_variation_param decide which fields the
 * other pages show or open for input. Choice fields count their entries from 1, and the stored
 * codes are converted next to each edit. Only multi_base_value opens its own mask; the other pages
 * write to fields of the mask already on screen. The two flux region functions use no fields:
 * pick_flux_region collects points through callbacks and store_flux_region writes them to one
 * table column.
 */
#include "ui/stagemenus/multi_calc_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/multirun/entity_tests.h"
#include "calc/solver/solver_control.h"
#include "model/chains/ndchn_line.h"
#include "model/draw/coord_axes.h"
#include "model/materials/magnet_defaults.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "msk/mask_front.h"
#include "ui/stagemenus/mask_field_io.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace multi_pages_detail {

constexpr float kTwoPi = 6.2831855f;
// Displacements and angles smaller than this count as zero when the pages decide whether anything
// moves at all.
constexpr float kTiny = 1.0e-9f;
constexpr int kMessageRow = 23;
constexpr int kMessageWidth = 78;
// The limits in this text and the next are spelled out, while the checks use kMaxMovesOffered and
// kMaxCurrentSteps, so text and constant have to change together.
constexpr const char* kTooManyMoves = " Max. No. of moves <= 800 ";
constexpr const char* kTooManySteps = " No. of Current steps > 16, reduce";
constexpr const char* kFewPolePairs = "Number of pol pairs < 1";
constexpr const char* kFewPoles = "Number of pols simulated < 1";
constexpr const char* kZeroPeriod = " Period length must be greater than zero";
constexpr const char* kAdjustPeriod = "Adjust Pol pairs or period length";

// ACTION: rotate, translate, no movement.
constexpr std::string_view kActionTexts =
    "   Rotate     "
    "   Translate  "
    "   No Movement";
// Each entry above fills exactly 14 characters with its padding, and kMoveTexts cuts the list by
// this width. An entry of another length would shift the ones after it.
constexpr int kActionWidth = 14;
constexpr std::string_view kVariationTexts =
    " Range       List        L_POC-File  L_SPE-File  L_TXT-File ";
// The list entry is dashed out rather than removed, so the file entries keep positions 3 to 5 and
// the Variation codes hold for both texts.
constexpr std::string_view kVariationTextsTs =
    " Range       ----        L_POC-File  L_SPE-File  L_TXT-File ";
constexpr int kVariationWidth = 12;
// The values are the 1-based positions in kVariationTexts and are stored in variation_mode without
// conversion.
enum Variation { kRange = 1, kList, kPocFile, kSpeFile, kTxtFile };
// REGTYP and REG01 / REG02.
constexpr std::string_view kRegionTexts =
    " Winding-coil "
    " Subregion    "
    " Superelement "
    " Element      "
    " Node         "
    " Select Region";
constexpr std::string_view kFluxRegionTexts =
    " Winding-coil "
    " Subregion    "
    " Superelement "
    " Element      "
    " Flux Node    "
    " VP = 0.0     "
    " Induction    ";
// The width holds for both region lists. Their first five entries stand in the same order, which
// lets region_index serve either one; entry 6 differs between them.
constexpr int kRegionWidth = 14;
constexpr int kSelectRegionEntry = 6;
// The path options.
constexpr std::string_view kPathTexts =
    "Closed    Open      Old       New       arc       polyline  circle    pointer   keyboard  ";
constexpr int kPathWidth = 10;
// Positions in kPathTexts to which a 0-based setting is added: path_new 1 gives entry 4 (New),
// path_type 1 gives entry 7 (circle), circle_input 2 gives entry 9 (keyboard). Moving an entry in
// the list changes the stored codes.
constexpr int kOld = 3, kPolyline = 6, kCircleChoice = 7;

calc::MultiCtrl& mc() { return *state().calc.multi_ctrl; }
MachineParam& machine() { return *state().base.machine; }
bool rz() { return control().coord_system == kCoordRz; }
bool polar() { return control().coord_system == kCoordPolar; }
bool transient() { return control().problem_type == kProblemTransient; }
bool moving() { return mc().movement_flag; }

void message_row(std::string_view text) {
  // The row is blanked over its full width first, so that a short text does not leave the tail of
  // a longer one standing.
  write_mess_at(kMessageRow, 1, -kMessageWidth, "");
  if (!text.empty()) write_mess_at(kMessageRow, 1, 0, text);
}
void clear_message_row() { write_mess_at(kMessageRow, 1, -kMessageWidth, ""); }

float magnet_temp() { return control().ctrl_word_block.real(kWordMagnTemp); }
void show_magnet_data() {
  show_real_field("BTEMP", magnet_temp());
  show_real_field("BTCOF", state().model.magnet->temcoefbr);
}
void edit_magnet_data() {
  // The temperature sits in a word block and is reached by value, so a copy is edited and has to
  // be written back; the coefficient below is edited in place.
  float t = magnet_temp();
  edit_real_field("BTEMP", t);
  control().ctrl_word_block.set_real(kWordMagnTemp, t);
  edit_real_field("BTCOF", state().model.magnet->temcoefbr);
}

// The count of parallel windings is held as a float in the machine data and rounded here for the
// integer field.
int parallel_rounded() { return model::nint(machine().num_par_wdgs); }
// The pages show a single parallel winding as 0.
int parallel_shown() {
  // The counterpart is in multi_variation_param, which stores an entry below 1 as 1, so a shown 0
  // goes back as a single winding.
  const int n = parallel_rounded();
  return n == 1 ? 0 : n;
}

void show_poles() {
  show_int_field("NPOLP", machine().num_pol_pair);
  show_int_field("NPOES", machine().npols_gen);
}
void show_skew() {
  show_int_field("NSKEW", machine().nskew);
  show_real_field("SKEW", machine().skew_angle);
}

// NMOVE edited until the run can take it; `moves` in and out.
void edit_moves(int& moves) {
  edit_int_field("NMOVE", moves);
  while (moves > kMaxMovesOffered) {
    write_mess(kTooManyMoves);
    // The refused count is replaced by the limit before the field opens again, so confirming it
    // ends the loop.
    moves = kMaxMovesOffered;
    edit_int_field("NMOVE", moves);
  }
}

int edit_action(int preset, std::string_view texts = kActionTexts) {
  return edit_choice_field("ACTION", preset, texts, kActionWidth);
}
// The motion pages of the drivers offer rotation and translation only.
constexpr std::string_view kMoveTexts = kActionTexts.substr(0, 2 * kActionWidth);
void show_action(int entry) { show_choice_field("ACTION", entry, kActionTexts, kActionWidth); }

// The path options of a rotation or translation picked on the pages.
void movement_path_options(int type) {
  calc::MultiCtrl& m = mc();
  // In the coding of input_path_mode this is 1 for a circle and 0 for a polyline; the two lines
  // below mean a closed path and input by pointer.
  m.path_type = type;
  m.path_open = 0;
  m.circle_input = 1;
}

// The list index of a region kind code.
int region_index(int code) {
  // The inverse of flux_region_code for its first five entries: code 5 gives entry 3, and entry 3
  // gives 5 again. Other codes fall back to the first entry.
  switch (code) {
    case 7: return 1;
    case 6: return 2;
    case 5: return 3;
    case 1: return 4;
    case 0: return 5;
    default: return 1;
  }
}
// The kind code of a flux region's list index.
int flux_region_code(int index) {
  // The last two codes, 11 and 30, have no entry of their own in region_index, which is why
  // multi_flux_region_type tests for 30 before it calls that function.
  constexpr int codes[] = {7, 6, 5, 1, 0, 11, 30};
  return index >= 1 && index <= 7 ? codes[index - 1] : 7;
}

// Shared by motion_param and motion_param_1000.
void motion_pages(bool thousand) {
  calc::MultiCtrl& m = mc();
  MachineParam& mp = machine();
  ControlState& c = control();
  show_magnet_data();
  if (thousand) {
    if (c.coord_system != kCoordRz) {
      show_real_field("speed", mp.speed);
      show_real_field("ANGLE", m.angle);
      show_poles();
      show_real_field("SIMU", mp.arm_length);
      blank_field("SKEW");
      show_real_field("SKEW", mp.skew_angle);
      blank_int_field("NSKEW");
      show_int_field("NSKEW", mp.nskew);
    }
  } else if (c.coord_system == kCoordRz) {
    show_real_field("speed", mp.speed);
    show_real_field("ANGLE", m.angle);
  } else {
    show_real_field("ANGLE", m.angle);
    show_poles();
    show_real_field("SIMU", mp.arm_length);
    blank_int_field("NSKEW");
    show_int_field("NSKEW", mp.nskew);
    blank_field("SKEW");
    show_real_field("SKEW", mp.skew_angle);
  }
  show_real_field("speed", mp.speed);
  show_real_field("PERIOD", mp.move_period);
  show_int_field("NPARW", parallel_rounded());
  show_int_field("NSTEPS", m.nsteps);
  show_int_field("NUMFLX", m.pos_wdg_count);
  edit_moves(m.nmove);

  int choice = 0;
  switch (c.coord_system) {
    case kCoordCartesian: choice = edit_action(kMoveTranslate + 1, kMoveTexts); break;
    case kCoordPolar: choice = edit_action(kMoveRotate + 1, kMoveTexts); break;
    case kCoordRz:
      // In r-z coordinates translation is the only action, so the field is shown and not opened
      // for input.
      choice = kMoveTranslate + 1;
      show_action(choice);
      break;
    // The offered list has two entries only, so a stored action above kMoveTranslate is capped to
    // keep the preset inside it.
    default: choice = edit_action(std::min(m.move_action, kMoveTranslate) + 1, kMoveTexts); break;
  }
  m.move_action = choice - 1;

  if (m.move_action == kMoveRotate) {
    model::switch_coord_system(kCoordPolar);
    // polar() and rz() read this value, so every page shown afterwards follows the polar layout
    // once a rotation is chosen.
    c.coord_system = kCoordPolar;
    if (thousand) {
      edit_real_field("MOVEX1", m.phi_start);
    } else {
      show_real_field("MOVEX1", m.phi_start);
      m.move_range = m.phi_start;
    }
  } else {
    if (c.coord_system != kCoordRz) {
      // For a translation phi_start and range_phi hold displacements instead of angles. Here the
      // period length is proposed for the first one, replacing what was stored.
      if (!thousand) m.phi_start = mp.move_period;
      edit_real_field("MOVEX1", m.phi_start);
      edit_real_field("MOVEX2", m.range_phi);
      if (!thousand) m.move_range = std::abs(m.range_phi);
    } else {
      if (!thousand) m.range_phi = mp.move_period;
      edit_real_field("MOVEX2", m.range_phi);
      if (!thousand) m.move_range = m.range_phi;
    }
    // Without any travel the count entered above is overridden, so the run gets no moves.
    if (std::abs(m.phi_start) < kTiny && std::abs(m.range_phi) < kTiny) m.nmove = 0;
  }
  clear_message_row();
  blank_field("SKEW");
  show_real_field("SKEW", mp.skew_angle);
}

// The period of a rotation edited until it covers one pole pitch; false when the pole pairs
// were set below 1 meanwhile.
bool edit_rotation_period() {
  MachineParam& mp = machine();
  float& period = mp.move_period;
  // For a rotation multi_variation_param has already returned when there is less than one pole
  // pair, so the divisor is at least 1 here.
  period = 360.0f / static_cast<float>(mp.num_pol_pair);
  edit_real_field("PERIOD", period);
  // The first window is slightly wide so that a rounded entry passes. With 4 pole pairs the preset
  // is 90, and values from 89.75 to about 90.65 are taken without a question.
  float low = 359.0f / static_cast<float>(mp.num_pol_pair);
  while (period <= 0.0f || period < low || period > 1.01f * low) {
    if (period <= 0.0f) {
      write_mess(kZeroPeriod);
      period = 360.0f / static_cast<float>(mp.num_pol_pair);
      edit_real_field("PERIOD", period);
      continue;
    }
    message_row(kAdjustPeriod);
    // A period outside the window is taken as a wish for another pole pair count: 60 entered with
    // 4 pairs proposes 6, and once confirmed the period is set to exactly 60.
    int pairs = model::nint(360.0f / period);
    edit_int_field("NPOLP", pairs);
    if (pairs < 1) {
      write_mess(kFewPolePairs);
      mp.num_pol_pair = 0;
      clear_message_row();
      return false;
    }
    mp.num_pol_pair = pairs;
    period = 360.0f / static_cast<float>(pairs);
    edit_real_field("PERIOD", period);
    // The lower bound is now the exact pitch, so the period just computed passes if the user
    // leaves it unchanged.
    low = 360.0f / static_cast<float>(pairs);
  }
  clear_message_row();
  return true;
}

}  // namespace multi_pages_detail

// This variant also sets move_range, and it only shows the start angle of a rotation.
void motion_param() { multi_pages_detail::motion_pages(false); }

// This variant leaves move_range alone and lets the start angle of a rotation be edited.
void motion_param_1000() { multi_pages_detail::motion_pages(true); }

// Edits action, variation, machine data and period in an order where each answer decides the next
// fields. With `flag` 1 the variation mode can be edited; with 2 the step count stays at 1.
// Returns false when a pole pair count below 1 was entered; num_pol_pair is then 0 and the
// remaining fields are not reached.
bool multi_variation_param(int flag) {
  using namespace multi_pages_detail;
  calc::MultiCtrl& m = mc();
  MachineParam& mp = machine();
  ControlState& c = control();
  // Read before the next line replaces the stored action by the one that suits the coordinate
  // system; otherwise the preset "No Movement" would be lost.
  const bool was_still = m.move_action == kMoveNone;
  m.move_action = polar() ? kMoveRotate : kMoveTranslate;
  show_action(was_still ? 3 : m.move_action + 1);
  const int choice = edit_action(was_still ? 3 : m.move_action + 1);
  m.movement_flag = true;
  m.move_action = choice - 1;
  if (choice == 3) {
    m.movement_flag = false;
    m.move_action = kMoveNone;
  } else if (m.move_action == kMoveRotate) {
    model::switch_coord_system(kCoordPolar);
    c.coord_system = kCoordPolar;
    movement_path_options(1);
  } else {
    movement_path_options(1);
  }

  show_real_field("CURFAC", m.base_value);
  // A stored list is never the preset, and without movement the preset is the POC file. With a
  // `flag` other than 1 the list branch below is therefore not entered.
  if (m.variation_mode == kList) m.variation_mode = kRange;
  if (!moving()) m.variation_mode = kPocFile;
  show_choice_field("VARMOD", m.variation_mode, kVariationTexts, kVariationWidth);
  if (flag == 1) {
    m.variation_mode = edit_choice_field(
        "VARMOD", m.variation_mode, transient() ? kVariationTextsTs : kVariationTexts,
        kVariationWidth);
    // The dashed entry can still come back as position 2 and is treated as a range.
    if (transient() && m.variation_mode == kList) m.variation_mode = kRange;
  }

  if (m.variation_mode == kList) {
    edit_int_field("NUMVAL", m.nsteps);
    // The count has to be within the limit before the loop below uses it to index `currents`.
    while (m.nsteps > kMaxCurrentSteps) {
      write_mess(kTooManySteps);
      edit_int_field("NUMVAL", m.nsteps);
    }
    for (int k = 1; k <= m.nsteps; ++k) {
      float& factor = m.currents[static_cast<std::size_t>(k - 1)];
      show_int_field("K", k);
      float percent = factor * 100.0f;
      edit_real_field("IK", percent);
      factor = percent / 100.0f;
      // The factor just entered becomes the preset of the next step and replaces the one stored
      // there: after 50 percent for step 1, step 2 also opens with 50. The test keeps the write
      // inside the array at the last step.
      if (k < kMaxCurrentSteps) m.currents[static_cast<std::size_t>(k)] = factor;
    }
    show_int_field("NUMREG", m.source_count);
  } else {
    float first = m.first_cur * 100.0f, last = m.last_cur * 100.0f;
    // In a transient problem with the excitation from a file, both ends are held at 100 percent
    // and only shown.
    const bool fixed = transient() && m.variation_mode != kRange;
    if (fixed) first = last = 100.0f;
    show_real_field("ISTART", first);
    show_real_field("IEND", last);
    if (!fixed) {
      edit_real_field("ISTART", first);
      edit_real_field("IEND", last);
    }
    // The step count starts again from 1 on each call. It can be raised only outside transient
    // problems and with a `flag` other than 2.
    m.nsteps = 1;
    show_int_field("NSTEPS", m.nsteps);
    if (flag != 2 && !transient()) edit_int_field("NSTEPS", m.nsteps);
    m.first_cur = first / 100.0f;
    m.last_cur = last / 100.0f;
    while (m.nsteps > kMaxCurrentSteps) {
      write_mess(kTooManySteps);
      edit_int_field("NSTEPS", m.nsteps);
    }
  }

  edit_magnet_data();
  if (!rz()) edit_real_field("SIMU", mp.arm_length);
  show_int_field("NPARW", parallel_shown());

  if (moving()) {
    int parallel = parallel_shown();
    edit_int_field("NPARW", parallel);
    mp.num_par_wdgs = static_cast<float>(parallel < 1 ? 1 : parallel);
    show_poles();
    show_real_field("ANGLE", m.angle);
    if (m.move_action == kMoveTranslate) {
      // A translation has no pole pitch, so the pole data are set to neutral values. The 360 for
      // the period is a preset that is edited further down unless the problem is transient.
      mp.num_pol_pair = 1;
      mp.npols_gen = 1;
      mp.move_period = 360.0f;
      show_int_field("NPOLP", 1);
    } else {
      edit_int_field("NPOLP", mp.num_pol_pair);
      if (mp.num_pol_pair < 1) {
        write_mess(kFewPolePairs);
        mp.num_pol_pair = 0;
        return false;
      }
      edit_int_field("NPOES", mp.npols_gen);
      while (mp.npols_gen < 1) {
        write_mess(kFewPoles);
        edit_int_field("NPOES", mp.npols_gen);
      }
    }
  }

  edit_real_field("speed", mp.speed);
  if (moving() && m.move_action == kMoveRotate) {
    // Electrical angular frequency from revolutions per minute: 1500 with 2 pole pairs gives 2 pi
    // * 1500 * 2 / 60, about 314 per second.
    mp.omega = mp.speed * kTwoPi * static_cast<float>(mp.num_pol_pair) / 60.0f;
  } else if (!moving()) {
    show_real_field("PERIOD", mp.speed > 0.0f ? 1.0f / mp.speed : 0.0f);
    mp.num_pol_pair = 1;
    mp.npols_gen = 2;
    edit_moves(m.nmove);
    // Without movement this field carries the total simulation time, as the prompt in
    // multi_move_param says, and the stored period is proposed for it.
    m.phi_start = mp.move_period;
    edit_real_field("MOVEX1", m.phi_start);
  }

  if (!transient() && moving()) {
    if (m.move_action == kMoveTranslate) {
      edit_real_field("PERIOD", mp.move_period);
      if (mp.move_period > 0.0f) mp.omega = kTwoPi * mp.speed / mp.move_period;
    } else {
      // The period edit can change the pole pair count, so omega is worked out again from the
      // final period. For 1500 and a period of 180 the result is again about 314.
      if (!edit_rotation_period()) return false;
      if (mp.move_period > 0.0f)
        mp.omega = kTwoPi * mp.speed * 360.0f / mp.move_period / 60.0f;
    }
  }

  // The skew does not apply in r-z coordinates; it is zeroed so that values from an earlier model
  // do not reach the run.
  if (rz()) {
    mp.skew_angle = 0.0f;
    mp.nskew = 0;
    show_real_field("SKEW", 0.0f);
    show_int_field("NSKEW", 0);
  }
  if (!(transient() && moving())) edit_real_field("ANGLE", m.angle);
  if (!transient() && !rz() && moving()) {
    edit_real_field("SKEW", mp.skew_angle);
    edit_int_field("NSKEW", mp.nskew);
  }
  return true;
}

void multi_base_value(int subregion_type) {
  using namespace multi_pages_detail;
  calc::MultiCtrl& m = mc();
  MachineParam& mp = machine();
  const char* page = "MFMULTI";
  switch (subregion_type) {
    case 6: page = "MFMULTMAS"; break;
    case 2: page = rz() ? "MFMULFLZ" : "MFMULTFL"; break;
    case 4: page = rz() ? "MFMULVOZ" : "MFMULTVO"; break;
    default: page = rz() ? "MFMULT_Z" : "MFMULTI"; break;
  }
  msk::open_mask(page, 0);
  show_choice_field("REGTYP", region_index(m.source_kind), kRegionTexts, kRegionWidth);
  show_real_field("CURFAC", m.base_value);
  // For type 6 the base value is only shown; every other type lets the user change it.
  if (subregion_type != 6) edit_real_field("CURFAC", m.base_value);
  show_int_field("NSTEPS", m.nsteps);
  show_magnet_data();
  if (rz()) {
    show_real_field("speed", mp.speed);
  } else {
    show_real_field("SIMU", mp.arm_length);
    show_poles();
    show_int_field("NPARW", parallel_shown());
  }
  show_real_field("speed", mp.speed);
  show_real_field("PERIOD", mp.move_period);
  show_real_field("ANGLE", m.angle);
  if (!rz()) show_skew();
  show_int_field("NUMREG", m.source_count);
}

void multi_flux_count(int& numflx) {
  using namespace multi_pages_detail;
  calc::MultiCtrl& m = mc();
  MachineParam& mp = machine();
  // The action is derived anew from the coordinate system even when nothing moves, so the movement
  // flag has to be asked as well, as the next line does for entry 3.
  m.move_action = polar() ? kMoveRotate : kMoveTranslate;
  show_action(moving() ? m.move_action + 1 : 3);
  show_magnet_data();
  if (rz()) {
    show_real_field("speed", mp.speed);
  } else {
    show_real_field("ANGLE", m.angle);
    if (moving()) {
      show_poles();
      show_real_field("SIMU", mp.arm_length);
      show_skew();
    }
  }
  show_real_field("speed", mp.speed);
  const bool rotate_still = m.move_action == kMoveRotate && !moving();
  show_real_field("PERIOD", rotate_still ? (mp.speed > 0.0f ? 1000.0f / mp.speed : 0.0f)
                                         : mp.move_period);
  show_int_field("NPARW", parallel_shown());
  // The run holds the fluxes of the source regions and the additional ones in its columns.
  const int room = kMaxResultColumns - m.source_count;
  for (;;) {
    edit_int_field("NUMFLX", numflx);
    show_int_field("NMOVE", m.nmove);
    if (numflx <= room) break;
    write_mess(" Max. No. of fluxes: sources + additional <= 50 ");
  }
}

void multi_flux_region_type(int& first_code, int& second_code, int numflx, int nsteps) {
  using namespace multi_pages_detail;
  clear_message_row();
  write_mess_at(kMessageRow, 1, 0, "- Select type of first region:");
  show_int_field("NUMFLX", numflx);
  show_int_field("NSTEPS", nsteps);
  // Induction is stored as the pair 1 and 30, so the second code is tested first; the first code
  // alone would read as Element.
  int first = second_code == 30 ? 7 : region_index(first_code);
  first = edit_choice_field("REG01", first, kFluxRegionTexts, kRegionWidth);
  first_code = flux_region_code(first);
  int second = 0;
  if (first == 7) {
    first_code = 1;
    second = 7;
    show_choice_field("REG02", second, kFluxRegionTexts, kRegionWidth);
  } else if (first <= 3) {
    second = 6;
    show_choice_field("REG02", second, kFluxRegionTexts, kRegionWidth);
  } else {
    message_row(" - Select type of second region:");
    // The second region is preset to the kind of the first, the usual case of a flux between two
    // like points.
    second = edit_choice_field("REG02", first, kFluxRegionTexts, kRegionWidth);
  }
  second_code = flux_region_code(second);
}

// Returns false as soon as `point` or `again` gives up; `picked` may then hold the first region
// only and is not complete.
bool pick_flux_region(int first, int second,
                      const std::function<bool(float& x, float& y, int& key)>& point,
                      const std::function<bool()>& again, FluxRegionPick& picked) {
  picked = FluxRegionPick{};
  // Two points are asked for only when both kinds are at most kSrcElement; otherwise one point is
  // enough and the second kind is kept as it was passed in.
  picked.pair = first <= calc::kSrcElement && second <= calc::kSrcElement;
  picked.kind = {first, second};
  for (std::size_t p = 0; p < (picked.pair ? 2u : 1u); ++p) {
    for (;;) {
      float x = 0.0f, y = 0.0f;
      int key = 0;
      if (!point(x, y, key)) return false;
      const calc::RegionPick pick = calc::pick_region_at_point(x, y, key, picked.kind[p]);
      if (pick.error == 0) {
        // The kind found at the point replaces the requested one, and the key is kept without its
        // sign.
        picked.kind[p] = pick.kind;
        picked.key[p] = std::abs(pick.key);
        picked.x[p] = x;
        picked.y[p] = y;
        break;
      }
      // A failed pick repeats the same point, so a first region already found is kept.
      if (!again()) return false;
    }
  }
  return true;
}

void store_flux_region(calc::MultiWdgTab& w, std::size_t at, const FluxRegionPick& picked,
                       bool repeat_single) {
  // For a single pick `repeat_single` copies the first point into the second slot; otherwise that
  // slot gets the second coordinates as they stand in `picked`.
  const bool second = picked.pair || !repeat_single;
  w.flux_kind[at] = picked.kind[0];
  w.flux_key[at] = picked.key[0];
  w.flux_kind2[at] = picked.kind[1];
  w.flux_key2[at] = picked.key[1];
  w.pt_x[at] = picked.x[0];
  w.pt_y[at] = picked.y[0];
  w.pt_x0[at] = second ? picked.x[1] : picked.x[0];
  w.pt_y0[at] = second ? picked.y[1] : picked.y[0];
}

void multi_show_param() {
  using namespace multi_pages_detail;
  calc::MultiCtrl& m = mc();
  MachineParam& mp = machine();
  show_int_field("NSTEPS", m.nsteps);
  show_magnet_data();
  if (rz()) {
    show_real_field("speed", mp.speed);
  } else {
    show_real_field("ANGLE", m.angle);
    show_poles();
    show_real_field("SIMU", mp.arm_length);
    show_skew();
  }
  show_int_field("NPARW", parallel_shown());
  show_real_field("speed", mp.speed);
  show_real_field("PERIOD", mp.move_period);
  show_choice_field("REGTYP", kSelectRegionEntry, kRegionTexts, kRegionWidth);
}

void multi_show_variation() {
  using namespace multi_pages_detail;
  calc::MultiCtrl& m = mc();
  MachineParam& mp = machine();
  show_magnet_data();
  if (rz()) show_real_field("speed", mp.speed);
  show_real_field("speed", mp.speed);
  show_real_field("PERIOD", moving() ? mp.move_period
                                     : (mp.speed > 0.0f ? 1000.0f / mp.speed : 0.0f));
  show_choice_field("VARMOD", m.variation_mode, kVariationTexts, kVariationWidth);
  if (!rz()) show_real_field("SIMU", mp.arm_length);
  show_real_field("ANGLE", m.angle);
  if (!rz() && moving()) {
    show_int_field("NPOLP", mp.num_pol_pair);
    show_skew();
    show_int_field("NSTEPS", m.nsteps);
    show_int_field("NPOES", mp.npols_gen);
  }
  show_int_field("NPARW", parallel_shown());
  show_real_field("CURFAC", m.base_value);
  // These two modes have one factor per step, so the count and the last factor are shown; the
  // other modes are described by their first and last factor.
  if (m.variation_mode == kList || m.variation_mode == kTxtFile) {
    show_int_field("NUMVAL", m.nsteps);
    show_int_field("K", m.nsteps);
    // Kept between 1 and the array limit, so the index is valid even while nsteps is 0.
    const int k = std::max(1, std::min(m.nsteps, kMaxCurrentSteps));
    show_real_field("IK", m.currents[static_cast<std::size_t>(k - 1)] * 100.0f);
  } else {
    show_real_field("ISTART", m.first_cur * 100.0f);
    show_real_field("IEND", m.last_cur * 100.0f);
    show_int_field("NSTEPS", m.nsteps);
  }
  show_int_field("NUMREG", m.source_count);
}

void multi_move_param() {
  using namespace multi_pages_detail;
  calc::MultiCtrl& m = mc();
  MachineParam& mp = machine();
  ControlState& c = control();
  if (moving()) {
    show_action(m.move_action + 1);
    show_magnet_data();
    if (rz()) {
      show_real_field("speed", mp.speed);
    } else {
      show_real_field("ANGLE", m.angle);
      show_poles();
      show_real_field("SIMU", mp.arm_length);
      show_skew();
    }
    show_real_field("speed", mp.speed);
    show_real_field("PERIOD", mp.move_period);
    show_int_field("NPARW", parallel_shown());
    show_int_field("NSTEPS", m.nsteps);
    show_int_field("NUMFLX", m.pos_wdg_count);
    edit_moves(m.nmove);
  }
  if (moving() && m.move_action == kMoveRotate) {
    model::switch_coord_system(kCoordPolar);
    c.coord_system = kCoordPolar;
    // X1 is the angle of the first position, X2 the angle the rotation ends at (the run
    // steps from X1 to X2); without a rotation yet one pole pitch from the start is proposed.
    if (std::abs(m.range_phi - m.phi_start) < kTiny)
      m.range_phi = m.phi_start + 360.0f / static_cast<float>(std::max(mp.num_pol_pair, 1));
    message_row("Input angle of total rotation [Degr]");
    edit_real_field("MOVEX1", m.phi_start);
    edit_real_field("MOVEX2", m.range_phi);
    const float travel = std::abs(m.range_phi - m.phi_start);
    // A step size set for the solver takes precedence over the move count entered above: a travel
    // of 30 with a step of 0.5 gives 60 moves, capped at the limit.
    const float step = state().calc.fe_contr->st_size_move;
    if (step != 0.0f) {
      m.nmove = std::min(kMaxMovesOffered, model::nint(travel / std::abs(step)));
      show_int_field("NMOVE", m.nmove);
    }
    if (travel < kTiny) m.nmove = 0;
  } else if (moving()) {
    if (!rz()) {
      message_row("Input tot.displacement[mm]: D_X, D_Y");
      edit_real_field("MOVEX1", m.phi_start);
      edit_real_field("MOVEX2", m.range_phi);
      if (std::abs(m.phi_start) < kTiny && std::abs(m.range_phi) < kTiny) m.nmove = 0;
    } else {
      message_row("Input zero and tot.displacement[mm]: D_Z0, D_Z");
      edit_real_field("MOVEX1", m.move_offset);
      // Along z the period length is proposed as the travel, while the zero position goes into
      // move_offset. phi_start is cleared because there is no second displacement component.
      m.range_phi = mp.move_period;
      edit_real_field("MOVEX2", m.range_phi);
      m.phi_start = 0.0f;
      if (std::abs(m.range_phi) < kTiny) m.nmove = 0;
    }
  } else {
    message_row("Input tot. simulation time [s]: D_X");
    m.phi_start = mp.move_period;
    if (polar()) {
      model::draw_coord_axes(1, 0, 0);
      // A still model in polar coordinates gets a circle as its path, any other a polyline.
      movement_path_options(1);
    } else {
      movement_path_options(0);
    }
  }
  clear_message_row();
}

// Works out the path options for a force path. `kind` 1 or -1 means a path that is always closed,
// a negative `kind` only shows the settings, and without points the path is always new.
void input_path_mode(int kind, int point_count) {
  using namespace multi_pages_detail;
  calc::MultiCtrl& m = mc();
  m.path_new = point_count == 0 ? 1 : 0;
  show_int_field("NSTEPS", m.nsteps);
  show_real_field("CURFAC", m.base_value);
  show_int_field("NUMREG", m.source_count);
  show_choice_field("OLDNEW", m.path_new + kOld, kPathTexts, kPathWidth);
  const bool closed_kind = std::abs(kind) == 1;
  show_choice_field("OPNCLO", closed_kind ? 1 : m.path_open + 1, kPathTexts, kPathWidth);
  const bool closed = closed_kind || m.path_open == 0;
  show_choice_field(closed ? "POLTCI" : "POLTAR", m.path_type + kPolyline, kPathTexts,
                    kPathWidth);
  if (m.path_type == 1)
    show_choice_field("CIRINP", m.circle_input + kCircleChoice, kPathTexts, kPathWidth);
  if (kind < 0) return;
  // Only kind 0 with points present asks whether to keep the old path; keeping it leaves all other
  // options as they are. Other kinds keep existing points without asking.
  if (point_count > 0 && kind == 0) {
    m.path_new =
        edit_choice_field("OLDNEW", m.path_new + kOld, kPathTexts, kPathWidth) - kOld;
    if (m.path_new == 0) return;
  } else if (m.path_new == 0) {
    return;
  }
  if (kind == 0)
    m.path_open = edit_choice_field("OPNCLO", m.path_open + 1, kPathTexts, kPathWidth) - 1;
  if (closed_kind || m.path_open == 0) {
    const int preset = m.path_type == 1 ? kCircleChoice : kPolyline;
    m.path_type = edit_choice_field("POLTCI", preset, kPathTexts, kPathWidth) - kPolyline;
  } else {
    // "arc" stands one place before "polyline", so it is stored as -1, next to 0 for a polyline
    // and 1 for a circle.
    m.path_type = edit_choice_field("POLTAR", kPolyline, kPathTexts, kPathWidth) - kPolyline;
  }
  // A polyline needs no further answer, while an arc (-1) and a circle (1) go on to the choice of
  // pointer or keyboard input.
  if (m.path_type == 0) return;
  m.circle_input =
      edit_choice_field("CIRINP", m.circle_input + kCircleChoice, kPathTexts, kPathWidth) -
      kCircleChoice;
}

}  // namespace quelm::ui
