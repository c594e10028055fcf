// The built-in masks. Each mask: its screen (22 rows), its attribute map (22 rows, one hex
// digit per cell, blank = 0), its double-width rows and its fields; the table at the end lists
// them in lookup order. Menus of later stages add their masks here, in that order.
#include "cmsk/builtin_masks.h"

#include <array>

namespace quelm::cmsk {

namespace {
// C_MFFORC
constexpr std::string_view kCMfforcScreen = R"(
 lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk
 x                     FORCE AND TORQUE CALCULATION                           x
 tqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqu
 x                                                                            x
 x  Ref. loops (cur/max ) =    /            MINIMAL VALUES:                   x
 x                                          Force X [N/zl]=                   x
 x  Rel. change[%](cur)=                    Force Y [N/zl]=                   x
 x                 (max)=                   =>Force [N/zl]=                   x
 x                                          Torque [Nm/zl]=                   x
 x  Num. of elements(cur) =                                                   x
 x                   (max) =                MAXIMAL VALUES:                   x
 x                                          Force X [N/zl]=                   x
 x  Force X [N/zl]=                         Force Y [N/zl]=                   x
 x  Force Y [N/zl]=                         =>Force [N/zl]=                   x
 x  =>Force [N/zl]=                         Torque [Nm/zl]=                   x
 x                                                                            x
 x  Torque [Nm/zl]=                                                           x
 x                                                                            x
 x                                                                            x
 x  zl: [mm] - for (x,y),(r,phi)      zl: 1 - for (r,z)                       x
 x                                                                            x
 mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj
)";
constexpr std::string_view kCMfforcAttrs = R"(
 222222222222222222222222222222222222222222222222222222222222222222222222222222
 2                                                                            2
 222222222222222222222222222222222222222222222222222222222222222222222222222222
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 222222222222222222222222222222222222222222222222222222222222222222222222222222
)";
constexpr std::array<BuiltinField, 18> kCMfforcFields = {{
    {"REFMAX", 1, 5, 29, 2, 1, 0, "1 9"},
    {"REFLIM", 1, 5, 34, 2, 1, 0, "1 9"},
    {"GLBTOL", 2, 7, 26, 10, 1, 0, "0.0 0.100000E+39 'G10.4 '"},
    {"GLBLIM", 2, 8, 26, 10, 1, 0, "0.0 0.100000E+39 'G10.4 '"},
    {"NUMEL", 1, 10, 29, 5, 1, 0, "0 99999"},
    {"NUMELM", 1, 11, 29, 5, 1, 0, "0 99999"},
    {"FORCE1", 2, 13, 21, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
    {"FORCE2", 2, 14, 21, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
    {"FORCET", 2, 15, 21, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
    {"TORQUE", 2, 17, 21, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
    {"FMI1", 2, 6, 61, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
    {"FMI2", 2, 7, 61, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
    {"FTMI", 2, 8, 61, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
    {"TORMI", 2, 9, 61, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
    {"FMA1", 2, 12, 61, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
    {"FMA2", 2, 13, 61, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
    {"FTMA", 2, 14, 61, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
    {"TORMA", 2, 15, 61, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
}};

// MFFORC
constexpr std::string_view kMfforcScreen = R"(
 lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk
 x                     FORCE AND TORQUE CALCULATION                           x
 tqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqu
 x                                                                            x
 x  Ref. loops (cur/max ) =    /                                              x
 x                                                                            x
 x  Rel. change[%](cur)=                                                      x
 x                 (max)=                                                     x
 x                                                                            x
 x  Num. of elements(cur) =                                                   x
 x                   (max) =                                                  x
 x                                                                            x
 x  Force X [N/zl]=                                                           x
 x  Force Y [N/zl]=                                                           x
 x  =>Force [N/zl]=                                                           x
 x                                                                            x
 x  Torque [Nm/zl]=                                                           x
 x                                                                            x
 x                                                                            x
 x  zl: [mm] - for (x,y),(r,phi)      zl: 1 - for (r,z)                       x
 x                                                                            x
 mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj
)";
constexpr std::string_view kMfforcAttrs = R"(
 222222222222222222222222222222222222222222222222222222222222222222222222222222
 2                                                                            2
 222222222222222222222222222222222222222222222222222222222222222222222222222222
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 2                                                                            2
 222222222222222222222222222222222222222222222222222222222222222222222222222222
)";
constexpr std::array<BuiltinField, 10> kMfforcFields = {{
    {"REFMAX", 1, 5, 29, 2, 1, 0, "1 9"},
    {"REFLIM", 1, 5, 34, 2, 1, 0, "1 9"},
    {"GLBTOL", 2, 7, 26, 10, 1, 0, "0.0 0.100000E+39 'G10.4 '"},
    {"GLBLIM", 2, 8, 26, 10, 1, 0, "0.0 0.100000E+39 'G10.4 '"},
    {"NUMEL", 1, 10, 29, 5, 1, 0, "0 99999"},
    {"NUMELM", 1, 11, 29, 5, 1, 0, "0 99999"},
    {"FORCE1", 2, 13, 21, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
    {"FORCE2", 2, 14, 21, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
    {"FORCET", 2, 15, 21, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
    {"TORQUE", 2, 17, 21, 10, 1, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
}};

// C_MFMENU
constexpr std::string_view kCMfmenuScreen = R"(
   lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk lqqqqqqqqqqqqqqqqqqqqqk
   x                                                   x x Select Input File   x
   x   ###  #   # ##### #     #   #       ####   ####  x x Graphics  (Window)  x
   x  #   # #   # #     #     ## ##       #   # #      x x Geometry Definition x
   x  #   # #   # ####  #     # # #  ###  #   # #      x x Node Chains/M-Modelsx
   x  #  ## #   # #     #     #   #       #   # #      x x Mesh Generation     x
   x   ####  ###  ##### ##### #   #       ####   ####  x x Node Manipulation   x
   x                                                   x x Element Manipulationx
   mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj x Subregions          x
                                                         x Material Constants  x
               2D - Finite Element Analysis              x Transformations     x
                                                         x Windings            x
               Eddy Current  Field  Problems             x Magnetization Curvesx
                                                         x Boundary Conditions x
                                                         x Field Calculation   x
                                                         x Analysis            x
                                                         tqqqqqqqqqqqqqqqqqqqqqu
                                                         x SAVE / SAVE AS      x
            Third Party Licences: type CTRL-T            x EXIT                x
  lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqvqqqqqqqqqqqqqqqqqqqqqu
  xFile:                                                                       x
  mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj
)";
constexpr std::string_view kCMfmenuAttrs = R"(
   22222222222222222222222222222222222222222222222222222 22222222222222222222222
   2                                                   2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2                                                   2 2                     2
   22222222222222222222222222222222222222222222222222222 2                     2
                                                         2                     2
               5555555555555555555555555555              2                     2
                                                         2                     2
               55555555555555555555555555555             2                     2
                                                         2                     2
                                                         2                     2
                                                         2                     2
                                                         22222222222222222222222
                                                         2                     2
                                                         2                     2
  222222222222222222222222222222222222222222222222222222222222222222222222222222
  244444                                                                       2
  222222222222222222222222222222222222222222222222222222222222222222222222222222
)";
constexpr std::array<BuiltinField, 21> kCMfmenuFields = {{
    {"SELINP", 3, 2, 59, 1, 0, 0, ""},
    {"GRAFIC", 3, 3, 59, 1, 0, 0, ""},
    {"GEOMET", 3, 4, 59, 1, 0, 0, ""},
    {"NODCHN", 3, 5, 59, 1, 0, 0, ""},
    {"SUPEL", 3, 6, 59, 1, 0, 0, ""},
    {"NODE", 3, 7, 59, 1, 0, 0, ""},
    {"ELEM", 3, 8, 59, 1, 0, 0, ""},
    {"SUBREG", 3, 9, 59, 1, 0, 0, ""},
    {"MATER", 3, 10, 59, 1, 0, 0, ""},
    {"TRANSF", 3, 11, 59, 1, 0, 0, ""},
    {"BRANCH", 3, 12, 59, 1, 0, 0, ""},
    {"MAGCRV", 3, 13, 59, 1, 0, 0, ""},
    {"BCOND", 3, 14, 59, 1, 0, 0, ""},
    {"FIELD", 3, 15, 59, 1, 0, 0, ""},
    {"ANALYS", 3, 16, 59, 1, 0, 0, ""},
    {"QUIT", 3, 18, 59, 1, 0, 0, ""},
    {"EXIT", 3, 19, 59, 1, 0, 0, ""},
    {"DATVER", 3, 16, 15, 30, 0, 0, ""},
    {"DIMVER", 3, 17, 15, 30, 0, 0, ""},
    {"FILNAM", 3, 21, 10, 70, 0, 0, ""},
    {"YN", 4, 22, 58, 1, 0, 0, "'YJN'"},
}};

// ME_MFMENU
constexpr std::string_view kMeMfmenuScreen = R"(
   lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk lqqqqqqqqqqqqqqqqqqqqqk
   x                                                   x x Select Input File   x
   x   ###  #   # ##### #     #   #       ####   ####  x x Graphics  (Window)  x
   x  #   # #   # #     #     ## ##       #   # #      x x Geometry Definition x
   x  #   # #   # ####  #     # # #  ###  #   # #      x x Node Chains/M-Modelsx
   x  #  ## #   # #     #     #   #       #   # #      x x Mesh Generation     x
   x   ####  ###  ##### ##### #   #       ####   ####  x x Node Manipulation   x
   x                                                   x x Element Manipulationx
   mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj x Subregions          x
                                                         x Material Constants  x
               2D - Finite Element Analysis              x Transformations     x
                                                         x                     x
                    Continuum Mechanics                  x                     x
                                                         x Boundary Conditions x
                                                         x Field Calculation   x
                                                         x Analysis            x
                                                         tqqqqqqqqqqqqqqqqqqqqqu
                                                         x SAVE / SAVE AS      x
            Third Party Licences: type CTRL-T            x EXIT                x
  lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqvqqqqqqqqqqqqqqqqqqqqqu
  xFile:                                                                       x
  mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj
)";
constexpr std::string_view kMeMfmenuAttrs = R"(
   22222222222222222222222222222222222222222222222222222 22222222222222222222222
   2                                                   2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2                                                   2 2                     2
   22222222222222222222222222222222222222222222222222222 2                     2
                                                         2                     2
               5555555555555555555555555555              2                     2
                                                         2                     2
                    5555555555555555555                  2                     2
                                                         2                     2
                                                         2                     2
                                                         2                     2
                                                         22222222222222222222222
                                                         2                     2
                                                         2                     2
  222222222222222222222222222222222222222222222222222222222222222222222222222222
  244444                                                                       2
  222222222222222222222222222222222222222222222222222222222222222222222222222222
)";
constexpr std::array<BuiltinField, 21> kMeMfmenuFields = {{
    {"SELINP", 3, 2, 59, 1, 0, 0, ""},
    {"GRAFIC", 3, 3, 59, 1, 0, 0, ""},
    {"GEOMET", 3, 4, 59, 1, 0, 0, ""},
    {"NODCHN", 3, 5, 59, 1, 0, 0, ""},
    {"SUPEL", 3, 6, 59, 1, 0, 0, ""},
    {"NODE", 3, 7, 59, 1, 0, 0, ""},
    {"ELEM", 3, 8, 59, 1, 0, 0, ""},
    {"SUBREG", 3, 9, 59, 1, 0, 0, ""},
    {"MATER", 3, 10, 59, 1, 0, 0, ""},
    {"TRANSF", 3, 11, 59, 1, 0, 0, ""},
    {"BRANCH", 3, 12, 59, 1, 0, 0, ""},
    {"MAGCRV", 3, 13, 59, 1, 0, 0, ""},
    {"BCOND", 3, 14, 59, 1, 0, 0, ""},
    {"FIELD", 3, 15, 59, 1, 0, 0, ""},
    {"ANALYS", 3, 16, 59, 1, 0, 0, ""},
    {"QUIT", 3, 18, 59, 1, 0, 0, ""},
    {"EXIT", 3, 19, 59, 1, 0, 0, ""},
    {"DATVER", 3, 16, 15, 30, 0, 0, ""},
    {"DIMVER", 3, 17, 15, 30, 0, 0, ""},
    {"FILNAM", 3, 21, 10, 70, 0, 0, ""},
    {"YN", 4, 22, 58, 1, 0, 0, "'YJN'"},
}};

// MFBCON
constexpr std::string_view kMfbconScreen = R"(
lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk             lqqqqqqqqqqqqqqqqqqk
x        *** BOUNDARY CONDITIONS ***       x             x  <<< MENU >>>    x
tqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqu             tqqqqqqqqqqqqqqqqqqu
x                                          x             x  External    B-C x
x B-Conditions Type  =                     x             x  Internal    B-C x
x Vector Potential   =            [Vs/mm]  x             x  Infinite    B-C x
tqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqu             x  Reset all   B-C x
x First node key     =                     x             x  UNDO            x
x Last  node key     =                     x             tqqqqqqqqqqqqqqqqqqu
mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj             x  Clear Display   x
                                                         x  Display B-C     x
                                                         tqqqqqqqqqqqqqqqqqqu
                             lqqqqqqqqqqqqqqqqqqqqqqqk   x  QUIT / RETURN   x
   SEGMENTS DEFINITION:      x Symbols used for B-C: x   x  SAVE / RETURN   x
   qqq<qqqqq<qqqqq<qk        tqqqqqqqqqqqqqqqqqqqqqqqu   mqqqqqqqqqqqqqqqqqqj
   /////////////////x O      x. - No condition       x
   qqq>qqqqq>qqqqk//x u      xo - V-Potential = 0    x
    Inner bound. V//^ t      xx - V-Potential = constx
   qqq<qqqqq<qqqqj//x e      x+ - Positiv, periodic  x
   /////////////////x r      x* - Negativ, periodic  x
   qqq>qqqqq>qqqqq>qj        xoo- Infinite boundary  x
                             mqqqqqqqqqqqqqqqqqqqqqqqj
)";
constexpr std::string_view kMfbconAttrs = R"(
22222222222222222222222222222222222222222222             22222222222222222222
2       55555555555555555555555555555      2             2                  2
22222222222222222222222222222222222222222222             22222222222222222222
2                                          2             2                  2
2 44444444444444444                        2             2                  2
2 4444444444444444              444444444  2             2                  2
22222222222222222222222222222222222222222222             2                  2
2 44444444444444444                        2             2  4444            2
2 44444444444444444               44444444 2             22222222222222222222
22222222222222222222222222222222222222222222             2                  2
                                                         2                  2
                                                         22222222222222222222
                             2222222222222222222222222   2  4444444         2
 11555555555555555555551     2 444444444444444444444 2   2  4444444         2
 11333133333133333133111     2222222222222222222222222   22222222222222222222
 11111111111111111113111     24                      2
 11333133333133333113111     24                      2
 11111111111111111111111     24                      2
 11333133333133333113111     24                      2
 11111111111111111113111     24                      2
 11333133333133333133111     244                     2
                             2222222222222222222222222
)";
constexpr std::array<BuiltinField, 14> kMfbconFields = {{
    {"BNDCND", 5, 5, 24, 19, 0, 0, "1 6"},
    {"BNDINT", 5, 5, 24, 19, 0, 0, "1 3"},
    {"CLRDSP", 3, 10, 59, 1, 0, 0, ""},
    {"DEFBCD", 3, 4, 59, 1, 0, 0, ""},
    {"DSPBCD", 3, 11, 59, 1, 0, 0, ""},
    {"EXIT", 3, 14, 59, 1, 0, 0, ""},
    {"FIRSTN", 1, 8, 25, 10, 0, 0, "0 2147483647"},
    {"LASTN", 1, 9, 25, 10, 0, 0, "0 2147483647"},
    {"QUIT", 3, 13, 59, 1, 0, 0, ""},
    {"RESET", 3, 7, 59, 1, 0, 0, ""},
    {"SETPOT", 3, 5, 59, 1, 0, 0, ""},
    {"UNDO", 3, 8, 59, 1, 0, 0, ""},
    {"VECPOT", 2, 6, 24, 10, 0, 0, "-0.100000E+39 0.100000E+39 'G10.4 '"},
    {"UNF_BC", 3, 6, 59, 1, 0, 0, ""},
}};

// MFBLANK
constexpr std::string_view kMfblankScreen = R"(






















)";
constexpr std::string_view kMfblankAttrs = R"(






















)";

// MFMENU
constexpr std::string_view kMfmenuScreen = R"(
   lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk lqqqqqqqqqqqqqqqqqqqqqk
   x                                                   x x Select Input File   x
   x   ###  #   # ##### #     #   #       ####   ####  x x Graphics  (Window)  x
   x  #   # #   # #     #     ## ##       #   # #      x x Geometry            x
   x  #   # #   # ####  #     # # #  ###  #   # #      x x Node Chains/M-Modelsx
   x  #  ## #   # #     #     #   #       #   # #      x x Mesh Generation     x
   x   ####  ###  ##### ##### #   #       ####   ####  x x Node Manipulation   x
   x                                                   x x Element Manipulationx
   mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj x Subregions          x
                                                         x Material Constants  x
               2D - Finite Element  Analysis             x Transformations     x
                                                         x Windings            x
               Magnetostatic  Field Problems             x Magnetization Curvesx
                                                         x Boundary Conditions x
                                                         x Field Calculation   x
                                                         x Analysis            x
                                                         tqqqqqqqqqqqqqqqqqqqqqu
                                                         x SAVE / SAVE AS      x
            Third Party Licences: type CTRL-T            x EXIT                x
  lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqvqqqqqqqqqqqqqqqqqqqqqu
  xFile:                                                                       x
  mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj
)";
constexpr std::string_view kMfmenuAttrs = R"(
   22222222222222222222222222222222222222222222222222222 22222222222222222222222
   2                                                   2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2                                                   2 2                     2
   22222222222222222222222222222222222222222222222222222 2                     2
                                                         2                     2
               55555555555555555555555555555             2                     2
                                                         2                     2
               55555555555555555555555555555             2                     2
                                                         2                     2
                                                         2                     2
                                                         2                     2
                                                         22222222222222222222222
                                                         2                     2
                                                         2                     2
  222222222222222222222222222222222222222222222222222222222222222222222222222222
  244444                                                                       2
  222222222222222222222222222222222222222222222222222222222222222222222222222222
)";
constexpr std::array<BuiltinField, 21> kMfmenuFields = {{
    {"SELINP", 3, 2, 59, 1, 0, 0, ""},
    {"GRAFIC", 3, 3, 59, 1, 0, 0, ""},
    {"GEOMET", 3, 4, 59, 1, 0, 0, ""},
    {"NODCHN", 3, 5, 59, 1, 0, 0, ""},
    {"SUPEL", 3, 6, 59, 1, 0, 0, ""},
    {"NODE", 3, 7, 59, 1, 0, 0, ""},
    {"ELEM", 3, 8, 59, 1, 0, 0, ""},
    {"SUBREG", 3, 9, 59, 1, 0, 0, ""},
    {"MATER", 3, 10, 59, 1, 0, 0, ""},
    {"TRANSF", 3, 11, 59, 1, 0, 0, ""},
    {"BRANCH", 3, 12, 59, 1, 0, 0, ""},
    {"MAGCRV", 3, 13, 59, 1, 0, 0, ""},
    {"BCOND", 3, 14, 59, 1, 0, 0, ""},
    {"FIELD", 3, 15, 59, 1, 0, 0, ""},
    {"ANALYS", 3, 16, 59, 1, 0, 0, ""},
    {"QUIT", 3, 18, 59, 1, 0, 0, ""},
    {"EXIT", 3, 19, 59, 1, 0, 0, ""},
    {"DATVER", 3, 15, 15, 30, 0, 0, ""},
    {"DIMVER", 3, 16, 15, 30, 0, 0, ""},
    {"FILNAM", 3, 21, 10, 70, 0, 0, ""},
    {"YN", 4, 22, 58, 1, 0, 0, "'YJN'"},
}};

// MFYESNO
constexpr std::string_view kMfyesnoScreen = R"(




















x                                                                              x
mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq                 qqj
)";
constexpr std::string_view kMfyesnoAttrs = R"(




















2                                                                              2
222222222222222222222222222222222222222222222222222222222222                 222
)";
constexpr std::array<BuiltinField, 7> kMfyesnoFields = {{
    {"TEXT", 3, 21, 3, 70, 0, 0, ""},
    {"YN", 5, 22, 62, 9, 0, 0, "1 2"},
    {"YNCANC", 5, 22, 62, 14, 0, 0, "1 3"},
    {"YNCAOK", 5, 22, 62, 15, 0, 0, "1 4"},
    {"OKCANC", 5, 22, 62, 9, 0, 0, "3 4"},
    {"OK", 5, 22, 62, 9, 0, 0, "4 4"},
    {"YNCACC", 5, 22, 62, 9, 0, 0, "1 5"},
}};

// MFSELFIL1
constexpr std::string_view kMfselfil1Screen = R"(
lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk lqqqqqqqqqqqqqqqqqk
x                *** SELECT INPUT FILE ***                 x x <<<  MENU  >>>  x
tqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqu tqqqqqqqqqqqqqqqqqu
x Directory  IN:                                           x xASCII/Binary     x
x Directory OUT:                                           x xSelect directory x
x File Name    :                                           x xOpen exist. File x
x Title        :                                           x xNEW File         x
mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj xSelect File      x
                                                             xRETURN           x
                                                             mqqqqqqqqqqqqqqqqqj

                                                             lqqqqqqqqqqqqqqqqqk
                                                             xFormat:          x
                                                             mqqqqqqqqqqqqqqqqqj








)";
constexpr std::string_view kMfselfil1Attrs = R"(
222222222222222222222222222222222222222222222222222222222222 2222222222222222222
2                555 555555 55555 5555 555                 2 2 555  5555  555  2
222222222222222222222222222222222222222222222222222222222222 2222222222222222222
2 444444444  444                                           2 2444444444444     2
2 444444444 4444                                           2 2444444 444444444 2
2 4444 4444    4                                           2 24444 444444 4444 2
2 44444        4                                           2 2444 4444         2
222222222222222222222222222222222222222222222222222222222222 2444444 4444      2
                                                             2444444           2
                                                             2222222222222222222

                                                             2222222222222222222
                                                             24444444          2
                                                             2222222222222222222








)";
constexpr std::array<BuiltinField, 10> kMfselfil1Fields = {{
    {"DEFDIR", 3, 5, 63, 1, 0, 0, ""},
    {"EXIT", 3, 9, 63, 1, 0, 0, ""},
    {"FILDIR", 3, 6, 63, 1, 0, 0, ""},
    {"FILMOD", 3, 4, 63, 1, 0, 0, ""},
    {"FILNAM", 3, 6, 18, 40, 0, 0, ""},
    {"INMOD", 5, 13, 70, 10, 0, 0, "1 2"},
    {"INPDIR", 3, 4, 18, 40, 0, 0, ""},
    {"NEWFIL", 3, 7, 63, 1, 0, 0, ""},
    {"OUTDIR", 3, 5, 18, 40, 0, 0, ""},
    {"SELFIL", 3, 8, 63, 1, 0, 0, ""},
}};

