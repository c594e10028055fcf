// The PostScript screen hardcopy: the screen model as a one-page Encapsulated PostScript file.
// A cell is 6 points wide (12 in a double-width row) and 16 high; frame lines become strokes,
// the mask's text upright Courier, values and put texts Courier-Oblique, reverse cells white on
// black boxes, bold cells bold, blinking cells grey.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/program_state.h"
#include "io/units/fortran_io.h"
#include "io/units/unit_table.h"
#include "msk/msk_state.h"
#include "msk/message_line.h"
#include "msk/screen_hardcopy.h"

namespace quelm::msk {

namespace {

constexpr std::size_t kLineLimit = 128;
// A run of characters is shown in pieces of at most this many so that no piece passes the
// line limit.
constexpr int kRunPiece = 50;

MskState& ps_ms() { return *state().msk.masks; }

// The lines of the file: pieces joined up to 128 characters, broken only between pieces.
class PsLines {
 public:
  explicit PsLines(int unit) : unit_(unit) {}
  // A piece that would pass the limit starts a new line: after 100 characters one of 28 still
  // joins, one of 29 does not. A piece itself is never split.
  void piece(std::string_view p) {
    if (line_.size() + p.size() > kLineLimit) end_line();
    line_ += p;
  }
  // Nothing is written when the object goes away, so the last line needs this call before the unit
  // is closed.
  void end_line() {
    io::write_fmt(unit_, "(A)", line_);
    line_.clear();
  }

