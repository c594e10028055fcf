/*
 * Turns a built-in mask into the mask library's form: a 1-based layer of characters and attributes
 * plus entries in the field table. mskreadfile drives the path: mskopen_iomask finds the table
 * entry and leaves its index in the program state, mskread_screen fills the layer from that entry,
 * and read_type_data converts the type text of its fields one by one. The index is the link
 * between opening and reading, so mskread_screen needs a successful mskopen_iomask before it.
 * Damaged data are reported through error, an unknown name through msk_fatal.
 */
#include "cmsk/mask_reader.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "msk/terminal_services.h"

namespace quelm::cmsk {

namespace {

constexpr std::size_t kMaxMaskName = 255;

// The lines of a screen or attribute text: a first empty line is dropped, so is a last one.
bool split_rows(std::string_view text, std::vector<std::string_view>& rows) {
  rows.clear();
  // Just one line break goes at each end, so "\n\nAB\n" gives an empty row and "AB": blank mask
  // rows at the edges still count towards kMaskRows.
  if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::size_t start = 0;
  for (;;) {
    std::size_t nl = text.find('\n', start);
    rows.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  if (rows.size() != static_cast<std::size_t>(msk::kMaskRows)) return false;
  for (auto r : rows)
    if (r.size() > static_cast<std::size_t>(msk::kMaskWidth)) return false;
  return true;
}

int attr_digit(char c) {
  if (c == ' ') return 0;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Lowercase letters end here too; mskread_screen turns the -1 into a read error.
  return -1;
}

// Free-form values: separated by blanks or commas; a text in apostrophes.
std::vector<std::string> free_form_values(std::string_view text, bool& ok) {
  std::vector<std::string> values;
  ok = true;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    // Runs of separators collapse, so "1,,9" gives two values, not three; an empty value has to be
    // written as ''.
    if (c == ' ' || c == ',' || c == '\0') {
      ++i;
      continue;
    }
    if (c == '\'') {
      std::size_t end = text.find('\'', i + 1);
      if (end == std::string_view::npos) {
        ok = false;
        return values;
      }
      values.emplace_back(text.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != ',') ++end;
    values.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return values;
}

bool to_int(const std::string& s, int& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole string must be used up: "12.5" fails because ".5" is left over. v may have been
  // written even when the result is false.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool to_real(const std::string& s, float& v) {
  std::string t = s;
  // strtod does not know the exponent letter D, so "1.5D2" becomes "1.5E2" and reads as 150.
  for (char& c : t)
    if (c == 'd' || c == 'D') c = 'E';
  char* end = nullptr;
  double d = std::strtod(t.c_str(), &end);
  // The test for empty text is needed because strtod then stops at the start, which is also the
  // end, and would pass as a full read.
  if (t.empty() || end != t.c_str() + t.size()) return false;
  v = static_cast<float>(d);
  return true;
}

}  // namespace

int find_builtin_entry(std::span<const BuiltinMask> table, std::string_view name) {
  std::string padded = blank_pad(name, kMaxMaskName);
  std::string_view base = trimmed(padded);
  auto cut = base.find_last_of("/\\:]");
  if (cut != std::string_view::npos) base.remove_prefix(cut + 1);
  for (std::size_t i = 0; i < table.size(); ++i) {
    std::string_view entry = table[i].name;
    if (entry.size() >= base.size() && entry.substr(0, base.size()) == base) return static_cast<int>(i);
  }
  return -1;
}

void mskopen_iomask(std::string_view name) {
  int entry = find_builtin_entry(builtin_masks(), name);
  if (entry < 0) {
    std::string_view base = trimmed(name);
    auto cut = base.find_last_of("/\\:]");
    if (cut != std::string_view::npos) base.remove_prefix(cut + 1);
    msk::msk_fatal("MSKOPEN_IOMASK: cannot find " + std::string(base));
  }
  state().msk.masks->iomask_entry = entry;
}

void mskread_screen(int& width, msk::Layer& layer, int& error) {
  error = 0;
  width = msk::kMaskWidth;
  int entry = state().msk.masks->iomask_entry;
  if (entry < 0) {
    error = 1;
    return;
  }
  const BuiltinMask& m = builtin_masks()[static_cast<std::size_t>(entry)];
  std::vector<std::string_view> text, attrs;
  if (!split_rows(m.screen, text) || !split_rows(m.attrs, attrs)) {
    error = 1;
    return;
  }
  for (int row = 1; row <= msk::kMaskRows; ++row) {
    std::string_view t = text[static_cast<std::size_t>(row - 1)];
    std::string_view a = attrs[static_cast<std::size_t>(row - 1)];
    for (int col = 1; col <= msk::kMaskWidth; ++col) {
      std::size_t i = static_cast<std::size_t>(col - 1);
      // Rows may be shorter than the mask is wide; the rest is filled with blanks and attribute 0,
      // so nothing of an earlier mask stays in these columns.
      layer.text[row][col] = i < t.size() ? t[i] : ' ';
      int v = i < a.size() ? attr_digit(a[i]) : 0;
      if (v < 0) {
        // The cells before the bad attribute are already overwritten, so after an error the layer
        // holds a mixture.
        error = 1;
        return;
      }
      layer.attr[row][col] = static_cast<std::uint8_t>(v);
    }
    layer.double_width[row] = false;
  }
  // This has to follow the loop above, which clears the flag of each row. Row numbers outside the
  // mask are ignored.
  for (int row : m.double_width_rows)
    if (row >= 1 && row <= msk::kMaskRows) layer.double_width[row] = true;
}

// Values beyond those needed are ignored, and a type without a case accepts any text whose
// apostrophes are closed. On false, f may be partly filled; mskreadfile then drops it.
bool read_type_data(msk::MaskField& f, std::string_view text) {
  bool ok = true;
  std::vector<std::string> v = free_form_values(text, ok);
  if (!ok) return false;
  switch (f.type) {
    case msk::kFieldInt:
      return v.size() >= 2 && to_int(v[0], f.int_min) && to_int(v[1], f.int_max);
    case msk::kFieldReal:
      if (v.size() < 2 || !to_real(v[0], f.real_min) || !to_real(v[1], f.real_max)) return false;
      f.real_format = blank_pad(v.size() > 2 ? v[2] : std::string(), 6);
      return true;
    case msk::kFieldChar:
      if (v.empty()) return false;
      f.accepted = blank_pad(v[0], 12);
      return true;
    case msk::kFieldChoice: {
      int lo = 0, hi = 0;
      if (v.size() < 2 || !to_int(v[0], lo) || !to_int(v[1], hi)) return false;
      f.choice_min = lo;
      f.choice_max = hi;
      return true;
    }
    default:
      return true;
  }
}

void mskreadfile(std::string_view name, int& width, msk::Layer& layer,
                 std::vector<msk::MaskField>& fields, int& next, int& error) {
  mskopen_iomask(name);
  error = 0;
  mskread_screen(width, layer, error);
  const BuiltinMask& m = builtin_masks()[static_cast<std::size_t>(state().msk.masks->iomask_entry)];
  if (error == 0) {
    for (const BuiltinField& bf : m.fields) {
      // The field table holds kMaxFields; a mask that does not fit any more is a read error.
      if (next < 1 || next > msk::kMaxFields) {
        error = 1;
        break;
      }
      // The field is built in a local and stored only once its type data are read, so after an
      // error `next` still ends one past the last complete field.
      msk::MaskField f;
      f.name = blank_pad(bf.name, 6);
      f.type = bf.type;
      f.row = bf.row;
      f.col = bf.col;
      f.length = bf.length;
      f.display_only = bf.display_only;
      f.input_required = bf.input_required;
      if (!read_type_data(f, bf.type_data)) {
        error = 1;
        break;
      }
      // Indices start at 1, so slot 0 stays unused; with next = 5 the vector grows to at least 6
      // elements.
      if (fields.size() <= static_cast<std::size_t>(next)) fields.resize(static_cast<std::size_t>(next) + 1);
      fields[static_cast<std::size_t>(next)] = f;
      ++next;
    }
  }
  // Deselects the entry after errors as well, so a later mskread_screen without a new open reports
  // an error instead of reading this mask again.
  state().msk.masks->iomask_entry = -1;
}

}  // namespace quelm::cmsk
