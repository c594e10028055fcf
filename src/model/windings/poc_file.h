// The current-waveform file (extension poc): which windings carry current, at which electrical
// phase angle, with which shape over which period, and the rotor skew. A formatted text file
// with one value per line, numbers in free form:
//
//   N                      number of windings
//   key(1) .. key(N)       winding keys, one per line
//   phi(1) .. phi(N)       phase angles of the currents, degrees
//   period                 two pole pitches: degrees (rotating) or millimetres (linear)
//   shape                  "(A5)": three-letter shape name and two blanks
//   [shape body]           for fun, inf, har and hsp only
//   skew                   skew angle (degrees) or displacement (mm); optional
//   nskew                  skew steps, 0 = continuous skew; optional
//   fixed                  T: the phase angles stand as they are, the runs do not correct
//                          them; optional (without it: T for fun and inf of angles all 0)
//
// The file is named after its base name with "_", the number of poles 2p and "p.poc".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::model {

// Shape codes of the file.
inline constexpr int kShapeCon = 0;
inline constexpr int kShapeRec = 1;
inline constexpr int kShapeSin = 2;
inline constexpr int kShapeCos = 3;
inline constexpr int kShapeRe6 = 4;
inline constexpr int kShapeHar = 5;
inline constexpr int kShapeFun = 6;
inline constexpr int kShapeSpe = 7;
inline constexpr int kShapeExp = 8;
inline constexpr int kShapeEx2 = 9;
inline constexpr int kShapeInf = 10;
inline constexpr int kShapeHsp = 15;

inline constexpr int kPocMaxWindings = 200;
inline constexpr int kPocMaxPoints = 800;
inline constexpr int kPocMaxHarmonics = 799;
// The per-winding tables of fun and inf hold this many windings.
inline constexpr int kPocMaxTableWindings = 50;

// The three-letter name of a shape code, cut or blank-padded to `length`; blank for codes
// without a name (15 among them).
std::string poc_shape_name(int code, std::size_t length = 3);

// The file name for a machine of `poles` poles from a name chosen as base + "." + three-letter
// extension: the last four characters are replaced by "_", the pole number and "p.poc". From
// 1000 poles on the name stays as chosen.
std::string poc_file_name(std::string_view chosen, int poles);
// The same rule for any excitation file: "_", the pole number, "p." and the extension.
std::string excitation_file_name(std::string_view chosen, int poles, std::string_view extension);

// Keeps the model name of the run and puts it back when the writer ends (the file dialogs may
// change it).
class KeepModelName {
 public:
  KeepModelName();
  ~KeepModelName();
  KeepModelName(const KeepModelName&) = delete;
  KeepModelName& operator=(const KeepModelName&) = delete;

 private:
  std::string saved_;
};

// The inputs of the interactive writer as the mask holds them (VAL_2 .. VAL_6).
struct PocMaskValues {
  float poles = 0.0f;       // VAL_2
  float lin_period = 0.0f;  // VAL_3, mm, linear machines only
  float skew = 0.0f;        // VAL_4
  float skew_steps = 0.0f;  // VAL_5
  float shape = 2.0f;       // VAL_6
};
// Takes the mask values over: pole pairs, movement period, linear-machine flag, skew angle and
// skew steps go to the machine data; returns the shape name. A pole number below 1 becomes 2,
// a linear period of 0 or less 100 mm, a negative skew its magnitude; shapes other than 0 to 4
// are written as sin.
std::string apply_poc_mask_values(PocMaskValues& values);

// Interactive writer: asks poles, period, skew and shape, and writes the file of the selected
// windings with their phase axes. `num_windings` receives the number of windings of the model.
void create_poc_file(int& num_windings);
// Script writer (template names "gen_pocfile", "GEN_POC"): a sine shape for every saved
// winding. `status` 1 with `msg` on an error; another non-zero value is the file dialog's.
void lua_poc_generation(int& status, std::string& msg);
// Default writer of the fast calculations: three windings 1, 2, 3 at 0, 120, 240 degrees with
// a sine shape; `name` receives the file name written. `status` 0 done, 1 not written.
void create_poc_file_qsl(int& status, std::string& name);

// The contents of a current-waveform file as read.
struct PocFileData {
  int num_windings = 0;
  std::vector<int> keys;
  std::vector<float> angles;  // degrees
  float period = 0.0f;
  int shape = kShapeSin;
  std::string shape_word;  // the three significant characters
  // The characters of the shape line written: the word alone, or 5 (the word and two blanks)
  // as the writers of new files write it.
  std::size_t shape_line = 3;
  // rec and re6: the point table of one period; har and hsp: per harmonic its phase angle in
  // degrees (x) and amplitude (y), and for hsp its order.
  std::vector<float> point_x, point_y;
  std::vector<int> harmonic_order;
  int harmonics = 0;
  // fun and inf: one table (x position, y relative current) per winding.
  std::vector<std::vector<float>> curve_x, curve_y;
  std::vector<int> curve_points;  // per winding: its table's points, 1 without tables
  float skew_angle = 0.0f;
  int nskew = 0;
  bool phases_fixed = false;
};

// Reads the file. `required_kind` 0 accepts any shape; `single` non-zero reads for one winding
// only (a file of more is read whole, with a notice). Status 0 done (the skew lines may be
// missing); 1 an error in the file's data (among them a number that is not finite, "Error in
// File-data, a number is not finite (line 5 of motor_4p.poc)"), an end of file at a line that
// must be there among them, or tables for more than 50 windings; its message is in `msg` and
// on the message line; 2 the file cannot be opened.
void read_poc_file(std::string_view path, int required_kind, int single, PocFileData& data,
                   int& status, std::string& msg);

// Writes the file's records in free format, one item a line: the count, the keys, the angles,
// the period, the shape word ("(A3)", or "(A5)" the word and two blanks for a `shape_line` of
// 5; the word of `shape` where `shape_word` names another shape), the shape's lines
// (harmonics with their orders for hsp; for fun and inf one table, or one per winding when the
// angles of windings 2 to n are all 0 or the windings' tables differ, which are then written
// under angles of 0 for windings 2 to n, as the reader takes them), the skew angle and steps,
// and the phases-fixed flag where the lines before it read otherwise. Read back, the file gives
// the shape, tables and flag written. The writers of new files write through it too.
void write_poc_records(int unit, const PocFileData& data);

}  // namespace quelm::model