// MFSELFIL2
constexpr std::string_view kMfselfil2Screen = R"(
lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk lqqqqqqqqqqqqqqqqqk
x                *** SELECT INPUT FILE ***                 x x <<<  MENU  >>>  x
tqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqu tqqqqqqqqqqqqqqqqqu
x Directory  IN:                                           x xASCII/Binary     x
x Directory OUT:                                           x xSelect directory x
x File Name    :                                           x xOpen exist. File x
x Title        :                                           x xNEW File         x
mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj xSelect File      x
                                                             xSelect Scriptfilex
                                                             xSelect GMSH file x
                                                             xRETURN           x
                                                             mqqqqqqqqqqqqqqqqqj

                                                             lqqqqqqqqqqqqqqqqqk
                                                             xFormat:          x
                                                             mqqqqqqqqqqqqqqqqqj






)";
constexpr std::string_view kMfselfil2Attrs = R"(
222222222222222222222222222222222222222222222222222222222222 2222222222222222222
2                555 555555 55555 5555 555                 2 2 555  5555  555  2
222222222222222222222222222222222222222222222222222222222222 2222222222222222222
2 444444444  444                                           2 2444444444444     2
2 444444444 4444                                           2 2444444 444444444 2
2 4444 4444    4                                           2 24444 444444 4444 2
2 44444        4                                           2 2444 4444         2
222222222222222222222222222222222222222222222222222222222222 2444444 4444      2
                                                             2444444 44444444442
                                                             2444444 4444 4444 2
                                                             2444444           2
                                                             2222222222222222222

                                                             2222222222222222222
                                                             24444444          2
                                                             2222222222222222222






)";
constexpr std::array<BuiltinField, 13> kMfselfil2Fields = {{
    {"DEFDIR", 3, 5, 63, 1, 0, 0, ""},
    {"EXIT", 3, 11, 63, 1, 0, 0, ""},
    {"FILDIR", 3, 6, 63, 1, 0, 0, ""},
    {"FILMOD", 3, 4, 63, 1, 0, 0, ""},
    {"FILNAM", 3, 6, 18, 40, 0, 0, ""},
    {"INMOD", 5, 15, 70, 10, 0, 0, "1 2"},
    {"INPDIR", 3, 4, 18, 40, 0, 0, ""},
    {"NEWFIL", 3, 7, 63, 1, 0, 0, ""},
    {"OUTDIR", 3, 5, 18, 40, 0, 0, ""},
    {"SELFIL", 3, 8, 63, 1, 0, 0, ""},
    {"SELMSH", 3, 10, 63, 1, 0, 0, ""},
    {"SELQSL", 3, 9, 63, 1, 0, 0, ""},
    {"TITLE", 3, 7, 18, 40, 0, 0, ""},
}};

