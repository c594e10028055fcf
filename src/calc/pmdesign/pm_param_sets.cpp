/*
 * Turns a dimensioned machine into template parameter sets of up to fifteen labelled values and
 * puts them out in a fixed order. Set builders take metre dimensions from the design, mostly
 * through a millimetre helper, and pair each value with its label by position. The saving step
 * then passes a set to the save service, stores it in the CAD table of the global program state
 * and requests its script block; some files are read back for the design file. A set with an empty
 * proposed name stands for "none on this side". The design must already have been through sizing,
 * because the counts divide by its gq.
 */
#include "calc/pmdesign/pm_param_sets.h"

#include <cstddef>
#include <string>
#include <utility>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/slot_generators.h"

namespace quelm::calc {

namespace pm_param_sets {
namespace {

constexpr float kPi = 3.1415927f;
constexpr std::size_t kStoredLine = 53;
constexpr std::string_view kHeading = "CAD by slot parameters:";
// Group and entry of the block requested after the inner side and again after the outer side. No
// parameter set is stored for it here.
constexpr int kJoinGroup = 16, kJoinEntry = 8;

// The shorthands of the sets, in millimetres.
struct Mm {
  // Lengths in millimetres, while the design holds metres. The radii ending in i belong to the
  // inner side of the air gap, those ending in e to the outer side; the builders pick between them
  // with their `outer` flag.
  float rai, rae, rii, rie, hm, dg, mesh;
  // Not owned: bmi and bme read the design through this pointer, so an Mm must not outlive the
  // PmDesign it was made from.
  const PmDesign* d;
  // Magnet width as an arc: the circumference 1 mm plus k magnet heights below rai, times the
  // magnet cover in percent, shared among the poles. With rai 50, hm 5 and k 1.2 the radius is 43;
  // at 80 % cover and 4 poles the width is 2 * pi * 43 * 0.8 / 4, about 54 mm.
  float bmi(float k) const {
    return 2.0f * kPi * (rai - 1.0f - k * hm) * (d->alpha_m / 100.0f) / d->two_p();
  }
  // The outer counterpart of bmi: the radius starts at the bore radius plus one air gap and grows
  // outward with k, so a larger k widens the magnet here and narrows it in bmi.
  float bme(float k) const {
    return 2.0f * kPi * (500.0f * (d->d + 2.0f * d->delta_m) + 1.0f + k * hm) *
           (d->alpha_m / 100.0f) / d->two_p();
  }
};

Mm shorthands(const PmDesign& d) {
  Mm m{};
  m.d = &d;
  // The factor 500 halves a diameter and converts metres to millimetres in one step. A bore of 0.1
  // m with a 0.001 m gap gives 49 here and 50 for rae.
  m.rai = 500.0f * (d.d - 2.0f * d.delta_m);
  m.rae = 500.0f * d.d;
  m.rii = 500.0f * d.di2;
  m.rie = 500.0f * d.da1;
  m.hm = 1000.0f * d.hm;
  m.dg = 1000.0f * d.delta_m;
  // Two thirds of the air gap in millimetres: a gap of 0.0015 m gives a mesh height of 1 mm.
  m.mesh = d.delta_m * 0.6666667f * 1000.0f;
  return m;
}

// The label is a borrowed pointer; `make` copies the text into the set's own string.
struct Row {
  const char* label;
  float value;
};

// The position of a row is its parameter number, so reordering or dropping a row shifts the
// meaning of all values behind it. At most fifteen rows fit the arrays; with fewer, the rest keep
// empty labels and zeros. The two counts stay 0 here and are filled in by pm_lamination_set and
// pm_magnet_set.
PmParamSet make(std::string_view proposed, int group, int entry, std::string_view title,
                std::initializer_list<Row> rows) {
  PmParamSet s;
  s.proposed = proposed;
  s.group = group;
  s.entry = entry;
  s.title = title;
  std::size_t k = 0;
  for (const Row& r : rows) {
    s.labels[k] = r.label;
    s.values[k] = r.value;
    ++k;
  }
  return s;
}

// RA is the air gap side and RI the yoke side, so the order of the two radii tells the sides
// apart: RA is above RI for the inner set and below it for the outer one. The orientation code
// follows the side too, 2 inside and 1 outside.
PmParamSet sector_set(const Mm& m, bool outer) {
  return make(outer ? "./pm_dimens_sector.CAD_SEC" : "./pm_dimens_sector", 3, 1,
              "Magnet:Rotor:RA>RI, Stator:RA<RI",
              {{"Radius Magnet airgap side    RA  [mm] m.magn_rad", outer ? m.rae : m.rai},
               {"Radius iron yoke inside      RI  [mm] m.yoke_rad", outer ? m.rie : m.rii},
               {"Magnet height                HM  [mm] m.magn_height", m.hm},
               {"Magnet width: > 0: [%], < 0: BM  [mm] m.magn_width", m.d->alpha_m},
               {"Mesh height (2/3 airgap)         [mm] m.airgap", m.mesh},
               {"Rel. Node distance > 0.2    ..        m.nodedist", 2.0f},
               {"Conduct. Shaft Radius:< yoke_rad [mm] m.condshaft_r", 0.0f},
               {"Number Magnet sections:   > = 1       m.magn_num", m.d->br},
               {"Rel. Permeability magnet              m.magn_perm", 1.05f},
               {"Magnet Length: < 150 %            [%] m.magn_l", 100.0f},
               {"Magnet: par = 1, Pol = 2, halbach = 3 m.magn_ori", outer ? 1.0f : 2.0f},
               {"Mag Type:Arc:1, Arcp:2,Rec:3, Recp:4  m.magn_type", 1.0f},
               {"Magnet surface radius or shape HA[mm] m.magn_shape", 0.0f},
               {"Iron bridge height: = 0: none  BH[mm] m.br_height", 0.0f},
               {"Iron bridge width : = 0: none  BW[mm] m.br_width", 0.0f}});
}

// The magnet width is taken 1.2 magnet heights plus 1 mm away from the air gap radius, which is 7
// mm for a 5 mm magnet. The iron height scales with the magnet only on the outer side (2.2 * 5 =
// 11 mm); inside it is a fixed 1 mm.
PmParamSet iron_set(const Mm& m, bool outer) {
  return make("./pm_dimens_iron.EM1 ", 3, 2, "Magnet in iron: Rotor:Ra>RI,Stator:RI>Ra",
              {{"Radius              RA           [mm] m.magn_rad", outer ? m.rae : m.rai},
               {"Radius RI<RA:Rotor,>RA:Stator    [mm] m.yoke_rad", outer ? m.rie : m.rii},
               {"Magnet height       HM           [mm] m.magn_height", m.hm},
               {"Magnet width        BM           [mm] m.magn_width", outer ? m.bme(1.2f) : m.bmi(1.2f)},
               {"Gap magnet-iron     DE_FEM > 0.1 [mm] m.gap_ma_iron", 1.0f},
               {"Air triangle        BS > 0            m.air_triangle", 1.0f},
               {"Iron height         HS           [mm] m.iron_height", outer ? 2.2f * m.hm : 1.0f},
               {"Remanence           Br            [T]  m.magn_rem", m.d->br},
               {"Conducting Shaft Radius < RI     [mm] m.shaft_rad", 1.05f},
               {"Orientation:1:para,2:Polar,3:halbach  m.magn_ori", 1.0f},
               {"Airgap shape        HA           [mm] m.iron_shape", 0.0f},
               {"Bridge height       BH           [mm] m.bridge_height", 0.0f},
               {"Bridge width        BW           [mm] m.bridge_width", 0.0f},
               {"Rel. node distance in iron > 0.5      m.nodedist", 2.0f},
               {"Mesh height (2/3 airgap)         [mm] m.airgap", m.mesh}});
}

// Iron 2 (entry 3) and iron 3 (entry 10): the same layout but for lines 4, 10 and 11.
PmParamSet iron23_set(const Mm& m, bool three) {
  // These labels and the values in the rows below are switched by the same flag and matched only
  // by position, so a change to one needs the same change to the other. Row 4, for example, is a
  // fixed 1 mm iron width for iron 3 but a computed magnet width for iron 2.
  const char* l4 = three ? "Iron width            BFE        [mm] m.iron_bfe"
                         : "Magnet width          BM         [mm] m.magn_width";
  const char* l10 = three ? "Conducting Shaft Radius < RI     [mm] m.shaft_rad"
                          : "Remanence             Br          [T]  m.magn_rem";
  const char* l11 = three ? "Number of Magnets: 1 or 2             m.magn_num"
                          : "Conducting Shaft Radius < RI     [mm] m.shaft_rad";
  return make(three ? "./pm_dimens_iron3.EM3 " : "./pm_dimens_iron2.EM2 ", 3, three ? 10 : 3,
              three ? "Magnet in iron 3 : Rotor " : "Magnet in iron 2 : Rotor ",
              {{"Radius                RA         [mm] m.magn_rad", m.rai},
               {"Radius                RI < RA    [mm] m.yoke_rad", m.rii},
               {"Magnet height         HM         [mm] m.magn_height", m.hm},
               {l4, three ? 1.0f : m.bmi(1.2f)},
               {"Gap magnet-iron DE_FEM > 0.1     [mm] m.gap_ma_iron", 1.0f},
               {"Air triangle          BS > 0          m.air_triangle", 1.0f},
               {"Iron height           HS         [mm] m.iron_height", 1.0f},
               {"Air magnet-iron rigth BR         [mm] m.gap_ma_rigth", 1.0f},
               {"Air magnet-iron left  BL         [mm] m.gap_ma_left", 1.0f},
               {l10, 1.15f},
               {l11, three ? 2.0f : 1.05f},
               {"Orientation:1:para,2:Polar,3:halbach  m.magn_ori", 1.0f},
               {"Airgap shape          HA         [mm] m.iron_shape", 0.0f},
               {"Rel. Node distance > 0.2              m.nodedist", 2.0f},
               {"Mesh height (2/3 airgap)         [mm] m.airgap", m.mesh}});
}

// Iron 4 (entry 11, inner pole) and iron 5 (entry 17, outer pole).
PmParamSet iron45_set(const Mm& m, bool five) {
  // Most lengths scale with the magnet height or the air gap. A 6 mm magnet gives a distance DM of
  // 9, a corner radius of 1 and an air space height of 5.7 for iron 4 or 5.4 for iron 5. Rows 12
  // and 13 hold different parameters in the two templates, so their labels and values have to be
  // read together.
  return make(
      five ? "./pm_dimens_iron5.EM5" : "./pm_dimens_iron4.EM4 ", 3, five ? 17 : 11,
      five ? "Magnet in iron 5 : Rotor " : "Magnet in iron 4 : Rotor ",
      {{"Radius                   RA      [mm] m.magn_rad", m.rai},
       {five ? "Radius < RA              RI      [mm] m.yoke_rad"
             : "Radius  < RA             RI      [mm] m.yoke_rad",
        m.rii},
       {"Magnet height            HM      [mm] m.magn_height", m.hm},
       {"Magnet width             BM      [mm] m.magn_width", five ? m.bmi(2.3f) : m.bmi(2.0f)},
       {"Magnet distance from RA  DM      [mm] m.magn_di_ra", 1.5f * m.hm},
       {"Gap magnet-iron > 0.1    DE_M    [mm] m.gap_ma_iron", five ? 1.5f * m.dg : 0.5f},
       {"Small Iron width         BFE     [mm] m.iron_bfe", 1.5f * m.dg},
       {five ? "Air pocket height        H_air   [mm] m.air_space_h"
             : "Air space height         H_air   [mm] m.air_space_h",
        five ? 0.9f * m.hm : 0.95f * m.hm},
       {"Corner radius            R1      [mm] m.corner_r", 0.16666667f * m.hm},
       {"Air space orient: 0 lin, 1 par RA     m.air_sp_ori", 0.0f},
       {"Number of Magnets: 1 or 2             m.magn_num", 2.0f},
       {five ? "Airgap shape             HA      [mm] m.iron_shape"
             : "Orientation:1:para,2:Polar,3:halbach  m.magn_ori",
        1.0f},
       {five ? "Air pocket width:        B_air   [mm] m.air_space_b"
             : "Airgap shape             HA      [mm] m.iron_shape",
        five ? 0.16666667f * m.hm : 0.0f},
       {"Rel. Node distance > 0.2              m.nodedist", 1.5f},
       {"Mesh height (2/3 airgap)         [mm] m.airgap", m.mesh}});
}

// The pole's magnet width is halved because the V is made of two magnets, the count given further
// down. The air gap shape radius equals RA on the inner side and is 0 on the outer side.
PmParamSet iron_v_set(const Mm& m, bool outer) {
  return make("./pm_dimens_iron5.EMV  ", 3, 14, "Magnet in iron V-shape Rotor/Stator ",
              {{"Radius RA air gap                [mm] m.rotor_rad", outer ? m.rae : m.rai},
               {"Rad. RI<RA:Rotor,RI<RA:Stator    [mm] m.yoke_rad", outer ? m.rie : m.rii},
               {"Magnet height             HM     [mm] m.magn_height", m.hm},
               {"Magnet width              BM     [mm] m.magn_width",
                outer ? 0.5f * m.bme(1.2f) : 0.5f * m.bmi(1.2f)},
               {"Angle between Magnets     ALFA [Grad] m.magn_angle", 130.0f},
               {"Iron height betw. Magnets HS     [mm] m.iron_hs", 1.0f},
               {"Iron Dist. magnet-Airgap  BR     [mm] m.iron_height", outer ? 6.0f : 1.0f},
               {"Gap magnet-iron DE_FEM > 0.1     [mm] m.gap_ma_iron", 1.0f},
               {"Triangles: Air: BS>0, Iron: BS=0      m.air_triangle", 1.0f},
               {"Airgap shape radius HA:<= RA     [mm] m.iron_shape", outer ? 0.0f : m.rai},
               {"Number of Magnets         NM          m.magn_num", 2.0f},
               {"Remanence                 Br      [T] m.magn_rem", 1.1f},
               {"Rel. Node distance > 0.2              m.nodedist", outer ? 2.0f : 1.0f},
               {"Conducting Shaft Radius < RI     [mm] m.shaft_rad", 1.0f},
               {"Mesh height (2/3 airgap)         [mm] m.airgap", m.mesh}});
}

// The magnet height is split over three sections, so each gets a third of it. DM is what the ring
// between RI and RA leaves after three full magnet heights: with RA 50, RI 20 and hm 6 the
// sections are 2 mm high and DM is 12 mm. It reaches zero when the ring is exactly three magnet
// heights thick.
PmParamSet reluctance_set(const Mm& m) {
  return make("./pm_dimens_reluctance.EM5", 3, 16, "Rotor: Magnet + Reluctance ",
              {{"Radius                   RA      [mm] m.rotor_rad", m.rai},
               {"Radius < RA              RI      [mm] m.inside_rad", m.rii},
               {"Magnet height            HM      [mm] m.magn_height", m.hm / 3.0f},
               {"Inner Magnet width       BM      [mm] m.magn_width", 0.5f * m.bmi(2.5f)},
               {"Magnet distance from RI  DM      [mm] m.magn_dm", m.rai - m.rii - 3.0f * m.hm},
               {"Magnet distance between  DM1     [mm] m.magn_dm1", 1.0f},
               {"Gap magnet-iron > 0.1    DE_M    [mm] m.gap_ma_iron", 0.5f * m.dg},
               {"Small Iron height        H1      [mm] m.iron_height", 1.2f * m.dg},
               {"Corner and Circle radius R1      [mm] m.corner_rad", 0.6f * m.hm / 3.0f},
               {"Number of Circles R1 per Pole NC      m.circle_num", 10.0f},
               {"Number of Slots per Pole < NC/2       m.slot_num", 3.0f},
               {"Number of Magnets sections NM         m.magn_num", 3.0f},
               {"Conducting Shaft Radius < RI     [mm] m.shaft_rad", m.rii},
               {"Rel. Node distance > 0.2              m.nodedist", 1.5f},
               {"Mesh height (2/3 airgap)         [mm] m.airgap", m.mesh}});
}

PmParamSet new_magnets_set(const Mm& m, bool outer) {
  // One layout serves both sides: these factors of 0 and 1 blank the rows of the side that is not
  // described. For the inner set with hm 5, row 2 becomes 0 and row 7 becomes 5. The unlabelled
  // row 6 keeps the rotor rows at their positions.
  const float in = outer ? 0.0f : 1.0f, out = outer ? 1.0f : 0.0f;
  return make("./pm_dimens_magnets_new.CMX", 3, 18, "Subdivided PMs Magnets-New",
              {{"Stator outer diameter  Das       [mm] m.st_diam", out * m.rie},
               {"Stator magnet height   hms       [mm] m.st_ma_height", out * m.hm},
               {"Stator magnet width    bms       [mm] m.st_ma_width", outer ? m.bme(1.2f) / 4.0f : 0.0f},
               {"Stator airgap diameter Dss       [mm] m.st_dss", out * m.rae},
               {"Number of magnets per stator pole     m.st_ma_num", out * 3.0f},
               {"", 0.0f},
               {"Rotor magnet height    hmr       [mm] m.ro_ma_height", in * m.hm},
               {"Rotor magnet width     bmr       [mm] m.ro_ma_width", outer ? 0.0f : m.bmi(1.0f) / 5.0f},
               {"Rotor airgap diameter  Drr       [mm] m.ro_drr", in * m.rai},
               {"Rotor inner diameter   Dir       [mm] m.ro_dir", in * m.rii},
               {"Number of magnets per rotor pole      m.ro_ma_num", in * 3.0f},
               {"Rotor shaft diameter   Dis       [mm] m.shaft_diam", in * m.rii},
               {"Rel. node distance in iron > 0.5      m.nodedist", 1.5f},
               {"Mesh height (2/3 airgap)         [mm] m.airgap", m.mesh},
               {"", 0.0f}});
}

// The table belongs to the global model state and is dereferenced unchecked, so it has to exist
// before any set is saved.
model::CadParamTable& tables() { return *state().model.cad_params; }

// Values, stored lines, counts and reference angle of the set at its place.
void store_set(const PmParamSet& s) {
  model::CadParamTable& t = tables();
  // The same cell index addresses all arrays of the table. Both laminations use group 1, entry 3,
  // so storing the second replaces the first.
  const std::size_t cell = model::CadParamTable::cell(s.group, s.entry);
  // The table has 30 places per cell and a set fills 15. The upper half is cleared so that nothing
  // from a set stored there earlier survives.
  for (std::size_t k = 0; k < 30; ++k) {
    t.value[k][cell] = k < 15 ? s.values[k] : 0.0f;
    t.param_line[k][cell] = std::string(first_chars(k < 15 ? s.labels[k] : "", kStoredLine));
  }
  // All integer and real extras of the cell are zeroed first; the two counts are written
  // afterwards, since the loop would otherwise wipe them.
  for (std::size_t i = 0; i < t.ivalue.size(); ++i) t.ivalue[i][cell] = 0;
  for (std::size_t i = 0; i < t.gvalue.size(); ++i) t.gvalue[i][cell] = 0.0f;
  t.ivalue[0][cell] = s.count1;
  t.ivalue[1][cell] = s.count2;
}

void script_block(const PmDesignServices& services, int group, int entry,
                  std::string_view model_name) {
  // The call names the set only by group and entry and passes no values, so callers run store_set
  // ahead of it. The last argument is a blank text of 1023 characters.
  services.script_block(group, entry, model_name, std::string(1023, ' '));
}

// The set saved, evaluated when it is a slotted lamination, stored and added to the script.
std::string save(const PmParamSet& s, std::string_view model_name, bool lamination,
                 const PmDesignServices& services) {
  // Starts as the proposal and is handed to the save service; what it holds afterwards is
  // returned, and callers read back that path, not s.proposed.
  std::string path = s.proposed;
  services.save_set(s, path, kHeading);
  if (lamination) {
    // The geometry call works on local copies, so the values stored below are the same ones that
    // went to the save service. Entries of `par` beyond the fifteen set values stay zero.
    model::TplPar par{};
    for (std::size_t k = 0; k < 15; ++k) par[k] = s.values[k];
    model::TplGpar gpar{};
    model::TplIpar counts{};
    counts[0] = s.count1;
    counts[1] = s.count2;
    int result = 0;
    model::s3_slot_geometry(par, gpar, counts, result);
  }
  store_set(s);
  script_block(services, s.group, s.entry, model_name);
  return path;
}

}  // namespace
}  // namespace pm_param_sets

PmParamSet pm_lamination_set(const PmDesign& d, bool outside) {
  namespace ps = pm_param_sets;
  // The slots open at this diameter in metres: the bore itself for the outside part, the bore less
  // two air gaps for the inside part. The inside part takes di2 as its yoke diameter, which puts
  // DA below DI and so selects the rotor form named in the title.
  const float bore = outside ? d.d : d.d - 2.0f * d.delta_m;
  // Design lengths are multiplied by 1000 into millimetres, while the literal ones already are.
  // The slot width is 30 % of the slot pitch at the air gap: a 0.12 m bore with 36 slots has a
  // pitch of about 10.5 mm and gets slots of about 3.1 mm.
  PmParamSet s = ps::make(
      outside ? "pm_dimens_stat3" : "./pm_dimens_stat3.CAD_S3", 1, 3,
      "STATOR 3 (DA>DI) or ROTOR 3 (DA<DI)",
      {{"Outer diameter yoke   DA         [mm] m.yoke_diam", 1000.0f * (outside ? d.da1 : d.di2)},
       {"Inner diameter        DI         [mm] m.inside_diam", 1000.0f * bore},
       {"Total slot height     H          [mm] m.slot_height", 1000.0f * d.hds},
       {"Slot opening height   H1         [mm] m.slot_h1", 1.0f},
       {"Slot head height      H2         [mm] m.slot_h2", 1.3f},
       {"Slot width SW,< 0 groove in Slot [mm] m.slot_width",
        0.3f * ps::kPi * 1000.0f * bore / static_cast<float>(d.q)},
       {"Upper Radius          R1         [mm] m.slot_r1", 0.0f},
       {"Lower Radius          R2         [mm] m.slot_r2", 0.0f},
       {"Distance middlepoints B1         [mm] m.wedge_width1", 0.0f},
       {"Distance middlepoints B2         [mm] m.wedge_width2", 0.0f},
       {"Rel. node distance in iron > 0.5      m.nodedist", 2.0f},
       {"Layers: 0,vert:1,horiz:2,vert+horiz:3 m.middle_line", static_cast<float>(d.cl)},
       {"Tooth width TW (replaces B1, B2) [mm] m.tooth_width", 1000.0f * d.bds},
       {"Top of slot: corner=2, line=1, arc=0  m.slot_top_sh", 0.0f},
       {"Mesh in airgap: 2/3 airgap height[mm] m.airgap", 0.0f}});
  s.count1 = d.q;
  // Slots in the smallest repeating section, with gq the common divisor of slots and poles. With
  // 36 slots and 8 poles gq is 4, giving 9 slots here against 2 poles in the magnet set. This is
  // an integer division, so pm_slot_checks must have set gq before.
  s.count2 = d.q / d.gq;
  return s;
}

PmParamSet pm_magnet_set(const PmDesign& d, bool outer) {
  namespace ps = pm_param_sets;
  const ps::Mm m = ps::shorthands(d);
  // Stays without a proposed name when no case below matches; callers test that name to see
  // whether there is a set.
  PmParamSet s;
  if (!outer && d.ip == 1) {
    // IM is not the template number: 3 selects iron 2, 4 iron 3 and 5 iron 4, while iron 5 is
    // reached through 8 in the branch below. The codes accepted for the inner side depend on ip, 1
    // to 6 when it is 1 and 7 to 9 otherwise; the outer side does not look at ip.
    switch (d.im) {
      case 1: s = ps::sector_set(m, false); break;
      case 2: s = ps::iron_set(m, false); break;
      case 3: s = ps::iron23_set(m, false); break;
      case 4: s = ps::iron23_set(m, true); break;
      case 5: s = ps::iron45_set(m, false); break;
      case 6: s = ps::iron_v_set(m, false); break;
      default: break;
    }
  } else if (!outer) {
    switch (d.im) {
      case 7: s = ps::reluctance_set(m); break;
      case 8: s = ps::iron45_set(m, true); break;
      case 9: s = ps::new_magnets_set(m, false); break;
      default: break;
    }
  } else {
    switch (d.im) {
      case 1: s = ps::sector_set(m, true); break;
      case 2: s = ps::iron_set(m, true); break;
      case 6: s = ps::iron_v_set(m, true); break;
      case 9: s = ps::new_magnets_set(m, true); break;
      default: break;
    }
  }
  // Filled in even when no template matched, so nonzero counts do not show that a set exists.
  s.count1 = 2 * d.p;
  s.count2 = 2 * d.p / d.gq;
  return s;
}

int pm_read_set_lines(const std::string& path, PmSetLines& lines) {
  int unit = 0;
  io::file_open(path, io::kFormText, io::kModeOld, unit);
  // Without a unit there is nothing to close, and `lines` has not been touched yet.
  if (unit <= 0) return 1;
  // Read into a copy: a line the unit refused (longer than the bound of every text read) stops
  // every read after it, and the set would be the file's lines before it and the old ones after.
  PmSetLines read = lines;
  for (std::string& line : read) {
    // A fresh blank buffer for each line keeps the text of one read out of the next. After a
    // failed read the entry keeps the text copied from `lines`, and the loop simply goes on.
    std::string text(1023, ' ');
    if (io::read_fmt(unit, "(A)", io::text_ref(text, 1023)) == 0) line = text;
  }
  int status = 0;
  // A failed read alone is no error, since the file may just be shorter than the array. Only a
  // refused line makes the result fail, and this is asked while the unit is still open.
  if (io::file_line_refused(unit)) {
    write_mess(io::file_read_refusal(unit, "Error in File-data"));
    status = 1;
  } else {
    // The caller's lines change only here, after the whole file has been gone through without a
    // refusal.
    lines = std::move(read);
  }
  io::file_close_keep(unit);
  return status;
}

int pm_write_param_sets(const PmDesign& d, std::string_view model_name, PmSetResult& r,
                        const PmDesignServices& services) {
  namespace ps = pm_param_sets;
  std::string last;
  // Kept apart from `last`, which the inner lamination overwrites before the magnet file is read
  // back.
  std::string inner_file;
  // Every set is written and added to the script whatever a read back gave (the script is the
  // design's whole model); a set not read back is the design's failure all the same.
  int status = 0;
  auto read_back = [&status](const std::string& path, PmSetLines& lines) {
    // The read is in the initialiser and so runs each time; the condition only decides whether its
    // result is kept. The first failure stays in `status` and a later success does not clear it.
    if (const int read = pm_read_set_lines(path, lines); status == 0) status = read;
  };
  if (d.ip == 1) {
    last = ps::save(pm_lamination_set(d, true), model_name, true, services);
    read_back(last, r.lamination);
  }
  const PmParamSet inner = pm_magnet_set(d, false);
  if (!inner.proposed.empty()) {
    inner_file = last = ps::save(inner, model_name, false, services);
  }
  // Requested whether or not an inner magnet set was found.
  ps::script_block(services, ps::kJoinGroup, ps::kJoinEntry, model_name);
  const PmParamSet inside = pm_lamination_set(d, false);
  last = ps::save(inside, model_name, true, services);
  // When ip is 1 this is the second read into r.lamination: the inner lamination's lines replace
  // the outside ones, and if the read is refused the earlier lines stay.
  read_back(last, r.lamination);
  const PmParamSet outer = pm_magnet_set(d, true);
  // A notice only. The run goes on, and for these codes the empty proposed name leads into the
  // else branch below.
  if (d.im >= 3 && d.im <= 5) write_mess(" Only 1,2,6,9 available as external magnet! ");
  if (!outer.proposed.empty()) {
    last = ps::save(outer, model_name, false, services);
  } else {
    // No outer set: the inner lamination, written last, goes to the script once more.
    ps::store_set(inside);
    // Nothing is saved to a file in this branch, so `last` still names the inner lamination's
    // file.
    ps::script_block(services, inside.group, inside.entry, model_name);
  }
  ps::script_block(services, ps::kJoinGroup, ps::kJoinEntry, model_name);
  r.last_file = last;
  // The magnet side of the design file: the outer set, else the inner one (the slotted
  // lamination is no magnet template).
  if (!outer.proposed.empty()) {
    // `last` is the outer magnet file here, because the branch above has just saved it.
    read_back(last, r.magnet);
  } else if (!inner_file.empty()) {
    read_back(inner_file, r.magnet);
  } else {
    // Neither side has a magnet set, for example IM 3 with ip other than 1, so `last` is the inner
    // lamination's file and its lines are what r.magnet receives.
    read_back(last, r.magnet);
  }
  return status;
}

}  // namespace quelm::calc
