/*
 * Writes force results to the evaluation journal, opens the matching force mask, reports error
 * codes and carries the menu's settings from one visit to the next. journ_force picks its layout
 * from the coordinate system, the frequency and the torque flag, and leaves its mark in
 * evals().journ_kind, so each call affects whether the next one prints a header. show_force_mask
 * opens the mask that force_mask_name picks and may clear the frequency in the shared control
 * state on the way. save_force_integ_ctrl must have filled the saved block before
 * rest_force_integ_ctrl can bring settings back.
 */
#include "calc/eval/force_integ_support.h"

#include "base/messages.h"
#include "msk/mask_front.h"
#include "base/control_state.h"
#include "calc/eval/eval_state.h"
#include "io/units/fortran_io.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/draw/coord_axes.h"

namespace quelm::calc {

namespace {

constexpr char kTab[] = "\t";
// Turns a value per metre into one per millimetre: 2500 N/m is written as 2.5 N/mm.
constexpr float kPerMm = 0.001f;
// The torque centre is kept in metres and written in millimetres.
constexpr float kMmPerM = 1000.0f;
constexpr int kJournalForce = 10;

}  // namespace

void journ_force(int unit, const ForceJournalLine& l, int torque_flag) {
  int co = 0;
  get_set_co_sys(1, co);
  const bool rz = co == kCoordRz;
  const bool torque = torque_flag == 1;
  const float k = kPerMm;
  const int kind = evals().journ_kind;
  // Kinds 0, 20 and 30 bring the header. Any other kind, such as the 10 stored at the end of this
  // function, gives a bare row, so a run of force lines forms one table under one header.
  const bool header = kind == 0 || kind == 20 || kind == 30;
  if (harmonic_field_freq(control()) == 0.0f) {
    if (header) {
      io::write_fmt(unit, "(A)", " ");
      if (torque) {
        io::write_fmt(unit, "(9A)", " Force1   ", " Force2    ", " ForceTotal", " Torque    ",
                      " center xo ", " center yo ");
      } else {
        io::write_fmt(unit, "(9A)", " Force1    ", " Force2    ", " ForceTotal");
      }
      if (rz) {
        io::write_fmt(unit, "(8A)", " [N]       ", " [N]       ", " [N]       ");
      } else if (torque) {
        io::write_fmt(unit, "(8A)", " [N/mm]    ", " [N/mm]    ", " [N/mm]    ", " [Nm/mm]   ",
                      " [mm]      ", " [mm]      ");
      } else {
        io::write_fmt(unit, "(8A)", " [N/mm]    ", " [N/mm]    ", " [N/mm]    ");
      }
      io::write_fmt(unit, "(A)", " ");
    }
    if (rz) {
      io::write_fmt(unit, "(3(G11.3,A1))", k * l.force[0], kTab, l.force[1], kTab, l.total, kTab);
    } else if (torque) {
      io::write_fmt(unit, "(4(G11.3,A1),2(F11.3,A1))", k * l.force[0], kTab, k * l.force[1], kTab,
                    k * l.total, kTab, k * l.torque, kTab, kMmPerM * l.centre_x, kTab,
                    kMmPerM * l.centre_y, kTab);
    } else {
      io::write_fmt(unit, "(3(G11.3,A1))", k * l.force[0], kTab, k * l.force[1], kTab,
                    k * l.total, kTab);
    }
  } else {
    if (header) {
      io::write_fmt(unit, "(A)", " ");
      if (rz) {
        io::write_fmt(unit, "(6A)", " Force1-av ", " Force2-av ", " ForceT-av ", "          ",
                      " ForceT-min", " ForceT-max");
        io::write_fmt(unit, "(6A)", " [N]       ", " [N]       ", " [N]       ", "           ",
                      " [N]       ", " [N]       ");
      } else {
        // This header does not depend on the torque flag: without torque the row below puts dashes
        // under the torque label and ends after the range, leaving the two centre columns empty.
        io::write_fmt(unit, "(8A)", " Force1-av ", " Force2-av ", " ForceT-av ", " Torque-av ",
                      " For-To-min", " For-To-max", " cent xo", " cent yo");
        io::write_fmt(unit, "(8A)", " [N/mm]    ", " [N/mm]    ", " [N/mm]    ", " [Nm/mm]   ",
                      " [N/mm]    ", " [N/mm]    ", " [mm]   ", " [mm]   ");
      }
      io::write_fmt(unit, "(A)", " ");
    }
    if (rz) {
      io::write_fmt(unit, "(3(G11.3,A1), A, 2(G11.3,A1) )", l.force[0], kTab, l.force[1], kTab,
                    l.total, kTab, "  ------   ", l.f_min, kTab, l.f_max, kTab);
    } else if (torque) {
      io::write_fmt(unit, "(6(G11.3,A1), 2(F7.2,A1))", k * l.force[0], kTab, k * l.force[1], kTab,
                    k * l.total, kTab, l.torque, kTab, k * l.f_min, kTab, k * l.f_max, kTab,
                    kMmPerM * l.centre_x, kTab, kMmPerM * l.centre_y, kTab);
    } else {
      // The dashes take the place of the torque value, so that the minimum and maximum still stand
      // under their own labels. A change to the columns here has to be made in the header as well.
      io::write_fmt(unit, "(3(G11.3,A1), A, 2(G11.3,A1) )", k * l.force[0], kTab, k * l.force[1],
                    kTab, k * l.total, kTab, "  ------   ", k * l.f_min, kTab, k * l.f_max, kTab);
    }
  }
  // Set on each call, with or without a header, so that a second call straight after this one
  // writes its row only.
  evals().journ_kind = kJournalForce;
}

std::string_view force_mask_name() {
  ControlState& c = control();
  // Both conditions count: a time-harmonic field held at frequency 0 still gets the static mask.
  if (time_harmonic_field(c) && c.field_freq != 0.0f) return "C_MFFORC";
  return "MFFORC";
}

void show_force_mask() {
  const std::string_view name = force_mask_name();
  // A static problem has no frequency, unless the field held is one it solved time-harmonically.
  // A time-harmonic problem keeps its frequency also while a static pass is held: the mask reads
  // the field held by its kind, and the refinement, which solves the problem anew, solves it at
  // that frequency.
  ControlState& c = control();
  // Clearing cannot contradict the name taken above: it happens only when no time-harmonic field
  // is held, and then the name is already "MFFORC". The change outlives this call, since the
  // frequency belongs to the shared control state.
  if (c.problem_type != kProblemMagnetodynamic && !time_harmonic_field(c)) c.field_freq = 0.0f;
  msk::open_mask(name, 0);
}

void force_integ_message(int code) {
  switch (code) {
    case 301: write_mess(" Right side vector equal zero!!Check current input >0."); break;
    case 302: write_mess("Calculation failed!! Check mesh!"); break;
    case 303: write_mess("Negative determ. occured in \"FELDEL\"check element shape!!"); break;
    case 304: write_mess("Problem too large!! Reduce mesh!D"); break;
    case 305:
      write_mess_row("Refinement process stopped: Limit reached or data-structure error REF-M");
      break;
    case 306: write_mess("ERROR IN REFINEMENT-LEVEL"); break;
    case 307: write_mess("No elements found"); break;
    case 308: write_mess("Attach magnetic curves first !!"); break;
    case 309: write_mess(" Check keys of attached magnetic curves !!"); break;
    case 310: write_mess(" Force integration not sucessful "); break;
    default: break;
  }
}

// With mode 1 `value` is output only and nothing is redrawn; with any other mode it is input and
// the drawing changes, so callers that just want to know the system must pass 1.
void get_set_co_sys(int mode, int& value) {
  if (mode == 1) {
    value = control().coord_system;
    return;
  }
  // The old axes painted over in the background colour, the new system's drawn in theirs.
  model::switch_coord_system(value);
}

// The saved reals are packed as one row: real_12 at index 0 and reals[i] at i + 1, so reals[6]
// lands at 7. The restore relies on the same shift. The three fields between them in the struct
// are not saved.
void save_force_integ_ctrl(const ForceIntegCtrl& c) {
  ForceIntegSave& s = evals().force_integ_save;
  s.ints = c.ints;
  s.reals[0] = c.real_12;
  for (std::size_t i = 0; i < c.reals.size(); ++i) s.reals[i + 1] = c.reals[i];
}

void rest_force_integ_ctrl(ForceIntegCtrl& c) {
  model::scan_se_word3();
  const ForceIntegSave& s = evals().force_integ_save;
  c.ints = s.ints;
  c.real_12 = s.reals[0];
  for (std::size_t i = 0; i < c.reals.size(); ++i) c.reals[i] = s.reals[i + 1];
  // These three come from the present model and control state rather than from the saved block, so
  // a model changed between two visits does not bring back outdated values.
  c.element_limit = model::kMaxElements;
  c.se_curve_flag = control().nonlin_flag;
  c.curves_loaded = control().ctrl_word_block.integer(model::kWordCurvesLoaded);
}

}  // namespace quelm::calc