// MFSELFIL3
constexpr std::string_view kMfselfil3Screen = R"(
lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk lqqqqqqqqqqqqqqqqqk
x                *** SELECT INPUT FILE ***                 x x <<<  MENU  >>>  x
tqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqu tqqqqqqqqqqqqqqqqqu
x Directory  IN:                                           x xSelect directory x
x Directory OUT:                                           x xOpen exist. File x
x File Name    :                                           x xSelect File      x
x Title        :                                           x xReturn           x
mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj mqqqqqqqqqqqqqqqqqj














)";
constexpr std::string_view kMfselfil3Attrs = R"(
222222222222222222222222222222222222222222222222222222222222 2222222222222222222
2                555 555555 55555 5555 555                 2 2 555  5555  555  2
222222222222222222222222222222222222222222222222222222222222 2222222222222222222
2 444444444  444                                           2 2444444 444444444 2
2 444444444 4444                                           2 24444 444444 4444 2
2 4444 4444    4                                           2 2444444 4444      2
2 44444        4                                           2 2444444           2
222222222222222222222222222222222222222222222222222222222222 2222222222222222222














)";
constexpr std::array<BuiltinField, 7> kMfselfil3Fields = {{
    {"DEFDIR", 3, 4, 63, 1, 0, 0, ""},
    {"EXIT", 3, 7, 63, 1, 0, 0, ""},
    {"FILDIR", 3, 5, 63, 1, 0, 0, ""},
    {"FILNAM", 3, 6, 18, 40, 0, 0, ""},
    {"INPDIR", 3, 4, 18, 40, 0, 0, ""},
    {"OUTDIR", 3, 5, 18, 40, 0, 0, ""},
    {"SELFIL", 3, 6, 63, 1, 0, 0, ""},
}};

