// The records of a magnetisation-curve file, binary (".MC") or text (".MCA"), as they stand,
// before the rules of the reader that takes them (the curve store, the curves read for the
// calculation, the curve attachment). Every curve-file reader reads through here.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/materials/mc_curve_data.h"

namespace quelm::io {
class Format;
}

namespace quelm::model {

// One curve: its points, its table and interval coefficients, and its family record.
struct McFileCurve {
  McCurveData::Curve b{}, h{}, xtab{}, nur{}, nua{}, nub{};
  float s_last = 0.0f;  // the saturation value of the last quadruple of the coefficients
  float par = 0.0f;     // family record: the curve parameter
  float dtab = 0.0f;    // family record: the table step
};

// Everything before the loss part.
struct McFileHead {
  int layout = 0;
  std::string title;  // without trailing blanks
  int npts = 0, ntab = 0, kind = 0, recalc = 0;
  float dtab = 0.0f;
  bool has_materials = false;  // the material record (layouts 0, 1 and 2)
  float br = 0.0f, param2 = 0.0f, param3 = 0.0f, fillf = 0.0f;
  int ncurv = 1;
  bool family = false;  // layouts 1 and 2: the number of curves and a record per curve
  std::vector<McFileCurve> curves;
  // Why the reading ended, when it was refused: the record (or line) and what it should hold
  // ("line 4 of M330.MCA: expected the counts of points and table entries ...").
  std::string fault;
};

// The loss part, as far as it could be read.
struct McFileLoss {
  bool has_model = false;
  std::array<float, 9>
      model{};  // base frequency, base induction, ch, cw, fh, fw, fb, spec. weight, Js
  bool has_counts = false;
  int nfreq = 0, nind = 0;
  bool has_inductions = false;
  std::array<float, kMcLossRows> ind{};
  int columns = 0;  // loss columns read with their frequency (0..20)
  std::array<McCurveData::LossColumn, kMcLossCols> loss{};
  std::array<float, kMcLossCols> freq{};
  bool has_fit = false;
  std::array<float, 5> fit{};
  bool has_flag = false;
  bool flag = false;
};

// Ok; a damaged record; the end of the file; counts beyond the store; a number that is not
// finite; the points of a soft-iron curve where B does not rise with H.
enum class McReadResult { Ok, Error, End, Counts, NotFinite, NotRising };

// Reads records 1 to 9. A damaged or short record, the end of the file, or counts beyond the
// store (more than 10 curves, more than 50 points or table entries) end the reading, and so do
// the checks of each record as it is read: every number finite, and the points of a soft-iron
// curve (kinds 1, 3 and -1) rising in both B and H from one point to the next, the first point
// at the origin allowed to repeat (a curve with a deleted line or a falling point is refused
// before it gives a field). `head.fault` then names the record or line and what it should hold.
McReadResult read_mc_head_binary(int unit, McFileHead& head);
// Reads records 10 to 17 as far as they go.
void read_mc_loss_binary(int unit, McFileLoss& loss);

// The same for the text form: one formatted record per line. The loss lines hold only the
// counted values (at most 20 each way); the arrays keep their other entries, and the counts
// are handed back as the file gives them.
McReadResult read_mc_head_text(int unit, McFileHead& head);
void read_mc_loss_text(int unit, McFileLoss& loss);

// Either form: `form` kMcFormBinary reads the binary records, any other value the text.
McReadResult read_mc_head(int unit, int form, McFileHead& head);
void read_mc_loss(int unit, int form, McFileLoss& loss);

// The formats of the records of the text form, as written and (rec4_in) as read.
namespace mc_fmt {
const io::Format& i10();       // ( I10 )
const io::Format& a80();       // ( A80 )
const io::Format& rec4_out();  // ( ( 4I10 ), 1PG15.7E2 )
const io::Format& rec4_in();   // ( ( 4I10 ), G15.7 )
const io::Format& p5();        // ( 5(1PG15.7E2) )
const io::Format& g5();        // ( 5(G15.7) )
const io::Format& rec5b();     // ( 4(G15.7), I3 )
const io::Format& g2();        // ( 2(G15.7) )
const io::Format& g9();        // ( 9(G15.7) )
const io::Format& l1();        // ( L1 )
}  // namespace mc_fmt

// The message of a refused file: "Error in File-data " for a bad record or number, "Error in
// File-data, no EOF (end of File) " when the file ends too early, "Error in File-data, counts
// beyond the limits " for counts beyond the store, "Error in File-data, a number is not
// finite " and "Error in File-data, B does not rise with H " for the checks.
std::string_view mc_read_message(McReadResult r);
// The message with the place and what it should hold: "Error in File-data (line 4 of M330.MCA:
// expected the counts of points ...)", "Error in File-data, B does not rise with H (line 9 of
// M330.MCA: point 12 of curve 1 (B 0.05 T, H 200 A/m) after B 0.6 T, H 100 A/m)"; a line the
// unit refused is named instead: "Error in File-data (line 3 of M330.MCA is longer than
// 1048576 characters)".
std::string mc_refusal(int unit, McReadResult r, const McFileHead& head);

// Counts of a curve as the readers rebuild them: the highest point with B or H not zero (0
// when there is none), and the highest table entry whose coefficients are both (binary) or
// either (formatted) not zero (0 when there is none).
int mc_points_used(const McCurveData::Curve& b, const McCurveData::Curve& h);
int mc_table_used(const McCurveData::Curve& nua, const McCurveData::Curve& nub, bool both);

// The header text of every curve file.
inline constexpr std::string_view kMcHeaderText = "    *** File with magnetic curve ***    ";

}  // namespace quelm::model
