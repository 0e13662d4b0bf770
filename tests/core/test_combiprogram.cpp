/*
 * Checks how a Combiprogram decodes from its fixed-size byte record and encodes back: a default
 * encodes as all zeros, only one marker value means used, the packed bytes drop their high bits,
 * and a record with those bits clear round-trips exactly.
 */
#include <gtest/gtest.h>

#include <array>

#include "model/Combiprogram.h"

using namespace sondrel;

using CombiBytes = std::array<std::uint8_t, kCombiRecordSize>;

TEST(Combiprogram, DefaultEncodesAsZeroBytes)
{
    CombiBytes out;
    // Prefilling with 0xAA shows any byte that the encoder leaves unwritten.
    out.fill(0xAA);
    Combiprogram().encodeImage(out.data());
    EXPECT_EQ(out, CombiBytes{});
}

TEST(Combiprogram, MarkerOnlyExactly0x55MeansUsed)
{
    // 0x54 differs from 0x55 only in the lowest bit and 0xD5 only in the top bit, so only an exact
    // compare passes both.
    for (std::uint8_t marker : {std::uint8_t{0x54}, std::uint8_t{0xD5}, std::uint8_t{0x55}}) {
        CombiBytes in{};
        in[31] = marker;
        const Combiprogram c(in.data());
        EXPECT_EQ(c.used, marker == 0x55 ? 1 : 0);
        CombiBytes out{};
        c.encodeImage(out.data());
        EXPECT_EQ(out[31], marker == 0x55 ? 0x55 : 0);
    }
}

TEST(Combiprogram, PackedFieldsDropTheirUnusedBits)
{
    CombiBytes in{};
    // 0xED keeps its low six bits, 0x2D, which hold two 3-bit bk values of 5 each. 0xF9 keeps its
    // low four bits, 1001, which give det 2 from bits 2-3 and det 1 from bits 0-1.
    in[25] = 0xED;
    in[26] = 0xF9;
    const Combiprogram c(in.data());
    EXPECT_EQ(c.groups[0].bk, 5);
    EXPECT_EQ(c.groups[1].bk, 5);
    EXPECT_EQ(c.groups[0].det, 2);
    EXPECT_EQ(c.groups[1].det, 1);
    CombiBytes out{};
    c.encodeImage(out.data());
    EXPECT_EQ(out[25], 0x2D);
    EXPECT_EQ(out[26], 0x09);
}

TEST(Combiprogram, RecordWithZeroUnusedBitsRoundTrips)
{
    CombiBytes in{};
    for (std::size_t i = 0; i < in.size(); ++i) {
        // Distinct byte values make a swapped or shifted field show up in the compare.
        in[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    // Bytes 16 and 28-30 must be zero, the packed bytes must have their high bits clear, and byte
    // 31 must be exactly 0x55; only then does encoding reproduce the input.
    in[16] = 0;
    in[28] = in[29] = in[30] = 0;
    in[25] &= 0x3F;
    in[26] &= 0x0F;
    in[31] = 0x55;
    const Combiprogram c(in.data());
    EXPECT_EQ(c.leadByte, in[0]);
    EXPECT_EQ(c.kbm, in[24]);
    EXPECT_EQ(c.multi, in[27]);
    for (std::size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(c.groups[0].spl[k], in[9 + k]);
        EXPECT_EQ(c.groups[1].spl[k], in[17 + k]);
    }
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(c.bank[k], in[1 + k]);
    }
    CombiBytes out{};
    c.encodeImage(out.data());
    EXPECT_EQ(out, in);
}
