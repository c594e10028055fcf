// The rotor identification: after its Ld/Lq step, for every field order of the air gap and
// for the d and then the q axis, the rotor excited by a fictitious stator winding of that
// order over a series of frequencies, the rotor impedance from the air-gap response and a
// ladder network of R-L branches fitted to it, written to "<model>.REL".
//
// Angles are radians (electrical unless said otherwise; the air-gap ring's angles mechanical,
// orders counting periods round the whole circumference, the main field of order p);
// inductances H per mm of iron length. German texts spell umlauts ae, oe, ue; the degree sign is
// one Latin-1 byte.
//
// Three things keep the frequency runs meaningful on a real model:
//   - the conductivity of each conductor is taken at the start of `prep_rotid_model`: setting
//     the winding currents to 0 clears it on every winding's superelements, and damper bars are
//     windings;
//   - the first coil side of the fictitious winding goes to the image of its axis inside the
//     modelled sector (`rotid_angle_in_sector`): an axis one pole pitch away lies outside a
//     one-pole model, and the sector's periodicity repeats the field there;
//   - `calc_fdf` takes the main inductance by its magnitude: the inductance definitions may
//     leave it negative, which would make every branch resistance negative.
// The winding generator removes every winding when it lays the fictitious one, so in the AC
// runs the conductors are plain conducting regions (bars joined by ideal end rings). After an
// order's q axis the windings the generator laid for it are deleted by their keys as it made
// them (`del_fict_windings`): they start at key 1, over the model's own keys.
//
// The main inductances per order come from the mechanical-order analysis of the unit currents'
// ring potential (calc/eval's `calc_airgap_harmonics_mech`); on examples/salient_pole.qsl (one
// pole pitch) the main field gives Lhd = 0.96 Ld, Lhq = 0.94 Lq, the rest the stator leakage.
// The OW2 file holds the radial flux density of each mechanical order nu, nu |A_nu| / r of the
// ring potential's wave A_nu cos(nu phi): there the main field (order 2) is 3.75e-3 T per ampere
// of the d-axis unit current, 2.57e-3 T per ampere of the q-axis one and 0.938 T from the
// rotor's excitation; on the frozen permeabilities the rotor's field and 141 A of q current add
// up to the working point's fundamental Bp = 0.867 T of the protocol (the electrical analysis).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/ident/rotor/rotid_ldlq_step.h"
#include "calc/ident/rotor/rotid_model_prep.h"
#include "calc/ident/rotor/rotid_order_gap.h"

