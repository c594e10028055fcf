/*
 * Fills slots of SpRotorCommon from keyword lines, where a key's position in its table decides
 * which slot receives the value. read_input_files picks the destination through target_of, loads a
 * file into memory with read_lines, then scans the lines once per key; keyword_value splits a
 * line, and read_f28 or read_curve_key converts the text. A key that no line carries leaves its
 * slot untouched, so sp_clear_target_set has to run before sp_read_input_files, or older numbers
 * survive. The second file's path is derived from the first's, and it is read only after the first
 * succeeded.
 */
#include "model/templates/sp_rotor_files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "io/files/text_lines.h"
#include "io/units/fortran_format.h"

namespace quelm::model {

// Entry k lands in element k of the design values, which fill_working_values takes by fixed index:
// "P" at index 3 becomes v.P. Inserting or reordering a key shifts the later values onto other
// quantities.
const std::array<std::string_view, 50> kSpKeyTable1 = {
    "UN",    "IDRE",  "F1",    "P",      "N1",    "ZN1R",   "WEITE1", "AZWEIG", "DA1",   "DI1",
    "LA1",   "DELTAG", "BS1",  "BN1",    "BN1S",  "HS1",    "HK1",    "HO1",    "HCUO1", "HZW1",
    "HCUU1", "HKR1",  "WE2P",  "HW2",    "HJ2",   "LJL",    "BDELTA", "DELTA",  "BPKO",  "BPKU",
    "HPK",   "LPK",   "HSCH",  "LSCH",   "SINUS", "ALPHA",  "BS3",    "BN3",    "BN3S",  "HS3",
    "H13",   "H23",   "H33",   "N3",     "SZMAG", "SJMAG",  "LZMAG",  "LPKMAG", "LJMAG", "ALPHAX",
};

// The empty entry keeps the later indices in place; without it COEFF_S would move from extra[8] to
// extra[7].
const std::array<std::string_view, 45> kSpKeyTable2 = {
    "XDS_g/XDSS_g", "XQSS_g",      "XDS_ug/XDSS_ug", "XQSS_ug",     "LIN_MODE",
    "BW2",          "HSCHW",       "",               "COEFF_S",     "COEFF_R",
    "COEFF_D",      "R_RDG",       "H_SCHR",         "AL_SCHR",     "AL_D",
    "DELTA_R",      "R_AUS",       "LEER_Anz",       "KS_Anz",      "FIELD_L",
    "COL_GRAD_01",  "COL_GRAD_02", "COL_GRAD_03",    "COL_GRAD_04", "COL_GRAD_05",
    "COL_GRAD_06",  "COL_GRAD_07", "COL_GRAD_08",    "COL_GRAD_09", "COL_GRAD_10",
    "COL_GRAD_11",  "COL_GRAD_12", "MAG_SZMAG",      "MAG_SJMAG",   "MAG_LZMAG",
    "MAG_LPKMAG",   "MAG_LJMAG",   "MAG_WELLE",      "BHNG",        "AUFH",
    "ANZ_HAM",      "BHAM",        "BDELTA_HAM",     "HHAMO",       "HHAMU",
};

const std::array<std::string_view, 4> kSpTransferKeys = {"IE0", "XN", "LI", "IE_KS"};

int sp_line_leading_count(std::string_view line, char c) {
  int n = 0;
  const int len = std::min<int>(static_cast<int>(line.size()), kSpLineLength);
  while (n < len && line[static_cast<std::size_t>(n)] == c) ++n;
  // Past the text the line is blank padded to its full length.
  if (n == len && c == ' ') n = kSpLineLength;
  // An entirely blank line therefore counts 1023, not 1024, which keeps the result a valid 0-based
  // column of the padded line.
  return std::min(n, kSpLineLength - 1);
}

std::string sp_fem_path(std::string_view ein_path) {
  const std::size_t slash = ein_path.find_last_of("/\\");
  const std::size_t dot = ein_path.rfind('.');
  std::string out(ein_path);
  // A dot inside a directory name is no extension: "a.b/rotor" becomes "a.b/rotor.FEM", while
  // "data/m1.ein" becomes "data/m1.FEM".
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
    out.resize(dot);
  return out + ".FEM";
}

namespace sp_files {

// Pointers into the caller's SpRotorCommon, not copies: what is written through them changes that
// object at once.
struct SpTarget {
  std::array<double, 50>* ein;
  std::array<double, 4>* fem;
  std::array<double, 39>* extra;
  std::array<std::string, 6>* curves;
};

// Once a model is built, fresh values go to a separate set so that adaptation_questions can
// compare them with the stored ones. sp_model_built must not change between clearing and reading,
// or one set is cleared and the other filled.
SpTarget target_of(SpRotorCommon& sp) {
  if (sp.sp_model_built == 1)
    return {&sp.sp_new_ein_values, &sp.sp_new_fem_values, &sp.sp_new_extra_values,
            &sp.sp_new_curve_names};
  return {&sp.sp_ein_values, &sp.sp_fem_values, &sp.sp_extra_values, &sp.sp_curve_names};
}

// Reads up to `max_lines` lines, each cut to 1024 characters (a carriage return before the line
// end is dropped). 0 read, 1 not opened, 2 a read failure; `fault` says which line could not
// be taken (one too long, io::TextLines).
int read_lines(const std::string& path, int max_lines, std::vector<std::string>& lines,
               std::string& fault) {
  lines.clear();
  fault.clear();
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined counts as no directory
  // and is left to the open below.
  if (std::filesystem::is_directory(path, ec)) return 1;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return 1;
  io::TextLines text(in, path);
  std::string line;
  // The count is tested first, so no line beyond the limit is fetched; a longer file is cut there
  // without an error.
  while (static_cast<int>(lines.size()) < max_lines && text.next(line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > static_cast<std::size_t>(kSpLineLength)) line.resize(kSpLineLength);
    lines.push_back(line);
  }
  if (!text.fault().empty()) {
    fault = text.fault();
    return 2;
  }
  // A stream that failed without reaching the end of the file is an error only if the line limit
  // did not stop the loop.
  if (in.bad() || (!in.eof() && in.fail() && static_cast<int>(lines.size()) < max_lines))
    return 2;
  return 0;
}

// The refusal of a file read: the message, and what stopped the read.
std::string read_refusal(std::string_view base, const std::string& fault) {
  std::string m(base);
  if (!fault.empty()) m.append(" ").append(fault);
  return m;
}

// The number of the last line (of the first `limit`) that is not entirely blank.
int last_filled_line(const std::vector<std::string>& lines, int limit) {
  // Line numbers are 1-based here and in the messages; 0 means that no line is filled, and the key
  // scans then do nothing.
  int n = 0;
  const int top = std::min<int>(limit, static_cast<int>(lines.size()));
  for (int i = 1; i <= top; ++i)
    if (lines[static_cast<std::size_t>(i - 1)].find_first_not_of(' ') != std::string::npos) n = i;
  return n;
}

// The value text of a keyword line (the text between the first "=" and the first "!"), or
// false when the line does not carry the keyword.
bool keyword_value(const std::string& line, std::string_view key, std::string& value,
                   std::size_t& after_equals, std::size_t& bang) {
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  const int t = sp_line_leading_count(line, ' ');
  // Steps back one column to keep a blank before the keyword, since the pattern below needs one on
  // both sides. In "  UN = 400 ! V" t is 2, from is 1 and eq is 5, so key_part is " UN " and the
  // value " 400 ". A keyword starting in the very first column does not match.
  const std::size_t from = t > 0 ? static_cast<std::size_t>(t - 1) : 0;
  if (from >= eq) return false;
  const std::string_view key_part = std::string_view(line).substr(from, eq - from);
  // The enclosing blanks stop a key from matching inside a longer one, such as DELTA in BDELTA.
  std::string pattern = " ";
  pattern.append(key).push_back(' ');
  if (key_part.find(pattern) == std::string_view::npos) return false;
  bang = line.find('!');
  after_equals = eq + 1;
  // Without a "!" behind the "=" the value is empty, which read_f28 turns into 0.0.
  value = bang != std::string::npos && bang > after_equals
              ? line.substr(after_equals, bang - after_equals)
              : std::string();
  return true;
}

// "(F28.0)": the first 28 characters, blanks ignored, an empty field zero. False for a text
// that is no number, and (`finite` false) for one that is not finite: NaN, an infinity or a
// number beyond a double would size the rotor.
bool read_f28(const std::string& text, double& value, bool& finite) {
  static const io::Format kF28("(F28.0)");
  io::StringSource source({text});
  double v = 0.0;
  const io::InRef items[] = {&v};
  const io::ReadResult r = io::format_read(kF28, source, items);
  finite = true;
  // A failed read of a blank text is no error and falls through to zero. On a false return value
  // keeps what it held.
  if (r.iostat != 0 && text.find_first_not_of(' ') != std::string::npos) return false;
  if (r.iostat == 0 && !std::isfinite(v)) {
    finite = false;
    return false;
  }
  value = r.iostat == 0 ? v : 0.0;
  return true;
}

std::string bad_value(std::string_view base, std::string_view key, int line, bool finite) {
  std::string m(base);
  m.append(" ").append(key).append(" in line ").append(std::to_string(line));
  if (!finite) m.append(": a number is not finite");
  return m;
}

// One numeric key over lines 1 to n; the last matching line wins. False on a value text that
// is no number, or not finite (`finite` false).
bool read_numeric_key(const std::vector<std::string>& lines, int n, std::string_view key,
                      double& value, int& bad_line, bool& finite) {
  std::string text;
  std::size_t after = 0, bang = 0;
  finite = true;
  // Every matching line is converted, so a bad one fails the key even if a good one follows.
  for (int i = 1; i <= n; ++i) {
    if (!keyword_value(lines[static_cast<std::size_t>(i - 1)], key, text, after, bang)) continue;
    if (!read_f28(text, value, finite)) {
      bad_line = i;
      return false;
    }
  }
  return true;
}

void read_curve_key(const std::vector<std::string>& lines, int n, std::string_view key,
                    std::string& name) {
  std::string text;
  std::size_t after = 0, bang = 0;
  for (int i = 1; i <= n; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i - 1)];
    if (!keyword_value(line, key, text, after, bang)) continue;
    const std::string rest = line.substr(after);
    // The blanks are counted on the text behind "=", so start is again a column of the whole line.
    // " MAG_WELLE = 0 ! none" gives "0", which shaft_wanted takes as no shaft; if only blanks
    // precede the "!", start reaches it and the name becomes empty.
    const std::size_t s = static_cast<std::size_t>(sp_line_leading_count(rest, ' '));
    const std::size_t start = after + s;
    std::string got = bang != std::string::npos && bang > start ? line.substr(start, bang - start)
                                                                : std::string();
    if (got.size() > static_cast<std::size_t>(kSpNameLength)) got.resize(kSpNameLength);
    const std::size_t last = got.find_last_not_of(' ');
    got.resize(last == std::string::npos ? 0 : last + 1);
    name = got;
  }
}