// MFSELSTR
constexpr std::string_view kMfselstrScreen = R"(







 lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk
 x                                            x
 tqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqu
 x                                            x
 x                                            x
 x                                            x
 x                                            x
 x                                            x
 x                                            x
 x                                            x
 x                                            x
 x                                            x
 mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj


)";
constexpr std::string_view kMfselstrAttrs = R"(







 2222222222222222222222222222222222222222222222
 2                                            2
 2222222222222222222222222222222222222222222222
 2                                            2
 2                                            2
 2                                            2
 2                                            2
 2                                            2
 2                                            2
 2                                            2
 2                                            2
 2                                            2
 2222222222222222222222222222222222222222222222


)";
constexpr std::array<BuiltinField, 10> kMfselstrFields = {{
    {"TITLE", 3, 9, 4, 40, 0, 0, ""},
    {"UP", 3, 11, 4, 40, 0, 0, ""},
    {"FILE1", 3, 12, 4, 40, 0, 0, ""},
    {"FILE2", 3, 13, 4, 40, 0, 0, ""},
    {"FILE3", 3, 14, 4, 40, 0, 0, ""},
    {"FILE4", 3, 15, 4, 40, 0, 0, ""},
    {"FILE5", 3, 16, 4, 40, 0, 0, ""},
    {"FILE6", 3, 17, 4, 40, 0, 0, ""},
    {"FILE7", 3, 18, 4, 40, 0, 0, ""},
    {"DOWN", 3, 19, 4, 40, 0, 0, ""},
}};

