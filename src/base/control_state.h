// The calculation control state: coordinate system, problem type, solver choice, the frequency
// of an AC solution, batch mode, the element-order words and the block of mixed control words
// that the calculations, the model scans and the templates share.
//
// Its start values are those of the program start; the defaults routine of the program state
// (`init_defaults`) sets the full set of control values at start and when a model is started.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace quelm {

// Coordinate systems of the model.
inline constexpr int kCoordCartesian = 0;
inline constexpr int kCoordRz = 1;
inline constexpr int kCoordPolar = 2;

// Problem types.
inline constexpr int kProblemMagnetostatic = 0;
inline constexpr int kProblemElectrostatic = 1;
inline constexpr int kProblemMagnetodynamic = 2;  // time-harmonic
inline constexpr int kProblemTransient = 3;
inline constexpr int kProblemMechanical = 4;
inline constexpr int kProblemThermal = 5;

// `DEVICE`, the input device of the pick dialogs.
inline constexpr int kDeviceTablet = 0;
inline constexpr int kDevicePointer = 1;
inline constexpr int kDeviceKeyboard = 2;

// A block of 32-bit control words, each used either as an integer, a real or a logical
// (numbered from 0). The model file writes it whole.
class CtrlWordBlock {
 public:
  static constexpr std::size_t kWords = 64;

  std::int32_t integer(std::size_t i) const { return std::bit_cast<std::int32_t>(words_.at(i)); }
  float real(std::size_t i) const { return std::bit_cast<float>(words_.at(i)); }
  bool logical(std::size_t i) const { return words_.at(i) != 0; }
  void set_integer(std::size_t i, std::int32_t v) {
    words_.at(i) = std::bit_cast<std::uint32_t>(v);
  }
  void set_real(std::size_t i, float v) { words_.at(i) = std::bit_cast<std::uint32_t>(v); }
  void set_logical(std::size_t i, bool v) { words_.at(i) = v ? 1u : 0u; }
  const std::array<std::uint32_t, kWords>& words() const { return words_; }
  std::array<std::uint32_t, kWords>& words() { return words_; }
  bool operator==(const CtrlWordBlock&) const = default;

 private:
  std::array<std::uint32_t, kWords> words_{};
};

// Words of the block that the defaults and the parameter file name (the model scans name
// theirs in model/db/model_scans.h).
inline constexpr std::size_t kWordFactor1 = 0;         // control factors (real)
inline constexpr std::size_t kWordFactor2 = 1;
inline constexpr std::size_t kWordKeptLogical = 3;     // logical kept by the model file
// integer (`move_outer_region`): 1 when the part outside the move path (the stator side) is
// the one that moves, 0 when the part inside it (the rotor) moves. Set by whoever moves a part
// (the rotor moves, the multi-position runs, `rotate`, `displace`) before the moving region is
// selected; read by the rotor move, the stator-rotor join and the evaluations of a run.
inline constexpr std::size_t kWordMoveOuterRegion = 12;
// The motion flag (`move_flag`), 1 or 0: 1 when the positions of a run are positions of the
// moving part, 0 when the part stands and only the currents shift in time, so that the
// excitation shapes run on a time axis. Set by the calculation readers from m.move_action;
// read by the multi-position runs and the loss calculations.
inline constexpr std::size_t kWordMoveFlag = 13;
inline constexpr std::size_t kWordMeshFactor = 19;     // field menu, mesh test, result files
inline constexpr std::size_t kWordTemplateLogical = 21;  // logical of the node-chain templates
inline constexpr std::size_t kWordColour5 = 25;        // colour table entry 5
inline constexpr std::size_t kWordConductorCurveKey = 27;  // curve key of conducting shafts, rings
// The iron curve key of the templates that are given none of their own: the key the last
// template reader looked up (0 for "dummy" or a missing file: linear iron). Starts at 0.
inline constexpr std::size_t kWordCurveKey = 28;
inline constexpr std::size_t kWordThermValue1 = 31;    // thermal menu
inline constexpr std::size_t kWordThermValue2 = 32;    // thermal menu, script thermal definitions
// Seed points of the automatic model set-up found in the last imported drawing.
inline constexpr std::size_t kWordDxfSeedPoints = 33;
// A word of the model file, 1 from the defaults. The hardcopy question of the result pages that
// the PM runs and their readers switch is `hardcopy_request` of the hardcopy settings, not kept
// with the model: a model saved after a run that switched it off does not silence the pages of
// the runs made after it is opened.
inline constexpr std::size_t kWordFastPmFlag = 34;
inline constexpr std::size_t kWordMagnTemp = 42;       // magnet temperature, deg C (magn_temp)
// The eddy-current penetration depth in the magnets (real, mm) at the frequency of the last
// magnet-loss evaluation: written by the magnet-loss evaluations and the machine parameter
// block of the result files, read by the result bars.
inline constexpr std::size_t kWordMagnLossValue = 44;
inline constexpr std::size_t kWordMagnValue = 45;      // a magnet value of the model file
inline constexpr std::size_t kWordMagnLossFactor = 46;
// The axial length of a magnet segment (real, m; magn_length); not positive: not given, the
// iron length. A program started anew holds kMagnLengthStart.
inline constexpr std::size_t kWordMagnLength = 48;
inline constexpr float kMagnLengthStart = 1.0f;
// The frequency (real, Hz) of the magnet eddy-current losses shown: written by the magnet-loss
// evaluations (beside the depth of word 44) and by the field at a point before it shows a
// magnet's point; read by the result bars.
inline constexpr std::size_t kWordMagnLossFreq = 49;
inline constexpr std::size_t kWordMagnCond = 51;       // magnet conductivity word (magncond)
inline constexpr std::size_t kWordMaterialsFlag = 52;
// integer, 1 while a stepwise transient run is open (from its first step to its finish).
inline constexpr std::size_t kWordTsStepwiseOpen = 53;
inline constexpr std::size_t kWordMagnWeight = 54;     // specific weight of the magnets (spmaweight)
inline constexpr std::size_t kWordModelFileWord = 57;
inline constexpr std::size_t kWordWindingWord = 58;    // leakage and no-load calculations

