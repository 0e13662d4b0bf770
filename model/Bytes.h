// Byte-order and float helpers shared by every format: all multi-byte words in
// the FXB container, the Wave 2.V records and the bank stream are big-endian,
// parameters are IEEE-754 single floats.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

namespace sondrel {

// One four-byte access each way: these run for every parameter of every record.
inline std::uint32_t fromBigEndian32(std::uint32_t v)
{
    return std::endian::native == std::endian::big ? v : __builtin_bswap32(v);
}

inline std::uint32_t readBE32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return fromBigEndian32(v);
}

inline std::uint16_t readBE16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

inline void writeBE16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}

inline std::uint32_t readLE32(const std::uint8_t* p)
{
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
           std::uint32_t{p[0]};
}

inline std::int32_t readBE32s(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(readBE32(p));
}

inline void writeBE32(std::uint8_t* p, std::uint32_t v)
{
    const std::uint32_t stored = fromBigEndian32(v);
    std::memcpy(p, &stored, sizeof stored);
}

inline void writeBE32s(std::uint8_t* p, std::int32_t v)
{
    writeBE32(p, static_cast<std::uint32_t>(v));
}

// Host-order words inside a buffer (the FXB container keeps its structural words so).
inline std::uint32_t readHost32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline std::int32_t readHost32s(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(readHost32(p));
}

inline void writeHost32(std::uint8_t* p, std::uint32_t v)
{
    std::memcpy(p, &v, sizeof v);
}

// Reverses a 32-bit word in place when the host is little-endian: file order <-> host order.
inline void swapWordToHost(std::uint8_t* p)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t v = readBE32(p);
        std::memcpy(p, &v, sizeof v);
    }
}

inline float readBEFloat(const std::uint8_t* p)
{
    return std::bit_cast<float>(readBE32(p));
}

inline void writeBEFloat(std::uint8_t* p, float f)
{
    writeBE32(p, std::bit_cast<std::uint32_t>(f));
}

inline float readHostFloat(const std::uint8_t* p)
{
    return std::bit_cast<float>(readHost32(p));
}

// A four-character code as the big-endian value of its four bytes in reading order.
constexpr std::uint32_t fourCC(const char (&code)[5])
{
    return (std::uint32_t{static_cast<std::uint8_t>(code[0])} << 24) |
           (std::uint32_t{static_cast<std::uint8_t>(code[1])} << 16) |
           (std::uint32_t{static_cast<std::uint8_t>(code[2])} << 8) |
           std::uint32_t{static_cast<std::uint8_t>(code[3])};
}

// Truncates toward zero; nothing when the float is not finite or the result leaves int32.
inline std::optional<std::int32_t> truncateToInt32(float f)
{
    // Every float in [-2^31, 2^31) truncates into int32, and NaN fails both tests.
    if (!(f >= -2147483648.0f && f < 2147483648.0f)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(f);
}

// Bounds-checked reading over untrusted bytes; the checks are written so they cannot overflow.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    [[nodiscard]] std::size_t position() const { return m_pos; }
    [[nodiscard]] std::size_t remaining() const { return m_bytes.size() - m_pos; }

    // Takes n bytes; false (and nothing consumed) when fewer remain.
    [[nodiscard]] bool take(std::size_t n, std::span<const std::uint8_t>& out)
    {
        if (n > remaining()) {
            return false;
        }
        out = m_bytes.subspan(m_pos, n);
        m_pos += n;
        return true;
    }

    // Takes up to n bytes, returning how many were copied into dst.
    std::size_t read(std::uint8_t* dst, std::size_t n)
    {
        const std::size_t k = n < remaining() ? n : remaining();
        if (k != 0) {
            std::memcpy(dst, m_bytes.data() + m_pos, k);
        }
        m_pos += k;
        return k;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

} // namespace sondrel
