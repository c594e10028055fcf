// The motion of the interactive identifications once their operating data stand: the path words
// of both dialogues by the co-ordinate system, and each run's steps around its motion mask
// (MFMULTI): the identification current in every winding, the flux columns and the current
// source, the range the mask starts from, the positions, angular frequency and skew sections
// after it, the Ld-Lq macro's parameter record and the radius after the run. The dialogues
// (ui/identdialog/ldlq_motion_run, psid_psiq_ident) show the masks and pick the path between
// these steps.
#pragma once

#include <span>

namespace quelm::calc {

// The path settings by co-ordinate system: a polar model takes a circle (a new one when none
// was set), an x-y model a new polyline.
void ident_path_settings();

// Every winding of the run carries the identification current `current` (peak); the motion
// words are cleared for the mask. Returns the number of windings of the run.
int ldlq_motion_currents(float current);

// The run's windings as the flux columns of the position table (as many as it holds), the path
// words, and the current source of the identification (the shapes of the current file, 0 to 1
// per unit).
void ldlq_motion_columns(int windings);

// The range the motion mask starts from: one movement period (a model in r-z co-ordinates
// starts at the period with no range). A replayed dialogue whose last path had no radius
// clears the radius, so that the log defines the path again.
void ldlq_motion_range(bool replaying);

// After the motion mask: the positions capped, the co-ordinate system of a rotating machine,
// the electrical angular frequency and the field (loss) frequency from the speed, the skew
// sections per position. True for a linear machine.
bool ldlq_motion_words();

// The mask's values (`values`, their label lines from the catalogue) and the speed into the
// parameter record of the macro at (group, entry).
void ldlq_store_macro_values(int group, int entry, std::span<const float> values, float speed);

// After the run of a rotating machine whose dialogue was replayed or recorded (`from_log`), the
// radius is cleared so that the next dialogue defines the path again from the log.
void ldlq_motion_end(bool linear, bool from_log);

// The Psid-Psiq run's motion: before its mask the motion words cleared (the operating-data
// mask has set the run's speed); on the mask the path settings and the current source (the shapes of the current
// file); the range of one movement period (a replayed dialogue whose last path had no radius
// clears the radius); after the mask the positions capped, a rotation over one period, a
// translation over one period along each direction (x range, y start word) the mask left
// non-zero and not along one it cleared, the electrical angular frequency and the field (loss)
// frequency, the skew sections of a skewed machine.
void psid_motion_start();
void psid_motion_sources();
void psid_motion_range(bool replaying);
void psid_motion_words(bool linear);

}  // namespace quelm::calc
