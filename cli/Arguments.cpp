/*
 * Parses a subcommand's argument list in one pass inside the constructor. Each entry becomes an
 * operand, sets the help flag, or stores an option's value under its spec name; any other entry
 * throws UsageError. flag and value then only look up the stored map, so an option given twice
 * keeps its last value.
 */
#include "cli/Arguments.h"

#include "cli/Suggest.h"

namespace sondrel::cli {

Arguments::Arguments(std::span<const char* const> args, std::span<const OptionSpec> options)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" is an operand, and after "--" every entry is one, even entries that start
        // with "-".
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            m_operands.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            m_help = true;
            continue;
        }
        if (!arg.starts_with("--")) {
            throw UsageError("unknown option '" + std::string(arg) + "'");
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name =
            arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2);
        const OptionSpec* matched = nullptr;
        for (const OptionSpec& option : options) {
            if (name == option.name) {
                matched = &option;
            }
        }
        if (matched == nullptr) {
            std::vector<std::string> known{"help"};
            for (const OptionSpec& option : options) {
                known.emplace_back(option.name);
            }
            throw UsageError("unknown option '--" + std::string(name) + "'" +
                             didYouMean(name, known, "--"));
        }
        if (matched->valueName == nullptr) {
            if (equals != std::string_view::npos) {
                throw UsageError("option '--" + std::string(name) + "' takes no value");
            }
            // A flag stores an empty value, so flag reports any option that was given, flags and
            // valued options alike.
            m_values[matched->name] = "";
        } else if (equals != std::string_view::npos) {
            m_values[matched->name] = std::string(arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            // The next entry is taken as the value even when it starts with "-", so "--to --help"
            // sets the value to "--help".
            m_values[matched->name] = args[++i];
        } else {
            throw UsageError("option '--" + std::string(name) + "' needs a " + matched->valueName);
        }
    }
}

bool Arguments::flag(std::string_view name) const
{
    return m_values.find(name) != m_values.end();
}

std::optional<std::string> Arguments::value(std::string_view name) const
{
    const auto it = m_values.find(name);
    if (it == m_values.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace sondrel::cli
