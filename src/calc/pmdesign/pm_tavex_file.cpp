// The TAVEX input file: project block, stator data, the settings of the torque-speed
// characteristic and the rotor data, one keyword with its value and comment per line.
#include <string>
#include <string_view>

#include "base/text_helpers.h"
#include "io/units/fortran_io.h"
#include "calc/pmdesign/pm_program_files.h"

namespace quelm::calc {

namespace pm_tavex_file {
namespace {

// Single precision like the design values, so the products with it below stay in `float`
// throughout.
constexpr float kPi = 3.1415927f;
// Width of the comment field that closes a keyword line, and of a line that is text alone. Both go
// through `blank_pad` with this width, so a new kind of line has to pad the same way to keep the
// layout.
constexpr std::size_t kComment = 115;

// A thin writer bound to one unit number. It neither opens nor closes the unit and keeps no state
// between calls, so the order of the lines in the file is simply the order of the calls.
struct Out {
  int unit;
  void text(std::string_view s) const { io::write_fmt(unit, "(A)", blank_pad(s, kComment)); }
  void blank() const { text(""); }
  // A keyword field of `kw_width` bytes, the value in `value_width` characters, the comment.
  void value(std::string_view kw, float v, std::string_view comment, std::size_t kw_width = 12,
             int value_width = 25) const {
    // Two value formats exist: F25.3 for a width of 25 and F23.3 for any other `value_width`, so a
    // third width needs a format of its own. With three decimals a value smaller than 0.0005
    // prints as zero; lengths keep their digits because the callers scale metres to millimetres
    // first.
    io::write_fmt(unit, value_width == 25 ? "(A,F25.3,A)" : "(A,F23.3,A)", blank_pad(kw, kw_width),
                  v, blank_pad(comment, kComment));
  }
  // The keyword field is one character longer while the value still takes 25, so value and comment
  // stand one column further right than with the defaults of `value`.
  void v13(std::string_view kw, float v, std::string_view comment) const {
    value(kw, v, comment, 13);
  }
  // A text value right-aligned in its field.
  void word(std::string_view kw, std::size_t kw_width, std::string_view w, int w_width,
            std::string_view comment) const {
    // A `w_width` of 12 selects the short field, and any other width is written in 24 characters.
    // A keyword of 13 with a word of 24 ends in column 37, just as the default 12 and 25 of
    // `value` do.
    io::write_fmt(unit, w_width == 12 ? "(A,A12,A)" : "(A,A24,A)", blank_pad(kw, kw_width), w,
                  blank_pad(comment, kComment));
  }
};

// Writes the stator block, where rows derived from `d` are mixed with constants that are the same
// for each machine. `q`, `wsp0`, `two_p()` and `taup_s` are divisors here and are not tested, so
// the sizing must have filled them with nonzero values before the call.
void write_stator(const Out& o, const PmDesign& d) {
  // Factor from the metres of the design to the millimetres of the file: a length of 0.1 is
  // written as 100.000.
  const float mm = 1000.0f;
  const auto q = static_cast<float>(d.q);
  // Decides how the conductor height is split further down: one layer, or two halves one above the
  // other.
  const bool one = d.cl == 1;
  // The conductor count written as zNReal also divides the copper section in the qCU row, so the
  // two rows describe the same slot filling.
  const auto wsp_e = static_cast<float>(d.wsp0);
  o.value("        M1 =", static_cast<float>(d.m1), " ! Strangzahl der Statorwicklung");
  o.value("        N1 =", q, " ! Nutzahl der Statorwicklung");
  o.value("         p =", static_cast<float>(d.p), " ! Polpaarzahl");
  o.value("    Strang =", 0.0f,
          " ! Art der Strangverschachtelung der St\xc3\xa4nderwicklung 0 - unverschachtelte Wicklung 1 - "
          "einfache Strangverschachtelung 2 - zweifache Strangverschachtelung 3 - dreifache "
          "Strangverschachtelung");
  o.value("    zNReal =", wsp_e, " ! Reale Leiterzahl je Statornut");
  o.value("        a  =", 1.0f, " ! Anzahl paralleler Wicklungszweige");
  o.value("       F1  =", d.fn, " ! Statorfrequenz [Hz]");
  o.value("    lambSt =", 0.35f, " ! Relativer Stirnstreuleitwert der Statorwicklung");
  o.value("        W1 =", d.w, " ! Weite in Nutteilungen");
  o.value("       DI1 =", d.d * mm, " ! Bohrungsdurchmesser in mm");
  o.value("    DELTAG =", d.delta_m * mm, " ! Geometrischer Luftspalt in mm in der d-Achse");
  o.value("        DA =", d.da1 * mm, " ! Statoraussendurchmesser in mm");
  // The width is 0.3 of the slot pitch on the diameter `d`. For 100 mm and 36 slots the pitch is
  // 8.727 mm and the row gets 2.618.
  o.value("       bS  =", (kPi * d.d) * mm / q * 0.3f,
          " ! Breite des Streuschlitzes einer Statornut in mm");
  o.value("       hS  =", 1.0f, " ! H\xc3\xb6he des Streuschlitzes einer Statornut in mm");
  // bNU and bNO use one formula, the circumference divided by the slot count less `bds`, with the
  // diameter larger by twice `hds` at the slot bottom. Taking off the same `bds` at both ends
  // means teeth with parallel sides and slots that widen outwards. For a circle of 102 mm, `hds`
  // of 20 mm, `bds` of 4 mm and 36 slots, bNO is 4.901 and bNU is 8.392.
  o.value("      bNU  =",
          ((2.0f * d.hds) * mm + ((2.0f * d.delta_m) * mm + d.d * mm)) * kPi / q - d.bds * mm,
          " ! Breite der Nut am Nutgrund in mm");
  o.value("      bNO  =", ((2.0f * d.delta_m) * mm + d.d * mm) * kPi / q - d.bds * mm,
          " ! Breite der Nut an der Bohrung in mm");
  o.value("      hK   =", 0.0f, " ! H\xc3\xb6he des Nutkeils in mm");
  // The two copper heights add up to `hds` in either case. For 20 mm a single layer gives 20 and
  // 0, two layers give 10 and 10, and UEBER below must follow the same choice.
  o.value("      hCuO =", one ? d.hds * mm : d.hds * mm * 0.5f, " ! Kupferh\xc3\xb6he der Oberschicht in mm");
  o.value("      hCuU =", one ? 0.0f : d.hds * mm * 0.5f, " ! Kupferh\xc3\xb6he der Unterschicht in mm");
  o.value("     UEBER =", one ? 0.0f : 1.0f,
          " ! Zweischichtwicklung \xc3\xbc" "bereinander -> UEBER = 1, nebeneinander (Zahnspulen) -> UEBER = 0");
  o.value("      hZw  =", 0.0f, " ! Dicke der Zwischenlage in mm");
  o.value("      hU   =", 0.0f, " ! Abstand Kupferunterlage/Nutgrund in mm");
  o.value("      hO   =", 0.0f, " ! Abstand Kupferoberlage/Keil in mm");
  o.value("   magKeil =", 0.0f, " ! Magnetischer Keil vorhanden  ja -> 1 nein -> 0");
  // Profile wire is selected. The DTL and TLPA rows further down, which their own text limits to
  // round wire, are written all the same, so the list of keywords does not depend on the wire
  // type.
  o.value("    PROFIL =", 1.0f, " ! Staenderwicklungsausfuehrung: 1: Profildraht; 0: Runddraht");
  o.value("      hKr  =", 0.0f, " ! H\xc3\xb6he Kreisbogen des Nutgrundes in mm");
  // The strand data are constants, 10 by 5 strands of 0.5 mm by 0.5 mm, and do not follow the
  // design. The section that does follow it is the one in the qCU row.
  o.value("      bTl  =", 0.5f, " ! Breite eines Teilleiters in mm");
  o.value("      hTl  =", 0.5f, " ! H\xc3\xb6he eines Teilleiters in mm");
  o.value("    dISOTl =", 0.0f, " ! Einseitige Isolationsdicke eines Teilleiters in mm");
  o.value("      nTl  =", 10.0f, " ! Zahl der Teilleiter nebeneinander");
  o.value("      mTl  =", 5.0f, " ! Zahl der Teilleiter \xc3\xbc" "bereinander");
  o.value("    ROEBEL =", 1.0f, " ! R\xc3\xb6" "belst\xc3\xa4" "be im Stator ja -> 1 nein -> 0");
  o.value("      uTl  =", 1.0f, " ! Zahl der nebeneinander liegenden in Reihe geschalteten Teilleiter");
  for (int k = 1; k <= 3; ++k)
    o.value("      DTL" + std::to_string(k) + " =", 0.0f,
            " ! Drahtdurchmesser Nr." + std::to_string(k) +
                " eine Teilleiters - nur fuer Runddraht!");
  // The loop counter becomes part of the keyword, giving TLPA1 to TLPA3; the first count is 1 and
  // the other two are 0.
  for (int k = 1; k <= 3; ++k)
    o.value("     TLPA" + std::to_string(k) + " =", k == 1 ? 1.0f : 0.0f,
            " ! Anzahl paralleler Teilleiter vom Durchmesser Nr." + std::to_string(k) +
                " - nur fuer Runddraht!");
  o.value("     SZMAG =", 5.0f,
          " ! Kennziffer f\xc3\xbcr St\xc3\xa4nderzahnmagnetisierungskennlinie (Integerzahl) (Defaultwert: SMAG = 5) Zahn");
  o.value("     SJMAG =", 5.0f,
          " ! Kennziffer f\xc3\xbcr St\xc3\xa4nderjochmagnetisierungskennlinie (Integerzahl) (Defaultwert: SMAG = 5) Zahn");
  o.value("     kSchr =", 0.0f, " ! Schr\xc3\xa4gung des Stators (Angabe in 1/Nutteilung)");
  o.value("    KLAMT  =", 1.0f,
          " ! Berechnung der magnetischen Jochspannung nach Klamt ->1  nach N\xc3\xbcrnberg ->0");
  o.value("     LFE1  =", d.l * mm, " ! Blechpaketl\xc3\xa4nge des Stators in mm");
  o.value("     kFE1  =", 0.96f, " ! Eisenf\xc3\xbcllfaktor des Stators");
  o.value("      bK   =", 0.0f, " ! Breite der radialen K\xc3\xbchlkan\xc3\xa4le in mm");
  o.value("      zK   =", 0.0f, " ! Anzahl der radialen K\xc3\xbchlkan\xc3\xa4le");
  o.value("      kJ1  =", 1.0f, " ! Statorjochentlastungsfaktor");
  // Stack length plus an end part that grows with the pole pitch on the diameter `d + hds` and
  // with the coil span relative to `taup_s`. With 120 mm for that diameter, 8 poles, a span ratio
  // of 1 and a stack of 150 mm, the end part is 53.72 and the row 203.72. Setting 112 of the
  // VELTOR file is built from the same sum, so a change here belongs there too.
  o.value("      LM1  =", (d.hds + d.d) * 3.5814157f * mm / d.two_p() * d.w / d.taup_s + d.l * mm,
          " ! Mittlere Leiterl\xc3\xa4nge der Statorwicklung");
  o.value("    STERN  =", 1.0f, " ! Schaltungsart (Stern -> 1/Dreieck -> 0)");
  o.value("       SN  =", 0.0f, " ! Bemessungsscheinleistung in kVA bei Generatorbetrieb");
  o.value("       PN  =", d.power / 1000.0f, " ! Bemessungswirkleistung in kW bei Motorbetrieb");
  // The factor 1.0e6 turns square metres into square millimetres before the filled area is shared
  // among the conductors. With `kfill` 0.45, `as` 2.0e-4 and 20 conductors the row gets 0.45 * 200
  // / 20 = 4.5.
  o.value("       qCU =", d.kfill * (d.as * 1.0e6f) / wsp_e, " ! Kupferquerschnitt eines Leiters in mm\xc2\xb2");
  o.value("    deltaT =", 20.0f, " ! \xc3\x9c" "bertemperatur der Statorwicklung in K im Bemessungsbetrieb");
  o.value("    PReib  =", 0.0f, " ! Reibverlustleistung in kW");
  o.value("    fkorr  =", 1.0f, " ! Korrekturfaktor f\xc3\xbcr Stirnraumverluste");
  o.value("    beta   =", -2.0f, " ! Innere Phasenverschiebung (Winkel<(I1,Up)) in Grad");
  // With 1.0 the angle in the beta row above is the given quantity. The three rows after this one
  // apply, by their own text, to a setting of 0.0, so changing the mode means filling them as
  // well.
  o.value("  use_beta =", 1.0f, " ! Vorgabe beta 1.0 / Vorgabe U1, cos(phi) 0.0");
  o.value("     U1    =", 0.0f, " ! Verkettete Statorspannung U1, wenn use_beta = 0.0");
  o.value(" cos(phi)  =", 1.0f, " ! Vorgabe cos(phi) > 0 ind. < 0 kapazitiv, wenn use_beta = 0.0");
  o.value(" kapazitiv =", 0.0f,
          " ! \xc3\xbc" "bererregt (Up > U1) 1.0 / untererregt 0.0 (Up < U1), wenn use_beta = 0.0");
  o.value("  Zahnkopf =", 0.0f,
          " ! Berechnung der Statorstreureaktanz der Zahnkopfstreuung (->1) oder der "
          "doppeltverketteten Streuung (->0)");
  o.value("    CFeW1  =", 1.43f, " ! Wirbelstromeisenverlustziffer in W/kG");
  o.value("    CFeH1  =", 1.5f, " ! Hystereseeisenverlustziffer in W/kG");
  o.value("   aCFeH1  =", 1.0f, " ! Hysterese-Frequenz Koeffizient");
  o.value("   bCFeW1  =", 2.0f, " ! Wirbelstrom-Frequenz Koeffizient");
  o.value("   gamInd  =", 2.0f, " ! Induktions-Koeffizient");
  o.value(" BaseInd   =", 1.5f, " ! Bezugsinduktion [T] f\xc3\xbcr die Eisenverlustbeiwerte im Stator");
}

void write_characteristic(const Out& o, const PmDesign& d) {
  o.blank();
  o.text("! ---------- Vorgaben f\xc3\xbcr Drehmoment-Drehzahl-Kennlinie");
  o.value("  M-n      =", 1.0f, " ! Berechnung der Drehmoment-Drehzahlkennlinien ja 1.0 / nein 0.0");
  o.value("  Umax     =", 0.0f,
          " ! Maximal zul\xc3\xa4ssige verkettete Statorspannung, wenn 0 Umax = U1N im Bemessungsbetrieb");
  // Twice `in`. By the text of the row a zero would mean 1.5 times the rated current instead, so
  // the nonzero value is what sets the limit: an `in` of 10 gives 20, not 15.
  o.value("  Imax     =", d.in + d.in,
          " ! Maximal zul\xc3\xa4ssiger Statorstrom, wenn 0 Imax = I1N*1.5 im Bemessungsbetrieb");
  o.value(" beta-opt  =", -2.0f,
          " ! Vorgabe des inneren Phasenverschiebungswinkels <(I1,Up) im Konstantflussbereich");
  // The same figure as the PN row of the stator block, written out although a zero would select it
  // too. The cut-off frequency below likewise repeats F1.
  o.value("   Pmax    =", d.power / 1000.0f,
          " ! Maximal zul\xc3\xa4ssige Leistung [kW], wenn Pmax = 0 -> Pmax = PN");
  o.value(" f-cut-off =", d.fn,
          " ! Power cut-off Frequenz [Hz], wenn f-cut-off = 0 -> f-cut-off = F1");
  o.value("  FMIN     =", 0.0f, " ! Minimale Frequenz [Hz] f\xc3\xbcr die Drehmoment-Drehzahl-Kennlinie");
  // Together with the zero FMIN this spans the curve from standstill to twice `fn`, for instance 0
  // to 100 Hz for 50 Hz, divided by the count in the ANZAHL_F row.
  o.value("   FMAX    =", d.fn + d.fn,
          " ! Maximale Frequenz [Hz] f\xc3\xbcr die Drehmoment-Drehzahl-Kennlinie, wenn 0 -> FMAX = F1");
  o.value("  REIB_FAK =", 0.0f,
          " ! Faktor f\xc3\xbcr Reibleistungsumrechnung, 0: Preib = konst. / 1.: Preib*(F/FN) / 2.: "
          "Preib*(F/FN)**2");
  o.value(" ANZAHL_F = ", 10.0f,
          " ! Anzahl der Frequenzschritte zwischen FMIN und FMAX f\xc3\xbcr die Drehzahl-Kennlinien");
  o.blank();
  o.blank();
}

// The magnet width of the rotor data.
float magnet_width(const PmDesign& d) {
  const float two_p = static_cast<float>(d.p + d.p);
  const float gap2 = d.delta_m + d.delta_m;
  // Here the width is the arc of the covered share of a pole on the diameter `d` less two air
  // gaps. With `alpha` 0.8, `p` 4, `d` 0.1 and a gap of 0.001, it is 0.8 * pi / 8 * 98 = 30.79 mm.
  if (d.im == 1) return (d.alpha * kPi / two_p) * (d.d - gap2) * 1000.0f;
  const float r = (d.d - gap2) * 1000.0f * 0.5f;
  // The other layouts measure the arc further in, 1 mm plus 1.2 times `hm` below the radius, so
  // `r` has to exceed that sum for a positive width. With `r` 49, `hm` 0.005 and `alpha` 0.8, `x`
  // is (49 - 1 - 6) * 0.8 = 33.6.
  const float x = (r - 1.0f - (1.2f * d.hm) * 1000.0f) * d.alpha;
  const float b = (x + x) * kPi / two_p;
  // Layouts 2 to 4 take the full arc and the rest take half of it. From an `x` of 33.6 with `p` 4
  // that is 26.39 or 13.19 mm. For `im` 5, `write_rotor` also reports two magnets per pole, so the
  // two halves make up the arc again.
  return d.im >= 2 && d.im <= 4 ? b : b * 0.5f;
}

void write_rotor(const Out& o, const PmDesign& d) {
  const float mm = 1000.0f;
  o.text("! ---------- Eingabegr\xc3\xb6\xc3\x9f" "en des Rotors");
  // Layouts 1 and 9 are written as not interior, and any other value of `im` counts as buried
  // magnets.
  o.value("  INTERIOR =", d.im == 1 || d.im == 9 ? 0.0f : 1.0f,
          " ! Vergrabener Magnet ja -> 1, nein -> 0");
  o.value("  OB_EING  =", 0.0f,
          " ! Eingebettete Oberfl\xc3\xa4" "chenmagneten (Blechpaket zwischen den Magneten ? ja -> 1, nein -> 0)");
  o.v13(" SENKRECHT  =", 0.0f, " ! Senkrecht eingebettete Magnete ?");
  o.value("    SINUS  =", 0.0f, " ! Sinusfeldpol ja -> 1, nein -> 0");
  o.value("    LJMAG  =", 5.0f,
          " ! Kennziffer f\xc3\xbcr L\xc3\xa4ufermagnetisierungskennlinie (Integerzahl) (Defaultwert: LMAG = 5) Joch");
  o.value("      HJ2  =", 0.0f, " ! Poljochh\xc3\xb6he in mm");
  // The shaft diameter takes effect because HJ2 in the row before is zero; by the text of this row
  // it is the alternative to that height.
  o.value("   Di2     =", d.di2 * mm, " ! Wellendurchmesser in mm (Alternative Vorgabe, wenn HJ2 = 0.0)");
  o.value("     kJ2   =", 1.0f, " ! Rotorjochenlastungsfaktor");
  o.value("     BR    =", d.br, " ! Remanenzinduktion der Permanentmagnete in T");
  o.word(" materialPM =", 13, "SmCo5", 24, " ! Materialname der Kennlinie des Magnetmaterials");
  o.value(" Bkrit     =", -0.2f,
          " ! Kritische Induktion der Permanentmagnete in T, die nicht unterschritten werden darf "
          "bzgl. irreversibler Entmagnetisierung");
  // The magnet is as long as the stack: this row, LFE1 of the stator and lFE2 below come from the
  // same length.
  o.value("   lpm     =", d.l * mm, " ! L\xc3\xa4nge eines Permanentmagneten in mm");
  o.value("   hpm     =", d.hm * mm, " ! H\xc3\xb6he eines Permanentmagneten in mm");
  o.value("   zpmL    =", 1.0f, " ! Axiale Anzahl der Permanentmagnete");
  // A nonzero width goes with the zero in the next row, because the pole coverage there is the
  // alternative for a missing width. `alpha` of the design is already contained in the width.
  o.value("     bpm   =", magnet_width(d), " ! Breite eines Permanentmagneten in mm");
  o.value("   alpha   =", 0.0f, " ! Alternative Vorgabe des Polbedeckungsgrades, wenn bpm = 0.0");
  o.value("   zpmB    =", d.im == 5 ? 2.0f : 1.0f, " ! Anzahl der Einzelmagnete je Pol");
  o.value("   kPmL    =", 0.99f, " ! Permanentmagnetf\xc3\xbcllfaktor in der L\xc3\xa4nge");
  o.value("   kPmB    =", 0.99f, " ! Permanentmagnetf\xc3\xbcllfaktor in der Breite");
  o.value("     kStf  =", 0.0f, " ! Staffelung der Permanentmagneten ??????? !!!!!");
  o.value(" dBandage  =", 0.0f, " ! Dicke der Bandage in mm bei Luftspaltmagneten");
  o.v13("lambdaSigPM =", 0.0f, " ! rel. Stirnstreuleitwert der Permanentmagnete");
  o.value("   lFE2    =", d.l * mm, " ! Blechpaketl\xc3\xa4nge des Rotors in mm");
  // For layout 1 the gap beside the magnet reaches down by the magnet height, so 1 mm of air gap
  // and 5 mm of magnet give 6 mm. In the other layouts it equals the gap in the d axis.
  o.v13("   deltaQ   =", d.im == 1 ? (d.delta_m + d.hm) * mm : d.delta_m * mm,
        " ! Geometrischer Luftspalt in mm in der q-Achse");
  o.v13("   hs_PM1   =", 1.0f, " ! Streustegh\xc3\xb6he in mm an der Bohrung bei vergrabenen Magneten");
  o.v13("   hs_PM2   =", 0.0f,
        " ! Streustegh\xc3\xb6he in mm zwischen mehreren Magneten eines Pols (z.B. bei V-f\xc3\xb6rmig "
        "vergrabenen Magneten)");
  o.v13(" BSAT_STEG  =", 2.2f,
        " ! Manuelle Vorgabe der S\xc3\xa4ttigungsinduktion in T der Permanentmagnetstreustege bei "
        "vergrabenen Magneten");
  o.v13(" delta_PM   =", 0.0f,
        " ! Luftspalt in mm zwischen PM-MAGNET und Rotorjoch bei vergrabenen Magneten");
  // Both leakage path lengths are fixed shares of the magnet height, a third here and a fifth in
  // the next row: 6 mm gives 2 and 1.2.
  o.v13("  LH1       =", 0.33333334f * d.hm * mm,
        " ! Mittlere Streuwegl\xc3\xa4nge in mm an der Bohrung bei vergrabenen Magneten");
  o.v13("  LH2       =", 0.2f * d.hm * mm,
        " ! Mittlere Streuwegl\xc3\xa4nge in mm an der Bohrung bei vergrabenen Magneten");
  o.v13(" USE_KENN   =", 0.0f,
        " ! Verwendung s\xc3\xa4ttigungsabh\xc3\xa4ngiger Polformkoeffizienten: Neue Ermittlung -> 2, "
        "vorhandene Koeffizienten verwenden -> 1, keine Koeffizienten verwenden -> 0");
  o.v13("      KFE2  =", 0.96f, " ! L\xc3\xa4ufereisenf\xc3\xbcllfaktor (Defaultwert: KFE2 = 0.96)");
  o.v13("     CFEW2  =", 1.58f, " ! Wirbelstromeisenverlustziffer f\xc3\xbcr den L\xc3\xa4ufer in W/kg-");
  o.v13("       K0  = ", 20.0f,
        " ! Korrekturfaktor Verluste des PM - Materials bei interior = 0,  sonst Verlustfaktor "
        "nach Vogt leitf\xc3\xa4hige Rotoroberflaeche");
  // The value narrows to 23 characters here and in the next row, as the keyword fields are 13 and
  // 14 long. A keyword longer than its field would need a wider one.
  o.value(" USE_XIP   = ", 0.0f,
          " ! Manuelle Vorgabe alternativer Hauptwellenwicklungsfaktor bei nicht regul\xc3\xa4rem "
          "Wicklungsdesign (z.B. aus ZUP-Programm)",
          13, 23);
  o.value(" USE_SIGMAD  =", 0.0f,
          " ! Manuelle Vorgabe des doppeltverketteten Streukoeffizienten bei nicht regul\xc3\xa4rem "
          "Wicklungsdesign (z.B. aus ZUP-Programm)",
          14, 23);
  o.v13("  IdMax     =", d.in, " ! Manuelle Vorgabe des maximalen l\xc3\xa4ngsmagnetisierenden Stromes  in A");
  // The current limits are multiples of `in`: the d axis runs from five times negative to one time
  // positive, the q axis from zero to five times. For 10 A that is -50 to 10 and 0 to 50.
  o.v13("  IdMin     =", -(d.in * 5.0f),
        " ! Manuelle Vorgabe des minimalen l\xc3\xa4ngsmagnetisierenden Stromes  in A");
  o.v13("  IqMax     =", d.in * 5.0f,
        " ! Manuelle Vorgabe des maximalen quermagnetisierenden Stromes  in A");
  o.v13("  IqMin     =", 0.0f, " ! Manuelle Vorgabe des minimalen quermagnetisierenden Stromes  in A");
  o.v13(" k_lambS    =", 0.4f, " ! Korrekturfaktor zur manuellen Anpassung der Permanentmagnetstreuung");
  o.v13(" kappa_Mag  =", 62500.0f, " ! Leitf\xc3\xa4higkeit [S/m] des PM - Materials");
  o.v13(" sp_We_Mag  =", 8.93f, " ! Spezifisches Gewicht des PM - Materials [g/cm\xc2\xb3]");
  o.v13(" muer_Mag   =", 1.05f, " ! Relative Permeabilit\xc3\xa4t des PM - Materials");
}

}  // namespace
}  // namespace pm_tavex_file

// Writes the whole input to `unit`, which the caller must have opened for writing and still has to
// close. The blocks follow in a fixed order: project, stator, characteristic, rotor.
void write_tavex_data(int unit, const PmDesign& d) {
  namespace t = pm_tavex_file;
  const t::Out o{unit};
  o.text("! Eingabedaten fuer TAVEX");
  o.text("!");
  o.text("!");
  o.text("!");
  o.text("! ---------- Projektdaten");
  o.word("       VER =", 12, "1.0", 12, " ! TAVEX Versionsnummer <CHARACTER>");
  o.word("      NAME =", 12, "1.0", 12, " ! Projektleiter <CHARACTER>");
  o.word("      REKE =", 12, "1.0", 12, " ! Rechnungskennung <CHARACTER>");
  o.blank();
  o.text("! ---------- Eingabegr\xc3\xb6\xc3\x9f" "en des Stators");
  o.blank();
  // The three block writers take the same design and change nothing in it, so the call order
  // matters for the layout of the file alone.
  t::write_stator(o, d);
  t::write_characteristic(o, d);
  t::write_rotor(o, d);
}

}  // namespace quelm::calc
