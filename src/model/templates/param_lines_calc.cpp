// The parameter lines of the fast calculation, simulation, identification and loss macros. A
// line that differs for a rotating machine in polar input carries that text as its polar text;
// the plain text serves x-y and r-z models (an empty plain text leaves the line blank there).
// Label field in columns 1 to 38, the script variable from column 39; the quoted linear-machine
// lines with a 38-column label field put it in column 40.
#include "model/templates/param_lines.h"

namespace quelm::model::param_lines {

namespace calc_data {

// mult_cal_fast
const CatalogueLine kMultCalFast[] = {
    {1, "Move Action: rot=0;lin=1;no move=2    m.move_action"},
    {2, "Effect. armature length          [mm] m.arm_length"},
    {3, "Number of Sectors simulated   (>= 1)  m.npols_gen",
     "Number of Pole pairs (> = 1)          m.num_pol_pair"},
    {4, "2 X pole width                   [mm] m.two_pole_wi",
     "Number of Poles simulated(>= 1)       m.npols_gen"},
    {5, "Skew displacement                [mm] m.skew_linear",
     "Skew angle                  [Deg; mm] m.skew_angle"},
    {6, "N skew sections:> 0:real; 0:infinite  m.nu_skew_steps"},
    {7, "Move path: line: 0 ; poly line: 1     m.line",
     "Air-gap center 1:radius/position [mm] m.fc_radius1"},
    {8, "",
     "Air-gap center 2:radius          [mm] m.fc_radius2"},
    {9, "Number of extra force pathes < = 3    m.nu_force_pat"},
    {10, "Nom. stator coil current(Peak) [A]    m.current"},
    {11, "Angle current I vs. volt. Up [Deg]    m.angl_i_up"},
    {12, "Number of parallel Windings (> = 1)   m.num_par_wdgs"},
    {13, "C-control: xx.poc=1;const current:= 6 m.cur_control"},
    {14, "Current last value %                  m.max_current"},
    {15, "Number of current steps               m.num_cur_steps"},
};

// mult_cal_f_cur
const CatalogueLine kMultCalFCur[] = {
    {1, "Move Action: rot=0;lin=1;no move=2    m.move_action"},
    {2, "Effect. armature length          [mm] m.arm_length"},
    {3, "Number of Pole pairs (> = 1)          m.num_pol_pair"},
    {4, "2 X pole width                   [mm] m.two_pole_wi",
     "Number of Poles simulated(>= 1)       m.npols_gen"},
    {5, "Skew displacement                [mm] m.skew_linear",
     "Skew angle                  [Deg; mm] m.skew_angle"},
    {6, "N skew sections:> 0:real; 0:infinite  m.nu_skew_steps"},
    {7, "Move path: line: 0 ; poly line: 1     m.line",
     "Air-gap center 1:radius/position [mm] m.fc_radius1"},
    {8, "Load Exciting current  [A] or [AW]    m.load_ex_cur"},
    {9, "Number of extra force pathes < = 3    m.nu_force_pat"},
    {10, "Nom. stator coil current(Peak) [A]    m.current"},
    {11, "Angle current I vs. volt. Up [Deg]    m.angl_i_up"},
    {12, "Number of parallel Windings (> = 1)   m.num_par_wdgs"},
    {13, "C-control: xx.poc=1;const current:= 6 m.cur_control"},
    {14, "Current last value %                  m.max_current"},
    {15, "Number of current steps               m.num_cur_steps"},
};

// torq_calc
const CatalogueLine kTorqCalc[] = {
    {1, "Move Action: rotate=0; linear=1       m.move_action"},
    {2, "Effect. armature length          [mm] m.arm_length"},
    {3, "Number of Sectors simulated   (>= 1)  m.npols_gen",
     "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {4, "2 X pole width                   [mm] m.two_pole_wi",
     "Number of Poles simulated      (>= 1) m.npols_gen"},
    {5, "Skew displacement                [mm] m.skew_linear",
     "Skew angle                  [Deg; mm] m.skew_angle"},
    {6, "Num skew sections:>0:finite;0:infinit m.nu_skew_steps"},
    {7, "Nominal stator coil current(Peak) [A] m.current"},
    {8, "Angle current I vs. voltage Up  [Deg] m.angl_i_up"},
    {9, "Number of parallel Windings   (>= 1)  m.num_par_wdgs"},
    {10, "Move path: line: 0 ; poly line: 1     m.line",
     "Air-gap center 1:radius/position [mm] m.fc_radius1"},
    {11, "",
     "Air-gap center 2:radius          [mm] m.fc_radius2"},
    {12, "Number of extra force pathes < = 3    m.nu_force_pat"},
    {13, "Temperature Magnet            [Deg C] m.magn_temp"},
    {14, "Speed:  linear                  [m/s] m.speed_linear",
     "Speed: rotate                 [1/min] m.speed"},
    {15, "Temperature Winding           [Deg C] m.winding_temp"},
};

// torq_calc_cur
const CatalogueLine kTorqCalcCur[] = {
    {1, "Move Action: rotate=0; linear=1       m.move_action"},
    {2, "Effect. armature length          [mm] m.arm_length"},
    {3, "Number of Sectors simulated   (>= 1)  m.npols_gen",
     "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {4, "2 X pole width                   [mm] m.two_pole_wi",
     "Number of Poles simulated      (>= 1) m.npols_gen"},
    {5, "Skew displacement                [mm] m.skew_linear",
     "Skew angle                  [Deg; mm] m.skew_angle"},
    {6, "Num skew sections:>0:finite;0:infinit m.nu_skew_steps"},
    {7, "Nominal stator coil current(Peak) [A] m.current"},
    {8, "Angle current I vs. voltage Up  [Deg] m.angl_i_up"},
    {9, "Number of parallel Windings   (>= 1)  m.num_par_wdgs"},
    {10, "Move path: line: 0 ; poly line: 1     m.line",
     "Air-gap center 1:radius/position [mm] m.fc_radius1"},
    {11, "Load Exciting current  [A] or [AW]    m.load_ex_cur"},
    {12, "Number of extra force pathes < = 3    m.nu_force_pat"},
    {13, "Temperature Magnet            [Deg C] m.magn_temp"},
    {14, "Speed:  linear                  [m/s] m.speed_linear",
     "Speed: rotate                 [1/min] m.speed"},
    {15, "Ex-Winding key: default:0 select: 1   m.wdgkeyex"},
};

// cogg_calc
const CatalogueLine kCoggCalc[] = {
    {1, "Move Action: rotate=0; linear=1       m.move_action"},
    {2, "Effect. armature length          [mm] m.arm_length"},
    {3, "Number of Sectors simulated   (>= 1)  m.npols_gen",
     "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {4, "2 X pole width                   [mm] m.two_pole_wi",
     "Number of Poles simulated      (>= 1) m.npols_gen"},
    {5, "Skew displacement                [mm] m.skew_linear",
     "Skew angle                   [Deg;mm] m.skew_angle"},
    {6, "No of skew sect: >0:finite;0:infinite m.nu_skew_steps"},
    {7, "Evaluate force density:no = 0;yes > 0 m.eval_force1"},
    {8, "Move path: line: 0 ; poly line: 1     m.line",
     "Air-gap center 1:radius/position [mm] m.fc_radius1"},
    {9, "",
     "Air-gap center 2:radius          [mm] m.fc_radius2"},
    {10, "Number of extra force pathes < = 3    m.nu_force_pat"},
    {11, "Temperature Magnet            [Deg C] m.magn_temp"},
    {12, "Speed:  linear                  [m/s] m.speed_linear",
     "Speed: rotate                 [1/min] m.speed"},
    {13, "Number of parallel Windings   (>= 1)  m.num_par_wdgs"},
};

// cogg_calc_cur
const CatalogueLine kCoggCalcCur[] = {
    {1, "Move Action: rotate=0; linear=1       m.move_action"},
    {2, "Effect. armature length          [mm] m.arm_length"},
    {3, "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {4, "2 X pole width                   [mm] m.two_pole_wi",
     "Number of Poles simulated      (>= 1) m.npols_gen"},
    {5, "Skew displacement                [mm] m.skew_linear",
     "Skew angle                   [Deg;mm] m.skew_angle"},
    {6, "No of skew sect: >0:finite;0:infinite m.nu_skew_steps"},
    {7, "Evaluate force density:no = 0;yes > 0 m.eval_force1"},
    {8, "Move path: line: 0 ; poly line: 1     m.line",
     "Air-gap center 1:radius/position [mm] m.fc_radius1"},
    {9, "Load Exciting current  [A] or [AW]    m.load_ex_cur"},
    {10, "Number of extra force pathes < = 3    m.nu_force_pat"},
    {11, "Temperature Magnet            [Deg C] m.magn_temp"},
    {12, "Speed:  linear                  [m/s] m.speed_linear",
     "Speed: rotate                 [1/min] m.speed"},
    {13, "Number of parallel Windings   (>= 1)  m.num_par_wdgs"},
};

// pm_sym_fast
const CatalogueLine kPmSymFast[] = {
    {1, "Move Action: rotate=0; linear=1       m.move_action"},
    {2, "Effect. armature length          [mm] m.arm_length"},
    {3, "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {4, "2 X pole width                    [mm] m.two_pole_wi",
     "Number of Poles simulated      (>= 1) m.npols_gen"},
    {5, "Speed:  linear                   [m/s] m.speed_linear",
     "Speed: rotate                 [1/min] m.speed"},
    {6, "Skew displacement                 [mm] m.skew_linear",
     "Skew angle                  [Deg; mm] m.skew_angle"},
    {7, "No of skew sect:>0:finite;0:infinite  m.nu_skew_steps"},
    {8, "Evaluate force density: no = 0;yes >0 m.eval_force"},
    {9, "Nominal stator coil current(Peak) [A] m.current"},
    {10, "Angle current I vs. voltage Up  [Deg] m.angl_i_up"},
    {11, "Number of parallel Windings   (>= 1)  m.num_par_wdgs"},
    {12, "Temperature Magnet            [Deg C] m.magn_temp"},
    {13, "Move path: line: 0 ; poly line: 1     m.line",
     "Radius air-gap center (torque)   [mm] m.fc_radius"},
    {14, "Number of Sectors simulated   (>= 1)   m.npols_gen",
     "Optimize < I vs Up : no = 0; yes > 0  m.optim_i_up"},
    {15, "Calculate Losses:>0; areas>0; no = 0  m.calc_fe_loss"},
};

// mot_sym_fast
const CatalogueLine kMotSymFast[] = {
    {1, "Move Action: no = 0; winding = 1      m.move_action"},
    {2, "Effect. armature length          [mm] m.arm_length"},
    {3, "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {4, "Number of Poles simulated      (>= 1) m.npols_gen"},
    {5, "Speed: rotate                 [1/min] m.speed"},
    {6, "Skew angle                  [Deg; mm] m.skew_angle"},
    {7, "No of skew sect:>0:finite;0:infinite  m.nu_skew_steps"},
    {8, "Evaluate force density: no = 0;yes >0 m.eval_force"},
    {9, "Nominal stator coil current(Peak) [A] m.current"},
    {10, "Angle current I vs. voltage Up  [Deg] m.angl_i_up"},
    {11, "Number of parallel Windings   (>= 1)  m.num_par_wdgs"},
    {12, "Temperature Magnet            [Deg C] m.magn_temp"},
    {13, "Radius air-gap center (torque)   [mm] m.fc_radius"},
    {14, "Optimize < I vs Up : no = 0; yes > 0  m.optim_i_up"},
    {15, "Calculate Losses:>0; areas>0; no = 0  m.calc_fe_loss"},
};

// pm_sym_fast_lin
const CatalogueLine kPmSymFastLin[] = {
    {1, "Move Action: rotate=0; linear=1       m.move_action"},
    {2, "Effect. armature length          [mm] m.arm_length"},
    {3, " - - - -",
     "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {4, "2 X pole width                   [mm] m.two_pole_wi",
     "Number of Sectors simulated    (>= 1) m.npols_gen"},
    {5, "Speed:  linear                  [m/s] m.speed_linear",
     "Speed: rotate                 [1/min] m.speed"},
    {6, "Skew displacement                [mm] m.skew_linear",
     "Skew angle                  [Deg; mm] m.skew_angle"},
    {7, "No of skew sect:>0:finite;0:infinite  m.nu_skew_steps"},
    {8, "Evaluate force density: no = 0;yes >0 m.eval_force"},
    {9, "Nominal stator coil current(Peak) [A] m.current"},
    {10, "Angle current I vs. voltage Up  [Deg] m.angl_i_up"},
    {11, "Number of parallel Windings   (>= 1)  m.num_par_wdgs"},
    {12, "Temperature Magnet            [Deg C] m.magn_temp"},
    {13, "Move path: line: 0 ; poly line: 1     m.line",
     "Radius air-gap center (torque)   [mm] m.fc_radius"},
    {14, "Number of Sectors simulated    (>= 1) m.npols_gen",
     "Optimize < I vs Up : no = 0; yes > 0  m.optim_i_up"},
    {15, "Calculate Losses:>0; areas>0; no = 0  m.calc_fe_loss"},
};

// pm_sym_f_cur
const CatalogueLine kPmSymFCur[] = {
    {1, "Move Action: rotate=0; linear=1       m.move_action"},
    {2, "Effect. armature length          [mm] m.arm_length"},
    {3, "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {4, "2 X pole width                    [mm] m.two_pole_wi",
     "Number of Poles simulated      (>= 1) m.npols_gen"},
    {5, "Speed:  linear                   [m/s] m.speed_linear",
     "Speed: rotate                 [1/min] m.speed"},
    {6, "Skew displacement                 [mm] m.skew_linear",
     "Skew angle                  [Deg; mm] m.skew_angle"},
    {7, "No of skew sect:>0:finite;0:infinite  m.nu_skew_steps"},
    {8, "Evaluate force density: no = 0;yes >0 m.eval_force"},
    {9, "Nominal stator coil current(Peak) [A] m.current"},
    {10, "Angle current I vs. voltage Up  [Deg] m.angl_i_up"},
    {11, "Number of parallel Windings   (>= 1)  m.num_par_wdgs"},
    {12, "Noload Exciting current  [A] or [AW]  m.nloa_ex_cur"},
    {13, "Load Exciting current    [A] or [AW]  m.load_ex_cur"},
    {14, "Move path: line: 0 ; poly line: 1     m.line",
     "Radius air-gap center (torque)   [mm] m.fc_radius"},
    {15, "Ex-Winding key: default:0 select: 1   m.wdgkeyex"},
};

// pm_sym_noload
const CatalogueLine kPmSymNoload[] = {
    {1, "Move Action: rotate=0; linear=1       m.move_action"},
    {2, "Effect. armature length          [mm] m.arm_length"},
    {3, "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {4, "2 X pole width                    [mm] m.two_pole_wi",
     "Number of Poles simulated      (>= 1) m.npols_gen"},
    {5, "Speed:  linear                   [m/s] m.speed_linear",
     "Speed: rotate                 [1/min] m.speed"},
    {6, "Skew displacement                 [mm] m.skew_linear",
     "Skew angle                  [Deg; mm] m.skew_angle"},
    {7, "No of skew sect:>0:finite;0:infinite  m.nu_skew_steps"},
    {8, "Number of parallel Windings   (>= 1)  m.num_par_wdgs"},
    {9, "Exciter current max   [A] or [AW]     m.load_ex_cur"},
    {10, "Number of exciter current steps       m.num_ie_steps"},
    {11, "Move path: line: 0 ; poly line: 1     m.line",
     "Radius air-gap center ( move )   [mm] m.fc_radius"},
    {12, "Calculate Losses:   yes > 0;  no = 0  m.calc_fe_loss"},
};

// pm_sym_loss
const CatalogueLine kPmSymLoss[] = {
    {1, "Move Action: rotate=0; linear=1       m.move_action"},
    {2, "Effect. armature length          [mm] m.arm_length"},
    {3, "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {4, "Number of Poles simulated      (>= 1) m.npols_gen"},
    {5, "Speed: rotate                 [1/min] m.speed"},
    {6, "Scaling factor for coil current (pu)  m.current"},
    {7, "Number of parallel Windings   (>= 1)  m.num_par_wdgs"},
    {8, "Radius air-gap center (torque)   [mm] m.fc_radius"},
    {9, "Temperature Magnet            [Deg C] m.magn_temp"},
    {10, "Temperature Winding           [Deg C] m.winding_temp"},
    {11, "Skew angle                  [Deg; mm] m.skew_angle"},
    {12, "No of skew sect:>0:finite;0:infinite  m.nu_skew_steps"},
};

// gen_out_file
const CatalogueLine kGenOutFile[] = {
    {1, "Torque/position no load           [T] m.torq_pos_nl"},
    {2, "Torque/position load              [T] m.torq_pos_l"},
    {3, "Flux/position no load            [Vs] m.flux_pos_nl"},
    {4, "Flux/position load               [Vs] m.flux_pos_l"},
};

// ld_lq_fast
const CatalogueLine kLdLqFast[] = {
    {1, "Move Action: rotate=0; linear=1       m.move_action"},
    {2, "Effect. armature length          [mm] m.arm_length"},
    {3, "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {4, "2 X pole width                   [mm] m.two_pole_wi",
     "Number of Poles simulated      (>= 1) m.npols_gen"},
    {5, "Speed:  linear                  [m/s] m.speed_linear",
     "Speed: rotate                 [1/min] m.speed"},
    {6, "Skew displacement                [mm] m.skew_linear",
     "Skew angle                  [Deg; mm] m.skew_angle"},
    {7, "No of skew sect:>0:finite;0:infinite  m.nu_skew_steps"},
    {8, "Nominal stator coil current(Peak) [A] m.current"},
    {9, "Number of parallel Windings    (>= 1) m.num_par_wdgs"},
    {10, "Temperature Magnet            [Deg C] m.magn_temp"},
    {11, "Radius air-gap center (torque)  [mm]  m.fc_radius"},
    {12, "Number of current steps    <= 15      m.num_cur_steps"},
    {13, "Number of beta angle steps <= 15      m.nu_beta_steps"},
    {14, "Max. angle beta I vs. Up        [Deg] m.beta_max"},
    {15, "Min. angle beta I vs. Up        [Deg] m.beta_min"},
};

// ld_lq_f_cur
const CatalogueLine kLdLqFCur[] = {
    {1, "Move Action: rotate=0; linear=1       m.move_action"},
    {2, "Effect. armature length          [mm] m.arm_length"},
    {3, "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {4, "2 X pole width                   [mm] m.two_pole_wi",
     "Number of Poles simulated      (>= 1) m.npols_gen"},
    {5, "Speed:  linear                  [m/s] m.speed_linear",
     "Speed: rotate                 [1/min] m.speed"},
    {6, "Skew displacement                [mm] m.skew_linear",
     "Skew angle                  [Deg; mm] m.skew_angle"},
    {7, "No of skew sect:>0:finite;0:infinite  m.nu_skew_steps"},
    {8, "Nominal stator coil current(Peak) [A] m.current"},
    {9, "Number of parallel Windings    (>= 1) m.num_par_wdgs"},
    {10, "Load Exciting current    [A] or [AW]  m.load_ex_cur"},
    {11, "Radius air-gap center (torque)  [mm]  m.fc_radius"},
    {12, "Number of current steps      <= 15    m.num_cur_steps"},
    {13, "Number of beta angle steps   <= 15    m.nu_beta_steps"},
    {14, "Max. angle beta I vs. Up        [Deg] m.beta_max"},
    {15, "Min. angle beta I vs. Up        [Deg] m.beta_min"},
};

// psd_psq_fast
const CatalogueLine kPsdPsqFast[] = {
    {1, "Effect. armature length          [mm] m.arm_length"},
    {2, "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {3, "2 X pole width                    [mm] m.two_pole_wi",
     "Number of Poles simulated      (>= 1) m.npols_gen"},
    {4, "Speed:  linear                   [m/s] m.speed_linear",
     "Speed: rotate                 [1/min] m.speed"},
    {5, "Skew displacement                 [mm] m.skew_linear",
     "Skew angle                  [Deg; mm] m.skew_angle"},
    {6, "No of skew sect: >0:finite;0:infinite m.nu_skew_steps"},
    {7, "Number of parallel Windings    (>= 1) m.num_par_wdgs"},
    {8, "Radius air-gap center (torque)   [mm] m.fc_radius"},
    {9, "Max. current id                   [A] m.maxid"},
    {10, "Min. current id                   [A] m.minid"},
    {11, "Max. current iq                   [A] m.maxiq"},
    {12, "Min. current iq                   [A] m.miniq"},
    {13, "Step current id                   [A] m.delta_id"},
    {14, "Step current iq                   [A] m.delta_iq"},
};

// psd_psq_f_cur
const CatalogueLine kPsdPsqFCur[] = {
    {1, "Effect. armature length          [mm] m.arm_length"},
    {2, "Number of Pole pairs           (>= 1) m.num_pol_pair"},
    {3, "2 X pole width                    [mm] m.two_pole_wi",
     "Number of Poles simulated      (>= 1) m.npols_gen"},
    {4, "Speed:  linear                   [m/s] m.speed_linear",
     "Speed: rotate                 [1/min] m.speed"},
    {5, "Skew displacement                 [mm] m.skew_linear",
     "Skew angle                  [Deg; mm] m.skew_angle"},
    {6, "No of skew sect: >0:finite;0:infinite m.nu_skew_steps"},
    {7, "Number of parallel Windings    (>= 1) m.num_par_wdgs"},
    {8, "Radius air-gap center (torque)   [mm] m.fc_radius"},
    {9, "Max. current id                   [A] m.maxid"},
    {10, "Min. current id                   [A] m.minid"},
    {11, "Max. current iq                   [A] m.maxiq"},
    {12, "Min. current iq                   [A] m.miniq"},
    {13, "Step current id                   [A] m.delta_id"},
    {14, "Step current iq                   [A] m.delta_iq"},
    {15, "Load Exciting current    [A] or [AW]  m.load_ex_cur"},
};

// time_step
const CatalogueLine kTimeStep[] = {
    {1, "Move Action: rotate=0; linear=1"},
    {2, "Effect. armature length          [mm]"},
    {3, "Number of Pole pairs           (>= 1)"},
    {4, "2 X pole width                  [mm]",
     "Number of Poles simulated      (>= 1)"},
    {5, "Speed:  linear                  [m/s]",
     "Speed: rotate                 [1/min]"},
    {6, "Skew displacement                [mm]",
     "Skew angle                  [Deg; mm]"},
    {7, "No of skew sect:> 0:finite; 0:infinite"},
    {8, "Evaluate force density: no = 0;yes > 0"},
    {9, "Nominal stator coil current(Peak)  [A]"},
    {10, "Angle current I vs. voltage Up  [Deg]"},
    {11, "Number of parallel Windings    (>= 1)"},
    {12, "Temperature Magnet            [Deg C]"},
    {13, "Radius air-gap center (torque)  [mm]"},
    {14, "Optimize < I vs Up : no = 0; yes > 0"},
    {15, "Calculate Losses:    no = 0; yes > 0"},
};

// asyn_motor
const CatalogueLine kAsynMotor[] = {
    {1, "Stator voltage (RMS) terminal     [V] m.stator_volt"},
    {2, "Wdgs-connect: 0=open;1=star;2=delta   m.connect"},
    {3, "Frequency                        [Hz] m.frequency"},
    {4, "Stator phase winding resistamce [Ohm] m.re_winding"},
    {5, "Stator end winding reactance    [Ohm] m.l_endwindg"},
    {6, "Effect. air gap  length          [mm] m.arm_length"},
    {7, "Effect. armature length          [mm] m.eff_arm_len"},
    {8, "Number of Phases (poc.file)   (>= 2)  m.nphases"},
    {9, "Number of Pole pairs          (>= 1)  m.num_pol_pair"},
    {10, "Number of Poles simulated     (>= 1)  m.npols_gen"},
    {11, "Number of parallel windings   (>= 0)  m.num_par_wdgs"},
    {12, "Slip 1 [%] (If s1=s2=s3 : s1 )        m.slip1"},
    {13, "Slip 2                            [%] m.slip2"},
    {14, "Slip 3                            [%] m.slip3"},
    {15, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm] m.move_action"},
};

// calc_losses
const CatalogueLine kCalcLosses[] = {
    {1, "Iron loss func.: intern=0, script>0   m.loss_funct"},
    {2, "Coordinate x                     [mm] m.coord_x"},
    {3, "Coordinate y                     [mm] m.coord_y"},
    {4, "Frequency                        [Hz] m.frequency"},
    {5, "Effective armature length        [mm] m.arm_length"},
    {6, "Number of pole pairs            (>=1) m.num_pol_pair"},
    {7, "Number of poles simulated       (>=1) m.npols_gen"},
    {8, "Iron loss multipl. factor: 1 .. 1.8   m.loss_fact"},
    {9, "Current angle step: 0=noload, 1, 2    m.beta_step"},
    {10, "Current step                    (>=1) m.current_step"},
    {11, "Magnet loss calc. method: 0=J, 1=B    m.mag_loss_cm"},
};

}  // namespace calc_data

// Row numbers start at 1 while the span is indexed from 0, so element 2 is row 3. That row shows
// how one place serves two models: plain text asks for m.npols_gen, polar text for m.num_pol_pair,
// and m.npols_gen then moves to row 4, where the plain text has m.two_pole_wi. Row 8 has an empty
// plain text, so the second air-gap radius appears in polar input only. Keep the row in place, or
// rows 9 to 15 lose their numbers.
const std::span<const CatalogueLine> mult_cal_fast = calc_data::kMultCalFast;
// Differs from mult_cal_fast in rows 3 and 8 only. Row 3 has no polar text, so both kinds of model
// are asked for m.num_pol_pair, and m.npols_gen appears only through the polar text of row 4. Row
// 8 takes m.load_ex_cur for both kinds of model instead of the polar-only second radius. A change
// to any other row of one table normally belongs in the other as well.
const std::span<const CatalogueLine> mult_cal_f_cur = calc_data::kMultCalFCur;
const std::span<const CatalogueLine> torq_calc = calc_data::kTorqCalc;
// Rows 1 to 10 and 12 to 14 repeat torq_calc word for word. Row 11 becomes m.load_ex_cur, with no
// polar text, so it is filled in for every model where torq_calc leaves a blank in x-y input. Row
// 15 asks for the excitation winding key m.wdgkeyex and not for m.winding_temp, so the winding
// temperature cannot be entered through this table, while the magnet temperature stays in row 13.
const std::span<const CatalogueLine> torq_calc_cur = calc_data::kTorqCalcCur;
// Thirteen rows, since no coil current or current angle is asked for. The span takes its length
// from the array, so a loop over it ends after row 13; code that assumes fifteen rows would read
// past the end. The force density switch in row 7 is m.eval_force1, a different variable from the
// m.eval_force of pm_sym_fast, and the two names must not be exchanged when rows are copied.
const std::span<const CatalogueLine> cogg_calc = calc_data::kCoggCalc;
// Two rows set it apart from cogg_calc. Row 3 asks for m.num_pol_pair in both kinds of model, and
// row 9 holds m.load_ex_cur where cogg_calc has the second air-gap radius with its blank plain
// text. The magnet temperature remains in row 11 although an exciting current is given, so neither
// entry replaces the other.
const std::span<const CatalogueLine> cogg_calc_cur = calc_data::kCoggCalcCur;
// In row 14 the two texts are unrelated: a plain model enters m.npols_gen there, a polar one the
// switch m.optim_i_up. The plain texts of rows 4, 5, 6 and 14 have their variable in column 40,
// while the plain text of row 13 keeps column 39. Cutting these texts at column 39 gives a leading
// blank for the first group, as in " m.two_pole_wi", which has to be trimmed before the name is
// compared.
const std::span<const CatalogueLine> pm_sym_fast = calc_data::kPmSymFast;
// No row has a polar text, so the same wording serves whatever the coordinates are. The fifteen
// variables are those a polar model gets from pm_sym_fast, in the same rows. What changes is the
// meaning of m.move_action: the value 1 stands for a moving winding here and for linear motion in
// pm_sym_fast, so a value carried over from one macro to the other changes its sense.
const std::span<const CatalogueLine> mot_sym_fast = calc_data::kMotSymFast;
// Row 3 uses the dashes " - - - -" as its plain text, not an empty string, so an x-y model shows a
// filler there which names no variable; only polar input asks for m.num_pol_pair. The count
// m.npols_gen sits in row 4 for polar input and in row 14 for plain input. Unlike pm_sym_fast, the
// linear texts here keep their variables in column 39.
const std::span<const CatalogueLine> pm_sym_fast_lin = calc_data::kPmSymFastLin;
// Rows 1 to 11 are those of pm_sym_fast, column 40 texts included. The no-load and load exciting
// currents then take rows 12 and 13, which pushes the path or radius row from 13 to 14 and leaves
// row 15 for m.wdgkeyex. Magnet temperature, angle optimisation and the loss switch have no row
// here, so a script that needs m.magn_temp, m.optim_i_up or m.calc_fe_loss does not get it from
// this table.
const std::span<const CatalogueLine> pm_sym_f_cur = calc_data::kPmSymFCur;
// The first seven rows match pm_sym_fast; after them the stator current and its angle are left out
// and m.num_par_wdgs moves up from row 11 to row 8. Row 9 reuses m.load_ex_cur, but its label
// makes it the upper end of a range, with m.num_ie_steps in row 10 giving the number of steps.
// Elsewhere the same variable is one load value, so its meaning depends on the macro.
const std::span<const CatalogueLine> pm_sym_noload = calc_data::kPmSymNoload;
// Here m.current is no current in ampere but a factor in per unit: 1 leaves the coil current as it
// is and 0.5 halves it. A peak value such as 10, copied from pm_sym_fast, would be read as a
// tenfold current. There are no polar texts, and the skew rows stand at the end, in 11 and 12,
// after the two temperatures.
const std::span<const CatalogueLine> pm_sym_loss = calc_data::kPmSymLoss;
// Four rows, the shortest table here. They form two pairs, torque over position and then flux over
// position, each with the no-load case before the load case. The endings _nl and _l of the
// variables are all that separates the two cases, so a swap within a pair still gives a valid name
// and would not show up as an error when the program is built.
const std::span<const CatalogueLine> gen_out_file = calc_data::kGenOutFile;
// Only rows 4 to 6 have polar texts. The radius m.fc_radius in row 11 is shown for every model,
// and there is no m.line choice as in pm_sym_fast. The limit of 15 for the current and beta steps
// exists only as label text; nothing in the table checks an entry against it. The upper beta limit
// comes first, in row 14, and the lower one in row 15, so filling them in ascending order would
// exchange them.
const std::span<const CatalogueLine> ld_lq_fast = calc_data::kLdLqFast;
const std::span<const CatalogueLine> ld_lq_f_cur = calc_data::kLdLqFCur;
// There is no m.move_action row, so everything sits one row earlier than in ld_lq_fast:
// m.arm_length is row 1 and m.num_pol_pair row 2. The current range is entered as limits and a
// step width, not as a count. With m.minid at -100, m.maxid at 0 and m.delta_id at 20 the range is
// five steps wide. For both currents the maximum is asked for before the minimum, and both step
// widths follow in rows 13 and 14.
const std::span<const CatalogueLine> psd_psq_fast = calc_data::kPsdPsqFast;
// The fourteen rows of psd_psq_fast come first, unchanged, and m.load_ex_cur is appended as row
// 15. Because the addition is at the end, a row number up to 14 means the same in both tables. A
// new row common to both would have to go before row 15 here, and would move m.load_ex_cur to row
// 16.
const std::span<const CatalogueLine> psd_psq_f_cur = calc_data::kPsdPsqFCur;
// These texts hold the label alone, without a script variable, so a search for "m." finds nothing
// in any row. Some labels use the whole field: row 7 is 38 characters long, which leaves no gap
// before column 39. The quantities follow the order of the polar texts in pm_sym_fast, so its rows
// can be used to look up which variable belongs to which label. Polar texts exist for rows 4 to 6
// only.
const std::span<const CatalogueLine> time_step = calc_data::kTimeStep;
// Two familiar names have another sense here. By its label m.arm_length in row 6 is the air gap
// length, and the armature length goes into m.eff_arm_len in row 7. In row 15 m.move_action is not
// a 0 or 1 code but a length: 0.0 for a rotating motor, twice the pole pitch in mm for a linear
// one. A pole pitch of 30 mm gives 60, whereas the code 1 would be read as 1 mm.
const std::span<const CatalogueLine> asyn_motor = calc_data::kAsynMotor;
// Several rows are selectors whose codes start at 0: m.loss_funct has 0 for the internal function,
// m.beta_step has 0 for no load and m.mag_loss_cm has 0 for the method using J. The neighbouring
// m.current_step counts from 1, so rows 9 and 10 do not share a base. Zero is a real choice in the
// selector rows and cannot serve as a mark for "not filled in".
const std::span<const CatalogueLine> calc_losses = calc_data::kCalcLosses;

}  // namespace quelm::model::param_lines