struct ControlState {
  bool operator==(const ControlState&) const = default;
  int coord_system = kCoordPolar;  // 0 cartesian, 1 r-z, 2 polar
  int problem_type = kProblemMagnetostatic;
  int direct_solver = 1;  // 1 direct, 0 iterative; set from the command line
  float field_freq = 0.0f;  // angular frequency 2 pi f of an AC solution, 0 for static
  // The kind of the field held, as the solution that left it recorded it, so that the field
  // reads as what it is whatever problem type a calculation puts back after it (field_freq
  // alone does not tell: the parameter file and the runs over positions set it for the losses).
  // Both are set by model/windings/induced_voltages alone: the time-harmonic solution, and that
  // of moving conductors at zero frequency, take a time-harmonic field on
  // (`harmonic_solution`), a static pass or a run in time leaves a static one
  // (`static_solution`), whatever type it solves under, and so does a thermal solution, whose
  // temperatures take the column of the imaginary potential; neither is set for a model read
  // from its file or a new one, whose field is the one its problem type tells. The mechanical
  // solutions work on a copy of the model and put the user's back with its field: they record
  // nothing.
  bool harmonic_solution = false;
  bool static_solution = false;
  float im_slip_factor = 1.0f;  // slip of the rotor currents (induction-machine calculation)
  int batch_mode = 0;
  int screen_hardcopy = 0;  // 1 once the text screen's hardcopies are PostScript
  int nonlin_flag = 0;      // 1 when a superelement has a magnetisation curve
  int elem_order_flag = 1;  // 1 first order, 2 second order, 3 mixed
  CtrlWordBlock ctrl_word_block;
  int mag_count = 0;  // distinct magnet magnitudes in control words 38..41

  int device = kDevicePointer;         // `DEVICE`
  bool field_solution_switch = false;  // read by the static and AC solutions and the assembly
  int ndchn_with_nodes = 0;
  int mesh_order_setting = 0;
  float ndchn_order_flag = 0.0f;  // 1.0, 2.0 or 3.0
  int order_word = 0;             // a third order word beside them
  int model_part_idx = 0;
  int fe_contr_flag = 0;       // set once the FE control data have been fetched
  // `rotate_base_saved` (`rotated_model_flag`): 1 once the `rotate_angle` macro holds the
  // unturned model in the temporary model buffer; any other save of that buffer clears it.
  int rotate_base_saved = 0;
};

// The control state of this run.
ControlState& control();

// Whether the field held is a time-harmonic one: that of a time-harmonic problem unless a static
// pass or a run in time left its own under that type, or the one a calculation solved
// time-harmonically for a magnetostatic problem, whose problem type it put back (a single field
// calculation with a frequency, the induction machine in a script). Its second potential column
// is the imaginary part, and a massive conductor's words hold the conductor unknown u of
// J = sigma (-j omega A + u).
inline bool time_harmonic_field(const ControlState& c) {
  return (c.problem_type == kProblemMagnetodynamic && !c.static_solution) ||
         (c.problem_type == kProblemMagnetostatic && c.harmonic_solution);
}

// The problem type of the field held, as its readers take it: time-harmonic for a time-harmonic
// field (`time_harmonic_field`), magnetostatic for the real field a static pass or a run in time
// left under the time-harmonic type, else the problem type. A reader asks this, never the
// problem type itself, whether the field is static or complex: the problem type tells what the
// next solution solves.
inline int field_problem_type(const ControlState& c) {
  if (time_harmonic_field(c)) return kProblemMagnetodynamic;
  return c.problem_type == kProblemMagnetodynamic ? kProblemMagnetostatic : c.problem_type;
}

// The angular frequency of the field held, as its readers take it: `field_freq` for a
// time-harmonic field, 0 for any other (a static field, an instant of a run in time), whatever
// frequency a harmonic field left behind or the parameter file and the runs over positions set
// for the losses. A reader asks this, not `field_freq`, whether the field is an AC one, whether
// it has eddy currents and whether its peak values are halved for the mean.
inline float harmonic_field_freq(const ControlState& c) {
  return time_harmonic_field(c) ? c.field_freq : 0.0f;
}

}  // namespace quelm
