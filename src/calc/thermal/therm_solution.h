// Linear heat conduction in the plane on the magnetic model's mesh: the steady field K T = F
// and the transient C dT/dt + K T = F by the trapezoidal rule (Crank-Nicolson).
//
// K_ij = lambda f ∫ grad N_i . grad N_j dA (in a polar model ∫ (dNi/dr dNj/dr + r^-2 dNi/dphi
// dNj/dphi) r dr dphi), F_i = ∫ q N_i dA, C_ij = f rho c ∫ N_i N_j dA (always in x-y), with
// lambda, f, rho, c of the element's superelement and q its loss density. Node temperatures are
// kelvin above 20 °C in VP_IM; constraint codes (modulo 5): 1 zero, 2 the node's VP_IM, 3 and 4
// (anti-)periodic with the node's partner. A boundary without condition is adiabatic.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "calc/solver/sparse_store.h"
#include "calc/thermal/therm_records.h"

namespace quelm::calc {

// Statuses of the thermal solutions (the message names the element or the limit).
inline constexpr int kThermOk = 0;
inline constexpr int kThermFailed = 1;       // numbering or assembly refused the model
inline constexpr int kThermStartValues = 1;  // the transient's start values were unreadable
inline constexpr const char* kThermRzText =
    "Temperature calculation not implemented for r/z coordinates";
inline constexpr const char* kTempFileError = "Error in temperatur file";
inline constexpr const char* kThermNoConductorText = "No element with thermal conductivity > 0";
// The most time steps a transient run takes.
inline constexpr int kThermMaxSteps = 2147483647;

// What a solution reports: elements used (of 70000), solver iterations (at least 1) and the
// residual reached.
struct ThermReport {
  int elements = 0;
  int capacity = kThermElementCapacity;
  int iterations = 1;
  float residual = 0.0f;
};

// `number_therm_eqs`: the equation numbering and the element list (see therm_records.h).
// Clears VP_IM of free nodes. Status 1 with a message for a full pair list or more equations
// than the store takes.
[[nodiscard]] int number_therm_eqs(ThermRecords& r, std::string& message);

// `assemble_therm_sys`: factor times the conduction matrices into the store and, with `loads`,
// the loads (including what given temperatures move there) into rhs. Status 1 with a message
// for a degenerate element or an element type without a thermal formulation; the store's flag
// when it ran full. The coordinate system is the model's again on return.
[[nodiscard]] int assemble_therm_sys(const ThermRecords& r, double factor, bool loads, SysStoreIt& store,
                                     std::span<double> rhs, int& next_free, std::string& message);

// `ele_sys_cap_therm`: f rho c / dt ∫ N_i N_j dA of every listed element into the store.
[[nodiscard]] int ele_sys_cap_therm(const ThermRecords& r, double dt, SysStoreIt& store, int& next_free,
                                    std::string& message);

// `store_node_temperatures`: the solution into VP_IM (equations, then periodic pairs).
void store_node_temperatures(std::span<const double> t, const ThermRecords& r);

// `lua_calc_therm_field`: the steady solution. Returns 0, or a status with its message; the
// node temperatures are untouched on failure (a model without a conducting element gives
// kThermNoConductorText). A solve that ends at the iteration limit above
// the residual limit keeps its result and notes a limit stop.
[[nodiscard]] int lua_calc_therm_field(int maxit, float epsmin, ThermReport& report, std::string& message);

// How the transient solves its constant step matrix.
enum class ThermStepSolver { Factorised, Iterative };

// `lua_calc_therm_field_tstep`: start mode 1 from the superelement temperatures, 2 from the
// temperature file, any other from zero; N = end / dt steps (to within 1e-6 of a whole step).
// Appends the field at the time reached (steps x dt) to the temperature file. Status 1 with kTempFileError when
// the start values cannot be read (nothing changed, nothing written); status 1 with its message
// for more than kThermMaxSteps steps and for an unknown temperature without heat capacity
// (density x capacity 0 in every element at its node); other failures as the steady solution.
[[nodiscard]] int lua_calc_therm_field_tstep(int start_mode, float dt, float end_time, int maxit,
                                             float epsmin, ThermReport& report, std::string& message,
                                             ThermStepSolver solver = ThermStepSolver::Factorised);

// The number of steps of a run: end / dt, truncated, where a quotient within 1e-6 below a
// whole number counts as that number; at most kThermMaxSteps.
[[nodiscard]] int therm_step_count(double dt, double end_time);

// `start_temp_from_se`: per equation the mean over the node's elements of (superelement
// temperature - 20), through `copy_start_temps`.
void start_temp_from_se(const ThermRecords& r, std::span<double> t);
// `copy_start_temps`: values per node key into the start vector; nodes of code 1 or 2, or whose
// partner has one, keep 0.
void copy_start_temps(std::span<const double> by_node, const ThermRecords& r,
                      std::span<double> t);

}  // namespace quelm::calc
