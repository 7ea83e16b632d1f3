#pragma once
// eng::Fields over JSON text, for prefab component fields and for config files. The JSON library
// stays inside the .cpp: callers see only the abstract Fields view.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace eng {

// Parses a JSON object; nullptr (and *error set when given) when the text is not valid JSON or
// its top level is not an object.
std::unique_ptr<Fields> ParseJsonFields(std::string_view text, std::string* error = nullptr);

// The same for a text resource below the resource root ("config/balance"); nullptr when missing
// or invalid, with the reason in *error.
std::unique_ptr<Fields> LoadJsonFields(std::string_view resourcePath, std::string* error = nullptr);

}  // namespace eng
