// The evaluator's words of the dynamic diagnostics in the word table: the
// potential-vorticity words ("ERPV", the isobaric "PV" words, "IPVO",
// "IPVA"), the frontogenesis words ("FRTG", "EFG" and "RFG" with their term),
// front speed and frontal waves ("FNSP", "FNTW"), the Jacobian ("JCBN") and
// the two-hour winds ("INAD", "ISAL").
#pragma once

namespace kest::command {

void registerDynamicsWords();

}  // namespace kest::command
