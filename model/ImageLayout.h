// The bit-packed 51-byte PPG program record. Bits run from the least significant
// bit of byte 0 upwards: three program-wide fields (bits 0..14), the 39 fields of
// group a (15..204), 6 unused bits, the 39 fields of group b (211..400), 7 unused.
// A field's width is the number of set bits of its mask; the program value is the
// stored number times the multiplier.
#pragma once

#include <array>
#include <cstdint>

#include "model/Program.h"

namespace sondrel {

struct ImageField {
    int index; // into Program::global (program-wide rows) or Program::group[g]
    std::int32_t mask;
    std::int32_t multiplier;

    // Counted in plain arithmetic: without a popcount instruction in the target,
    // std::popcount is a library call, and this runs for every field of every record.
    [[nodiscard]] constexpr int width() const
    {
        auto v = static_cast<std::uint32_t>(mask);
        v = v - ((v >> 1) & 0x55555555u);
        v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
        return static_cast<int>((((v + (v >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
    }
};

inline constexpr std::array<ImageField, 3> kProgramWideFields{{
    {kWavetable, 31, 1},
    {kKeyboardMode, 15, 1},
    {kKeyboardSplit, 63, 1},
}};

inline constexpr std::array<ImageField, 39> kGroupFields{{
    {0, 31, 2},
    {1, 63, 1},
    {2, 63, 1},
    {3, 31, 2},
    {4, 31, 2},
    {5, 15, 4},
    {6, 31, 2},
    {7, 15, 4},
    {8, 15, 4},
    {9, 31, 2},
    {10, 31, 2},
    {11, 63, 1},
    {12, 63, 1},
    {13, 31, 2},
    {14, 31, 2},
    {15, 15, 4},
    {16, 15, 4},
    {17, 3, 16},
    {18, 31, 2},
    {19, 31, 2},
    {20, 31, 2},
    {21, 63, 1},
    {kSwitchMaskA, 255, 1},
    {kSwitchMaskB, 255, 1},
    {kKF, 7, 1},
    {kKL, 7, 1},
    {kKW, 7, 1},
    {kDETU, 7, 1},
    {kSW, 3, 1},
    {kBD, 7, 1},
    {kBI, 3, 1},
    {kSEMIT + 0, 63, 1},
    {kSEMIT + 1, 63, 1},
    {kSEMIT + 2, 63, 1},
    {kSEMIT + 3, 63, 1},
    {kSEMIT + 4, 63, 1},
    {kSEMIT + 5, 63, 1},
    {kSEMIT + 6, 63, 1},
    {kSEMIT + 7, 63, 1},
}};

inline constexpr int kGroupGapBits = 6;

// Where each field of a run starts, counted from the run's first bit.
template <std::size_t N>
constexpr std::array<int, N> fieldOffsets(const std::array<ImageField, N>& fields)
{
    std::array<int, N> offsets{};
    int bit = 0;
    for (std::size_t i = 0; i < N; ++i) {
        offsets[i] = bit;
        bit += fields[i].width();
    }
    return offsets;
}

template <std::size_t N> constexpr int runWidth(const std::array<ImageField, N>& fields)
{
    return fieldOffsets(fields).back() + fields.back().width();
}

inline constexpr auto kProgramWideOffsets = fieldOffsets(kProgramWideFields);
inline constexpr auto kGroupOffsets = fieldOffsets(kGroupFields);
// The first bit of group a and of group b.
inline constexpr std::array<int, 2> kGroupStartBits{
    runWidth(kProgramWideFields),
    runWidth(kProgramWideFields) + runWidth(kGroupFields) + kGroupGapBits,
};

constexpr int totalWidth()
{
    int bits = 0;
    for (const auto& f : kProgramWideFields) {
        bits += f.width();
    }
    for (const auto& f : kGroupFields) {
        bits += 2 * f.width();
    }
    return bits + kGroupGapBits;
}
static_assert(totalWidth() == 401, "the record uses 401 of its 408 bits");
static_assert(kGroupStartBits[1] + runWidth(kGroupFields) == totalWidth());
static_assert((totalWidth() + 7) / 8 == kImageRecordSize);

// The record that reset() decodes over every new program.
inline constexpr std::array<std::uint8_t, kImageRecordSize> kDefaultImageRecord{
    0x00, 0x00, 0x08, 0xFC, 0xA0, 0xC3, 0x07, 0x80, 0x10, 0xF8, 0xC7, 0x00, 0x00,
    0x02, 0x08, 0x00, 0x06, 0x80, 0xC0, 0x89, 0x61, 0x18, 0x86, 0x61, 0x18, 0x06,
    0x80, 0xC0, 0x0F, 0x3A, 0x7C, 0x00, 0x08, 0x81, 0x7F, 0x0C, 0x00, 0x20, 0x80,
    0x00, 0x60, 0x00, 0x08, 0x9C, 0x18, 0x86, 0x61, 0x18, 0x86, 0x61, 0x00,
};

} // namespace sondrel
