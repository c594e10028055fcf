// The parameter lines of the winding generators, current-file generators, edit macros, the
// sample magnet template, the basic model parameters, the file import, the node-chain rotation
// and the end-winding leakage calculations. Lines with a variable: label field in columns 1 to 38
// and the script variable from column 39. The phase-count line of the
// AC winding generator is formatted at each lookup.
#include "model/templates/param_lines.h"

namespace quelm::model::param_lines {

namespace winding_data {

// Gen_winding
const CatalogueLine kGenWinding[] = {
    {1, "Total number of slots Q               m.tot_num_slot"},
    {2, "Number of poles       2p              m.num_poles"},
    {3, "", nullptr, CatalogueLineKind::PhaseLimit},
    {4, "Number of layers per slot             m.num_layers"},
    {5, "Number of wires per slot              m.num_wires"},
    {6, "Wdg-Current [A] or flux [Vs/mm];peak  m.current"},
    {7, "Coil span Y  >= 1                     m.coil_span"},
    {8, "Number of slots in the model          m.num_slots"},
    {9, "Ma-type:1=Rot;21=lin-x;22=lin-y       m.mat_type"},
    {10, "W-typ:1=w&cur;2=w&flux;3=bar&cur      m.wind_type"},
    {11, "asy. slot pitch: 1=sym.; <1=asym.     m.win_asym"},
    {12, "Windg location:1: stator; 2: rotor    m.wdg_location"},
    {13, "Curent:Const:0; Q-axis:1; D-axis:-1   m.curr_inp"},
    {14, "Offset to D-axis:>=0 Compl;<0 only Re m.dq_offset"},
    {15, "Number of Poles simulated      (>= 1) m.npols_gen"},
};

// GEN_CMM_WDG
const CatalogueLine kGenCmmWdg[] = {
    {1, "Lap/wave/frog-leg winding = 1/2/3     m.s_or_w_windg"},
    {2, "Number of parallel paths lap  m_l     m.numpl_sw"},
    {3, "Number of parallel paths wave m_w     m.numpl_ww"},
    {4, "Progressive = 1 / retrogressive = 2   m.foreward"},
    {5, "Number of poles       2p              m.num_poles"},
    {6, "Total number of slots Q               m.tot_num_slot"},
    {7, "Slots in the model    Q1              m.num_slots"},
    {8, "Turns per coil        w_sp            m.num_wires"},
    {9, "Armat.-Wdg-Current[A] or flux[Vs/mm]  m.current"},
    {10, "Wdg-coil:1=w&cur;2=w&flux;3=bar&cur   m.wind_type"},
    {11, "Number of coil sides per slot layer:u m.num_layers"},
    {12, "Pitch factor          beta_v          m.pitch_fact"},
    {13, "Current: DC: 0; AC: 1                 m.dc_ac"},
};

// gen_pocfile
const CatalogueLine kGenPocfile[] = {
    {1, "Number of Poles 2p                   ="},
    {2, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm]="},
    {3, "Skew angle [Deg] or displacement [mm]="},
    {4, "No of skew sect:> 0:finite; 0:infinit="},
    {5, "Current shape:"},
    {6, "sinus   = 2"},
    {7, "cosinus = 3"},
    {8, "rect3   = 1"},
    {9, "rect6   = 4"},
};

// GEN_CMM
const CatalogueLine kGenCmm[] = {
    {2, "Number of Poles 2p"},
    {3, "Rot-Motor:  0.0"},
    {4, "Skew angle [Deg]"},
    {5, "No of skew sections:> 0:finite; 0:infinite"},
    {6, "-- Current shape: trapezoid;sinus; cosinus ...."},
    {7, "-- ( trapezoid = 0"},
    {8, "--   sinus   = 2"},
    {9, "--    cosinus = 3"},
    {10, "--    rect3   = 1"},
    {11, "--    rect6   = 4 )"},
};

// Make_Ellipse
const CatalogueLine kMakeEllipse[] = {
    {1, "Air-gap radius (deform. range)   [mm] m.fc_radius"},
    {2, "Deform stator: 1 = yes; 0 = no        m.def_stator"},
    {3, "Deform rotor : 1 = yes; 0 = no        m.def_rotor"},
    {4, "Displacement ellipse axis B      [mm] m.disp_axis_b"},
};

// Displ_Stat/Rot
const CatalogueLine kDisplStatRot[] = {
    {1, "Air-gap radius (displ. range)    [mm] m.fc_radius"},
    {2, "Displacement: radius             [mm] m.disp_radius"},
    {3, "Displacement: phi              [Degr] m.disp_phi"},
    {4, "Displace: stator: 0; rotor: 1         m.disp_info"},
    {7, "-- Displacement: polar :r;phi only"},
};

// rotate_angle
const CatalogueLine kRotateAngle[] = {
    {1, "Kind Displacement rotate 1; linear 2  m.kinddisp"},
    {2, "Displace: Stator: 0; Rotor: 1         m.disp_info"},
    {3, "Displacement: angle            [Degr] m.disp_phi"},
    {4, "Air-gap radius (moved range)     [mm] m.fc_radius"},
    {5, "Displacement: linear x           [mm] m.disp_x"},
    {6, "Displacement: linear x           [mm] m.disp_x"},
    {7, "Contact point x1                 [mm] m.con_x1"},
    {8, "Contact point y1                 [mm] m.con_y1"},
    {9, "Contact point x2                 [mm] m.con_x2"},
    {10, "Contact point y2                 [mm] m.con_y2"},
    {11, "Contact point x3                 [mm] m.con_x3"},
    {12, "Contact point y3                 [mm] m.con_y3"},
    {13, "Contact point x4                 [mm] m.con_x4"},
    {14, "Contact point y4                 [mm] m.con_y4"},
};

// cad_muster1
const CatalogueLine kCadMuster1[] = {
    {1, "Magnet radius         RA         [mm] m.magn_rad"},
    {2, "Yoke radius           RI         [mm] m.yoke_rad"},
    {3, "Magnet height         HM         [mm] m.magn_height"},
    {4, "Magnet: par = 1; Pol = 2; halbach = 3 m.magn_ori"},
    {5, "Rel. Node distance > 0.2    ..        m.nodedist"},
    {6, "Mesh height (2/3 airgap)         [mm] m.airgap"},
    {7, "Generate airgap mesh: yes = 1; no = 0 m.mesh_airgap"},
};

// basic_modpar
const CatalogueLine kBasicModpar[] = {
    {1, "Number of slots               (>= 1)  m.tot_num_slot"},
    {2, "Number of Poles 2p            (>= 1)  m.num_poles"},
    {3, "Number of Poles simulated     (>= 1)  m.npols_gen"},
    {4, "Total Number of slots Q               m.num_slots"},
    {5, "Effect. armature length          [mm] m.arm_length"},
    {6, "Radius air-gap center            [mm] m.fc_radius"},
};

// dxfscript
const CatalogueLine kDxfscript[] = {
    {1, "Make geometry: 1 Node chains: 2       m.dxfoutput"},
    {2, "DXF-Files: 1     IGRS-Files:  2       m.Filetype"},
    {3, "Input dxf layers: 0; 1 or > 1 all     m.nlayers"},
    {4, "Geo_input: [mm]: 2; [m]: 3 [cm]: 4    m.unit"},
    {5, "Refine output: none: 0  all: 1        m.refine"},
    {6, "Delete existing lines: yes: 1 no: 0   m.delete"},
};

// nchn_rotate
const CatalogueLine kNchnRotate[] = {
    {1, "Rotation angle                 [Degr] m.rot_ndchn"},
    {2, "Number of polxgon points < 6          m.numpolgpts"},
};

// leak_tooth_wind
const CatalogueLine kLeakToothWind[] = {
    {1, "Number of segments                    m.nseg"},
    {2, "Number of poles simulated             m.npolsim"},
    {3, "Radius air-gap center            [mm] m.fc_radius"},
    {4, "End winding height               [mm] m.endheight"},
    {5, "Bending radius                   [mm] m.bendrad"},
    {6, "Wire diameter                    [mm] m.wiredia"},
    {7, "Effect. armature length          [mm] m.arm_length"},
    {12, "End winding length [mm]"},
    {13, "External inductance L0e/winding [H]   leak[1]"},
    {14, "                    Lde/winding [H]   leak[2]"},
    {15, "                    Lqe/winding [H]   leak[3]"},
    {16, "Internal inductance L0i/winding [H]   leak[4]"},
    {17, "                    Ldi/winding [H]   leak[5]"},
    {18, "                    Lqi/winding [H]   leak[6]"},
};

// leak_dist_wind
const CatalogueLine kLeakDistWind[] = {
    {1, "Number of segments                    m.nseg"},
    {2, "Number of poles simulated             m.npolsim"},
    {3, "Radius air-gap center            [mm] m.fc_radius"},
    {4, "Perimeter radius                 [mm] m.perimrad"},
    {5, "V-bending radius                 [mm] m.vbendrad"},
    {6, "End winding height               [mm] m.endheight"},
    {7, "Wire diameter                    [mm] m.wiredia"},
    {8, "Effect. armature length          [mm] m.arm_length"},
    {12, "End winding length [mm]"},
    {13, "External inductance L0e/winding [H]   leak[1]"},
    {14, "                    Lde/winding [H]   leak[2]"},
    {15, "                    Lqe/winding [H]   leak[3]"},
    {16, "Internal inductance L0i/winding [H]   leak[4]"},
    {17, "                    Ldi/winding [H]   leak[5]"},
    {18, "                    Lqi/winding [H]   leak[6]"},
};

// leak_evol_wind
const CatalogueLine kLeakEvolWind[] = {
    {1, "Number of segments                    m.nseg"},
    {2, "Number of poles simulated             m.npolsim"},
    {3, "Radius air-gap center            [mm] m.fc_radius"},
    {4, "Evolvent radius 1                [mm] m.evol1rad"},
    {5, "Evolvent radius 2                [mm] m.evol2rad"},
    {6, "Bottom level                     [mm] m.botlevel"},
    {7, "Top level                        [mm] m.toplevel"},
    {8, "End winding height               [mm] m.endheight"},
    {9, "Evolvent bending radius          [mm] m.evolbend"},
    {10, "Wire diameter                    [mm] m.wiredia"},
    {11, "Effect. armature length          [mm] m.arm_length"},
    {12, "End winding length [mm]"},
    {13, "External inductance L0e/winding [H]   leak[1]"},
    {14, "                    Lde/winding [H]   leak[2]"},
    {15, "                    Lqe/winding [H]   leak[3]"},
    {16, "Internal inductance L0i/winding [H]   leak[4]"},
    {17, "                    Ldi/winding [H]   leak[5]"},
    {18, "                    Lqi/winding [H]   leak[6]"},
};

}  // namespace winding_data

const std::span<const CatalogueLine> gen_winding = winding_data::kGenWinding;
const std::span<const CatalogueLine> gen_cmm_wdg = winding_data::kGenCmmWdg;
const std::span<const CatalogueLine> gen_pocfile = winding_data::kGenPocfile;
const std::span<const CatalogueLine> gen_cmm = winding_data::kGenCmm;
const std::span<const CatalogueLine> make_ellipse = winding_data::kMakeEllipse;
const std::span<const CatalogueLine> displ_stat_rot = winding_data::kDisplStatRot;
// The variable m.disp_phi also ends a line of displ_stat_rot. Both lines say "Degr", and they
// should stay alike, because a unit lookup takes the first entry in table order that gives a unit.
const std::span<const CatalogueLine> rotate_angle = winding_data::kRotateAngle;
const std::span<const CatalogueLine> cad_muster1 = winding_data::kCadMuster1;
const std::span<const CatalogueLine> basic_modpar = winding_data::kBasicModpar;
const std::span<const CatalogueLine> dxfscript = winding_data::kDxfscript;
// The count of 1 covers the angle; the line for m.numpolgpts lies past it but stays in the span.
const std::span<const CatalogueLine> nchn_rotate = winding_data::kNchnRotate;
const std::span<const CatalogueLine> leak_tooth_wind = winding_data::kLeakToothWind;
const std::span<const CatalogueLine> leak_dist_wind = winding_data::kLeakDistWind;
const std::span<const CatalogueLine> leak_evol_wind = winding_data::kLeakEvolWind;

}  // namespace quelm::model::param_lines
