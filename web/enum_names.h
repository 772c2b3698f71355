// The names by which the page knows the engine's enums, one table each: the
// page is given the tables (cyr_enums) and speaks of methods and refusals by
// name, and every number it sends back is checked against them.
#pragma once

#include <string>

#include "decode.h"
#include "repair.h"

namespace cyr::web {

const char* MethodName(Method method);

// The method numbered `number`, false when no method has that number.
bool MethodOf(int number, Method& method);
bool RefusalOf(int number, Refusal& refusal);

// Every table as a JSON object of objects, name to number.
std::string EnumsJson();

}  // namespace cyr::web
