/*
 * Formats a finished PmDesign, which is only read, as the fixed-width records of a design file and
 * a report of the results. write_design_head puts out the keyed records up to Z86 and
 * write_design_sections carries on from Z87, so the keys run in order only when the head is
 * written first. write_design_report then echoes the 26 inputs and lists the derived values.
 * Nearly all records pass through Rec, which sets their byte widths. The caller supplies the open
 * unit, and nothing here opens or closes it.
 */
#include "calc/pmdesign/pm_design_file.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "base/text_helpers.h"
#include "io/units/fortran_io.h"
#include "calc/pmdesign/pm_sizing.h"

namespace quelm::calc {

namespace pm_design_file {
namespace {

constexpr std::size_t kWidth = 90;

// Characters of a UTF-8 text (continuation bytes not counted).
std::size_t chars(std::string_view s) {
  std::size_t n = 0;
  // A continuation byte has the top bits 10, so masking it with 0xC0 leaves 0x80. The two bytes C3
  // A4 of one umlaut therefore count as one character.
  for (const char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// `text` put in from character column `column` (1-based) of a line that has `base` so far.
void put_at(std::string& line, std::size_t column, std::string_view text) {
  while (chars(line) < column - 1) line += ' ';
  // A line already at or past the column gets the text directly behind it; nothing is cut or
  // overwritten. The column must be at least 1, because column - 1 is unsigned and would wrap for
  // 0.
  line += text;
}

// A text field of `width` bytes: the text cut or blank-padded on the right.
std::string field(std::string_view s, std::size_t width) { return blank_pad(s, width); }

// Record writer for one unit. Widths count bytes while title columns count characters, so a
// 90-byte record with umlauts shows fewer than 90 characters.
struct Rec {
  int unit;
  void text(std::string_view s, std::size_t width = kWidth) const {
    io::write_fmt(unit, "(A)", field(s, width));
  }
  // Label of 25 bytes, the value in 20 characters, the comment in `comment_width` bytes.
  void value(std::string_view label, float v, std::string_view comment,
             std::size_t comment_width = 45, int decimals = 3) const {
    // Only 3 selects the short format; any other number of decimals prints seven. With the default
    // comment width a record is 25 + 20 + 45 = 90 bytes, and a width of 70 makes it 115.
    io::write_fmt(unit, decimals == 3 ? "(A,F20.3,A)" : "(A,F20.7,A)", field(label, 25), v,
                  field(comment, comment_width));
  }
  // A key of three characters, a blank and 86 stars fill the 90 bytes exactly; a longer key would
  // push stars off the end.
  void frame(std::string_view key) const { text(std::string(key) + " " + std::string(86, '*')); }
  // The key, "****", the title from `column`, "***" in character columns 88 to 90 (a title
  // with two-byte letters loses the end of the record at 90 bytes).
  void title(std::string_view key, std::string_view title, std::size_t column) const {
    std::string line = std::string(key) + " ****";
    // The test for an empty title is needed: write_design_head passes column 0 with it, which
    // put_at cannot take.
    if (!title.empty()) put_at(line, column, title);
    put_at(line, 88, "***");
    text(line);
  }
  // A text with "**" in bytes 89 and 90.
  void closed(std::string_view s) const {
    std::string line(s);
    // Resizing cuts as well as pads, so the closing stars land in bytes 89 and 90 even behind a
    // long text. It counts bytes, which equal columns for the plain ASCII texts passed here.
    line.resize(kWidth - 2, ' ');
    text(line + "**");
  }
};

void write_machine(const Rec& r, const PmDesign& d) {
  // Lengths in PmDesign are metres; each one is scaled here on its way into a record.
  const float mm = 1000.0f;
  // One length serves the stator, rotor, shaft and magnet records alike.
  const float len = d.l * mm;
  const auto q = static_cast<float>(d.q);
  r.frame("Z10");
  r.frame("Z11");
  r.title("Z12", "ANGABEN BLECHPAKET", 10);
  r.frame("Z13");
  r.value("Z14        DELTA G [mm] =", d.delta_m * mm, "! Luftspalt");
  r.value("Z15            Da1 [mm] =", d.da1 * mm, "! Durchmesser Blechpaket Staender aussen");
  r.value("Z16            Di1 [mm] =", d.d * mm, "! Durchmesser Blechpaket Staender innen");
  r.value("Z17            Di2 [mm] =", d.di2 * mm, "! Durchmesser Blechpaket Rotor innen");
  r.value("Z18            N1       =", q, "! Anzahl der Statornuten");
  r.value("Z19            N2       =", q, "! Anzahl der Rotornuten");
  r.value("Z20            lFE1     =", len, "! effektive Blechpaketlaenge Stator");
  r.value("Z21            lFE2     =", len, "! effektive Blechpaketlaenge Rotor");
  r.value("Z22            lFE3     =", len, "! effektive Blechpaketlaenge Welle");
  // The comment takes 49 bytes, the umlaut counting two, so the default width of 45 would cut its
  // end.
  r.value("Z23            lPM      =", len, "! effektive L\xc3\xa4nge der PM- Magneten in z-Richtung",
          55);
  r.frame("Z24");
  r.text("Z25 **** ANGABEN zum Rotortyp 0.0: Rotornuten anlegen //  1.0: Magneten im L\xc3\xa4ufer");
  std::string z26 = "Z26 ****";
  put_at(z26, 51, "// 2.0: Magneten im Stator");
  r.text(z26);
  r.frame("Z27");
  // Integers are converted to float because value prints an F field: type 1 appears as 1.000.
  r.value("Z28           Rotortyp  =", static_cast<float>(d.ip), "! Rotortyp");
  r.text("Z29");
  r.text("Z30");
}

void write_holes(const Rec& r, int first, std::string_view side) {
  // Offsets 0 to 8 are used, so first = 31 gives Z31 to Z39 and first = 40 gives Z40 to Z48.
  // Together they fill the gap between Z30 of write_machine and Z49 of write_shaft_and_materials.
  auto key = [first](int k) {
    std::string text(1, 'Z');
    text.append(std::to_string(first + k));
    return text;
  };
  r.frame(key(0));
  r.title(key(1), "ANGABEN KUEHLLOECHER " + std::string(side), 10);
  r.frame(key(2));
  // Each label has 22 bytes, which with a three-character key fills the 25-byte label field. The
  // null comment marks the row whose text depends on the side.
  const char* const rows[][2] = {
      {"                  K1 =", "! Anzahl Kuehlloecher"},
      {"          TK1   [mm] =", nullptr},
      {"           R1   [mm] =", "! Radius Kuehlloch (Rundloch)"},
      {"            H   [mm] =", "! Hoehe  Kuehlloch (Trapezform)"},
      {"           BO   [mm] =", "! Breite oben Kuehlloch (Trapezform)"},
      {"           BU   [mm] =", "! Breite unten Kuehlloch (Trapezform)"},
  };
  // Any side other than exactly "STATOR" gets the rotor text.
  const std::string circle = side == "STATOR" ? "! Durchmesser Teilkreis Stator"
                                              : "! Durchmesser Teilkreis Rotor";
  for (int k = 0; k < 6; ++k) {
    const auto& row = rows[k];
    std::string label = key(3 + k);
    label.append(row[0]);
    // The null must be tested before a string is built from it, as constructing one from a null
    // pointer is undefined. The values are zero for both sides; no design quantity enters here.
    r.value(label, 0.0f, row[1] != nullptr ? std::string(row[1]) : circle);
  }
}

void write_shaft_and_materials(const Rec& r, const PmDesign& d) {
  r.frame("Z49");
  r.title("Z50", "ANGABEN WELLE", 10);
  r.frame("Z51");
  r.value("Z52           Welle_Gen =", 0.0f, "! Welle generieren: ja = 1 nein = 0");
  r.value("Z53                  N3 =", 0.0f, "! Anzahl der Stege bei Stegwellen N3 = 0 -> Vollwelle",
          70);
  r.value("Z54           D_i3 [mm] =", 0.0f, "! Durchmesser Wellenkloeppel (innen)");
  // The literal is split after the escape because a hex escape swallows every hex digit that
  // follows: joined, the "e" of "en" would become part of \x9f. The splits before "ben" and "cher"
  // further down have the same reason.
  r.value("Z55           ALPHA [%] =", 0.0f,
          "! Bedeckungsgrad eines Steges au\xc3\x9f" "en(100 % -> Vollwelle)", 70);
  r.value("Z56      Del_We [mm]    =", 0.0f, "! Luftspalt zwischen Blechpaket und Welle");
  r.frame("Z57");
  r.title("Z58", "MATERIAL ANGABEN", 10);
  r.frame("Z59");
  // This text is longer than 90 bytes, so it needs a wider record to keep its comment whole.
  r.text("Z60         Verzeichnis = kennlinien         ! Verzeichnis der Blechkennlinien relativ "
         "zum wquelm-Verzeichnis",
         110);
  r.text("Z61            Blech_ST =                    ! Dateiname Blechsorte Blechpaket Stator");
  r.text("Z62            Blech_RO =                    ! Dateiname Blechsorte Blechpaket Rotor");
  r.text("Z63            Blech_WE =                    ! Dateiname Blechsorte Welle");
  r.value("Z64               Br    =", d.br, "! Remanenzinduktion Br in T bei PM- Magneterregung");
  r.value("Z65               HC    =", d.hc,
          "! Koerzitivfeldst\xc3\xa4rke in kA/m bei PM- Magneterregung");
  r.text("Z66        muer_P       = 1.05               ! relative Permeabilit\xc3\xa4t von PM- "
         "Material oder Rotorst\xc3\xa4" "ben",
         110);
  r.text("Z67   orientation       = 2.0                ! par, pol, cos", 110);
}

void write_winding(const Rec& r, const PmDesign& d) {
  r.frame("Z68");
  r.title("Z69", "WICKLUNGS ANGABEN", 10);
  r.frame("Z70");
  r.value("Z71             wsp1    =", static_cast<float>(d.wsp), "! Spulenwindungszahl Stator");
  r.value("Z72             Weite1  =", d.w, "! mittlere Spulenweite in Nutteilungen", 70);
  r.value("Z73             p       =", static_cast<float>(d.p), "! Polpaarzahl der Maschine");
  r.value("Z74             I1N [A] =", d.in, "! Bemessungsstrom (Strang, Effektivwert)", 70);
  r.value("Z75                  M1 =", static_cast<float>(d.m1), "! Statorstrangzahl");
  // The 26th input itself goes out, truncated towards zero (1.9 gives 1), not the derived code cl.
  // The report echoes the same input without truncation.
  r.value("Z76 centerl hor:1 ver:2 =", static_cast<float>(static_cast<int>(d.input[25])),
          "! Bei Zweischichtwickl. horiz. oder vert. Teilung ?");
  r.text("Z77   LW2 bzw. Leff     =               0.000! Einseitige Wickelkopfl\xc3\xa4nge bzw. "
         "effektive L\xc3\xa4nge");
  r.text("Z78       wsp2*Ierr     =               0.000! Durchflutung je Polschenkel bei "
         "gleichstromerregten Synchronmaschinen",
         120);
  r.frame("Z79");
  r.title("Z80", "STEUERUNGS ANGABEN F\xc3\x9cR DIE KNOTENKETTENERZEUGUNG", 10);
  r.frame("Z81");
  r.value("Z82  Koeffizient Stator =", 3.0f, "! Knotenkettendichte Stator");
  r.value("Z83  Koeffizient Rotor  =", 3.0f, "! Knotenkettendichte Rotor", 70);
  r.value("Z84  Koeffizient    K1  =", 2.0f, "! Knotenkettendichte K\xc3\xbchll\xc3\xb6" "cher Rotor");
  r.value("Z85  Koeffizient    K1  =", 3.0f, "! Knotenkettendichte K\xc3\xbchll\xc3\xb6" "cher Stator",
          70);
  r.value("Z86  Koeffizient    K1  =", 2.5f, "! Knotenkettendichte Welle");
}

void write_set(const Rec& r, const PmSetLines& lines) {
  // The lines go out in the order given, each cut or padded to 90 bytes.
  for (const std::string& line : lines) r.text(line);
}

// The stator section: the slotted lamination outside the air gap, else the magnet template.
void write_stator_section(const Rec& r, const PmDesign& d, const PmSetLines& lamination,
                          const PmSetLines& magnet) {
  // Pole type 1 puts the lamination set here and the magnet set in the rotor section; type 2 swaps
  // them. With type 2 and magnet kind 4, the records read NUT_TYPE 3 and SLOT_NR 10. This test and
  // the one in write_rotor_section must be changed together.
  const bool slotted = d.ip == 1;
  r.value("Z90    NUT_TYPE        =", slotted ? 1.0f : 3.0f, "! NUT_TYPE STATOR");
  r.value("Z91    SLOT_NR         =", static_cast<float>(slotted ? 3 : pm_magnet_entry(d.im)),
          "! SLOT_NR STATOR");
  r.text("Z92    GW_STATOR       =                0.000! Grundwellenstator ja/nein/auto   1/0/2",
         120);
  r.text("Z93    Proposed Stator =                1.000! Use proposed stator ja/nein   1/0", 120);
  write_set(r, slotted ? lamination : magnet);
}

void write_rotor_section(const Rec& r, const PmDesign& d, const PmSetLines& lamination,
                         const PmSetLines& magnet) {
  const std::size_t a120 = 120;
  // The outer-pole machine carries its slots on the rotor, so the lamination set is written and
  // the function returns before the magnet records.
  if (d.ip == 2) {
    r.value("120    NUT_TYPE        =", 2.0f, "! NUT_TYPE ROTOR");
    r.value("121    SLOT_NR         =", 12.0f, "! SLOT_NR ROTOR");
    r.text("122   GW_ROTOR         =                0.000! Grundwellenrotor ja/nein    1/0", a120);
    r.text("Z123   Proposed Rotor  =                1.000! Use proposed rotor ja/nein   1/0", a120);
    write_set(r, lamination);
    return;
  }
  const auto entry = static_cast<float>(pm_magnet_entry(d.im));
  // The magnet branches differ in the blanks of their labels and texts, with kind 3 having one
  // more blank than the others in the GW_ROTOR record. The files are compared byte for byte, so
  // merging the branches into one shared text would alter the output.
  if (d.im == 1) {
    r.value("Z120   NUT_TYPE        =", 3.0f, "! NUT_TYPE ROTOR");
    r.value("Z121  SLOT_NR          =", entry, "! SLOT_NR ROTOR");
    r.text("Z122  GW_ROTOR         =                0.000! Grundwellenrotor ja/nein    1/0", a120);
    r.text("Z123    Proposed Rotor =                1.000! Use proposed rotor ja/nein   1/0", a120);
  } else {
    r.value("Z120   NUT_TYPE       =", 3.0f, "! NUT_TYPE ROTOR");
    r.value("Z121   SLOT_NR        =", entry, "! SLOT_NR ROTOR");
    r.text(d.im == 3
               ? "Z122  GW_ROTOR        =                  0.000! Grundwellenrotor ja/nein    1/0"
               : "Z122  GW_ROTOR        =                 0.000! Grundwellenrotor ja/nein    1/0",
           a120);
    r.text("Z123   Proposed Rotor =                1.000! Use proposed rotor ja/nein   1/0", a120);
  }
  // Reached by both magnet branches; the lamination case has already returned.
  write_set(r, magnet);
}

// One data sheet of the material section: the 23 lines of a parameter set, fixed texts.
void write_sheet(const Rec& r, std::string_view name, std::string_view title,
                 const std::array<const char*, 10>& values) {
  // Eight heading records come first; ten values and five zero rows then bring the sheet to 23.
  r.text("         0");
  r.text("         6");
  r.text(name);
  r.text("CAD by slot parameters:");
  r.text(title);
  r.text("Total number of teeth on 2pi     =          0");
  r.text("Number of teeth be generated     =          1");
  r.text("Reference angle to x-axis [grad] =        0.0000000");
  for (const char* v : values) r.text(v);
  // The rows left empty: a zero in the value column (42 blanks before it).
  const std::string zero_row = std::string(42, ' ').append(std::string_view("0.0000000"));
  // Starts behind the ten given values and fills up to row 15. A sheet with more values in its
  // array would get fewer zero rows, keeping the length fixed.
  for (std::size_t k = values.size(); k < 15; ++k) r.text(zero_row);
}

// Serves both the stator and the rotor sheet, so a change here alters both.
constexpr std::array<const char*, 10> kIronSheet = {
    " Base Frequency for ch and cw   fo [Hz]   50.000000",
    " Base Induction  (Peak)         Bo  [T]   1.5000000",
    " Fe-Hysteresis  -Coefficient ch  [W/kg]   4.0000000",
    " Fe-Eddy current-Coefficient cw  [W/kg]   2.0000000",
    " Hysteresis- Frequency-Coefficient        1.0000000",
    " Eddycurrent-Frequency-Coefficient        2.0000000",
    " Induction-Coefficient                    2.0000000",
    " Material + Field Factor >= 1             1.0000000",
    " Specific Weight Iron          [gr/cm3]   7.6500001",
    " Fillfactor Iron         <= 1             1.0000000",
};

// The numbers start in column 43, in line with the 42 blanks of the zero rows. The two negative
// coefficients start earlier so that their last digit still falls in column 51.
constexpr std::array<const char*, 10> kMagnetSheet = {
    " Remanence  Br  (Ref:20 Degree C)  [T]    1.2000000",
    " Rel. Permeability muer                   1.0500000",
    " Specific Weight Magnets       [gr/cm3]   7.5999999",
    " Temperature Coefficient for Br   [%/K] -0.10000000",
    " Temperature Coefficient for Hc   [%/K] -0.10000000",
    " Magnet Temperature          [Degree C]   20.000000",
    " Magnet el. conductivity      [1/Ohm m]   625000.00",
    " Magnet element width              [mm]   0.0000000",
    " Magnet element length z-direction [mm]   0.0000000",
    "                                          0.0000000",
};

std::string label40(std::string_view text) {
  // The equals sign always lands in byte 40, the width of the label field in the report; a text
  // over 39 bytes would be cut.
  std::string s(text);
  s.resize(39, ' ');
  return s + "=";
}

}  // namespace
}  // namespace pm_design_file

int pm_magnet_entry(int im) {
  constexpr int kEntries[] = {1, 2, 3, 10, 11, 14, 16, 17, 18};
  // Kind 4 gives entry 10 and kind 9 gives 18. A kind outside 1..9 returns 0 instead of reading
  // beyond the table.
  return im >= 1 && im <= 9 ? kEntries[im - 1] : 0;
}

void write_design_head(int unit, const PmDesign& d) {
  namespace f = pm_design_file;
  const f::Rec r{unit};
  r.frame("Z01");
  r.title("Z02", "Eingabe File f\xc3\xbcr QUELM Makro AUTO", 27);
  r.frame("Z03");
  std::string z04 = "Z04 ****";
  f::put_at(z04, 14, "Kommentar zur Rechnung:");
  r.text(z04);
  // The prefix "Z0" fits one digit only, so the loop must end at 9. The empty title leaves the
  // column argument unused.
  for (int k = 5; k <= 9; ++k) r.title("Z0" + std::to_string(k), "", 0);
  // The writers from here on continue the key sequence, so their order is the order of the keys in
  // the file: machine, stator holes, rotor holes, shaft and materials, winding.
  f::write_machine(r, d);
  f::write_holes(r, 31, "STATOR");
  f::write_holes(r, 40, "ROTOR");
  f::write_shaft_and_materials(r, d);
  f::write_winding(r, d);
}

void write_design_sections(int unit, const PmDesign& d, const PmSetLines& lamination,
                           const PmSetLines& magnet) {
  namespace f = pm_design_file;
  const f::Rec r{unit};
  r.frame("Z87");
  r.title("Z88", "Name sowie Stator- und Nuttyp der Statormaske", 10);
  r.frame("Z89");
  f::write_stator_section(r, d, lamination, magnet);
  // The star counts are matched to the key lengths to keep 90 bytes: 4 + 86 here, 5 + 85 for Z119
  // with its blank and 6 + 84 for Z147 with two. Rec::frame is laid out for three-character keys
  // and would not fit.
  r.text("Z117" + std::string(86, '*'));
  r.title("Z118", "Name sowie Stator- und Nuttyp der Rotormaske", 11);
  r.text("Z119 " + std::string(85, '*'));
  f::write_rotor_section(r, d, lamination, magnet);
  const std::string z147 = "Z147  " + std::string(84, '*');
  r.text(z147);
  r.closed("Z148      Material Data");
  r.text(z147);
  r.closed("     **** Fe-Losses Data Outside");
  f::write_sheet(r, "MAKRO1.FE1", "   Fe-Loss Data Stator (outside)", f::kIronSheet);
  // An empty text still writes a record, 90 blanks, which separates the sheets.
  r.text("");
  r.closed("     **** Fe-Losses Data Inside");
  f::write_sheet(r, "MAKRO1.FE2", "   Fe-Loss Data Rotor (inside)", f::kIronSheet);
  r.text("");
  r.closed("     ****  Permanent Magnet Loss Data");
  f::write_sheet(r, "MAKRO1.MAX", " Permanent Magnet Data", f::kMagnetSheet);
  r.text(std::string(90, '*'));
  r.closed("     **** Eingabedaten der PM-Machine Dimensioning Funktion");
  r.text(std::string(90, '*'));
  r.text("EOF");
}

void write_design_report(int unit, const PmDesign& d) {
  namespace f = pm_design_file;
  const f::Rec r{unit};
  const model::TplPar& in = d.input;
  // The position of a label is the index of its input, so the order must follow PmDesign::input.
  // The two null entries, 4 and 25, are the labels the loop below composes itself.
  const char* const echo[] = {
      "        Nominal Power      [kW]        =", "        Voltage RMS        [V]         =",
      "        Frequency          [Hz]        =", "        Polepairs          [p]         =",
      nullptr,                                   "        Total Number of slots Q        =",
      "        Average shearforce fsav        =", "        2*p*l/(PI*D)                   =",
      "        flux density airgap Bd1        =", "        flux density tooth  Bt1        =",
      "        flux density yoke   By1        =", "        Coil span >= 1                 =",
      "        Number of layers / slot        =", "        Airgap             [mm]        =",
      "        efficiency         [%]         =", "        Nominal cos(phiN)              =",
      "        Conductor space fillfac        =", "        Int.- ext.- pole  1/2          =",
      "        Mag-Sector/in Iron 1/2         =", "        Remanence Br      [T]          =",
      "        Coerc. Force Hc [KA/m]         =", "        Rel. Magnet Width [%]          =",
      "        Ind_volt/Stator_volt           =", "        Current density[A/mm\xc2\xb2]         =",
      "        security factor hM             =", nullptr,
  };
  for (std::size_t k = 0; k < 26; ++k) {
    std::string label;
    if (k == 4) {
      label = pm_phase_limit_text("        Number of phases m <= ") + "     =";
    } else if (k == 25) {
      label = f::label40("        Centre line hor:1 ver:2");
    } else {
      // Must not be reached for a null entry, so the two index tests above have to move with the
      // nulls if the list changes.
      label = echo[k];
    }
    // The inputs are echoed as they arrived, with three decimals, not the truncated counts that
    // PmDesign derives from them.
    io::write_fmt(unit, "(A,F20.3)", f::field(label, 40), in[k]);
  }
  const float mm = 1000.0f;
  const std::string stars(91, '*');
  r.text(stars);
  r.text("     **** Rechenergebnisse der PM-Machine Dimensioning Funktion                         ***");
  r.text(stars);
  // Wider comment fields for the longer explanations; the records then take 105 and 115 bytes
  // instead of 90.
  const std::size_t c60 = 60, c70 = 70;
  r.value("       lambda         =", d.lambda, " ! l/Taup");
  r.value("       Di1  [mm]      =", d.d * mm, " ! Bore Diameter");
  r.value("       Da1  [mm]      =", d.da1 * mm, " ! Stator Outer Diameter");
  r.value("       T  [Nm]        =", d.t, " ! Rated Torque in Nm");
  r.value("       lFe  [mm]      =", d.l * mm, " ! Length of Stator- and Rotoryoke");
  r.value("       Di2  [mm]      =", d.di2 * mm, " ! Shaft diameter", c60);
  r.value("        Bd1 [T]       =", d.bd1, " ! Fundamental Wave Amplitude of the Airgap Field", c70);
  // Seven decimals because a flux can be small: 0.0012345 would show as 0.001 with the usual
  // three.
  r.value("        PSI1 [Vs]     =", d.psi1, " ! Magnetic flux of the fundamental wave Bd1",
          70, 7);
  // Written directly because Rec::value prints only floating-point fields. The I20 field keeps the
  // number right-aligned with the F20 values around it.
  io::write_fmt(unit, "(A,I20,A)", f::field("        t1            =", 25), d.gq,
                f::field(" ! t1 = ggT(Q/2*p): 2*p/t1 = minimum number of poles simulated!", 70));
  r.value("        KW1Z          =", d.kw1z, " ! zones winding factor for the fundamental wave", c70);
  r.value("        KW1S          =", d.kw1s,
          " ! chording winding factor (W1/TauP) for the fundamental wave", c70);
  r.value("        KW1           =", d.kw1,
          " ! Resulting winding factor KW1 = KW1S*KW1Z fundamental wave", c70);
  r.value("        Ui   [V]      =", d.ui,
          " ! estimated induced voltage: Ui = factor*UN/sqrt(M1)", c70);
  r.value("        w1            =", static_cast<float>(d.w1),
          " ! no. of wires per phase with all windings connected in series", c70);
  r.value("       wsp            =", static_cast<float>(d.wsp),
          " ! no. of wires per slot side with all windings connected in series", c70);
  r.value("       IN [A]         =", d.in, " ! rated current", c70);
  r.value("       A [A/m]        =", d.a, " ! electric loading");
  // Square metres to square millimetres, so 0.0001 becomes 100.
  const float as_mm2 = d.as * 1.0e6f;
  // The current around the bore, pi D A, spread over the copper of all slots: slot count in[5],
  // fill factor in[16], slot area. With D = 0.1 m, A = 30000 A/m, 36 slots, 0.4 and 100 mm² it is
  // 9424.8 / 1440, about 6.545 A/mm². The three divisors must not be zero. Keep the grouping,
  // since regrouping can change the last digit in single precision.
  const float jr = (3.1415927f * d.d) * d.a / (in[5] * in[16] * as_mm2);
  r.value("     Slot area [mm\xc2\xb2]  =", as_mm2, " ! Slot area");
  r.value("        J    [A/mm\xc2\xb2]  =", jr, " ! Current density");
  // The division by 1000 turns A/m into A/mm: 6.545 x 30000 / 1000 is about 196.
  r.value("        A*J  [A/mm\xc2\xb3]  =", jr * d.a / 1000.0f,
          " ! product A*J < 100 - 300 A/mm\xc2\xb3: control heating ");
  r.value("        bds   [mm]    =", d.bds * mm, " ! width of a stator tooth ");
  r.value("        hds   [mm]    =", d.hds * mm, " ! height of a stator tooth ");
  r.value("        hy    [mm]    =", d.hy * mm, " ! minimum height of a stator and rotor yoke ", c70);
  r.value("        m.m.f  [A]    =", d.mmf, " ! magnetomotive force at 4*IN*security_factor_hm ", c70);
  r.value("        hM     [mm]   =", d.hm * mm, " ! minimal height of a magnet hM > m.m.f/HC ", c70);
  r.value("      control BM [T]  =", d.bmc, " ! BM < hM/(hM+delta)*Br ");
  // The warning appears only when the cogging flag is set, so the number of records before the
  // closing ones varies by one.
  if (d.cogging)
    r.text("      control cogging: Number of slots Q and number of poles 2*p are not prime to "
           "each other ->  cooging torque",
           115);
  for (int k = 0; k < 4; ++k) r.text("EOF_2", 115);
}

}  // namespace quelm::calc