// MFTITLE
constexpr std::string_view kMftitleScreen = R"(



















lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk
x Title :                                                                      x
mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj
)";
constexpr std::string_view kMftitleAttrs = R"(



















22222222222222222222222222222222222222222222222222222222222222222222222222222222
2 44444 4                                                                      2
22222222222222222222222222222222222222222222222222222222222222222222222222222222
)";
constexpr std::array<BuiltinField, 1> kMftitleFields = {{
    {"TITLE", 3, 21, 11, 40, 0, 0, ""},
}};

// MFSAVEFI
constexpr std::string_view kMfsavefiScreen = R"(





                   lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk
                   x          *** SAVE MODEL FILE ***      x
                   tqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqu
                   x                                       x
                   x   Save  & close model                 x
                   x   Save file as & close model          x
                   x   save as  & continue                 x
                   x   RETURN                              x
                   x                                       x
                   mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj







)";
constexpr std::string_view kMfsavefiAttrs = R"(





                   22222222222222222222222222222222222222222
                   2          555 5555 55555 5555 555      2
                   22222222222222222222222222222222222222222
                   2                                       2
                   2   4444  4 44444 44444                 2
                   2   4444 4444 44 4 44444 44444          2
                   2   4444 44  4 44444444                 2
                   2   444444                              2
                   2                                       2
                   22222222222222222222222222222222222222222







)";
constexpr std::array<BuiltinField, 4> kMfsavefiFields = {{
    {"SAVE", 3, 10, 24, 1, 0, 0, ""},
    {"SAVEAS", 3, 11, 24, 1, 0, 0, ""},
    {"SAVCON", 3, 12, 24, 1, 0, 0, ""},
    {"RETURN", 3, 13, 24, 1, 0, 0, ""},
}};


