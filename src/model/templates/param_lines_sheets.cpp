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

}  // namespace sheet_data

const std::span<const CatalogueLine> fe_losses_1 = sheet_data::kFeLosses1;
const std::span<const CatalogueLine> fe_losses_2 = sheet_data::kFeLosses2;
const std::span<const CatalogueLine> cu_losses_1 = sheet_data::kCuLosses1;
const std::span<const CatalogueLine> cu_losses_2 = sheet_data::kCuLosses2;
const std::span<const CatalogueLine> magnet_data_sheet = sheet_data::kMagnetData;
const std::span<const CatalogueLine> conduct_data = sheet_data::kConductData;
const std::span<const CatalogueLine> fe_contr_data = sheet_data::kFeContrData;

}  // namespace quelm::model::param_lines