namespace quelm::calc {

// The run record: largest number of ladder branches, frequencies, two control words (2, 1:
// the Ld/Lq step always first, its mode), the spacing (1 logarithmic, else linear) and the
// damper bars on the circumference (0: solid conducting pole parts).
struct RotidRunRec {
  std::int32_t n_kettenleiter = 0;
  std::int32_t n_freq = 0;
  std::int32_t control = 2;
  std::int32_t mode = 1;
  std::int32_t type_scaling = 1;
  std::int32_t n3 = 0;
};

// Frequency range (Hz).
struct RotidFreqRec {
  float start = 0.0f;
  float end = 0.0f;
};

// Most conductor points and ladder branches.
inline constexpr int kRotidMaxPoints = 100;

// The conductor points of the salient-pole rotor the model was built from: with bars n3 >= 1
// the first nint(0.5 ((P n3) div p)) bar seeds, else 20 P pole-face points (P poles in the
// model, p pole pairs). Empty without a salient-pole model of this run.
void rotid_conductor_points(int n3, int poles_model, int pole_pairs, std::vector<float>& xc,
                            std::vector<float>& yc);

// One axis of a field order as the run takes it: the axis (1 d, 2 q), the order's number in
// `nu_order` (1-based), the largest number of ladder branches, the unit of "<model>.REL" (0
// none) and the progress file.
struct RotidAxisRun {
  int axis = 1;
  int order_index = 1;
  int n_kettenleiter = 0;
  int unit = 0;
  std::string progress;
};

// The frequency runs of one axis of the order whose ring `setup_order_gap` laid: the
// fictitious winding generated on the axis, the AC solutions over the frequencies `f` (Hz)
// into the axis's response file, the rotor impedances and, with two branches or more, the
// ladder network into the result file; two progress steps. Returns 0, or the generator's
// status when it laid no winding: the axis is then not solved (no response file, no impedance,
// no ladder network; its progress steps counted) and the message line says " Ordnung <nu>,
// D-Achse nicht berechnet, keine fiktive Wicklung: <the generator's complaint>" (Q-Achse).
// A solution that fails part-way (or a response file not written) leaves the axis out the same
// way, with its status returned: " Ordnung <nu>, D-Achse nicht berechnet, Feldberechnung bei
// <f> Hz (Frequenz <k> von <n>) fehlgeschlagen, Status <s>" ("Antwortdatei nicht geschrieben bei
// .."); the frequencies before it are not fitted as if they were the range asked for.
// A block of the result that gets no ladder table says why in its place: "Nicht berechnet,
// <why>" as on the message line, or, for a response no network was fitted to (fewer than two
// branches asked for, or none within the last tolerance), "Keine Anpassung, <why>" with the
// line " Ordnung <nu>, D-Achse ohne Kettenleiter, <why>".
[[nodiscard]] int rotid_axis_run(RotidGapRec& gap, RotidFictWinding& winding, const RotidAxisRun& run,
                                 const std::vector<double>& f);

// One field order as the run takes it: its number in `nu_order` (1-based), the largest number
// of ladder branches, the unit of "<model>.REL" (0 none) and the progress file.
struct RotidOrderRun {
  int order_index = 1;
  int n_kettenleiter = 0;
  int unit = 0;
  std::string progress;
};

// What `rotid_order_run` returns for an order it leaves out (beyond the air-gap analysis, or
// not carried by the modelled sector).
inline constexpr int kRotidOrderNotCarried = 2;

// The frequency runs of one field order, after its heading in the result file: the order's
// ring and fictitious winding laid out (`setup_order_gap`, a complaint of the ring's build on
// the message line), then "D-Achse" and "Q-Achse" each with the runs of that axis
// (`rotid_axis_run`), and the windings laid for the order deleted. Returns 0, or the status of
// a ring not laid: kStatusModelLimit (db_room.h) when the tables had no room for it,
// kRotidRingNotBuilt (rotid_ac_step.h) when the gap record cannot hold one; nothing solved
// then, both axis blocks with "Nicht berechnet, <the refusal>; die weiteren Ordnungen werden
// nicht berechnet". An order whose wave the sector's edges do not carry
// (`rotid_order_carried`, the sector's kind by `rotid_sector_antiperiodic`) is not solved:
// no ring, no winding, no response; the message line says " Ordnung <nu> nicht berechnet, im
// Modell nicht darstellbar: " and why, both axis blocks say "Nicht berechnet, " and the same
// in place of a ladder table, the
// progress counts the order's steps as done, and kRotidOrderNotCarried is returned. An order
// above the highest the Ld/Lq step's air-gap analysis gives (kAirgapMaxOrders, 100) is left
// out the same way, the line saying " Ordnung <nu> nicht berechnet, ueber der hoechsten
// Ordnung 100 der Luftspaltanalyse".
[[nodiscard]] int rotid_order_run(RotidGapRec& gap, const RotidOrderRun& run, const std::vector<double>& f);

// `rotor_identifikation`: the whole run as above. The model saved after the Ld/Lq step is restored
// at the end; speed, parallel branches and iron length are put back as they were at entry;
// "<model>.RID", "<model>.RIQ" and "<model>.VLT" are deleted. Returns 0 after the frequency runs;
// the Ld/Lq step's code when that ended early (nothing else run), or 1 when the model could not be
// prepared (its message shown); kRotidLdLqFastBuffer when the model's fast snapshot after the step
// was not taken (no frequency run) or not put back at the end; kStatusModelLimit (db_room.h)
// when the node or node-chain table had no room for the air-gap ring of an order, and
// kRotidRingNotBuilt when the gap record could not hold one (the refusal on the message line;
// the frequency runs end there, the model is restored as above).
// `pick_circle` asks a user at the screen for the middle of the air gap when the model has no
// air-gap radius (see ld_lq_ident_rot_id).
[[nodiscard]] int rotor_identifikation(RotidRunRec run, RotidFreqRec freq, const RotidMachineRec& machine,
                                       const RotidOperatingRec& operating,
                                       const AirgapCirclePick& pick_circle = {});

}  // namespace quelm::calc
