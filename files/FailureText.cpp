/*
 * Turns a caught exception into one line by testing its dynamic type: a Failure gets its code
 * appended, bad_alloc gets fixed wording, and anything else keeps its own what().
 */
#include "files/FailureText.h"

#include <new>

#include "model/Failure.h"

namespace sondrel {

std::string failureText(const std::exception& error)
{
    if (const auto* failure = dynamic_cast<const Failure*>(&error)) {
        return std::string(failure->what()) + " (code " + std::to_string(failure->code()) + ")";
    }
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return "out of memory";
    }
    return error.what();
}

std::string fileFailureText(const std::string& path, const std::exception& error)
{
    return path + ": " + failureText(error);
}

} // namespace sondrel
