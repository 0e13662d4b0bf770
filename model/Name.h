// Record names are 28-byte fields of single-byte text: the text is the bytes
// before the first NUL, at most 27 of them in a stored record.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace sondrel {

inline constexpr std::size_t kNameSize = 28;
inline constexpr std::size_t kMaxNameLength = kNameSize - 1;

inline std::string_view nameText(const char (&field)[kNameSize])
{
    const void* nul = std::memchr(field, 0, kNameSize);
    const std::size_t n =
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : kNameSize;
    return {field, n};
}

// Stores at most 27 characters (stopping at an embedded NUL) and pads the rest with NUL.
inline void setNameText(char (&field)[kNameSize], std::string_view text)
{
    std::size_t n = 0;
    while (n < text.size() && n < kMaxNameLength && text[n] != '\0') {
        ++n;
    }
    std::memset(field, 0, kNameSize);
    std::memcpy(field, text.data(), n);
}

} // namespace sondrel