// TH_MFMENU
constexpr std::string_view kThMfmenuScreen = R"(
   lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk lqqqqqqqqqqqqqqqqqqqqqk
   x                                                   x x Select Input File   x
   x   ###  #   # ##### #     #   #       ####   ####  x x Graphics  (Window)  x
   x  #   # #   # #     #     ## ##       #   # #      x x Geometry Definition x
   x  #   # #   # ####  #     # # #  ###  #   # #      x x Node Chains/M-Modelsx
   x  #  ## #   # #     #     #   #       #   # #      x x Mesh Generation     x
   x   ####  ###  ##### ##### #   #       ####   ####  x x Node Manipulation   x
   x                                                   x x Element Manipulationx
   mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj x Subregions          x
                                                         x Material Constants  x
               2D - Finite Element Analysis              x Transformations     x
                                                         x                     x
                  Continuum Heat Transfer                x                     x
                                                         x Boundary Conditions x
                                                         x Field Calculation   x
                                                         x Analysis            x
                                                         tqqqqqqqqqqqqqqqqqqqqqu
                                                         x SAVE / SAVE AS      x
            Third Party Licences: type CTRL-T            x EXIT                x
  lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqvqqqqqqqqqqqqqqqqqqqqqu
  xFile:                                                                       x
  mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj
)";
constexpr std::string_view kThMfmenuAttrs = R"(
   22222222222222222222222222222222222222222222222222222 22222222222222222222222
   2                                                   2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2                                                   2 2                     2
   22222222222222222222222222222222222222222222222222222 2                     2
                                                         2                     2
               5555555555555555555555555555              2                     2
                                                         2                     2
                  55555555555555555555555                2                     2
                                                         2                     2
                                                         2                     2
                                                         2                     2
                                                         22222222222222222222222
                                                         2                     2
                                                         2                     2
  222222222222222222222222222222222222222222222222222222222222222222222222222222
  244444                                                                       2
  222222222222222222222222222222222222222222222222222222222222222222222222222222
)";
constexpr std::array<BuiltinField, 21> kThMfmenuFields = {{
    {"SELINP", 3, 2, 59, 1, 0, 0, ""},
    {"GRAFIC", 3, 3, 59, 1, 0, 0, ""},
    {"GEOMET", 3, 4, 59, 1, 0, 0, ""},
    {"NODCHN", 3, 5, 59, 1, 0, 0, ""},
    {"SUPEL", 3, 6, 59, 1, 0, 0, ""},
    {"NODE", 3, 7, 59, 1, 0, 0, ""},
    {"ELEM", 3, 8, 59, 1, 0, 0, ""},
    {"SUBREG", 3, 9, 59, 1, 0, 0, ""},
    {"MATER", 3, 10, 59, 1, 0, 0, ""},
    {"TRANSF", 3, 11, 59, 1, 0, 0, ""},
    {"BRANCH", 3, 12, 59, 1, 0, 0, ""},
    {"MAGCRV", 3, 13, 59, 1, 0, 0, ""},
    {"BCOND", 3, 14, 59, 1, 0, 0, ""},
    {"FIELD", 3, 15, 59, 1, 0, 0, ""},
    {"ANALYS", 3, 16, 59, 1, 0, 0, ""},
    {"QUIT", 3, 18, 59, 1, 0, 0, ""},
    {"EXIT", 3, 19, 59, 1, 0, 0, ""},
    {"DATVER", 3, 16, 15, 30, 0, 0, ""},
    {"DIMVER", 3, 17, 15, 30, 0, 0, ""},
    {"FILNAM", 3, 21, 10, 70, 0, 0, ""},
    {"YN", 4, 22, 58, 1, 0, 0, "'YJN'"},
}};

