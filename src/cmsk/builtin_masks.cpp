// The built-in masks. Each mask: its screen (22 rows), its attribute map (22 rows, one hex
// digit per cell, blank = 0), its double-width rows and its fields; the table at the end lists
// them in lookup order. Menus of later stages add their masks here, in that order.
#include "cmsk/builtin_masks.h"

#include <array>

namespace quelm::cmsk {

namespace {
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

constexpr std::array<BuiltinMask, 7> kBuiltinMasks = {{
    {"C_MFMENU.MASK", kCMfmenuScreen, kCMfmenuAttrs, {}, kCMfmenuFields},
    {"ME_MFMENU.MASK", kMeMfmenuScreen, kMeMfmenuAttrs, {}, kMeMfmenuFields},
    {"MFBCON.MASK", kMfbconScreen, kMfbconAttrs, {}, kMfbconFields},
    {"MFBLANK.MASK", kMfblankScreen, kMfblankAttrs, {}, {}},
    {"MFMENU.MASK", kMfmenuScreen, kMfmenuAttrs, {}, kMfmenuFields},
    {"TH_MFMENU.MASK", kThMfmenuScreen, kThMfmenuAttrs, {}, kThMfmenuFields},
    {"T_MFMENU.MASK", kTMfmenuScreen, kTMfmenuAttrs, {}, kTMfmenuFields},
}};

}  // namespace

std::span<const BuiltinMask> builtin_masks() { return kBuiltinMasks; }

}  // namespace quelm::cmsk
