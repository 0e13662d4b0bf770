/*
 * Matches names against a search text with case ignored: the constructor folds the text once, and
 * matches folds each name character only as std::search compares it, so names are never copied or
 * folded whole.
 */
#include "model/NameMatcher.h"

#include <algorithm>

namespace sondrel {
namespace {

constexpr unsigned char kCaseOffset = 'a' - 'A';
constexpr unsigned char kFirstLatin1Capital = 0xC0; // À
constexpr unsigned char kLastLatin1Capital = 0xDE;  // Þ
constexpr unsigned char kMultiplicationSign = 0xD7; // ×, between the capitals

} // namespace

char foldLatin1Case(char c)
{
    const auto u = static_cast<unsigned char>(c);
    const bool capital =
        (u >= 'A' && u <= 'Z') ||
        (u >= kFirstLatin1Capital && u <= kLastLatin1Capital && u != kMultiplicationSign);
    // Latin-1 capitals sit 0x20 below their small letters, as the ASCII ones do, so one offset
    // serves both: 'A' becomes 'a' and 0xC0 becomes 0xE0.
    return capital ? static_cast<char>(u + kCaseOffset) : c;
}

NameMatcher::NameMatcher(std::string_view latin1Text) : m_folded(latin1Text)
{
    std::transform(m_folded.begin(), m_folded.end(), m_folded.begin(), foldLatin1Case);
}

bool NameMatcher::matches(std::string_view latin1Name) const
{
    const auto same = [](char inName, char inText) { return foldLatin1Case(inName) == inText; };
    return m_folded.empty() || std::search(latin1Name.begin(), latin1Name.end(), m_folded.begin(),
                                           m_folded.end(), same) != latin1Name.end();
}

} // namespace sondrel
