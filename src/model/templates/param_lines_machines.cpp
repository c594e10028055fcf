// The parameter lines of the PM, synchronous, commutator and universal motor macros. Lines with a
// variable: the label field in columns 1 to 38 (label, symbol, the unit closing at column 37 as
// a rule) and the script variable from column 39; the value-entry masks of the commutator and
// universal motors end their labels in "=" and name no variable. Texts are kept as the masks
// print them, odd spellings included.
#include "model/templates/param_lines.h"

namespace quelm::model::param_lines {

namespace machine_data {

// PM-Syn1S
const CatalogueLine kPmSyn1s[] = {
    {1, "Voltage (operat. limit) (RMS)     [V] m.v_limit"},
    {2, "Current (operat. limit) (RMS)     [A] m.current"},
    {3, "Angle I vs Up(0:opt;<>0:const)  [Deg] m.angl_i_up"},
    {4, "Resistance stator winding  Ra   [Ohm] m.re_winding"},
    {5, "Inductance                Ld   [H/mm] m.l_daxis"},
    {6, "Inductance                Lq   [H/mm] m.l_qaxis"},
    {7, "Power (operating limit)   P      [kW] m.power_limit"},
    {8, "Stator ewdg inductance     Le     [H] m.l_endwindg"},
    {9, "Stator external inductance Lex    [H] m.l_external"},
    {10, "Magn. flux (RMS) = Up/omega   [Vs/mm] m.magn_flux"},
    {11, "Effect. armature length    lm    [mm] m.arm_length"},
    {12, "Power cut-off speed NC        [1/min] m.power_cut_sp"},
    {13, "Number of Pole pairs     p  (>= 1)    m.num_pol_pair"},
    {14, "Max. current (RMS): = psi_m/Ld    [A] m.field_w_curr"},
    {15, "Rel. number wdg turns(wdg.1) N   [pu] m.rel_num_turn"},
};

// cal_i_beta
const CatalogueLine kCalIBeta[] = {
    {1, "Terminal voltage (RMS)    V       [V] m.v_term"},
    {2, "Nominal current (RMS)     I       [A] m.current"},
    {3, "Angle I vs Up             Beta  [Deg] m.angl_i_up"},
    {4, "Resistance stator winding  Ra   [Ohm] m.re_winding"},
    {5, "Inductance                Ld   [H/mm] m.l_daxis"},
    {6, "Inductance                Lq   [H/mm] m.l_qaxis"},
    {7, "Torque                    T      [Nm] m.torque"},
    {8, "Stator ewdg inductance     Le     [H] m.l_endwindg"},
    {9, "Stator external inductance Lex    [H] m.l_external"},
    {10, "Magn. flux (RMS) = Up/omega   [Vs/mm] m.magn_flux"},
    {11, "Effect. armature length    lm    [mm] m.arm_length"},
    {12, "Speed                     n   [1/min] m.speed"},
    {13, "Number of Pole pairs       p  (>= 1)  m.num_pol_pair"},
    {14, "Rel. number wdg turns(wdg.1) N   [pu] m.rel_num_turn"},
    {15, "Field current (display)   If      [A] m.field_w_curr"},
};

// shortcircuit
const CatalogueLine kShortcircuit[] = {
    {1, "Resistance stator winding  Ra   [Ohm] m.re_winding"},
    {2, "Inductance                Ld   [H/mm] m.l_daxis"},
    {3, "Inductance                Lq   [H/mm] m.l_qaxis"},
    {4, "Stator ewdg inductance     Le     [H] m.l_endwindg"},
    {5, "Stator external inductance Lex    [H] m.l_external"},
    {6, "Magn. flux (RMS) = Up/omega   [Vs/mm] m.magn_flux"},
    {7, "Effect. armature length    lm    [mm] m.arm_length"},
    {8, "Current (operat. limit) (RMS)     [A] m.current"},
    {9, "Angle I vs Up                   [Deg] m.angl_i_up"},
    {10, "Speed                         [1/min] m.speed"},
    {11, "Number of Pole pairs     p  (>= 1)    m.num_pol_pair"},
    {12, "Type of sc : 3ph = 3                  m.typ"},
    {13, "Initial conditions: noload:1; load:2  m.initial"},
    {14, "Simulation time                   [s] m.simultime"},
    {15, "Radius air-gap center            [mm] m.fc_radius"},
    {16, "Number of parallel Windings(>= 1) a   m.num_par_wdgs"},
    {17, "Allow Demagnetisation:= 1:yes;= 0:no  m.allow_demagn"},
    {18, "Simulate Demagnetisation:1:yes; 0:no  m.sim_demagn"},
};

// PM-Syn2S
const CatalogueLine kPmSyn2s[] = {
    {1, "Voltage (operat. limit) (RMS)     [V] m.v_limit"},
    {2, "Current (operat. limit) (RMS)     [A] m.current"},
    {3, "Angle I vs Up(0:opt;<>0:const)  [Deg] m.angl_i_up"},
    {4, "Resistance stator winding       [Ohm] m.re_winding"},
    {5, "Inductance                Ld   [H/mm] m.l_daxis"},
    {6, "Inductance Lq                  [H/mm] m.l_qaxis"},
    {7, "Power (operating limit)   P      [kW] m.power_limit"},
    {8, "(=0:Current; >0: Torque given)        m.i_t_control"},
    {9, "Stator ewdg+ext. inductance       [H] m.l_endwindg"},
    {10, "Magn. PM flux(RMS)= Up/omeg   [Vs/mm] m.magn_flux"},
    {11, "Effect. armature length          [mm] m.arm_length"},
    {12, "Power cut-off speed       NC    [m/s] m.power_cut_sp"},
    {13, "2 x Taupol                       [mm] m.two_pole_wi"},
    {14, "Max. current (RMS): = psi_m/Ld    [A] m.field_w_curr"},
    {15, "Rel. number wdg turns(wdg.1      [pu] m.rel_num_turn"},
};

// PM-Syn3S
const CatalogueLine kPmSyn3s[] = {
    {1, "Voltage (operat. limit) (RMS)     [V] m.v_limit"},
    {2, "Current (operat. limit) (RMS)     [A] m.current"},
    {3, "Angle I vs Up(0:opt;<>0:const)  [Deg] m.angl_i_up"},
    {4, "Resistance stator winding       [Ohm] m.re_winding"},
    {5, "Inductance                Ld      [H] m.l_daxis"},
    {6, "Inductance Lq                     [H] m.l_qaxis"},
    {7, "Power (operating limit)   P      [kW] m.power_limit"},
    {8, "--"},
    {9, "Stator ewdg+ext. inductance       [H] m.l_endwindg"},
    {10, "Magn. flux (RMS) = Up/omega      [Vs] m.magn_flux"},
    {11, "--------------------------------------"},
    {12, "Power cut-off speed       NC    [m/s] m.power_cut_sp"},
    {13, "2 x Taupol                       [mm] m.two_pole_wi"},
    {14, "Max. current (RMS): = psi_m/Ld    [A] m.field_w_curr"},
    {15, "Rel. number wdg turns(wdg.1)     [pu] m.rel_num_turn"},
};

// pm-motor_sim
const CatalogueLine kPmMotorSim[] = {
    {1, "Voltage armture            [V]        m.voltage"},
    {2, "Starting current armature  [A]        m.current"},
    {3, "Armature wdg. resistance   [Ohm]      m.arm_resist"},
    {4, "Radius air-gap center line(torq.)[mm] m.fc_radius"},
    {5, "Effect. armature length    [mm]       m.arm_length"},
    {6, "Mech. angle brush vs. q - axis [Deg]  m.brush_angle"},
    {7, "Brush voltage              [V]        m.brush_volt"},
    {8, "Keys armature wdg(>=0:all;-1: pt.def) m.arm_wgd_key"},
    {9, "Number of Poles (>= 2)                m.num_poles"},
    {10, "Number of Poles simulated (>= 1)      m.npols_gen"},
    {11, "Rel. brush width (ref:no com.segment) m.brush_width"},
};

// CM-MOTOR
const CatalogueLine kCmMotor[] = {
    {1, "Terminal Voltage               [V]   ="},
    {2, "Nominal armature current  In   [A]   ="},
    {3, "Armature wdg. resistance       [Ohm] ="},
    {4, "Brush voltage                  [V]   ="},
    {5, "Effect. armature length        [mm]  ="},
    {6, "Mech. angle brush vs. q - axis [Deg] ="},
    {7, "ZA : number of armature bars         ="},
    {8, "Number of Pole Pairs :  p     (>= 1) ="},
    {9, "No-load Voltage Constant Ke[V/rad*mm]="},
    {10, "Voltage Constant Ke   IN   [V/rad*mm]="},
    {11, "Voltage Constant Ke  1.5IN  [V/rad*mm]="},
    {12, "Voltage Constant Ke  2.5IN  [V/rad*mm]="},
    {13, "Torque Constant  Km   IN   [Nm/A*mm] ="},
    {14, "Torque Constant  Km  1.5IN  [Nm/A*mm] ="},
    {15, "Torque Constant  Km  2.5IN  [Nm/A*mm] ="},
};

// CM-MOTlLIN
const CatalogueLine kCmMotLin[] = {
    {1, "Voltage                      [V]     ="},
    {2, "Nominal stator wdg.current  In  [A]  ="},
    {3, "Armature wdg. resistance     [Ohm]   ="},
    {4, "Brush voltage                [V]     ="},
    {5, "Effect. armature length      [mm]    ="},
    {6, "Mech. angle brush vs. q - axis  [Deg]="},
    {7, "ZA : number of armature bars         ="},
    {8, "Number of Pole Pairs :  p     (>= 1) ="},
    {9, "No-load Voltage Constant Ke[V/rad*mm]="},
    {10, "Voltage Constant Ke  IN    [V/rad*mm]="},
    {11, "Voltage Constant Ke 1.5IN   [V/rad*mm]="},
    {12, "Voltage Constant Ke 2.5IN   [V/rad*mm]="},
    {13, "Force Constant   Km  IN     [N/A*mm] ="},
    {14, "Force Constant   Km 1.5IN    [N/A*mm] ="},
    {15, "Force Constant   Km 2.5IN    [N/A*mm] ="},
};

// CM-MOT
const CatalogueLine kCmMot[] = {
    {1, "Number of current steps ( min 3)"},
    {2, "Max. armature current  Ia [A] (peak) ="},
    {3, "Mech. angle brush vs. q - axis  [Deg]="},
    {4, "( > 0: motor: in speed direction )"},
    {5, "Skew angle [Deg] or displacement [mm]="},
    {6, "No. of skew sect:0=inf; >0=finite    ="},
    {7, "Excitation: 0= PM;1= Serie;2= Parallel"},
    {8, "Brush width/pole pitch       [pu]    ="},
    {9, "Radius air-gap center line(torq.)[mm]="},
    {10, "Effect. armature length          [mm]="},
    {11, "ZA : number of armature bars         ="},
    {12, "Number of Pole Pairs :  p     (>= 1) ="},
    {13, "Number of Poles simulated     (>= 1) ="},
    {14, "Number of parallel arm. circuits: 2a ="},
    {15, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm]="},
};

// com-motor_sim
const CatalogueLine kComMotorSim[] = {
    {1, "Number of current steps ( min 3)      m.curr_step"},
    {2, "Nominal winding current [peak] IN [A] m.current"},
    {3, "Mech. angle brush vs.q - axis   [Deg] m.brush_angl"},
    {4, "Skew angle [Deg] or displacement [mm] m.skew_angle"},
    {5, "Number of skew sections: 0=infinite   m.num_skew_ste"},
    {6, "Rel. brush width (Ref:taupe:piD/2p)   m.brush_width"},
    {7, "Radius air-gap center line(torq.)[mm] m.fc_radius"},
    {8, "Effect. armature length          [mm] m.arm_length"},
    {9, "ZA : number of armature bars          m.num_arm_bar"},
    {10, "ZF : number of field windings         m.num_fi_turns"},
    {11, "Number of Pole Pairs :  p     (>= 1)  m.num_pol_pair"},
    {12, "Number of Poles simulated     (>= 1)  m.npols_gen"},
    {13, "N.par.arm.circ: LapW:2a=2p WaveW:2a=2 m.num_par_wdgs"},
    {14, "Excitation: 0 = PM;   1 = Serie       m.ex_condition"},
    {15, "Speed                     n   [1/min] m.speed"},
    {16, "Evaluate rad + tang. force density    m.forcedens"},
    {17, "Calculate armature inductance:YES > 0 m.calc_react"},
    {18, "Calc. FE-Loss: YES > 0                m.calc_fe_loss"},
    {19, "delta brush angle               [Deg] m.delta_br_angl"},
};

// UNIVE2
const CatalogueLine kUnive2[] = {
    {1, "Voltage [RMS]              [V]       ="},
    {2, "Nominal  current [RMS] IN  [A]       ="},
    {3, "Frequency                  [Hz]      ="},
    {4, "Switching angle            [Deg]     ="},
    {5, "Armature wdg. resistance   [Ohm]     ="},
    {6, "Field wdg. resistance      [Ohm]     ="},
    {7, "Ext. leakage reactance     [Ohm]     ="},
    {8, "Brush voltage              [V]       ="},
    {9, "Effect. armature length    [mm]      ="},
    {10, "Mech. angle brush vs. q - axis  [Deg]="},
    {11, "Armature+field flux psa IN [Vs/mm]   ="},
    {12, "Armature-EMK-flux psi   IN [Vs/mm]   ="},
    {13, "Armature-Torq-flux psi  IN [Vs/mm]   ="},
    {14, "ZA p/a : number of armature bars     ="},
    {15, "number of commutator sections        ="},
};

// uni-motor_sim
const CatalogueLine kUniMotorSim[] = {
    {1, "Voltage RMS                [V]        m.voltage"},
    {2, "Frequency                  [Hz]       m.frequency"},
    {3, "Nominal current            [A]        m.current"},
    {4, "Armature wdg. resistance   [Ohm]      m.arm_rest"},
    {5, "Field wdg. resistance      [Ohm]      m.fld_resist"},
    {6, "Ext. leakage reactance     [Ohm]      m.ext_react"},
    {7, "Mech. angle brush vs. q - axis [Deg]  m.brush_angl"},
    {8, "Brush voltage              [V]        m.brush_volt"},
    {9, "Air-gap radius             [mm]       m.fc_radius"},
    {10, "Effect. armature length    [mm]       m.arm_length"},
    {11, "N.par.arm.circ: LapW:2a=2p WaveW:2a=2 m.num_par_wdgs"},
    {12, "Number of Poles (>= 2)                m.num_poles"},
    {13, "Number of Poles simulated (>= 1)      m.npoles_gen"},
    {14, "Key  armature wdg(0:no;-1: pt.def)    m.arm_wdg_key"},
    {15, "Key  field wdg.  (0:no;-1: pt.def)    m.fld_wdg_key"},
};

// pm_syn_mot
const CatalogueLine kPmSynMot[] = {
    {1, "Wdgs-connection:0=open;1=star;2=delta m.wdcon"},
    {2, "Nom. stator coil current(Peak)    [A] m.current"},
    {3, "Angle current I vs. volt. Up    [Deg] m.angl_i_up"},
    {4, "Skew angle [Deg] or displacement [mm] m.skew_angle"},
    {5, "No of skew sect: >0:finite;0:infinite m.num_skew_ste"},
    {6, "Temperature Magnet            [Deg C] m.magn_temp"},
    {7, "Temperature Coeff; Br       [%/Deg K] m.temp_coef_br"},
    {8, "Number of parallel Windings(>= 1) a   m.num_par_wdgs"},
    {9, "Radius air-gap center (torque)   [mm] m.fc_radius"},
    {10, "Effect. armature length          [mm] m.arm_length"},
    {11, "Number of Phases              (>= 2)  m.nphases"},
    {12, "Number of Pole pairs          (>= 1)  m.num_pol_pair"},
    {13, "Number of Poles simulated     (>= 1)  m.npols_gen"},
    {14, "Temperature Winding           [Deg C] m.winding_temp"},
    {15, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm] m.move_action"},
};

// pm_syn_linmot
const CatalogueLine kPmSynLinmot[] = {
    {1, "Wdgs-connection:0=open;1=star;2=delta m.wdcon"},
    {2, "Nom. stator coil current(Peak)    [A] m.current"},
    {3, "Angle current I vs. volt. Up    [Deg] m.angl_i_up"},
    {4, "Skew angle [Deg] or displacement [mm] m.skew_angle"},
    {5, "No of skew sect: >0:finite;0:infinite m.num_skew_ste"},
    {6, "Temperature Magnet            [Deg C] m.magn_temp"},
    {7, "Temperature Coeff; Br       [%/Deg K] m.temp_coef_br"},
    {8, "Number of parallel Windings(>= 1) a   m.num_par_wdgs"},
    {9, "Radius air-gap center (torque)   [mm] m.fc_radius"},
    {10, "Effect. armature length          [mm] m.arm_length"},
    {11, "Number of Phases              (>= 2)  m.nphases"},
    {12, "Number of sectors             (>= 1)  m.nsectors"},
    {13, "Number of poles simulated     (>= 1)  m.npols_gen"},
    {14, "Temperature Winding           [Deg C] m.winding_temp"},
    {15, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm] m.move_action"},
};

// rel_motor
const CatalogueLine kRelMotor[] = {
    {1, "Wdgs-connection:0=open;1=star;2=delta m.wdcon"},
    {2, "Nom. stator coil current(Peak)    [A] m.current"},
    {3, "Angle current I vs. volt. Up    [Deg] m.angl_i_up"},
    {4, "Skew angle [Deg] or displacement [mm] m.skew_angle"},
    {5, "No of skew sect: >0:finite;0:infinite m.num_skew_ste"},
    {6, "--"},
    {7, "--"},
    {8, "Number of parallel Windings(>= 1) a   m.num_par_wdgs"},
    {9, "Radius air-gap center (torque)   [mm] m.fc_radius"},
    {10, "Effect. armature length          [mm] m.arm_length"},
    {11, "Number of Phases              (>= 2)  m.nphases"},
    {12, "Number of Pole pairs          (>= 1)  m.num_pol_pair"},
    {13, "Number of Poles simulated     (>= 1)  m.npols_gen"},
    {14, "Temperature Winding           [Deg C] m.winding_temp"},
    {15, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm] m.move_action"},
};

// syn_motor
const CatalogueLine kSynMotor[] = {
    {1, "Wdgs-connection:0=open;1=star;2=delta m.wdcon"},
    {2, "Nom. stator coil current(Peak)    [A] m.current"},
    {3, "Angle current I vs. volt. Up    [Deg] m.angl_i_up"},
    {4, "Skew angle [Deg] or displacement [mm] m.skew_angle"},
    {5, "No of skew sect: >0:finite;0:infinite m.num_skew_ste"},
    {6, "Noload Exciting current [A] or [AW]   m.nloa_ex_cur"},
    {7, "Load Exciting current   [A] or [AW]   m.load_ex_cur"},
    {8, "Number of parallel Windings(>= 1) a   m.num_par_wdgs"},
    {9, "Radius air-gap center (torque)   [mm] m.fc_radius"},
    {10, "Effect. armature length          [mm] m.arm_length"},
    {11, "Number of Phases              (>= 2)  m.nphases"},
    {12, "Number of Pole pairs          (>= 1)  m.num_pol_pair"},
    {13, "Number of Poles simulated     (>= 1)  m.npols_gen"},
    {14, "Temperature Winding           [Deg C] m.winding_temp"},
    {15, "Ex-Winding key: default:0 select: 1   m.wdgkeyex"},
};

// id_iq_iden
const CatalogueLine kIdIqIden[] = {
    {1, "Nom. stator coil current(Peak)    [A] m.current"},
    {2, "Number of current steps <=10:         m.num_cur_steps"},
    {3, "Max.Angle Beta I vs.Up :        [Deg] m.beta_max"},
    {4, "Min.Angle Beta I vs.Up <BETA_MAX[Deg] m.beta_min"},
    {5, "Number of Angle Beta steps <= 10      m.nu_beta_steps"},
    {6, "Skew angle [Deg] or displacement [mm] m.skew_angle"},
    {7, "No of skew sect: >0:finite;0:infinite m.num_skew_ste"},
    {8, "Temperature Magnet            [Deg C] m.magn_temp"},
    {9, "Temperature Coeff; Br       [%/Deg K] m.temp_coef_br"},
    {10, "Number of parallel Windings(>= 1) a   m.num_par_wdgs"},
    {11, "Radius air-gap center (torque)   [mm] m.fc_radius"},
    {12, "Effect. armature length          [mm] m.arm_length"},
    {13, "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {14, "Number of Poles simulated      (>= 1) m.npols_gen"},
    {15, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm] m.move_action"},
};

// id_iq_cur
const CatalogueLine kIdIqCur[] = {
    {1, "Nom. stator coil current(Peak)    [A] m.current"},
    {2, "Number of current steps <=10:         m.num_cur_steps"},
    {3, "Max.Angle Beta I vs.Up :        [Deg] m.beta_max"},
    {4, "Min.Angle Beta I vs.Up <BETA_MAX[Deg] m.beta_min"},
    {5, "Number of Angle Beta steps <= 10      m.nu_beta_steps"},
    {6, "Skew angle [Deg] or displacement [mm] m.skew_angle"},
    {7, "No of skew sect: >0:finite;0:infinite m.num_skew_ste"},
    {8, "Temperature Magnet            [Deg C] m.magn_temp"},
    {9, "Load Exciting current  [A] or [AW]    m.load_ex_cur"},
    {10, "Number of parallel Windings(>= 1) a   m.num_par_wdgs"},
    {11, "Radius air-gap center (torque)   [mm] m.fc_radius"},
    {12, "Effect. armature length          [mm] m.arm_length"},
    {13, "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {14, "Number of Poles simulated      (>= 1) m.npols_gen"},
    {15, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm] m.move_action"},
};

// psd_psq
const CatalogueLine kPsdPsq[] = {
    {1, "Max. current id                   [A] m.maxid"},
    {2, "Min. current id                   [A] m.minid"},
    {3, "Max. current iq                   [A] m.maxiq"},
    {4, "Min. current iq                   [A] m.miniq"},
    {5, "Step current id                   [A] m.delta_id"},
    {6, "Step current iq                   [A] m.delta_iq"},
    {7, "Skew angle [Deg] or displacement [mm] m.skew_angle"},
    {8, "No of skew sect: >0:finite;0:infinite m.num_skew_ste"},
    {9, "Temperature Magnet           [ Deg C] m.magn_temp"},
    {10, "Number of parallel Windings(>= 1) a   m.num_par_wdgs"},
    {11, "Radius air-gap center (torque)   [mm] m.fc_radius"},
    {12, "Effect. armature length          [mm] m.arm_length"},
    {13, "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {14, "Number of Poles simulated      (>= 1) m.npols_gen"},
    {15, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm] m.move_action"},
};

// PM-Syn2FE
const CatalogueLine kPmSyn2fe[] = {
    {1, "Wdgs-connection:0=open;1=star;2=delta m.wdcon"},
    {2, "Nominal current (RMS)     In      [A] m.current"},
    {3, "Angle current I vs. volt. Up    [Deg] m.angl_i_up"},
    {4, "Skew displacement                [mm] m.skew_angle"},
    {5, "No of skew steps:> 0:finite; 0:infini m.nu_beta_steps"},
    {6, "Temperature Magnet            [Deg C] m.magn_temp"},
    {7, "Temperature Coeff; Br       [%/Deg K] m.temp_coef_br"},
    {8, "Number of parallel Windings(>= 1)  a  m.num_par_wdgs"},
    {9, "( a = 1 : all coils in series )"},
    {10, "--------------------------------------"},
    {11, "Number of Phases              (>= 2)  m.nphases"},
    {12, "Number of Pole pairs          (>= 1)  m.num_pol_pair"},
    {13, "Number of Poles simulated     (>= 1)  m.npols_gen"},
    {14, "Temperature Winding           [Deg C] m.winding_temp"},
    {15, "Linear-Motor:2xpole width        [mm] two_pole_wi"},
};

// 3D-Ber
const CatalogueLine k3dBer[] = {
    {1, "Length of Magnet in z-axis        [mm]"},
    {2, "z coordinate of observer plane    [mm]"},
    {3, "--------------------------------------"},
    {4, "B vectors    in x/y/z-plane:  (yes/no)"},
    {5, "BX; BY; BZ   on line or arc:  (yes/no)"},
    {6, "B vector     at point(x/y/z): (yes/no)"},
    {7, "--------------------------------------"},
    {8, "yes = 1; no = 0 ----------------------"},
    {9, "--------------------------------------"},
    {10, "Number of points in x direction  <=100"},
    {11, "Number of points in y direction  <=100"},
};

}  // namespace machine_data

// In this table m.current is an RMS value. Ld, Lq and the flux are given per mm of length, while
// the end winding and external inductances are in henry, so the first group has to be multiplied
// by m.arm_length before the two are added: 0.00002 H/mm over 100 mm is 0.002 H. In row 14 the
// length cancels, 0.001 Vs/mm over 0.00002 H/mm being 50 A. An angle of 0 in row 3 asks for the
// optimum and not for a fixed 0 degrees.
const std::span<const CatalogueLine> pm_syn1s = machine_data::kPmSyn1s;
const std::span<const CatalogueLine> cal_i_beta = machine_data::kCalIBeta;
// Eighteen rows, so a form laid out for the usual fifteen would drop the number of parallel
// windings and both demagnetisation switches. The machine data open the table, which puts the
// winding resistance in row 1 against row 4 in cal_i_beta. The codes do not share a base:
// m.initial knows 1 for no load and 2 for load, while the switches in rows 17 and 18 use 1 and 0.
const std::span<const CatalogueLine> shortcircuit = machine_data::kShortcircuit;
// Linear counterpart of pm_syn1s: the cut-off speed is in m/s and row 13 takes twice the pole
// pitch in place of the pole pairs. Row 8 becomes the selector m.i_t_control, 0 for a given
// current and above 0 for a given torque. End winding and external inductance are entered as one
// sum in m.l_endwindg, so there is no m.l_external row. With 0.001 H and 0.0005 H the entry is
// 0.0015.
const std::span<const CatalogueLine> pm_syn2s = machine_data::kPmSyn2s;
// The inductances are in H and the flux in Vs, not per mm, which fits the absence of a length row.
// Values taken over from pm_syn2s must first be multiplied by the armature length. Rows 8 and 11
// contain dashes and no variable; they hold the places of m.i_t_control and m.arm_length, so that
// the rows around them have the same numbers and variables in both tables.
const std::span<const CatalogueLine> pm_syn3s = machine_data::kPmSyn3s;
// Row 9 counts poles and not pole pairs, hence the lower limit of 2: a machine with two pole pairs
// is entered as 4. In the winding key m.arm_wgd_key any value from 0 up means all, and -1 takes
// the definition by points. The spelling differs from m.arm_wdg_key in uni_motor_sim, so a search
// for one name does not find the other.
const std::span<const CatalogueLine> pm_motor_sim = machine_data::kPmMotorSim;
// A mask for values only: the labels end in "=" and name no variable. That sign is in column 38 in
// most rows but in column 39 in rows 11, 12, 14 and 15, so its position should be searched for and
// not assumed. The constants belong to multiples of the nominal current. With IN at 10 A, rows 10
// to 12 stand for 10, 15 and 25 A, as do rows 13 to 15; only the voltage constant has a no-load
// row.
const std::span<const CatalogueLine> cm_motor = machine_data::kCmMotor;
// Follows cm_motor row by row, with force constants in N/A*mm where that table has torque
// constants in Nm/A*mm. Row 2 names the stator winding current as the nominal current, not the
// armature current, and that IN is the reference for the 1.5 and 2.5 multiples in the later rows.
// The public name has a double l, unlike the array behind it.
const std::span<const CatalogueLine> cm_motllin = machine_data::kCmMotLin;
// Row 4 is no entry of its own but the sign rule for the brush angle in row 3: a positive angle
// means a shift in the direction of speed for a motor. Rows 1 and 7 do expect a value although
// their labels lack the closing "=", so that sign cannot be used to tell entries from notes. Row
// 14 takes the number of parallel circuits 2a, not a.
const std::span<const CatalogueLine> cm_mot = machine_data::kCmMot;
// Nineteen rows, the longest table in this group. Row 13 carries its own rule for m.num_par_wdgs:
// a lap winding has 2a = 2p and a wave winding 2a = 2, so with three pole pairs the entry is 6 or
// 2. Excitation offers 0 and 1 only, without the parallel case 2 of cm_mot, and the skew count 0
// stands for infinitely many sections, not for no skew.
const std::span<const CatalogueLine> com_motor_sim = machine_data::kComMotorSim;
// Value entry without variables, and here each label closes with "=". Voltage and current are RMS
// values. The three flux rows 11 to 13 all refer to the nominal current of row 2 and are given per
// mm, so they change if either that current or the winding does, and the length in row 9 is needed
// to turn them into Vs. The switching angle in row 4 has no counterpart in uni_motor_sim.
const std::span<const CatalogueLine> unive2 = machine_data::kUnive2;
const std::span<const CatalogueLine> uni_motor_sim = machine_data::kUniMotorSim;
// Here m.current is the peak value, although pm_syn1s uses the same name for an RMS value. For a
// sinusoidal current of 10 A RMS the entry is about 14.1. The skew count is m.num_skew_ste, not
// the m.nu_skew_steps of the fast calculation tables. Row 15 gives the kind of motion as a length,
// 0.0 for rotation and otherwise twice the pole pitch in mm.
const std::span<const CatalogueLine> pm_syn_mot = machine_data::kPmSynMot;
// Apart from the capital letter in the label of row 13, only row 12 differs from pm_syn_mot: it
// asks for m.nsectors instead of m.num_pol_pair. A script that reads m.num_pol_pair cannot rely on
// this table to supply it. Row 15 is the same in both, so a linear motor still has to be declared
// there with twice its pole pitch, not with 0.0.
const std::span<const CatalogueLine> pm_syn_linmot = machine_data::kPmSynLinmot;
// Rows 6 and 7, the magnet temperature and its coefficient in pm_syn_mot, are reduced to "--" and
// name no variable. They stay in the table so that m.num_par_wdgs is still row 8 and everything
// after it keeps its number. Code that takes the variable from each row must accept a text as
// short as two characters, well before column 39.
const std::span<const CatalogueLine> rel_motor = machine_data::kRelMotor;
// Uses rows 6 and 7 for the no-load and load exciting currents, the places of the magnet data in
// pm_syn_mot. Row 15 is the winding key m.wdgkeyex and not m.move_action, so this table offers no
// entry for a linear machine. Both exciting currents may be given in A or in AW; the table has no
// row saying which one was meant.
const std::span<const CatalogueLine> syn_motor = machine_data::kSynMotor;
// The beta range is entered with the maximum first, and row 4 requires m.beta_min to be below
// m.beta_max: -80 with a maximum of 0 fits, the reverse does not. Both step counts are labelled
// with a limit of 10, against 15 in ld_lq_fast, so a setting of 12 steps suits that macro but not
// this one. The limits are label text and are not enforced by the table.
const std::span<const CatalogueLine> id_iq_iden = machine_data::kIdIqIden;
// Identical to id_iq_iden except for row 9, where m.load_ex_cur takes the place of m.temp_coef_br.
// The magnet temperature in row 8 is still asked for, but without the coefficient beside it.
// Corrections to the beta and step rows have to be made in both tables, because each array holds
// its own copy of the texts.
const std::span<const CatalogueLine> id_iq_cur = machine_data::kIdIqCur;
const std::span<const CatalogueLine> psd_psq = machine_data::kPsdPsq;
// Row 9 only explains row 8, a = 1 meaning that all coils are in series, and row 10 is a ruler.
// Neither takes a value, but they keep the phases, pole pairs, simulated poles and winding
// temperature in rows 11 to 14, as in pm_syn_mot. The current in row 2 is RMS here and peak there,
// so the number cannot be carried over as it stands.
const std::span<const CatalogueLine> pm_syn2fe = machine_data::kPmSyn2fe;
// The array and this view have their names turned around or prefixed because an identifier cannot
// begin with a digit. Seven of the eleven rows are entries; rows 3, 7 and 9 are rulers and row 8
// is the legend for the yes/no questions in rows 4 to 6. The limit of 100 holds for each
// direction, which allows up to 10000 points in the plane. No row names a variable or ends in "=".
const std::span<const CatalogueLine> ber_3d = machine_data::k3dBer;

}  // namespace quelm::model::param_lines
