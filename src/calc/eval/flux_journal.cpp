/*
 * Writes flux and inductance results as tab-separated lines, preceded by a block of titles and
 * units when the remembered line kind calls for one. `journ_flux` picks the layout from the mode,
 * the problem type and the frequency, lets a header function write the block and collects the
 * values in a `DataLine`. The line kind lives in the evaluation records and is shared with the
 * force journal, so what was written last decides about the next header. Header texts are padded
 * with blanks while data items are separated by tabs.
 */
#include "calc/eval/flux_journal.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace flux_journal {
namespace {

using Field = std::pair<std::string_view, std::size_t>;  // text, width

// Texts one after the other, each padded with blanks to its width (nothing cut).
std::string fields(std::initializer_list<Field> list) {
  std::string line;
  for (const Field& f : list) {
    // "   L11" with width 12 becomes 6 characters and 6 blanks, and an empty text gives a blank
    // column. A text longer than its width stays whole and shifts the columns after it.
    line += f.first;
    if (f.first.size() < f.second) line.append(f.second - f.first.size(), ' ');
  }
  return line;
}

// Items of a data line, separated by tabs.
class DataLine {
 public:
  DataLine& g(float v) { return add(io::fmt_string("(G13.6)", v)); }
  DataLine& f8(float v) { return add(io::fmt_string("(F8.2)", v)); }
  DataLine& f10(float v) { return add(io::fmt_string("(F10.2)", v)); }
  DataLine& text(std::string_view t) { return add(std::string(t)); }
  const std::string& str() const { return line_; }

 private:
  // Puts the tab in front of an item, so a line never ends with one. Returning the object lets the
  // calls be chained in column order.
  DataLine& add(const std::string& item) {
    if (!first_) line_ += '\t';
    first_ = false;
    line_ += item;
    return *this;
  }
  std::string line_;
  // Kept apart from the length of the line, so that an empty first item would still be followed by
  // a tab.
  bool first_ = true;
};

// Names of exactly 7 characters; kinds without a name of their own show dashes.
std::string_view region_name(int kind) {
  switch (kind) {
    case 1: return "Element";
    case 5: return "S-Eleme";
    case 6: return "S-Regio";
    case 7: return "Winding";
    default: return "  ---  ";
  }
}

struct Units {
  std::string_view value, flux;
};

// The units of the value and of the flux (or voltage) column.
Units ac_units(bool with_freq, bool rz) {
  // With a frequency the columns hold impedance and voltage, without one inductance and flux.
  // Outside r-z coordinates the units are per mm.
  if (with_freq) return rz ? Units{" [Ohm]", " [V]"} : Units{" [Ohm/mm]", " [V/mm]"};
  return rz ? Units{" [H]", " [Vs]"} : Units{" [H/mm]", " [Vs/mm]"};
}

// The block is four records long: a blank line, titles, units and another blank line.
void write_block(int unit, const std::string& title, const std::string& units) {
  io::write_fmt(unit, "(A)", " ");
  io::write_fmt(unit, "(A)", title);
  io::write_fmt(unit, "(A)", units);
  io::write_fmt(unit, "(A)", " ");
}

void static_self_header(int unit, bool rz) {
  // Titles and units carry separate width lists, so a column added or moved here has to be changed
  // in both, and in the data line of `journ_flux` as well.
  const std::string title = fields({{"   L11", 12}, {" Flux 1 of", 12}, {" region1", 8},
                                    {"-region2", 8}, {" Current I1", 20}, {" No-turns1", 12}});
  const std::string units =
      rz ? fields({{" [H]", 20}, {" [Vs]", 20}, {"", 7}, {"", 7}, {" [A]", 11}})
         : fields({{" [H/mm]", 20}, {" [Vs/mm]", 20}, {"", 7}, {"", 7}, {" [A]", 20}});
  write_block(unit, title, units);
}

void ac_self_header(int unit, bool with_freq, bool rz) {
  std::string title = with_freq ? fields({{" Z11-real", 15}, {" Z11-imag", 15},
                                          {" Volt 1-real", 15}, {" Volt 1-imag", 15}})
                                : fields({{" L11-real", 15}, {" L11-imag", 15},
                                          {" Flux 1-real", 15}, {" Flux 1-imag", 15}});
  // These columns are common to both variants; only the four before them change between Z11 with
  // voltage and L11 with flux.
  title += fields({{" region1", 9}, {"-region2", 9}, {" Cur.I1-real", 15}, {" Cur.I1-imag", 15},
                   {" No-turns1", 15}});
  const Units u = ac_units(with_freq, rz);
  const std::string units = fields({{u.value, 16}, {u.value, 16}, {u.flux, 16}, {u.flux, 16},
                                    {"", 8}, {"", 8}, {" [A]", 16}, {" [A]", 16}});
  write_block(unit, title, units);
}

void static_mutual_header(int unit, bool rz) {
  const std::string title =
      fields({{"   L12", 12}, {" Flux 2 of:", 20}, {" region1", 8}, {"-region2", 8},
              {" Current I2", 20}, {" No-turns2", 16}, {" Current I1", 20}, {" No-turns1", 16},
              {" cur_region", 11}});
  const std::string units =
      rz ? fields({{" [H]", 16}, {" [Vs]", 16}, {"", 15}, {"", 8}, {" [A]", 16}, {"", 16},
                   {" [A]", 16}})
         : fields({{" [H/mm]", 16}, {" [Vs/mm]", 16}, {"", 8}, {"", 8}, {" [A]", 16}, {"", 16},
                   {" [A]", 16}});
  write_block(unit, title, units);
}

void ac_mutual_header(int unit, bool with_freq, bool rz) {
  std::string title = with_freq ? fields({{" Z12-real", 15}, {" Z12-imag", 15},
                                          {" VOLT 2-real", 15}, {" VOLT 2-imag", 15}})
                                : fields({{" L12-real", 15}, {" L12-imag", 15},
                                          {" Flux 2-real", 15}, {" Flux 2-imag", 15}});
  title += fields({{" region1", 9}, {"-region2", 9}, {" Cur.I2-real", 15}, {" Cur.I2-imag", 15},
                   {" No-turns2", 15}, {" Cur.I1-real", 15}, {" Cur.I1-imag", 15},
                   {" No-turns1", 15}, {" cur_region", 11}});
  const Units u = ac_units(with_freq, rz);
  // Blank column under the second number of turns: 16 wide with a frequency, otherwise 12 in r-z
  // coordinates and 20 in the others.
  const std::size_t gap = with_freq ? 16 : (rz ? 12 : 20);
  const std::string units =
      fields({{u.value, 16}, {u.value, 16}, {u.flux, 16}, {u.flux, 16}, {"", 8}, {"", 8},
              {" [A]", rz ? std::size_t{16} : std::size_t{15}}, {" [A]", 16}, {"", gap},
              {" [A]", 16}, {" [A]", 16}, {"", rz ? std::size_t{12} : std::size_t{20}},
              {"", 10}});
  write_block(unit, title, units);
}

}  // namespace
}  // namespace flux_journal

