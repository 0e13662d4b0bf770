// The one failure type of the core: a small integer code (the codes a reader or
// importer documents) and a short reason for messages.
#pragma once

#include <stdexcept>
#include <string>

namespace sondrel {

class Failure : public std::runtime_error {
public:
    Failure(int code, const std::string& reason) : std::runtime_error(reason), m_code(code) {}
    [[nodiscard]] int code() const noexcept { return m_code; }

private:
    int m_code;
};

} // namespace sondrel
