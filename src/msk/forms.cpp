/*
 * Shows, clears, edits and logs the fields of a form, picking the mask editor for each by the type
 * in column 3 of the item table. Display runs through show_all and show_field; editing runs
 * through mskmut, which moves between fields by the terminator that edit_field returns. The values
 * stay in the caller's FormValues. Two flags of the shared mask state steer mskmut: log_writing is
 * held off while the editors run, and log_replaying makes mskread_group supply the whole form. The
 * msq routines rearrange the item table and then call their msk twins.
 */
#include "msk/forms.h"

#include <algorithm>
#include <string>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "msk/field_editors.h"
#include "msk/key_input.h"
#include "msk/mask_fields.h"
#include "msk/menus.h"
#include "msk/msk_state.h"
#include "msk/terminal_services.h"

namespace quelm::msk {

namespace {

// Width of the work text edit_field hands to the text editor, whatever the length of the stored
// value.
constexpr std::size_t kEditLength = 132;
// Item table column of the skip mark; columns 5 and up hold the arrow links.
constexpr int kSkipMark = 4;

MskState& forms_ms() { return *state().msk.masks; }

// Names are packed six characters each, so field 3 takes characters 12 to 17. A list too short for
// field i yields six blanks, because the start is held at the end of the list.
std::string field_name(std::string_view names, int i) {
  return blank_pad(names.substr(std::min(names.size(), static_cast<std::size_t>((i - 1) * 6)), 6), 6);
}

int type_of(const std::vector<int>& table, int n, int i) { return msk_item_value(table, n, i, 3); }

// An editor status 2 means the form names a field the mask lacks or has of another type: the
// program and its masks disagree.
void check_status(int status, std::string_view routine) {
  if (status == kEditBadField) msk_fatal(std::string(routine) + ": unexpected return value.");
}

// Fields count from 1 and the value vectors from 0. Field numbers must be at least 1: the index is
// unsigned, so 0 would wrap to a huge one.
std::size_t at(int i) { return static_cast<std::size_t>(i - 1); }

// The alternatives of the choice fields: the texts after the n field values.
std::string alternatives_of(int n, const FormValues& v) {
  // With n = 3, five texts and text_length 10, texts[3] and texts[4] become 20 characters,
  // alternative 2 starting at offset 10. Every text is brought to the same length because the
  // alternatives are found by position alone.
  std::string alts;
  for (std::size_t k = static_cast<std::size_t>(n); k < v.texts.size(); ++k)
    alts += blank_pad(v.texts[k], static_cast<std::size_t>(v.text_length));
  return alts;
}

// Shows field i with its value; choice fields show alternative ints(i) of `alts`.
void show_field(int n, std::string_view names, const std::vector<int>& table, int i, int attr,
                FormValues& v, std::string_view alts, int alt_length, std::string_view routine) {
  const std::string name = field_name(names, i);
  int term = 0, status = 0;
  switch (type_of(table, n, i)) {
    case kFieldReal:
      mskreal(name, kEditShow, v.reals[at(i)], attr, term, status);
      break;
    case kFieldText:
      mskchar(name, kEditShow, v.texts[at(i)], attr, term, status);
      break;
    case kFieldChar:
      mskbyte(name, kEditShow, v.chars[at(i)], attr, term, status);
      break;
    case kFieldChoice:
      mskchoice(name, kEditShow, alts, alt_length, attr, v.ints[at(i)], term, status);
      break;
    // kFieldInt has no case of its own; it is served here, as in edit_field and mskclear.
    default:
      mskint(name, kEditShow, v.ints[at(i)], attr, term, status);
      break;
  }
  check_status(status, routine);
}

void show_all(int n, std::string_view names, const std::vector<int>& table, int attr,
              FormValues& v, std::string_view alts, int alt_length, std::string_view routine) {
  for (int i = 1; i <= n; ++i) show_field(n, names, table, i, attr, v, alts, alt_length, routine);
}

// Edits field i; returns the terminator of the editor.
int edit_field(int n, std::string_view names, const std::vector<int>& table, int i, int attr,
               FormValues& v, const std::string& alts) {
  const std::string name = field_name(names, i);
  int term = 0, status = 0, shown = 0;
  const std::size_t k = at(i);
  // Integer, real and one-character fields: a value entered is taken and shown; an empty answer
  // after a message shows the field's value again.
  const auto typed = [&](auto editor, auto& element) {
    // The editor works on a copy, so an entry that does not end with kEditDone leaves the stored
    // value as it was. The display call reports into `shown`, which keeps the status of the input
    // for the check at the end.
    auto x = element;
    editor(name, kEditInputOptional, x, attr, term, status);
    if (status == kEditDone) element = x;
    if (status == kEditDone || status == kEditNothingNoted) editor(name, kEditShow, element, attr, term, shown);
  };
  switch (type_of(table, n, i)) {
    case kFieldReal:
      typed(mskreal, v.reals[k]);
      break;
    case kFieldChar:
      typed(mskbyte, v.chars[k]);
      break;
    case kFieldText: {
      std::string work = blank_pad(std::string_view(v.texts[k]).substr(0, std::min(v.texts[k].size(), kEditLength)), kEditLength);
      mskchar(name, kEditInputOptional, work, attr, term, status);
      // The 132-character work text goes back at the size the stored text had, so the caller's
      // sizing of texts survives the edit.
      if (status == kEditDone) v.texts[k] = blank_pad(work, v.texts[k].size());
      if (status == kEditDone || status == kEditNothingNoted)
        mskchar(name, kEditShow, v.texts[k], attr, term, shown);
      break;
    }
    case kFieldChoice: {
      mskchoice(name, kEditInput, alts, v.text_length, attr, v.ints[k], term, status);
      const std::size_t alt = static_cast<std::size_t>(n + v.ints[k] - 1);
      // The chosen text is copied into the field's own slot. With n = 3 and alternative 2, alt is
      // 3 + 2 - 1 = 4, the second text after the field values. The bound check leaves the slot
      // alone when no such text exists.
      if (v.text_length > 0 && alt < v.texts.size()) v.texts[k] = v.texts[alt];
      if (status == kEditDone) mskchar(name, kEditShow, v.texts[k], attr, term, shown);
      break;
    }
    default:
      typed(mskint, v.ints[k]);
      break;
  }
  check_status(status, "MSKMUT");
  check_status(shown, "MSKMUT");
  return term;
}

}  // namespace

// Only the screen is blanked: the editors get throwaway values and no FormValues is involved. A
// bad field goes to check_status, which is why `status` stays 0.
void mskclear(int n, std::string_view names, const std::vector<int>& table, int attr, int& status) {
  status = 0;
  for (int i = 1; i <= n; ++i) {
    const std::string name = field_name(names, i);
    int term = 0, st = 0;
    switch (type_of(table, n, i)) {
      case kFieldReal: {
        float x = 0;
        mskreal(name, kEditClear, x, attr, term, st);
        break;
      }
      case kFieldText:
      // A choice field is cleared as plain text, so no alternatives are needed here.
      case kFieldChoice: {
        std::string x = " ";
        mskchar(name, kEditClear, x, attr, term, st);
        break;
      }
      case kFieldChar: {
        char x = ' ';
        mskbyte(name, kEditClear, x, attr, term, st);
        break;
      }
      default: {
        int x = 0;
        mskint(name, kEditClear, x, attr, term, st);
        break;
      }
    }
    check_status(st, "MSKCLEAR");
  }
}

void mskanz(int n, std::string_view names, const std::vector<int>& table, int attr,
            FormValues& values, int& status) {
  status = 0;
  show_all(n, names, table, attr, values, alternatives_of(n, values), values.text_length, "MSKANZ");
}

// Choice fields take their texts from `alternatives` here, so values.texts need not carry any
// after the field values.
void mskdsp(int n, std::string_view names, const std::vector<int>& table, int attr,
            FormValues& values, std::string_view alternatives, int alt_length, int& status) {
  status = 0;
  show_all(n, names, table, attr, values, alternatives, alt_length, "MSKDSP");
}

void mskmut(int n, std::string_view names, std::vector<int>& table, int skip, int attr,
            FormValues& values, int& term) {
  MskState& s = forms_ms();
  // The editors write nothing of their own: the form is one group in the log.
  const bool writing = s.log_writing;
  s.log_writing = false;
  if (s.log_replaying) {
    std::vector<GroupField> fields;
    for (int i = 1; i <= n; ++i) fields.push_back({field_name(names, i), type_of(table, n, i)});
    // The terminator is read into a copy, so `term` is set from the log only if the playback is
    // still running afterwards.
    int t = term;
    mskread_group(fields, values, t);
    int status = 0;
    mskanz(n, names, table, attr, values, status);
    // Reading the group can end the playback, at the end of the log or at a line that does not
    // fit. Then the values read so far stay and the user edits the form from field 1. Otherwise
    // the form is complete and returns without being written as a group.
    if (s.log_replaying) {
      term = t;
      // A line marked "#" sets this while the group is read. The copy is taken after mskanz so
      // that it shows the values, and the mark is cleared so that it is taken once.
      if (s.hardcopy_mark) {
        msk_hardcopy(1, kMaskRows, 1, s.width);
        s.hardcopy_mark = false;
      }
      s.log_writing = writing;
      return;
    }
  }
  const std::string alts = alternatives_of(n, values);
  // Starting with RETURN makes a marked first field lead on to the second.
  int i = 1, t = kTermReturn;
  int passed_over = 0;  // fields passed over one after the other
  for (;;) {
    // Example with n = 3: fields 2 and 3 are marked and their down links point at each other. Down
    // from field 1 visits 2, 3, 2, 3; the fourth pass exceeds 3 and ends the form. Without the
    // count this would never stop.
    if (skip == 1 && msk_item_value(table, n, i, kSkipMark) == 1) {
      // The previous terminator applies again; once more fields were passed over in a row than
      // the form has, the moves go round among marked fields only.
      if (++passed_over > n) {
        term = kTermReturn;
        break;
      }
    } else {
      // An edited field breaks the run, so only passes in direct succession count.
      passed_over = 0;
      // Cleared before each edit, in case log_writing was set during the previous one.
      s.log_writing = false;
      t = edit_field(n, names, table, i, attr, values, alts);
    }
    if (t == kTermReturn) {
      // With field 3 of 3 marked, RETURN in field 2 steps to 3, passes over it with the same
      // RETURN and ends the form.
      if (++i > n) {
        term = kTermReturn;
        break;
      }
    } else if (t >= kTermUp && t <= kTermRight) {
      // Arrow t follows column 4 + t. A link outside 1 to n leaves i alone: the same field is
      // edited again or, if marked, counted again until the form ends.
      const int next = msk_item_value(table, n, i, 4 + t);
      if (next >= 1 && next <= n) i = next;
    } else {
      term = t;
      break;
    }
  }
  s.log_writing = writing;
  // The saved flag decides here because the mskwrite routines do not look at log_writing
  // themselves.
  if (writing) msk_write_group(n, names, table, values, term);
}

void msk_write_group(int n, std::string_view names, const std::vector<int>& table,
                     const FormValues& values, int term) {
  for (int i = 1; i <= n; ++i) {
    const std::string name = field_name(names, i);
    MaskField f;
    // Fields the mask does not know are left out along with the display-only ones. mskread_group
    // finds fields by name, so such gaps do not disturb the playback.
    if (mskfind_field(name, f) != 0 || f.display_only == 1) continue;
    const std::size_t k = at(i);
    switch (type_of(table, n, i)) {
      case kFieldInt:
      case kFieldChoice:
        // Term and status of -1 select the short line without terminator. A choice field is logged
        // by its number, not its text.
        mskwrite_int(name, values.ints[k], -1, -1);
        break;
      case kFieldReal:
        mskwrite_real(name, values.reals[k], -1, -1);
        break;
      case kFieldText:
        mskwrite_char(name, values.texts[k], -1, -1);
        break;
      case kFieldChar:
        mskwrite_char(name, std::string(1, values.chars[k]), -1, -1);
        break;
      default:
        break;
    }
  }
  // This line must come last: mskread_group stops at the first terminator name. It also carries
  // the "#" of an owed hardcopy, which the short lines do not.
  mskwrite_term(term);
}

void msqclear(int n, int ld, std::string_view names, const std::vector<int>& table, int attr,
              int& status) {
  mskclear(n, names, msq_field_major(n, ld, table), attr, status);
}

void msqanz(int n, int ld, std::string_view names, const std::vector<int>& table, int attr,
            FormValues& values, int& status) {
  mskanz(n, names, msq_field_major(n, ld, table), attr, values, status);
}

void msqdsp(int n, int ld, std::string_view names, const std::vector<int>& table, int attr,
            FormValues& values, std::string_view alternatives, int alt_length, int& status) {
  mskdsp(n, names, msq_field_major(n, ld, table), attr, values, alternatives, alt_length, status);
}

void msqmut(int n, int ld, std::string_view names, const std::vector<int>& table, int skip,
            int attr, FormValues& values, int& term) {
  // mskmut takes its table by non-const reference, so the rearranged copy needs a name; the
  // caller's table is not touched.
  std::vector<int> field_major = msq_field_major(n, ld, table);
  mskmut(n, names, field_major, skip, attr, values, term);
}

void msq_write_group(int n, int ld, std::string_view names, const std::vector<int>& table,
                     const FormValues& values, int term) {
  msk_write_group(n, names, msq_field_major(n, ld, table), values, term);
}

}  // namespace quelm::msk