void journ_flux(int unit, int mode, int kind1, int kind2, int kind3, const FluxJournalValues& v) {
  using namespace flux_journal;
  // Returns before the remembered kind is touched. `kind3` must be positive for a self line too,
  // although that line does not show it.
  if (kind1 <= 0 || kind2 <= 0 || kind3 <= 0) return;
  const ControlState& c = control();
  const bool with_freq = harmonic_field_freq(c) != 0.0f;
  const bool ac = time_harmonic_field(c);
  const bool rz = c.coord_system == kCoordRz;
  // A reference into the evaluation records: each assignment to `s` below is what the next journal
  // call will find.
  int& s = evals().journ_kind;
  // A kind from the other frequency state is forgotten, because the column meanings differ. After
  // a self line without frequency (20), a self line with one finds 0 and gets the Z11 titles.
  if ((!with_freq && (s == 21 || s == 31 || s == 310)) ||
      (with_freq && (s == 20 || s == 30 || s == 300)))
    s = 0;

  const std::string_view name1 = region_name(kind1);
  // For a winding as region 1 the second region column shows dashes, whatever `kind2` is.
  const std::string_view name2 = kind1 == 7 ? std::string_view("  ---  ") : region_name(kind2);
  DataLine line;
  if (mode == kJournalSelf) {
    const bool header = s == 0 || s == 10 || s == 30;
    if (!ac) {
      if (header) static_self_header(unit, rz);
      s = kJournalSelfStatic;
      // The order of the items follows the titles of `static_self_header`: L11, flux, the two
      // regions, current, turns.
      line.g(v.self_re).g(v.flux_re).text(name1).text(name2).g(v.cur1_re).f8(v.turns1);
    } else {
      if (header) ac_self_header(unit, with_freq, rz);
      s = with_freq ? kJournalSelfAc : kJournalSelfStatic;
      line.g(v.self_re).g(v.self_im).g(v.flux_re).g(v.flux_im).text(name1).text(name2);
      line.g(v.cur1_re).g(v.cur1_im).f8(v.turns1);
    }
  } else if (mode == kJournalMutual) {
    // Must be read before `s` is reset and assigned. In an AC problem with a frequency, a mutual
    // line after a self line (21) writes the titles and leaves 310; the next mutual line finds 310
    // and adds only its data.
    const bool after_other = s > 31;
    if (!after_other) s = 0;
    if (!ac) {
      if (!after_other) static_mutual_header(unit, rz);
      s = kJournalMutualStatic;
      line.g(v.mutual_re).g(v.flux_re).text(name1).text(name2).g(v.cur2_re).f10(v.turns2);
      line.g(v.cur1_re).f8(v.turns1).text(region_name(kind3));
    } else {
      if (!after_other || s == 100 || s == 200) ac_mutual_header(unit, with_freq, rz);
      s = with_freq ? kJournalMutualAc : kJournalMutualAcNoFreq;
      // Thirteen items in the order of the titles of `ac_mutual_header`, the region carrying the
      // current last.
      line.g(v.mutual_re).g(v.mutual_im).g(v.flux_re).g(v.flux_im).text(name1).text(name2);
      line.g(v.cur2_re).g(v.cur2_im).f8(v.turns2).g(v.cur1_re).g(v.cur1_im).f8(v.turns1);
      line.text(region_name(kind3));
    }
  } else {
    // No line is written, but the frequency check above may already have set the kind to 0, and
    // then the next line gets its titles.
    return;
  }
  // The branches above have already written any header, so the data line comes after it.
  io::write_fmt(unit, "(A)", line.str());
}

}  // namespace quelm::calc
