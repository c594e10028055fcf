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

}  // namespace calc_data

const std::span<const CatalogueLine> mult_cal_fast = calc_data::kMultCalFast;
const std::span<const CatalogueLine> mult_cal_f_cur = calc_data::kMultCalFCur;
const std::span<const CatalogueLine> torq_calc = calc_data::kTorqCalc;
const std::span<const CatalogueLine> torq_calc_cur = calc_data::kTorqCalcCur;
const std::span<const CatalogueLine> cogg_calc = calc_data::kCoggCalc;
const std::span<const CatalogueLine> cogg_calc_cur = calc_data::kCoggCalcCur;
const std::span<const CatalogueLine> pm_sym_fast = calc_data::kPmSymFast;

}  // namespace quelm::model::param_lines
