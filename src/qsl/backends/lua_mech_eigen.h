// The eigenmodes of the plane mechanical structure: the stiffness and mass matrices of the
// unconstrained model written to "<model>.evs" and "<model>.evm", the outside solver
// `pir_solver` run on them (it writes "<model>.evv"), and the reading of that file: the
// frequency of a mode, one mode loaded into the nodes (optionally mass-normalised), and the
// export of a mode as a node table. The model in memory is the same afterwards.
#pragma once

#include <string>
#include <vector>

namespace quelm::qsl {

// Statuses of the matrix writers (messages "Error in element stiffness matrix" / "Error in
// element mass matrix", "To many elements" with the equations and the limit they passed) and of
// the solver run.
inline constexpr int kEigenElementError = 1;
inline constexpr int kEigenStoreFull = 2;
inline constexpr int kEigenFileError = 4;      // the matrix file could not be written
inline constexpr int kEigenNoDensity = 5;      // a mechanical region has no density
inline constexpr int kEigenRzModel = 1;        // "Eigenvalue calculation not implemented ..."
inline constexpr int kEigenSolverMissing = 2;  // "Eigenvalue solver not found"
inline constexpr int kEigenModesRefused = 3;   // a mode count outside 1 to the equations

// The base name of the matrix and result files: model directory + model name.
std::string eigen_file_base();

// `write_stiffness_matrix`, `write_mass_matrix`: the upper triangle of the matrix of the model
// without constraints (record layout "( I10 )", "( I10 )", then "( I10, I10, ES25.16E3 )":
// the values in full double precision).
// `n` and `m` receive the equation and entry counts.
int write_stiffness_matrix(std::string& message, int* n = nullptr, int* m = nullptr);
int write_mass_matrix(std::string& message, int* n = nullptr, int* m = nullptr);

// `calc_eigenvalue`: runs `pir_solver <base> <modes>` from the program's directory, then
// `pir_solver <base>` from the search path (argument vectors, no shell).
int calc_eigenvalue(int modes, std::string& message);

// `lua_calc_mech_eigenvalue` (command `calc_mech_eigenvalue`): both files and the solver run.
// A count of modes below 1 or above the equations of the model is refused before anything is
// written (kEigenModesRefused, the message names the count and the equations).
int lua_calc_mech_eigenvalue(int modes, std::string& message);

// "To many elements" with what passed the limit: the equations beyond the 80000 of the store,
// or the entries of their matrix beyond its 400000 cells.
std::string eigen_store_full_text(int equations);

// Statuses of the reader: 1 r-z model, 2 "No eigenvalue results, execute calculation first",
// 3 "Mode greater then stored eigenvalues", 4 a result file that does not fit the model
// (named in the message); -1 a negative eigenvalue (no message).
inline constexpr int kEvvNoResults = 2;
inline constexpr int kEvvModeTooHigh = 3;
inline constexpr int kEvvBadFile = 4;
inline constexpr int kEvvNegative = -1;

// `read_eigenvectors`: mode (from 1) of the result file; `vector` by equation number from 1.
int read_eigenvectors(int mode, float& eigenvalue, std::vector<float>& vector, float& frequency,
                      std::string& message);
// `lua_get_eigenfrequency`: the frequency (Hz) of the mode.
int lua_get_eigenfrequency(int mode, float& frequency, std::string& message);
// `load_eigenmode`: the mode into VP_RE / VP_IM of the nodes of the current numbering; flag 1
// normalises it to v^T M v = 1.
int load_eigenmode(int normalise, int mode, float& frequency, std::string& message);
// `export_eigenvectors`: the node table of one mode into a new file (model directory + name).
// 1 "File already exist", 2 "Eigenvalue negativ, no eigenvector stored".
int export_eigenvectors(int normalise, int mode, const std::string& file, std::string& message);

}  // namespace quelm::qsl
