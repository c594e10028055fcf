// The parameter lines of the loss, magnet, conductor and output-control data sheets and of the
// curve, machine-data and dialog masks. Data sheets: label field in columns 1 to 38 and the
// script variable from column 39 (column 40 in the magnet and conductor sheets, whose units close
// at column 38). The curve, RZV and dialog masks label value fields on the same row and name no
// variable.
#include "model/templates/param_lines.h"

namespace quelm::model::param_lines {

namespace sheet_data {

// FE-Losses-1
const CatalogueLine kFeLosses1[] = {
    {1, "Base Frequency for ch and cw  fo [Hz] m.basfreq"},
    {2, "Base Induction  (Peak)        Bo  [T] m.basind"},
    {3, "Fe-Hysteresis  -Coefficient ch [W/kg] m.ch"},
    {4, "Fe-Eddy current-Coefficient cw [W/kg] m.cw"},
    {5, "Hysteresis- Frequency-Coefficient     m.hyscoef"},
    {6, "Eddycurrent-Frequency-Coefficient     m.edycoef"},
    {7, "Induction-Coefficient                 m.indcoef"},
    {8, "Material + Field Factor >= 1          m.ffactor"},
    {9, "Specific Weight Iron         [gr/cm3] m.spweight"},
    {10, "Fillfactor Iron         <= 1          m.fillfact"},
    {11, "E-Modul                      [kN/mm2] m.emodul"},
    {12, "Poissonvalue      <= 1                m.poison"},
    {13, "Dampingfactor                         m.dampfact"},
    {14, "Thermal conductivity      [W/m degr]  m.thcond"},
    {15, "Thermal heat capacity     [Ws/g degr] m.thcap"},
    {16, "Relative length FE z-direction [%]    m.rlength"},
};

// FE-Losses-2
const CatalogueLine kFeLosses2[] = {
    {1, "Base Frequency for ch and cw  fo [Hz] m.basfreq"},
    {2, "Base Induction  (Peak)        Bo  [T] m.basind"},
    {3, "Fe-Hysteresis  -Coefficient ch [W/kg] m.ch"},
    {4, "Fe-Eddy current-Coefficient cw [W/kg] m.cw"},
    {5, "Hysteresis- Frequency-Coefficient     m.hyscoef"},
    {6, "Eddycurrent-Frequency-Coefficient     m.edycoef"},
    {7, "Induction-Coefficient                 m.indcoef"},
    {8, "Material + Field Factor >= 1          m.ffactor"},
    {9, "Specific Weight Iron         [gr/cm3] m.spfeweight"},
    {10, "Fillfactor Iron         <= 1          m.fefilfact"},
    {11, "E-Modul                      [kN/mm2] m.emodul"},
    {12, "Poissonvalue      <= 1                m.poison"},
    {13, "Dampingfactor                         m.dampfact"},
    {14, "Thermal conductivity      [W/m degr]  m.thcond"},
    {15, "Thermal heat capacity     [Ws/g degr] m.thcap"},
    {16, "Relative length FE z-direction [%]    m.rlength"},
};

// CU-Losses-1
const CatalogueLine kCuLosses1[] = {
    {1, "Conductor space filling-factor: <= 1  m.cufilfact"},
    {2, "Rel. conductor length (c+e wdg)   [%] m.culength"},
    {3, "Conductor conductivity 20 Dgr C [S/m] m.cuconduct"},
    {4, "Number of conductor layers   > = 1    m.numlayers"},
    {5, "Rectangular Conductor height     [mm] m.conheight"},
    {6, "Conductor Temperature      [Degree C] m.contemp"},
    {7, "E-Modul                      [kN/mm2] m.emodul"},
    {8, "Poissonvalue      <= 1                m.poison"},
    {9, "Dampingfactor                         m.dampfact"},
    {10, "Thermal conductivity      [W/m degr]  m.thcond"},
    {11, "Thermal heat capacity     [Ws/g degr] m.thcap"},
    {12, "Slot insulation                  [mm] m.slot_indul"},
    {13, "Diameter single round wire       [mm] m.dia_wire"},
    {14, "Number of single wires/conductor      m.num_wire"},
};

// CU-Losses-2
const CatalogueLine kCuLosses2[] = {
    {1, "Conductor space filling-factor: <= 1  m.cufilfact"},
    {2, "Rel. conductor length (c+e wdg)   [%] m.culength"},
    {3, "Conductor conductivity 20 Dgr C [S/m] m.cuconduct"},
    {4, "Number of conductor layers   > = 1    m.numlayers"},
    {5, "Conductor height:                [mm] m.conheight"},
    {6, "Conductor Temperature      [Degree C] m.contemp"},
    {7, "E-Modul                      [kN/mm2] m.emodul"},
    {8, "Poissonvalue      <= 1                m.poison"},
    {9, "Dampingfactor                         m.dampfact"},
    {10, "Thermal conductivity      [W/m degr]  m.thcond"},
    {11, "Thermal heat capacity     [Ws/g degr] m.thcap"},
    {12, "Slot insulation                  [mm] m.slot_indul"},
    {13, "Diameter single round wire       [mm] m.dia_wire"},
    {14, "Number of single wires/conductor      m.num_wire"},
};

// Magnet-data
const CatalogueLine kMagnetData[] = {
    {1, "Remanence  Br  (Ref:20 Degree C)  [T]  m.remanenc"},
    {2, "Relative permeability     muer         m.relperm"},
    {3, "Specific Weight Magnets       [gr/cm3] m.spmaweight"},
    {4, "Temperature Coefficient for Br   [%/K] m.temcoefbr"},
    {5, "Temperature Coefficient for Hc   [%/K] m.temcoefhc"},
    {6, "Magnet Temperature          [Degree C] m.magntemp"},
    {7, "Magnet el. conductivity      [1/Ohm m] m.magncond"},
    {8, "Magnet segment width              [mm] m.magsegwid"},
    {9, "Magnet segment length             [mm] m.magseglen"},
};

// conduct-data
const CatalogueLine kConductData[] = {
    {1, "Conductors el. conductivity  [1/Ohm m] m.conduct"},
    {2, "Relative permeability     muer         m.conrelperm"},
    {3, "Conductor Temperature       [Degree C] m.contemp"},
    {4, "Temperature Coefficient          [%/K] m.contecoef"},
    {5, "Specific Weight Conductor     [gr/cm3] m.spconweight"},
    {6, "Relative conductor length (c+e wdg)[%] m.relconlength"},
};

// FE-contr-data
const CatalogueLine kFeContrData[] = {
    {1, "Limit demagnetisa > 0:[%]Hc;<0:[kA/m] m.hc_min"},
    {2, "Hc-copy:Name:auto:0;intact:1; none:-1 m.con_hdcopy"},
    {3, "Max Induction [T] in colorgradation   m.b_max"},
    {4, "Move inside: 0 ; Move outside: > 0    m.b_min"},
    {5, "Calc. FE-Loss:0:no; >0:yes            m.calc_fe_loss"},
    {6, "Eval. force density > 0; no <= 0      m.eval_force"},
    {7, "Draw Graphics :> 0: yes; 0:  no       m.allow_draw"},
    {8, "F-Lines: 1: small; 2: medium; 3:thick m.fline_dens"},
    {9, "Number of Field-lines:      < 100 > 2 m.num_flines"},
    {10, "Name bch-file in Logfile:> 0:yes;0:no m.name_bch_log"},
    {11, "Step size move: r/ph:[degr]; x/y:[mm] m.st_size_move"},
    {12, "Number of nonlinear Iterations   < 99 m.num_nonl_it"},
    {13, "Permeability mode:>0:restore;0:actual m.perm_mode"},
    {14, "Rel. Permeability error < 0.1     [%] m.error_perm"},
    {15, "Allow Demagnetisation:= 1:yes;= 0:no  m.allow_demagn"},
    {16, "Force from magn energy 1 :yes;= 0:no  m.maenergy"},
    {17, "El. order in air gap: lin=1: quadr=2  m.el_order_ag"},
    {18, "Export parameters in script: yes > 0  m.export_scrpt"},
};

// MAGCRV
const CatalogueLine kMagcrv[] = {
    {1, "Remanence Br                     [T] ="},
    {2, "Reversible Permeability muer    [pu] ="},
    {3, "Corner Point K (Function 1 )  [kA/m] ="},
    {4, "Constant A1  (Function 2 )      [pu] ="},
    {5, "Constant A2  (Function 2 )      [pu] ="},
    {6, "Constant T1  (Function 2 )    [kA/m] ="},
    {7, "Constant T2  (Function 2 )    [kA/m] ="},
    {8, "Function 1 = 1; Function 2 = 2"},
    {9, "--"},
    {10, "-- *** Approximation Function 1: ***"},
    {11, "-- /B = Br(arctan(H/K)2/pi)+mueo.muer.H/"},
    {12, "--"},
    {13, "-- *** Approximation Function 2: ***"},
    {14, "-- /B = Br(A1(1-e(-H/T1)+A2(1-e(-H/T2))) +"},
    {15, "--  mueo.muer.H/"},
};

// DEMCRV
const CatalogueLine kDemcrv[] = {
    {1, "Remanence Br.....................[T] ="},
    {2, "Reversible Permeability muer....[pu] ="},
    {3, "Corner Point K ...............[kA/m] ="},
    {4, "Coercitive Force Hc...........[kA/m] ="},
    {5, "Temperature Coefficient for Br [%/K] ="},
    {6, "Temperature Coefficient for Hc [%/K] ="},
    {7, "Magnet Temperature(Ref:20 C)[Degr C] ="},
    {8, "--"},
    {9, "--"},
    {10, "--"},
    {11, "--"},
    {12, "--   /B = Br(arctan(( (H+Hc)/K)2/pi)"},
    {13, "--        +mueo.muer.H/"},
    {14, "--    *** Approximation : ***"},
    {15, "--"},
};

// DEMCRV_BR
const CatalogueLine kDemcrvBr[] = {
    {1, "Remanence Br max                 [T] ="},
    {2, "Reversible Permeability muer    [pu] ="},
    {3, "Corner Point K (Function 1 )  [kA/m] ="},
    {4, "Coercitive Force Hc           [kA/m] ="},
    {5, "Temperature Coefficient for Br [%/K] ="},
    {6, "Temperature Coefficient for Hc [%/K] ="},
    {7, "Magnet Temperature(Ref:20 C)[Degr C] ="},
    {8, "--"},
    {9, "--"},
    {10, "--"},
    {11, "--"},
    {12, "--    *** Approximation : ***"},
    {13, "--   /B = Br(arctan(( (H+Hc)/K)2/pi)"},
    {14, "--        +mueo.muer.H/"},
    {15, "-- <= 20 curves B(H;Br) from 0 - Brmax"},
};

// RZV-Daten
const CatalogueLine kRzvDaten[] = {
    {1, "Stator voltage (RMS) terminal.....[V]:"},
    {2, "Wdgs-connection: 0=open;1=star;2=delta"},
    {3, "Nominal stator current (RMS)......[A]:"},
    {4, "Nominal Torque...................[Nm]:"},
    {5, "Stator resistance...............[Ohm]:"},
    {6, "Stator end winding inductance.....[H]:"},
    {7, "Effect. air gap  length..........[mm]:"},
    {8, "Number of parallel Windings(>=0)  a  :"},
    {9, "Skew angle......................[Deg]:"},
    {10, "Temperature Magnet............[Deg C]:"},
    {11, "Temperature Conductors........[Deg C]:"},
    {12, "Conductor space filling-factor(0-1)  :"},
    {13, "Rel. conductor length(core+end wdg)[%]"},
    {14, "Hysteresis-Coefficient ch .....[W/kg]:"},
    {15, "Eddycurrent-Coefficient cw ....[W/kg]:"},
    {16, "Remanence Br Magnet at 20 Deg C...[T]:"},
    {17, "Rel. Permeability of magnet..........:"},
};

// GWStator
const CatalogueLine kGwStator[] = {
    {1, "Outer Radius Ra            [mm]  ="},
    {2, "Inner Radius Ri            [mm]  ="},
    {3, "Mesh height (2/3 airgap)   [mm]  ="},
    {4, "Mesh-factor airgap               ="},
    {5, "Mesh-factor rest                 ="},
    {6, "A_max                     [kA/m] ="},
    {7, "Windungszahl                     ="},
    {8, "Wicklungseinlegung (1:E; 2:J)    :"},
};

// MAKRO_ASYN, MAKRO_AUTO
const CatalogueLine kMakroInput[] = {
    {1, "MAKRO EINGABE DATEI"},
};

// SP_ROTOR
const CatalogueLine kSpRotor[] = {
    {1, " Berechnung der transienten Reaktanzen"},
};

// ld_lq_ide_alt
const CatalogueLine kLdLqIdeAlt[] = {
    {1, "Max. current (rms value)          [A] :"},
    {2, "Number of current-steps        (>= 1) :"},
    {3, "Angle beta_min I vs. Up         [deg] :"},
    {4, "Angle Beta_max I vs. Up         [deg] :"},
    {5, "Number of beta-steps           (>= 2) :"},
    {6, "Number of rho-steps            (>= 2) :"},
    {7, "Radius air-gap center line       [mm] :"},
    {8, "Number of Pole pairs           (>= 1) :"},
    {9, "Number of Poles simulated      (>= 1) :"},
    {10, "Total Number of Slots Q        (>= 1) :"},
    {11, "Cog. torque harm  (0: No calculation) :"},
    {12, "Use symmetry          (0: No; 1: Yes) :"},
    {13, "Key of field winding                  :"},
};

// ld_lq_ide_ana
const CatalogueLine kLdLqIdeAna[] = {
    {1, "Stirnkopfstreuung                 [H] :"},
    {2, "Max. Power    (Gen:S; Mot:-P) [VA; W] :"},
    {3, "Number of power steps          (>= 0) :"},
    {4, "Angle Beta     I vs. Up         [deg] :"},
    {5, "Effect. armature length          [mm] :"},
    {6, "Skew angle                      [deg] :"},
    {7, "No. of skew sections(0:inf;>0:finite) :"},
    {8, "Number of parallel Windings  (a >= 1) :"},
    {9, "Turns per coil               (>= 0.1) :"},
    {10, "Conductor space filling-factor (<= 1) :"},
    {11, "Relative conductor length(c+e wdg)[%] :"},
    {12, "Conductor el. conductivity  [1/Ohm m] :"},
};

// RID_LH
const CatalogueLine kRidLh[] = {
    {1, "Current (rms value)               [A] :"},
    {2, "Angle Beta I vs. Up             [deg] :"},
    {3, "Number of Rho-Steps            (>= 2) :"},
    {4, "Radius Air-Gap Center Line       [mm] :"},
    {5, "Number of Pole Pairs           (>= 1) :"},
    {6, "Number of Poles simulated      (>= 1) :"},
    {7, "Total Number of Slots Q        (>= 1) :"},
    {8, "Key of field winding                  :"},
    {9, "End-coil leakage inductance       [H] :"},
    {10, "Effect. armature length          [mm] :"},
    {11, "Skew angle                      [deg] :"},
    {12, "No. of skew steps  (0:inf; >0:finite) :"},
    {13, "Number of parallel Windings  (a >= 1) :"},
    {14, "Turns per coil                        :"},
};

}  // namespace sheet_data

const std::span<const CatalogueLine> fe_losses_1 = sheet_data::kFeLosses1;
const std::span<const CatalogueLine> fe_losses_2 = sheet_data::kFeLosses2;
const std::span<const CatalogueLine> cu_losses_1 = sheet_data::kCuLosses1;
const std::span<const CatalogueLine> cu_losses_2 = sheet_data::kCuLosses2;
const std::span<const CatalogueLine> magnet_data_sheet = sheet_data::kMagnetData;
const std::span<const CatalogueLine> conduct_data = sheet_data::kConductData;
const std::span<const CatalogueLine> fe_contr_data = sheet_data::kFeContrData;
const std::span<const CatalogueLine> magcrv = sheet_data::kMagcrv;
const std::span<const CatalogueLine> demcrv = sheet_data::kDemcrv;
const std::span<const CatalogueLine> demcrv_br = sheet_data::kDemcrvBr;
const std::span<const CatalogueLine> rzv_daten = sheet_data::kRzvDaten;
const std::span<const CatalogueLine> gw_stator = sheet_data::kGwStator;
// MAKRO_ASYN and MAKRO_AUTO share this one-line table. Its text is a heading with neither "=" nor
// ":", so the span has one element but describes no value to enter.
const std::span<const CatalogueLine> makro_input = sheet_data::kMakroInput;
// The text begins with a blank, which puts the heading in column 2; trimming it would move the
// printed line. As in makro_input, the single entry is a title and not a value field.
const std::span<const CatalogueLine> sp_rotor = sheet_data::kSpRotor;
const std::span<const CatalogueLine> ld_lq_ide_alt = sheet_data::kLdLqIdeAlt;
const std::span<const CatalogueLine> ld_lq_ide_ana = sheet_data::kLdLqIdeAna;
const std::span<const CatalogueLine> rid_lh = sheet_data::kRidLh;

}  // namespace quelm::model::param_lines
