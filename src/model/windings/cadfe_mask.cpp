/*
 * Drives the generic number mask. `cadfe_open` puts up the two masks and their texts, and the show
 * and read functions then work on the value fields by number, so the mask has to be opened first.
 */
#include "model/windings/cadfe_mask.h"

#include "base/messages.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"

namespace quelm::model {

namespace {

constexpr int kInputAttr = 5;
constexpr int kShowAttr = 1;
constexpr std::size_t kLegendLength = 40;
constexpr int kLastRow = 14;

std::string value_field(int k) { return "VAL_" + std::to_string(k); }

}  // namespace

bool cadfe_attended() { return !unattended_run(); }

void cadfe_open(std::string_view title, std::span<const std::string> legend, int first_row) {
  msk::open_mask("MFBLANK", 0);
  msk::open_mask("MFCADFe", 0);
  int term = 0, status = 0;
  std::string t(title);
  msk::mskchar("TITLE", msk::kEditShow, t, kShowAttr, term, status);
  int row = first_row;
  for (const std::string& line : legend) {
    // Legend lines that would fall below the last row are dropped: from row 5 on, ten lines fit,
    // and the first goes to TEXT2.
    if (row > kLastRow) break;
    std::string text = line.substr(0, kLegendLength);
    msk::mskchar("TEXT" + std::to_string(row - 3), msk::kEditShow, text, 0, term, status);
    ++row;
  }
}

void cadfe_show(int k, float value) {
  int term = 0, status = 0;
  msk::mskreal(value_field(k), msk::kEditShow, value, kShowAttr, term, status);
}

void cadfe_read(int k, float& value) {
  int term = 0, status = 0;
  const std::string name = value_field(k);
  // The field is shown with the input attribute, edited, and shown again with the display
  // attribute so that it no longer looks open for input.
  msk::mskreal(name, msk::kEditShow, value, kInputAttr, term, status);
  msk::mskreal(name, msk::kEditInput, value, kInputAttr, term, status);
  msk::mskreal(name, msk::kEditShow, value, kShowAttr, term, status);
}

}  // namespace quelm::model
