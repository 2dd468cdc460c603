#pragma once
// The system's own words for an error code, for the program's notices.
#include <cstdint>
#include <string>

namespace netscry {

// The system's text for an error code (FormatMessageW) in the program's text, without the
// trailing line break; empty when the system has none.
std::string SystemMessageText(std::uint32_t code);

}  // namespace netscry