// T_MFMENU
constexpr std::string_view kTMfmenuScreen = R"(
   lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk lqqqqqqqqqqqqqqqqqqqqqk
   x                                                   x x Select Input File   x
   x   ###  #   # ##### #     #   #       ####   ####  x x Graphics  (Window)  x
   x  #   # #   # #     #     ## ##       #   # #      x x Geometry Definition x
   x  #   # #   # ####  #     # # #  ###  #   # #      x x Node Chains/M-Modelsx
   x  #  ## #   # #     #     #   #       #   # #      x x Mesh Generation     x
   x   ####  ###  ##### ##### #   #       ####   ####  x x Node Manipulation   x
   x                                                   x x Element Manipulationx
   mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj x Subregions          x
                                                         x Material Constants  x
               2D - Finite Element Analysis              x Transformations     x
                                                         x Windings            x
         Transient Field Problems (Time stepping)        x Magnetization Curvesx
                                                         x Boundary Conditions x
                                                         x Field Calculation   x
                                                         x Analysis            x
                                                         tqqqqqqqqqqqqqqqqqqqqqu
                                                         x SAVE / SAVE AS      x
            Third Party Licences: type CTRL-T            x EXIT                x
  lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqvqqqqqqqqqqqqqqqqqqqqqu
  xFile:                                                                       x
  mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj
)";
constexpr std::string_view kTMfmenuAttrs = R"(
   22222222222222222222222222222222222222222222222222222 22222222222222222222222
   2                                                   2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2  44444444444444444444444444444444444444444444444  2 2                     2
   2                                                   2 2                     2
   22222222222222222222222222222222222222222222222222222 2                     2
                                                         2                     2
               5555555555555555555555555555              2                     2
                                                         2                     2
         5555555555555555555555555555555555555555        2                     2
                                                         2                     2
                                                         2                     2
                                                         2                     2
                                                         22222222222222222222222
                                                         2                     2
                                                         2                     2
  222222222222222222222222222222222222222222222222222222222222222222222222222222
  244444                                                                       2
  222222222222222222222222222222222222222222222222222222222222222222222222222222
)";
constexpr std::array<BuiltinField, 21> kTMfmenuFields = {{
    {"SELINP", 3, 2, 59, 1, 0, 0, ""},
    {"GRAFIC", 3, 3, 59, 1, 0, 0, ""},
    {"GEOMET", 3, 4, 59, 1, 0, 0, ""},
    {"NODCHN", 3, 5, 59, 1, 0, 0, ""},
    {"SUPEL", 3, 6, 59, 1, 0, 0, ""},
    {"NODE", 3, 7, 59, 1, 0, 0, ""},
    {"ELEM", 3, 8, 59, 1, 0, 0, ""},
    {"SUBREG", 3, 9, 59, 1, 0, 0, ""},
    {"MATER", 3, 10, 59, 1, 0, 0, ""},
    {"TRANSF", 3, 11, 59, 1, 0, 0, ""},
    {"BRANCH", 3, 12, 59, 1, 0, 0, ""},
    {"MAGCRV", 3, 13, 59, 1, 0, 0, ""},
    {"BCOND", 3, 14, 59, 1, 0, 0, ""},
    {"FIELD", 3, 15, 59, 1, 0, 0, ""},
    {"ANALYS", 3, 16, 59, 1, 0, 0, ""},
    {"QUIT", 3, 18, 59, 1, 0, 0, ""},
    {"EXIT", 3, 19, 59, 1, 0, 0, ""},
    {"DATVER", 3, 16, 15, 30, 0, 0, ""},
    {"DIMVER", 3, 17, 15, 30, 0, 0, ""},
    {"FILNAM", 3, 21, 10, 70, 0, 0, ""},
    {"YN", 4, 22, 58, 1, 0, 0, "'YJN'"},
}};

