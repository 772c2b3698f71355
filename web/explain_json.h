// What the decision saw and weighed, as a JSON document for the page's
// «Как была выбрана схема»: the ordered search with its counts, every
// reading ranked with its view, encoding and Russian description, and the
// rule that decided.
#pragma once

#include <string>

#include "repair.h"
#include "repair_trace.h"

namespace cyr::web {

// Every reading's stable name, scheme, view, encoding and Russian description,
// in the order of READINGS.
std::string ReadingsJson();

// One decision; readings are named by their index.
std::string ExplainJson(Method method, const RepairOutcome& outcome, const RepairTrace& trace);

}  // namespace cyr::web
