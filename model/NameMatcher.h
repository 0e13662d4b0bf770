// Finding records by a part of their name. Names are Latin-1 text; case is ignored
// for the ASCII letters and the Latin-1 capitals À..Þ (but × is no letter).
#pragma once

#include <string>
#include <string_view>

namespace sondrel {

// The lower-case form of a Latin-1 character; any other character stays as it is.
char foldLatin1Case(char c);

class NameMatcher {
public:
    explicit NameMatcher(std::string_view latin1Text);

    // True when the name contains the text, case ignored; every name contains "".
    [[nodiscard]] bool matches(std::string_view latin1Name) const;

private:
    std::string m_folded;
};

} // namespace sondrel
