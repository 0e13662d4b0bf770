// Failures in words, the same for the GUI's message boxes and the tool's stderr:
// "not a recognised bank file (code 7)".
#pragma once

#include <exception>
#include <string>

namespace sondrel {

// The reason, followed by " (code N)" for a Failure; "out of memory" for an
// allocation failure; the exception's own text otherwise.
std::string failureText(const std::exception& error);

// "<path>: <failureText>", as the tool prints it after its own name and the GUI
// after "Cannot open ".
std::string fileFailureText(const std::string& path, const std::exception& error);

} // namespace sondrel
