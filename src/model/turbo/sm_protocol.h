// The calculation protocol of the turbogenerator part, written into the program's journal (the
// list file of the evaluations, extension "LIS"): the begin and end of a visit, one entry per
// model build or run, the records of changed input values and the copies of result masks. When
// the journal is open already the protocol adds to it; otherwise it opens one with its own
// header. Without an open journal the entries are dropped.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quelm::model {

// `sm_prot_open`: the journal made sure of (`open_file_lis_sm`), the protocol unit taken from
// it and the entry "BEGINN des Protokolls". The journal name is asked for unless a script set
// up the model (`script_model`).
void sm_prot_open(bool script_model);
// `open_file_lis_sm`: when no journal is open, "<model>.LIS" in the current directory (or the
// name the user gives) is opened new, an existing file being kept as "<model>.LIS~", and the
// protocol header written. A cancelled name leaves the journal closed.
void open_file_lis_sm(bool script_model);
// `protokoll_eintrag`: an entry titled by `prot_entry_text` (two blank lines, the date and time,
// the title, 78 dashes).
void protokoll_eintrag();
// `aenderung_maske_r`: a changed real (relative change above 1e-7, absolute when old is 0)
// gets a record "Eintrag bei: <label>" with old and new value, after the header entry of the
// mask kind when it is the pass's first; `changed` becomes 1 and old the new value.
void aenderung_maske_r(int& changed, int mask_kind, float& old_value, float new_value,
                       std::string_view label);
// The same for an integer (any difference is a change).
void aenderung_maske_i(int& changed, int mask_kind, std::int32_t& old_value,
                       std::int32_t new_value, std::string_view label);
// The same for a logical set by a choice: 1 yes, 2 no, any other choice is no change.
void aenderung_maske_l(int& changed, int mask_kind, bool& old_value, int choice,
                       std::string_view label);
// `resultat_prot_au`: the entry of result kind 1..5 and "MASKEN-AUSGABE:", then a line per
// label (36 characters) and value.
void resultat_prot_au(int kind, std::span<const std::string> labels, std::span<const float> values,
                      int n);
// `resultat_prot_lr`: the entry of result kind 21..28, then per entry by type: 4 the label
// alone (38 characters), 1 label and value, 0 a blank line, any other nothing.
void resultat_prot_lr(int kind, std::span<const std::string> labels, std::span<const float> values,
                      std::span<const int> types, int n);
// The unit of the protocol, 0 without an open journal (records to it are dropped then).
int sm_prot_unit();
// `protokoll_eintrag` with `prot_entry_text` set to `title` (blank-filled to 60).
void sm_prot_entry(std::string_view title);
// `sm_prot_line`: one line of free text into the protocol (dropped without an open journal).
void sm_prot_line(std::string_view text);
// The hooks around each protocol block; they do nothing.
void sm_prot_begin(int unit);
void sm_prot_end(int unit, std::string_view text);
// `sm_prot_close`: the entry "ENDE des Protokolls"; the spare unit of the record goes back to
// the pool. The journal stays open.
void sm_prot_close();

// The 17-character mask name of a change record's header (blanks for an unknown kind).
std::string sm_mask_name(int mask_kind);
// The title of a result kind (60 characters, blanks for an unknown kind).
std::string sm_result_title(int kind);

}  // namespace quelm::model