 private:
  int unit_;
  std::string line_;
};

// " X Y" and the operator, each number in three columns.
std::string at(int x, int y, std::string_view op) {
  return io::fmt_string("(1X,I3,1X,I3,A)", x, y, std::string(" ").append(op));
}

// In a normal row the left edge of column 3, x = 2, gives 12 points; in a double-width row 2 * 2 -
// 0.5 = 3.5 cells give 21. The row must be the point's own, since it picks the scale.
int points_x(double cell_x, int row) {
  const bool dw = ps_ms().mask_layer.double_width[row];
  return static_cast<int>(std::lround(6.0 * (dw ? 2.0 * cell_x - 0.5 : cell_x)));
}
int points_y(double cell_y) { return static_cast<int>(std::lround(16.0 * cell_y)); }

// Writes to the file while the walk is still running. A marker is a full stop shown in the face
// the prolog selected last, as no text pass has run yet.
struct PsStrokes : HardcopyLines {
  PsLines& out;
  explicit PsStrokes(PsLines& o) : out(o) {}
  void marker(double x, double y, int row) override {
    out.piece(at(points_x(x, row), points_y(y), "m (.) show"));
  }
  void open(double x, double y, int row) override { out.piece(at(points_x(x, row), points_y(y), "m")); }
  void close(double x, double y, int row) override {
    out.piece(at(points_x(x, row), points_y(y), "d s"));
  }
};

// Parentheses delimit a PostScript string and the backslash escapes in it, so f(x) becomes f\(x\).
// The result can be twice as long as the text.
std::string escaped(std::string_view text) {
  std::string t;
  for (char c : text) {
    if (c == '\\' || c == '(' || c == ')') t += '\\';
    t += c;
  }
  return t;
}

void prolog(PsLines& out, int width) {
  out.piece("%!PS-Adobe-3.0 EPSF-3.0");
  out.end_line();
  if (width > kMaskWidth) {
    // The wide screen is turned a quarter: 132 columns of 6 points run down the page, 817 - 25 =
    // 792, and 24 rows of 16 across it, 444 - 60 = 384. Box and translation must change together.
    out.piece("%%BoundingBox: 60 25 444 817");
    out.end_line();
    out.piece(" 0 11.7 72 mul translate -90 rotate 25 60 translate");
  } else {
    out.piece("%%BoundingBox: 40 160 520 544");
    out.end_line();
    out.piece(" 40 160 translate");
  }
  for (std::string_view p : {" 2 setlinewidth", " 1 setlinecap", " 1 setlinejoin", " 0 setgray"}) out.piece(p);
  out.end_line();
  out.piece(" /m {moveto} def /d {lineto} def /s {stroke} def");
  // Takes a string and fills a black box around its place: 2 points down, the string's width
  // across, 10 up and back. The fill drops the current point and the string is used up, so the
  // text needs another move and its own copy.
  out.piece(
      " /image {0 -2 rlineto dup stringwidth pop 0 rlineto  dup stringwidth pop 10 exch pop 0 exch "
      "rlineto");
  out.piece(" stringwidth pop -1 mul 0 rlineto closepath 0.0 setgray fill} def");
  out.end_line();
  out.piece(
      " /image_double {0 -4 rlineto dup stringwidth pop 0 rlineto  dup stringwidth pop 20 exch pop 0 "
      "exch rlineto");
  out.piece(" stringwidth pop -1 mul 0 rlineto closepath 0.0 setgray fill} def");
  out.end_line();
  // A Courier character is 0.6 of the font size wide, so 10 points fill the 6 point cell and 20
  // points the 12 point one.
  for (std::string_view p :
       {" /Courier_Oblique_Double {/Courier-Oblique findfont 20 scalefont setfont} def",
        " /Courier_BoldOblique_Double {/Courier-BoldOblique findfont 20 scalefont setfont} def",
        " /Courier_Oblique {/Courier-Oblique findfont 10 scalefont setfont} def",
        " /Courier_BoldOblique {/Courier-BoldOblique findfont 10 scalefont setfont} def",
        " /Courier_Double {/Courier findfont 20 scalefont setfont} def",
        " /Courier_Bold_Double {/Courier-Bold findfont 20 scalefont setfont} def",
        " /Courier_ {/Courier findfont 10 scalefont setfont} def",
        " /Courier_Bold {/Courier-Bold findfont 10 scalefont setfont} def", " Courier_"})
    out.piece(p);
  out.end_line();
}

// One text pass: the mask copy (pass 3, upright faces, runs broken where the attribute
// changes) or the value copy (pass 4, oblique faces).
void text_pass(PsLines& out, bool mask_pass, const HardcopyTexts& texts, int row1, int row2, int col2) {
  const MskState& s = ps_ms();
  // Faces: plain, bold, plain double, bold double.
  static constexpr std::string_view kMaskFaces[] = {" Courier_", " Courier_Bold", " Courier_Double",
                                                    " Courier_Bold_Double"};
  static constexpr std::string_view kValueFaces[] = {" Courier_Oblique", " Courier_BoldOblique",
                                                     " Courier_Oblique_Double", " Courier_BoldOblique_Double"};
  const auto& faces = mask_pass ? kMaskFaces : kValueFaces;
  const Layer& layer = mask_pass ? s.mask_layer : s.value_layer;
  // These mirror the grey and face last written to the file; a change to one without the other
  // gives later runs the wrong look.
  bool blink = false, bold = false, twice = false;
  auto face = [&](bool b) { return faces[(b ? 1 : 0) + (twice ? 2 : 0)]; };
  out.piece(" 0 setgray");
  out.piece(faces[0]);
  for (int r = row1; r <= row2; ++r) {
    const bool dw = s.mask_layer.double_width[r];
    // A face is written here only where the row width changes, and it is a plain one, so bold is
    // reset with it.
    if (dw && !twice) {
      twice = true;
      bold = false;
      out.piece(face(false));
    } else if (!dw && twice) {
      twice = false;
      bold = false;
      out.piece(face(false));
    }
    const std::string& text = mask_pass ? texts.mask[r] : texts.value[r];
    // A double-width row has half as many columns, 66 at a width of 132.
    const int last = std::min(col2, dw ? s.width / 2 : s.width);
    // A reverse blank counts as text, so that the black box has no gap.
    auto counts = [&](int c) {
      return text[static_cast<std::size_t>(c)] != ' ' || (layer.attr[r][c] & kMaskReverse) != 0;
    };
    for (int c = 1; c <= last;) {
      if (!counts(c)) {
        ++c;
        continue;
      }
      int e = c;
      while (e + 1 <= last && e - c + 1 < kLayerCols && counts(e + 1) &&
             !(mask_pass && layer.attr[r][e + 1] != layer.attr[r][e]))
        ++e;
      const int a = layer.attr[r][c];
      const bool reverse = (a & kMaskReverse) != 0, run_bold = (a & kMaskBold) != 0,
                 run_blink = (a & kMaskBlink) != 0;
      // A run whose pieces would pass the line limit is shown in parts, each at its own column.
      const std::string whole = escaped(std::string_view(text).substr(static_cast<std::size_t>(c),
                                                                      static_cast<std::size_t>(e - c + 1)));
      // The 20 covers the brackets and the operator. 108 escaped characters stay whole; a plain
      // run of 120 goes out as 50, 50 and 20. Fifty characters, all escaped, make 100 and with ")
      // image_double" 116, still within 128.
      const int step = whole.size() + 20 > kLineLimit ? kRunPiece : e - c + 1;
      for (int k = c; k <= e; k += step) {
        const int n = std::min(step, e - k + 1);
        const std::string t =
            escaped(std::string_view(text).substr(static_cast<std::size_t>(k), static_cast<std::size_t>(n)));
        const std::string xy = at(points_x(k - 1, r), points_y(24.5 - r), "m");
        if (reverse) {
          out.piece(" newpath");
          out.piece(xy);
          out.piece(" (" + t + (twice ? ") image_double" : ") image"));
          // The box leaves the colour black, so the text's grey is set after it; the last setgray
          // before the show counts.
          out.piece(blink ? " 0.7 setgray" : " 1.0 setgray");
          out.piece(run_blink ? " 0.7 setgray" : " 1.0 setgray");
          blink = run_blink;
        } else {
          // Written even when blinking has not changed, because a reverse run before this one
          // leaves white or light grey.
          out.piece(blink ? " 0.3 setgray" : " 0.0 setgray");
          if (run_blink != blink) out.piece(run_blink ? " 0.3 setgray" : " 0.0 setgray");
          blink = run_blink;
        }
        if (run_bold != bold) {
          bold = run_bold;
          out.piece(face(bold));
        }
        out.piece(xy);
        out.piece(" (" + t + ") show");
      }
      c = e + 1;
    }
  }
}

}  // namespace

void mskhc_pst(int row1, int row2, int col1, int col2) {
  MskState& s = ps_ms();
  // Limits out of range move to the nearest edge and reversed ones are swapped: rows 5 to 0 become
  // 1 to 5.
  row1 = std::clamp(row1, 1, kMaskRows);
  row2 = std::clamp(row2, 1, kMaskRows);
  col1 = std::clamp(col1, 1, s.width);
  col2 = std::clamp(col2, 1, s.width);
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  std::string file;
  if (!msk_hardcopy_file(".PS", true, file)) return;
  io::UnitTable& units = *state().io.units;
  io::OpenSpec spec;
  spec.file = file;
  spec.status = io::FileStatus::New;
  if (units.open(s.hardcopy_unit, spec) != 0) {
    mskerror(32, "cannot open " + file);
    return;
  }
  PsLines out(s.hardcopy_unit);
  prolog(out, s.width);
  PsStrokes strokes(out);
  HardcopyTexts texts;
  // The strokes go to the file during this call, and the merged texts are complete only after it.
  // The value pass comes last, so its boxes and letters paint over the mask's.
  msk_hardcopy_walk(row1, row2, col1, col2, strokes, texts);
  text_pass(out, true, texts, row1, row2, col2);
  text_pass(out, false, texts, row1, row2, col2);
  out.piece(" showpage");
  out.end_line();
  out.piece("%%Trailer");
  out.end_line();
  units.close(s.hardcopy_unit);
  msk_hardcopy_done();
}

}  // namespace quelm::msk
