/*
 * Stores a titled list of regions as fixed-column text records, reads it back, or empties it.
 * manage_mtx_data picks the action by mode and passes on the status of the writer or reader. The
 * reader finds its values by column, so a change of width on one side must be made on the other
 * too. After a failed read, mtx_read_refusal takes its wording from the state of the unit, so it
 * belongs before any further use of that unit.
 */
#include "model/windings/mtx_data.h"

#include <cmath>

#include <array>
#include <string_view>

#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"

namespace quelm::model {

namespace {

constexpr std::size_t kFileNameLength = 255;
constexpr std::string_view kBanner = "   *** FILE OF INDUCTANCES MATRIX ***   ";
constexpr std::string_view kNameLabel = " Name of file      :";
constexpr std::string_view kTitleLabel = " Title of file     :";
constexpr std::string_view kCountLabel = " Number of regions :";
constexpr std::string_view kColumns = "  Key                Type    Name of region      Turns ";
// Key and kind take columns 1 to 10, the kind's text 11 to 25, the name 26 to 45 and the turns 46
// to 59.
constexpr std::string_view kRegionFormat = "( 2I5, A15, A20, G14.4 )";

// Each text is 15 characters long to fill A15. An unknown kind gets blanks; the reader skips this
// text and relies on the number.
std::string_view kind_text(int kind) {
  switch (kind) {
    case kMtxSuperelement: return " (superelement)";
    case kMtxSubregion: return " (subregion)   ";
    case kMtxWinding: return " (wind. coil)  ";
    default: return "               ";
  }
}

int write_part(int unit, std::string_view file_name, const std::string& title,
               const std::vector<MtxRegion>& regions) {
  io::file_rewind(unit);
  const std::string rule(40, '-');
  const auto count = static_cast<std::int32_t>(regions.size());
  // The seven writes run in order while the list is built; the loop then returns the first status
  // that failed.
  for (int st : {io::write_fmt(unit, "(A)", rule), io::write_fmt(unit, "(A)", kBanner),
                 io::write_fmt(unit, "(A)", rule),
                 io::write_fmt(unit, "(2A)", kNameLabel, blank_pad(file_name, kFileNameLength)),
                 io::write_fmt(unit, "(2A)", kTitleLabel, blank_pad(title, kMtxTitleLength)),
                 io::write_fmt(unit, "(A, I5)", kCountLabel, count),
                 io::write_fmt(unit, "(A)", kColumns)}) {
    if (st != io::kIostatOk) return st;
  }
  for (const MtxRegion& r : regions) {
    const int st = io::write_fmt(unit, kRegionFormat, r.key, r.kind, kind_text(r.kind),
                                 blank_pad(r.name, kMtxNameLength), r.turns);
    if (st != io::kIostatOk) return st;
  }
  return io::kIostatOk;
}

// Unlike write_part this does not rewind, so the unit must already stand at the first record.
int read_part(int unit, std::string& title, std::vector<MtxRegion>& regions) {
  std::string skip;
  // Passes the three banner lines and the file name; one character is enough, because a formatted
  // read consumes the whole record.
  for (int line = 0; line < 4; ++line) {
    if (int st = io::read_fmt(unit, "(A)", io::text_ref(skip, 1)); st != io::kIostatOk) return st;
  }
  std::string text;
  if (int st = io::read_fmt(unit, "(20X, A40)", io::text_ref(text, kMtxTitleLength));
      st != io::kIostatOk) {
    return st;
  }
  std::int32_t count = 0;
  if (int st = io::read_fmt(unit, "(20X, I5)", count); st != io::kIostatOk) return st;
  // I5 can hold up to 99999, so the count is checked before it drives the loop. A count of 0 is
  // valid and gives an empty list.
  if (count < 0 || count > kMaxMtxRegions) return kMtxBadCount;
  if (int st = io::read_fmt(unit, "(A)", io::text_ref(skip, 1)); st != io::kIostatOk) return st;
  // The list is read whole before it replaces the caller's.
  std::vector<MtxRegion> read;
  for (std::int32_t i = 0; i < count; ++i) {
    MtxRegion r;
    std::string name;
    // Reading A20 into 6 characters keeps the rightmost 6 columns, which is where the writer puts
    // the name.
    const int st = io::read_fmt(unit, "( 2I5, 15X, A20, G14.4 )", r.key, r.kind,
                                io::text_ref(name, kMtxNameLength), r.turns);
    if (st != io::kIostatOk) return st;
    // Turns that are no number would scale the region's test current to none.
    if (!std::isfinite(r.turns)) return kMtxNotFinite;
    r.name = std::string(trimmed(name));
    read.push_back(std::move(r));
  }
  title = std::string(trimmed(text));
  regions = std::move(read);
  return io::kIostatOk;
}

}  // namespace

int manage_mtx_data(int mode, int unit, std::string_view file_name, std::string& title,
                    std::vector<MtxRegion>& regions) {
  switch (mode) {
    case kMtxClear:
      regions.clear();
      title.clear();
      return io::kIostatOk;
    case kMtxRead: return read_part(unit, title, regions);
    case kMtxWrite: return write_part(unit, file_name, title, regions);
    default: return io::kIostatOk;
  }
}

std::string mtx_read_refusal(int unit) {
  const std::string words(trimmed(kMtxBadFile));
  if (io::file_line_refused(unit)) return io::file_read_refusal(unit, words);
  return words + " (" + io::file_position_text(unit) + ")";
}

}  // namespace quelm::model
