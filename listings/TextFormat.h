// printf-style formatting appended to a std::string: the listings and list cells
// are defined by C format strings ("%-3d", "%2d", "%02d"), so they are built with them.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace sondrel {

__attribute__((format(printf, 2, 3))) inline void appendFormat(std::string& out, const char* format,
                                                               ...)
{
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length > 0) {
        const std::size_t old = out.size();
        out.resize(old + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(out.data() + old, static_cast<std::size_t>(length) + 1, format, again);
        out.resize(old + static_cast<std::size_t>(length));
    }
    va_end(again);
}

} // namespace sondrel
