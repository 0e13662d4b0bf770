// Command-line arguments of one subcommand: long options ("--to FORMAT" or
// "--to=FORMAT") anywhere among the operands, "--" ending the options, and
// -h/--help everywhere. Anything else that starts with "-" is a usage error.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sondrel::cli {

// A mistake in the command line; main prints it and exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OptionSpec {
    const char* name;      // without the leading "--"
    const char* valueName; // null for a flag
    const char* help;      // one sentence for the command's help
};

class Arguments {
public:
    // Raises UsageError for an unknown option or a missing value.
    Arguments(std::span<const char* const> args, std::span<const OptionSpec> options);

    [[nodiscard]] bool helpRequested() const { return m_help; }
    [[nodiscard]] bool flag(std::string_view name) const;
    [[nodiscard]] std::optional<std::string> value(std::string_view name) const;
    [[nodiscard]] const std::vector<std::string>& operands() const { return m_operands; }

private:
    bool m_help = false;
    std::map<std::string, std::string, std::less<>> m_values;
    std::vector<std::string> m_operands;
};

} // namespace sondrel::cli