void clear_target_set(SpRotorCommon& sp) {
  const SpTarget t = target_of(sp);
  t.ein->fill(0.0);
  t.fem->fill(0.0);
  t.extra->fill(0.0);
}

int read_input_files(SpRotorCommon& sp, std::string& message) {
  message.clear();
  const SpTarget t = target_of(sp);
  std::vector<std::string> lines;
  std::string fault;
  const int opened = read_lines(sp.sp_ein_file, kSpEinLines, lines, fault);
  // Nothing has been stored yet, so a set cleared beforehand is still zero on this return.
  if (opened != 0) {
    message = opened == 1 ? std::string(kSpE43) : read_refusal(kSpE44, fault);
    return 1;
  }
  const int n = last_filled_line(lines, kSpEinLines);
  int bad = 0;
  bool finite = true;
  for (std::size_t k = 0; k < kSpKeyTable1.size(); ++k) {
    if (!read_numeric_key(lines, n, kSpKeyTable1[k], (*t.ein)[k], bad, finite)) {
      message = bad_value(kSpE44, kSpKeyTable1[k], bad, finite);
      // Keys before the bad one have already been stored; clearing prevents a half-filled set.
      // Curve names are not reset.
      clear_target_set(sp);
      return 1;
    }
  }
  for (std::size_t k = 0; k < kSpKeyTable2.size(); ++k) {
    const std::string_view key = kSpKeyTable2[k];
    if (key.empty()) continue;
    // Indices 32 to 37 are texts and go to curves 0 to 5. The numeric keys behind them close the
    // gap by 6: BHNG at 38 goes to extra[32], HHAMU at 44 to extra[38].
    if (k >= 32 && k < 38) {
      read_curve_key(lines, n, key, (*t.curves)[k - 32]);
      continue;
    }
    double& slot = (*t.extra)[k < 32 ? k : k - 6];
    if (!read_numeric_key(lines, n, key, slot, bad, finite)) {
      message = bad_value(kSpE44, key, bad, finite);
      clear_target_set(sp);
      return 1;
    }
  }

  sp.sp_fem_file = sp_fem_path(sp.sp_ein_file);
  // Reuses lines, which read_lines empties first. Up to 800 lines are read though only the first
  // 50 are searched, so a read failure further down still gives E46.
  const int fem = read_lines(sp.sp_fem_file, kSpFemLines, lines, fault);
  if (fem != 0) {
    message = fem == 1 ? std::string(kSpE45) : read_refusal(kSpE46, fault);
    return 1;
  }
  const int nf = last_filled_line(lines, kSpFemSearchedLines);
  for (std::size_t k = 0; k < kSpTransferKeys.size(); ++k) {
    // No clearing on failure here: the input file's values stay, as do the transfer values stored
    // before the bad key.
    if (!read_numeric_key(lines, nf, kSpTransferKeys[k], (*t.fem)[k], bad, finite)) {
      message = bad_value(kSpE46, kSpTransferKeys[k], bad, finite);
      return 1;
    }
  }
  return 0;
}

}  // namespace sp_files

void sp_clear_target_set(SpRotorCommon& sp) { sp_files::clear_target_set(sp); }
int sp_read_input_files(SpRotorCommon& sp, std::string& message) {
  return sp_files::read_input_files(sp, message);
}

}  // namespace quelm::model
