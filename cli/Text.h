// Record names are single-byte Latin-1 text; everything the tool prints for people
// is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sondrel::cli {

// UTF-8 of a Latin-1 name for a terminal or a tab-separated line: control characters
// (C0, DEL and C1) become '?', so a name cannot break a line or steer the terminal.
std::string displayText(std::string_view latin1);

// A JSON string literal (quotes included) of a Latin-1 name, exact: control
// characters are escaped, everything else is UTF-8.
std::string jsonString(std::string_view latin1);

// The Latin-1 text of a UTF-8 argument; nothing when it holds a character outside
// Latin-1 or is not UTF-8.
std::optional<std::string> latin1FromUtf8(std::string_view utf8);

} // namespace sondrel::cli