constexpr std::array<BuiltinMask, 16> kBuiltinMasks = {{
    {"C_MFFORC.MASK", kCMfforcScreen, kCMfforcAttrs, {}, kCMfforcFields},
    {"C_MFMENU.MASK", kCMfmenuScreen, kCMfmenuAttrs, {}, kCMfmenuFields},
    {"ME_MFMENU.MASK", kMeMfmenuScreen, kMeMfmenuAttrs, {}, kMeMfmenuFields},
    {"MFBCON.MASK", kMfbconScreen, kMfbconAttrs, {}, kMfbconFields},
    {"MFBLANK.MASK", kMfblankScreen, kMfblankAttrs, {}, {}},
    {"MFFORC.MASK", kMfforcScreen, kMfforcAttrs, {}, kMfforcFields},
    {"MFMENU.MASK", kMfmenuScreen, kMfmenuAttrs, {}, kMfmenuFields},
    {"MFSAVEFI.MASK", kMfsavefiScreen, kMfsavefiAttrs, {}, kMfsavefiFields},
    {"MFSELFIL1.MASK", kMfselfil1Screen, kMfselfil1Attrs, {}, kMfselfil1Fields},
    {"MFSELFIL2.MASK", kMfselfil2Screen, kMfselfil2Attrs, {}, kMfselfil2Fields},
    {"MFSELFIL3.MASK", kMfselfil3Screen, kMfselfil3Attrs, {}, kMfselfil3Fields},
    {"MFSELSTR.MASK", kMfselstrScreen, kMfselstrAttrs, {}, kMfselstrFields},
    {"MFTITLE.MASK", kMftitleScreen, kMftitleAttrs, {}, kMftitleFields},
    {"MFYESNO.MASK", kMfyesnoScreen, kMfyesnoAttrs, {}, kMfyesnoFields},
    {"TH_MFMENU.MASK", kThMfmenuScreen, kThMfmenuAttrs, {}, kThMfmenuFields},
    {"T_MFMENU.MASK", kTMfmenuScreen, kTMfmenuAttrs, {}, kTMfmenuFields},
}};

}  // namespace

std::span<const BuiltinMask> builtin_masks() { return kBuiltinMasks; }

}  // namespace quelm::cmsk
