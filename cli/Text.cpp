/*
 * Converts between the single-byte Latin-1 names of records, arbitrary system bytes and UTF-8
 * output. Latin-1 bytes are the code points U+0000..U+00FF, so appendUtf8 encodes each in one or
 * two bytes, and latin1FromUtf8 reverses this by accepting only the lead bytes C2 and C3. Bytes of
 * unknown encoding go through utf8Sequence, which checks one sequence at a time. isControl is the
 * single rule, shared by both display functions and jsonString, for what becomes '?' or an escape.
 */
#include "cli/Text.h"

#include <algorithm>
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

// Covers C0 below 0x20, DEL at 0x7F and C1 from 0x80 to 0x9F. The same test applies to decoded
// code points, so C2 85 (U+0085) also counts as a control character.
bool isControl(char32_t c)
{
    return c < 0x20 || (c >= kDelete && c <= kLastC1);
}

// The length of the well-formed UTF-8 sequence at the start of bytes and its code
// point; 0 when there is none (a stray, overlong, surrogate or cut-off sequence).
std::size_t utf8Sequence(std::string_view bytes, char32_t& codePoint)
{
    // bytes must not be empty; displayBytes calls this only inside its loop while bytes remain.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // Leads C0 and C1 could only start overlong two-byte forms, so two-byte leads begin at C2. F4
    // is the last lead that can still reach U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (bytes.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // Overlong forms fail the minimum: E0 80 80 decodes to 0, which is below 0x800, so the
    // function returns 0.
    return codePoint < minimum || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

void appendUtf8(std::string& out, unsigned char c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        // For example, 0xE9 gives 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9, which is C3
        // A9.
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

std::string displayBytes(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = utf8Sequence(bytes, codePoint);
        if (length == 0 || isControl(codePoint)) {
            out += '?';
            // A byte that starts no valid sequence drops alone, and the next byte is tried as a
            // new start. A valid sequence that decodes to a control character, such as C2 85,
            // becomes a single '?'.
            bytes.remove_prefix(std::max<std::size_t>(length, 1));
        } else {
            out += bytes.substr(0, length);
            bytes.remove_prefix(length);
        }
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
        // The check k + 1 == size rejects a lead byte at the very end, which has no continuation
        // byte.
        if ((c != kUtf8Latin1Low && c != kUtf8Latin1High) || k + 1 == utf8.size()) {
            return std::nullopt;
        }
        const auto next = static_cast<unsigned char>(utf8[++k]);
        if ((next & kUtf8ContinuationMask) != kUtf8Continuation) {
            return std::nullopt;
        }
        // For example, C3 A9 gives ((0xC3&3)<<6)|(0xA9&0x3F) = 0xC0|0x29 = 0xE9.
        out += static_cast<char>(((c & 0x03) << 6) | (next & 0x3F));
    }
    // Control characters pass through unchanged here, unlike in the display functions.
    return out;
}

} // namespace sondrel::cli
