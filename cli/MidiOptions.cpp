/*
 * Resolves the MIDI options shared by ports, send and receive. apiOption maps --api to a
 * midi::Api, and choosePort maps a --port value to an index into a port-name list the caller has
 * already fetched. A value made only of digits is taken as a number and nothing else. Any other
 * value is compared case-insensitively, first as a whole name and then as a substring. Empty,
 * unknown or ambiguous values become a UsageError.
 */
#include "cli/MidiOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "cli/Suggest.h"

namespace sondrel::cli {
namespace {

constexpr std::array<std::pair<const char*, midi::Api>, 2> kApis{{
    {"alsa", midi::Api::Alsa},
    {"jack", midi::Api::Jack},
}};

// Digits enough for any port number, few enough that the value cannot overflow.
constexpr std::size_t kMaxPortDigits = 9;

// Each byte goes through unsigned char so bytes above 127 reach tolower as non-negative values.
std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// names {"A", "B", "AB"} with numbers {0, 2} give "0 'A', 2 'AB'".
std::string listed(const std::vector<std::string>& names, const std::vector<unsigned>& numbers)
{
    std::string list;
    for (const unsigned number : numbers) {
        list += (list.empty() ? "" : ", ") + std::to_string(number) + " '" + names[number] + "'";
    }
    return list;
}

} // namespace

midi::Api apiOption(const Arguments& arguments)
{
    const std::optional<std::string> given = arguments.value(kApiOption.name);
    if (!given) {
        return midi::defaultApi();
    }
    std::vector<std::string> names;
    for (const auto& [name, api] : kApis) {
        if (*given == name) {
            return api;
        }
        names.emplace_back(name);
    }
    throw UsageError("unknown MIDI system '" + *given + "': use alsa or jack" +
                     didYouMean(*given, names));
}

unsigned choosePort(const std::vector<std::string>& names, const std::string& wanted,
                    const char* kind)
{
    const std::string seePorts = "; 'sondrel-cli ports' lists them";
    if (wanted.empty()) {
        throw UsageError(std::string("an empty name names no ") + kind + " port");
    }
    if (std::all_of(wanted.begin(), wanted.end(),
                    [](unsigned char c) { return std::isdigit(c); })) {
        // The digit limit keeps stoul from overflowing, but it also refuses padded numbers:
        // '0000000001' has 10 digits and gets 'no port'. A port whose name is all digits can only
        // be chosen by its number.
        if (wanted.size() <= kMaxPortDigits && std::stoul(wanted) < names.size()) {
            return static_cast<unsigned>(std::stoul(wanted));
        }
        throw UsageError(std::string("there is no ") + kind + " port " + wanted + seePorts);
    }
    const std::string part = lowered(wanted);
    std::vector<unsigned> whole;
    std::vector<unsigned> containing;
    for (unsigned number = 0; number < names.size(); ++number) {
        const std::string name = lowered(names[number]);
        if (name == part) {
            whole.push_back(number);
        }
        if (name.find(part) != std::string::npos) {
            containing.push_back(number);
        }
    }
    // A whole-name match wins only when it is unique. With ports 'Synth' and 'Synth 2', 'synth'
    // picks 0 even though both contain it.
    if (whole.size() == 1) {
        return whole.front();
    }
    // With no unique whole match, a single substring match is taken.
    if (containing.size() == 1) {
        return containing.front();
    }
    if (containing.empty()) {
        throw UsageError(std::string("no ") + kind + " port is named like '" + wanted + "'" +
                         seePorts);
    }
    // Several candidates end up here, including two identical whole names, since every whole match
    // is also in containing.
    throw UsageError("'" + wanted + "' names several " + kind +
                     " ports: " + listed(names, containing));
}

} // namespace sondrel::cli
