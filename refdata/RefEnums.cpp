/*
 * Forwards the three text helpers of the enumeration templates to the shared parsers, which keeps
 * those parser headers out of RefEnums.h.
 */
#include "refdata/RefEnums.h"

#include "engine/text/TextParse.h"
#include "refdata/RefParse.h"

namespace refenum_detail {

bool TryParseNumber(std::string_view text, int64_t& out) { return eng::TryParseInt64(text, out); }
std::string_view TrimText(std::string_view text) { return refparse::Trim(text); }
bool SameName(std::string_view a, std::string_view b) { return eng::EqualsIgnoreCase(a, b); }

}  // namespace refenum_detail
