#include "cli/Text.h"

#include <cstdio>

namespace sondrel::cli {
namespace {

constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kLastC1 = 0x9F;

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

} // namespace sondrel::cli
