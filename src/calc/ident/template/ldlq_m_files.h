// The result files of the template identification in matrix-script syntax (the frame and the
// assignments of calc/ident/dqgrid/m_result_file.h and m_result_writers.h), written in the current
// directory, each followed by the user's fragment file when there is one:
//
//   cogtorq.m  (ct_in.m)      M_in, rho_in, Cn_in, PHIn_in, CnS_in, PHInS_in, A0_in,
//                             rast_period
//   ld_lq.m    (ld_lq_in.m)   rhoAnz, betaAnz, I1Anz; Ld, Lq, Lhd, Lhq, Md, Mq, Mhd, Mhq, Ie,
//                             Ieq{layer = rotor position}(current angle, current); rhoVec,
//                             betaVec, I1Vec (effective values)
//   ld_lq2.m   (ld_lq2_in.m)  betaAnz, I1Anz, betaVec, I1Vec; Ld_out, Lq_out, Lhd_out, Lhq_out,
//                             M_out, Mh_out, Ie, Ieq; Up, U1_einf, U1_kpl, M_einf, M_kpl
//
// Each returns kMFileWritten, or kMFileNotOpened when the file cannot be created, or the
// refusal of a writer when the tables exceed the writers' strides, or that of the close (the
// fragment not copied, the file not written whole: m_result_file.h).
#pragma once

#include <span>

#include "calc/ident/template/ident_layer_tables.h"
#include "calc/ident/template/load_tables.h"

namespace quelm::calc {

// `gen_cog_m_file`: the cogging torque over the rotor angle (nt values each), the series Cn,
// PHIn and the skewed CnS, PHInS (nh values each), the mean A0 and the cogging period count.
[[nodiscard]] int gen_cog_m_file(std::span<const float> torque, std::span<const float> rho, int nh,
                                 float a0, std::span<const float> cn, std::span<const float> phin,
                                 std::span<const float> cns, std::span<const float> phins, int period_count);

// `gen_ld_lq_m_file_3d`: the layered tables of the sweep, one layer per rotor position.
[[nodiscard]] int gen_ld_lq_m_file_3d(const IdentLayerTables& tables);

// `gen_ld_lq_m_file_2d`: the load tables and what follows from them for every current angle
// beta (row, the angle of the tables' list) and amplitude I (column), with Id = I sin beta,
// Iq = I cos beta, c = omega / sqrt 2 * l and k = p m l / 2 (omega = 2 pi p |n|, n the speed of
// `machine_param` (1/min) in revolutions per second, l the iron length in millimetres of `machine_param`, m = `phases`):
//   Up = c Ie Lhd, U1_einf = c |(Lq Iq, Ld Id + Lhd Ie)|, U1_kpl = c |(psi_d, psi_q)|,
//   M_einf = k ((Ld - Lq) Id Iq + Lhd Ie Iq), M_kpl = k (Iq psi_d - Id psi_q),
//   psi_d = Ld Id + Lhd Ie + Mh Ieq + M Iq, psi_q = Lq Iq + Lhq Ieq + Mh Ie + M Id.
[[nodiscard]] int gen_ld_lq_m_file_2d(const LoadTables& tables, int phases);

}  // namespace quelm::calc
