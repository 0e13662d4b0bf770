/*
 * Checks Program's default values, copying and name handling, and the round trip through the
 * fixed-size image record made by encodeImage and read back by decodeImage or the byte
 * constructor. The record tests are driven by the layout tables kGroupFields and
 * kProgramWideFields, so a field added to a table is tested without a new test. The last two tests
 * show that the two switch-mask entries decide the individual switch entries, and that kBD decides
 * its three components through kBdTable.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "model/ImageLayout.h"
#include "model/Program.h"

using namespace sondrel;

namespace {

// Expected leading entries of every group in a default Program, compared index by index for both
// groups, so a change to Program's defaults must change this table too.
constexpr std::array<int, 22> kDefaultParams{32, 0,  63, 0, 58, 0, 62, 0,  0, 32, 32,
                                             0,  63, 6,  6, 0,  0, 0,  32, 0, 32, 0};

} // namespace

TEST(Program, DefaultHoldsTheDocumentedValues)
{
    const Program p;
    EXPECT_EQ(p.nameText(), "Basic");
    EXPECT_FALSE(p.isWave2V);
    // Only the first fifteen globals are listed; aggregate initialization zero-fills the rest of
    // the kGlobalCount entries, so every later global must default to 0.
    const std::array<std::int32_t, kGlobalCount> globals{0, 0, 0, 127,   0, 0,  1, 0,
                                                         0, 0, 0, 33025, 0, 40, 8};
    EXPECT_EQ(p.global, globals);
    for (const auto& g : p.group) {
        // Only the leading kParamsCount entries are compared against the table; the named indices
        // below pin the entries the table does not cover.
        for (int i = 0; i < kParamsCount; ++i) {
            EXPECT_EQ(g[static_cast<std::size_t>(i)], kDefaultParams[static_cast<std::size_t>(i)])
                << "param " << i;
        }
        EXPECT_EQ(g[kSwitchMaskA], 128);
        EXPECT_EQ(g[kSwitchMaskB], 1);
        EXPECT_EQ(g[kKF], 0);
        EXPECT_EQ(g[kKL], 4);
        EXPECT_EQ(g[kKW], 0);
        EXPECT_EQ(g[kDETU], 0);
        EXPECT_EQ(g[kSW], 3);
        EXPECT_EQ(g[kBD], 1);
        EXPECT_EQ(g[kBd0], 1);
        EXPECT_EQ(g[kBd1], 0);
        EXPECT_EQ(g[kBd2], 0);
        EXPECT_EQ(g[kBI], 1);
        for (int k = 0; k < kSemitCount; ++k) {
            // The kSEMIT run is kSemitCount consecutive entries, all 12 by default.
            EXPECT_EQ(g[static_cast<std::size_t>(kSEMIT + k)], 12);
        }
        EXPECT_EQ(g[kMS], 1);
        EXPECT_EQ(g[kMO], 1);
        for (int s : {kVL, kVF, kMW, kMF, kML, kTF, kTL, kTM, kTW, kUW, kEO, kES}) {
            EXPECT_EQ(g[static_cast<std::size_t>(s)], 0) << "switch " << s;
        }
    }
    // Both groups start identical, so later tests can compare an untouched group with a fresh
    // Program's group.
    EXPECT_EQ(p.group[0], p.group[1]);
}

TEST(Program, DefaultRecordRoundTrips)
{
    const Program p;
    std::array<std::uint8_t, kImageRecordSize> out{};
    // encodeImage fills a caller-supplied buffer of kImageRecordSize bytes, and a default Program
    // must produce kDefaultImageRecord byte for byte.
    p.encodeImage(out.data());
    EXPECT_EQ(out, kDefaultImageRecord);
}

TEST(Program, CopyKeepsAllTwentyEightNameBytes)
{
    Program a;
    // Filling all 28 name bytes leaves no NUL, so the copy must take the whole array rather than
    // stop at a terminator; global[25] shows globals beyond the fifteen listed above are copied
    // too.
    std::memset(a.name, 'x', sizeof a.name);
    a.global[25] = 7;
    const Program b = a;
    EXPECT_EQ(std::memcmp(a.name, b.name, sizeof a.name), 0);
    EXPECT_EQ(b.global[25], 7);
}

TEST(Program, SetNameKeepsTwentySevenCharactersAndPadsWithNul)
{
    Program p;
    // A 30-character input keeps its first 27 characters, and name[27] stays NUL as the
    // terminator.
    p.setName("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    EXPECT_EQ(p.nameText(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0");
    EXPECT_EQ(p.name[27], '\0');
}

// Every field of the record, driven by the layout table: 0 and the largest value
// round-trip; one step past the largest is clamped and never touches a neighbour.
TEST(Program, EveryImageFieldRoundTripsAndClamps)
{
    for (std::size_t g = 0; g < 2; ++g) {
        for (const ImageField& field : kGroupFields) {
            // The three values are 0, the largest, and one past it, and the expected result is
            // min(stored, mask) * multiplier; with a mask of 7 and a multiplier of 2, storing 8
            // writes 16 and must decode as 14.
            for (std::int32_t stored : {0, field.mask, field.mask + 1}) {
                Program p;
                const Program reference = p;
                p.group[g][static_cast<std::size_t>(field.index)] = stored * field.multiplier;
                std::array<std::uint8_t, kImageRecordSize> bytes{};
                p.encodeImage(bytes.data());
                Program back;
                back.decodeImage(bytes.data(), true);
                const std::int32_t expected = std::min(stored, field.mask) * field.multiplier;
                EXPECT_EQ(back.group[g][static_cast<std::size_t>(field.index)], expected)
                    << "group " << g << " index " << field.index << " stored " << stored;
                for (const ImageField& other : kGroupFields) {
                    // The mask entries are left out of the neighbour check, so writing a field may
                    // change them; every other field must still decode to its default.
                    if (other.index != field.index && other.index != kSwitchMaskA &&
                        other.index != kSwitchMaskB) {
                        EXPECT_EQ(back.group[g][static_cast<std::size_t>(other.index)],
                                  reference.group[g][static_cast<std::size_t>(other.index)]);
                    }
                }
                // The other group must come back wholly untouched.
                EXPECT_EQ(back.group[1 - g], reference.group[1 - g]);
            }
        }
    }
    for (const ImageField& field : kProgramWideFields) {
        Program p;
        // Program-wide fields are tried only past their range; mask + 5 must be clamped to the
        // mask.
        p.global[static_cast<std::size_t>(field.index)] = field.mask + 5;
        std::array<std::uint8_t, kImageRecordSize> bytes{};
        p.encodeImage(bytes.data());
        Program back(bytes.data());
        EXPECT_EQ(back.global[static_cast<std::size_t>(field.index)], field.mask);
        // A program-wide field must not leak into either group.
        EXPECT_EQ(back.group, Program().group);
    }
}

TEST(Program, MaskBitsWithoutASwitchAreKeptButSetNoSwitch)
{
    Program p;
    // Bit 6 of mask A and bit 3 of mask B are the bits missing from 0xBF and 0xF7, the full switch
    // masks used below, so they survive decoding but turn no switch on.
    p.group[0][kSwitchMaskA] = 1 << 6;
    p.group[0][kSwitchMaskB] = 1 << 3;
    std::array<std::uint8_t, kImageRecordSize> bytes{};
    p.encodeImage(bytes.data());
    const Program back(bytes.data());
    EXPECT_EQ(back.group[0][kSwitchMaskA], 1 << 6);
    EXPECT_EQ(back.group[0][kSwitchMaskB], 1 << 3);
    // The loop relies on the switch indices from kVL to kES being consecutive.
    for (int s = kVL; s <= kES; ++s) {
        EXPECT_EQ(back.group[0][static_cast<std::size_t>(s)], 0) << "switch " << s;
    }
}

TEST(Program, SwitchesAndBdComponentsFollowTheImage)
{
    // Every kBD value from 0 to 7 has a row in kBdTable giving its three components.
    for (int bd = 0; bd < 8; ++bd) {
        Program p;
        p.group[1][kBD] = bd;
        // 0xBF is every bit except bit 6, and 0xF7 every bit except bit 3, so every switch from
        // kVL to kES must decode as 1.
        p.group[1][kSwitchMaskA] = 0xBF; // every switch bit of mask A
        p.group[1][kSwitchMaskB] = 0xF7;
        std::array<std::uint8_t, kImageRecordSize> bytes{};
        p.encodeImage(bytes.data());
        const Program back(bytes.data());
        const auto& row = kBdTable[static_cast<std::size_t>(bd)];
        EXPECT_EQ(back.group[1][kBd0], row[0]);
        EXPECT_EQ(back.group[1][kBd1], row[1]);
        EXPECT_EQ(back.group[1][kBd2], row[2]);
        // bdFromComponents must map each table row back to its own kBD value.
        EXPECT_EQ(bdFromComponents(row[0], row[1], row[2]), bd);
        for (int s = kVL; s <= kES; ++s) {
            EXPECT_EQ(back.group[1][static_cast<std::size_t>(s)], 1) << "switch " << s;
        }
    }
    // The triple (2, 1, 0) is also pinned to 0.
    EXPECT_EQ(bdFromComponents(2, 1, 0), 0);
}
