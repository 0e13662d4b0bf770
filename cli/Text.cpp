#include "cli/Text.h"

#include <cstdio>

namespace sondrel::cli {
namespace {

constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kLastC1 = 0x9F;
// U+0080..U+00FF are the two-byte sequences C2 80..C3 BF.
constexpr unsigned char kUtf8Latin1Low = 0xC2;
constexpr unsigned char kUtf8Latin1High = 0xC3;
constexpr unsigned char kUtf8ContinuationMask = 0xC0;
constexpr unsigned char kUtf8Continuation = 0x80;

bool isControl(unsigned char c)
{
    return c < 0x20 || (c >= kDelete && c <= kLastC1);
}

void appendUtf8(std::string& out, unsigned char c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string displayText(std::string_view latin1)
{
    std::string out;
    out.reserve(latin1.size());
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        appendUtf8(out, isControl(c) ? static_cast<unsigned char>('?') : c);
    }
    return out;
}

std::string jsonString(std::string_view latin1)
{
    std::string out = "\"";
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (isControl(c)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            appendUtf8(out, c);
        }
    }
    out += '"';
    return out;
}

std::optional<std::string> latin1FromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t k = 0; k < utf8.size(); ++k) {
        const auto c = static_cast<unsigned char>(utf8[k]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        if ((c != kUtf8Latin1Low && c != kUtf8Latin1High) || k + 1 == utf8.size()) {
            return std::nullopt;
        }
        const auto next = static_cast<unsigned char>(utf8[++k]);
        if ((next & kUtf8ContinuationMask) != kUtf8Continuation) {
            return std::nullopt;
        }
        out += static_cast<char>(((c & 0x03) << 6) | (next & 0x3F));
    }
    return out;
}

} // namespace sondrel::cli
