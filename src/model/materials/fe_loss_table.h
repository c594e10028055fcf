// The loss-model exponents of a curve read for the calculation, fitted to its measured loss
// table (the table itself is looked up by `fe_loss_from_table`, model/materials/mc_iron_loss.h).
#pragma once

namespace quelm::model {

// `mc_loss_table_coeffs`: the loss-model exponents of curve key 1..20 from its loss table: the
// least-squares plane ln p = c + alpha ln(f / f0) + beta ln(b / b0) through every tabulated
// point with positive loss, induction and frequency. beta becomes the curve's induction
// exponent, alpha both its frequency exponents; ch and cw are kept. false, and the curve left
// as it is, for a key outside 1..20 or a table that fixes no plane (fewer than three points,
// or all at one frequency or one induction).
bool mc_loss_table_coeffs(int key);

}  // namespace quelm::model
