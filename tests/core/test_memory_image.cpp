/*
 * Tests how Bank loads and stores the 5120-byte memory image. Program records lie at 51-byte steps
 * from the start, and 20 combiprogram records of 32 bytes begin at kCombiArea, each ending in a
 * marker byte. The layout comes from image type 2 or 3; when the type is automatic, it depends on
 * whether any marker equals 0x55. The tests cover that choice, the reset of fields the image does
 * not carry, byte-exact round trips, and which slots storeImage fills for given first and last
 * positions.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "model/Bank.h"
#include "model/ImageLayout.h"

using namespace sondrel;

namespace {

using Image = std::array<std::uint8_t, kImageSize>;
using Record = std::array<std::uint8_t, kImageRecordSize>;

constexpr std::size_t kCombiArea = 4480;
constexpr std::uint8_t kSentinel = 0xEE;

// Slot 0's marker is byte 4511 and slot 19's is byte 5119, the last byte of the image.
std::size_t markerAt(int slot)
{
    return kCombiArea + 32 * static_cast<std::size_t>(slot) + 31;
}

// Every used bit of every program record is pseudo-random, the unused bits
// (205..210 and 401..407) are zero, so the record encodes back to itself.
void fillProgramRecords(Image& image, int count, std::uint32_t seed)
{
    // The seed carries on from record to record. Bit n sits in byte n/8 at position n%8, so the
    // mask 0x1F on byte 25 clears bits 205 to 207, 0xF8 on byte 26 clears 208 to 210, and 0x01 on
    // byte 50 clears 401 to 407.
    for (int j = 0; j < count; ++j) {
        std::uint8_t* r = image.data() + 51 * static_cast<std::size_t>(j);
        for (std::size_t k = 0; k < kImageRecordSize; ++k) {
            seed = seed * 1664525u + 1013904223u;
            r[k] = static_cast<std::uint8_t>(seed >> 24);
        }
        r[25] &= 0x1F;
        r[26] &= 0xF8;
        r[50] &= 0x01;
    }
}

// Program i carries its position in wavetable and keyboardMode; combiprogram i in leadByte.
Bank numberedBank(int programs, int combis)
{
    Bank bank(programs, combis);
    for (int i = 0; i < programs; ++i) {
        // Program 99 gets wavetable 3 and keyboard mode 3, so each position up to 127 has its own
        // pair. leadByte i+1 likewise gives each combiprogram its own value, starting at 1.
        bank.program(i).global[kWavetable] = i % 32;
        bank.program(i).global[kKeyboardMode] = i / 32;
    }
    for (int i = 0; i < combis; ++i) {
        bank.combi(i).leadByte = i + 1;
        bank.combi(i).used = 1;
    }
    return bank;
}

Record encoded(const Program& p)
{
    // The record starts zeroed, so any byte encodeImage does not write compares as zero.
    Record r{};
    p.encodeImage(r.data());
    return r;
}

} // namespace

TEST(MemoryImage, AutomaticLayoutFollowsTheCombiMarkers)
{
    // Every byte from kCombiArea on is 0x54, so no marker is 0x55. Automatic loading then picks
    // 100 programs and no combiprograms, while type 3 forces 87 and 20 whatever the markers hold.
    Image image{};
    for (std::size_t i = kCombiArea; i < kImageSize; ++i) {
        image[i] = 0x54;
    }
    Bank bank(3, 1);
    bank.loadImage(image.data(), -1);
    EXPECT_EQ(bank.programCount(), 100);
    EXPECT_EQ(bank.combiCount(), 0);
    bank.loadImage(image.data(), 3);
    EXPECT_EQ(bank.programCount(), 87);
    EXPECT_EQ(bank.combiCount(), 20);

    for (int slot = 0; slot < 20; ++slot) {
        Image one{};
        // A single 0x55 marker in any slot switches automatic loading to 87 programs and 20
        // combiprograms and marks that slot used. Type 2 ignores it.
        one[markerAt(slot)] = 0x55;
        bank.loadImage(one.data(), -1);
        EXPECT_EQ(bank.programCount(), 87) << "slot " << slot;
        EXPECT_EQ(bank.combiCount(), 20) << "slot " << slot;
        EXPECT_EQ(bank.combi(slot).used, 1);
        bank.loadImage(one.data(), 2);
        EXPECT_EQ(bank.programCount(), 100) << "slot " << slot;
        EXPECT_EQ(bank.combiCount(), 0) << "slot " << slot;
    }
}

TEST(MemoryImage, LoadingResetsEverythingTheImageDoesNotCarry)
{
    // An all-zero image is loaded over 120 Wave 2.V programs whose globals are all 99. The bank
    // must shrink to the layout's count, clear both Wave 2.V flags and give each program a
    // generated name, while keeping its own name. Globals from index 3 on must return to the
    // Program defaults, and the first three are not checked.
    Image image{};
    for (const int type : {2, 3}) {
        Bank bank(120, 5);
        bank.isWave2V = true;
        bank.setName("Kept");
        for (int i = 0; i < 120; ++i) {
            bank.program(i).isWave2V = true;
            bank.program(i).global.fill(99);
        }
        bank.loadImage(image.data(), type);
        const int count = type == 2 ? 100 : 87;
        ASSERT_EQ(bank.programCount(), count);
        EXPECT_FALSE(bank.isWave2V);
        EXPECT_EQ(bank.nameText(), "Kept");
        for (int j = 0; j < count; ++j) {
            char expected[32];
            // %03d pads the number, so program 7 is expected as PPG Program 007.
            std::snprintf(expected, sizeof expected, "PPG Program %03d", j);
            EXPECT_EQ(bank.program(j).nameText(), expected);
            EXPECT_FALSE(bank.program(j).isWave2V);
            for (std::size_t g = 3; g < kGlobalCount; ++g) {
                EXPECT_EQ(bank.program(j).global[g], Program().global[g]) << "global " << g;
            }
        }
    }
}

TEST(MemoryImage, WholeImagesRoundTripInBothLayouts)
{
    Image wave22{};
    fillProgramRecords(wave22, 100, 7);

    Image wave23{};
    fillProgramRecords(wave23, 87, 11);
    for (int i = 0; i < 20; ++i) {
        std::uint8_t* c = wave23.data() + kCombiArea + 32 * static_cast<std::size_t>(i);
        for (std::size_t k = 0; k < 31; ++k) {
            c[k] = static_cast<std::uint8_t>(i * 31 + static_cast<int>(k) * 7 + 3);
        }
        // The zeroed and masked bytes leave only values that survive a decode and re-encode, which
        // the equality below requires. Every third marker is 0 instead of 0x55, so slots 0, 3, 6
        // and so on load as unused but must still round-trip.
        c[16] = c[28] = c[29] = c[30] = 0;
        c[25] &= 0x3F;
        c[26] &= 0x0F;
        c[31] = i % 3 == 0 ? 0 : 0x55;
    }

    for (const auto& [image, type] : {std::pair{wave22, 2}, std::pair{wave23, 3}}) {
        Bank bank(0, 0);
        bank.loadImage(image.data(), type);
        Image out{};
        // The output starts zeroed, yet it must equal the source image in every byte, including
        // the markers and the unused tail of the 2.2 layout.
        bank.storeImage(out.data(), 0, 99);
        EXPECT_EQ(out, image) << "type " << type;
    }
}

// Expected content of one slot: a position in the bank, a default record, or the caller's bytes.
constexpr int kDefault = -1;
// kUntouched marks a slot storeImage must not write, seen as the 0xEE sentinel still in place.
constexpr int kUntouched = -2;

// first and last are passed straight to storeImage. A non-empty combiSlots means the 2.3 layout is
// expected.
struct StoreCase {
    const char* what;
    int programs;
    int combis;
    int first;
    int last;
    std::vector<int>
        programSlots;            // 100 entries (the rest of a 2.3 image is checked as combi slots)
    std::vector<int> combiSlots; // 20 entries, or empty when the 2.2 layout was written
};

// Each run is a start and a length; a negative start repeats that marker, and any other start
// counts up. The result is padded with kUntouched to count. For example, {{2, 4}, {kDefault, 6}}
// with count 87 gives 2, 3, 4, 5, then six kDefault, then 77 kUntouched.
std::vector<int> slots(std::initializer_list<std::pair<int, int>> runs, int count)
{
    std::vector<int> out;
    for (const auto& [from, n] : runs) {
        for (int k = 0; k < n; ++k) {
            out.push_back(from < 0 ? from : from + k);
        }
    }
    out.resize(static_cast<std::size_t>(count), kUntouched);
    return out;
}

TEST(MemoryImage, StoreImageChoosesSlotsByTheFirstLastAndLayoutRules)
{
    // Together the cases show the rules. Any combiprogram selects the 2.3 layout of 87 program
    // slots and writes all 20 combi slots, with zeros past the bank's combiprograms. first is
    // clamped into the bank, and a last below first stores one program. The stored run starts at
    // slot 0 and is padded with the default record up to the smaller of the program count and the
    // layout's slots. With 10 programs, first 2 and last 5, slots 0 to 3 hold programs 2 to 5,
    // slots 4 to 9 the default, and 10 to 86 stay untouched.
    const std::vector<StoreCase> cases{
        {"128 programs, no combiprogram", 128, 0, 0, 99, slots({{0, 100}}, 100), {}},
        {"128 programs, one combiprogram", 128, 1, 0, 99, slots({{0, 87}}, 87),
         slots({{0, 1}, {kDefault, 19}}, 20)},
        {"empty bank", 0, 0, 0, 99, slots({}, 100), {}},
        {"few programs fill only their slots", 5, 0, 0, 99, slots({{0, 5}}, 100), {}},
        {"last before first writes one program",
         128,
         0,
         120,
         99,
         slots({{120, 1}, {kDefault, 99}}, 100),
         {}},
        {"first past the end takes the last program",
         128,
         0,
         200,
         99,
         slots({{127, 1}, {kDefault, 99}}, 100),
         {}},
        {"a range pads with Empty up to P", 10, 3, 2, 5, slots({{2, 4}, {kDefault, 6}}, 87),
         slots({{0, 3}, {kDefault, 17}}, 20)},
        {"twenty combiprograms leave no default slot", 3, 25, 0, 99, slots({{0, 3}}, 87),
         slots({{0, 20}}, 20)},
        {"combiprograms without programs", 0, 2, 0, 99, slots({}, 87),
         slots({{0, 2}, {kDefault, 18}}, 20)},
        {"a negative first counts as the first program",
         128,
         0,
         -3,
         1,
         slots({{0, 2}, {kDefault, 98}}, 100),
         {}},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Bank bank = numberedBank(c.programs, c.combis);
        Image image;
        // Filling the image with 0xEE makes every byte storeImage skips detectable.
        image.fill(kSentinel);
        bank.storeImage(image.data(), c.first, c.last);

        Record sentinelRecord;
        sentinelRecord.fill(kSentinel);
        for (std::size_t slot = 0; slot < c.programSlots.size(); ++slot) {
            Record actual;
            std::memcpy(actual.data(), image.data() + 51 * slot, kImageRecordSize);
            const int want = c.programSlots[slot];
            const Record expected = want == kUntouched ? sentinelRecord
                                    : want == kDefault ? kDefaultImageRecord
                                                       : encoded(bank.program(want));
            EXPECT_EQ(actual, expected) << "program slot " << slot;
        }
        // From the last program slot up to the combi area, or to the image end in the 2.2 layout,
        // every byte must remain the sentinel.
        const std::size_t programEnd = 51 * c.programSlots.size();
        const std::size_t restEnd = c.combiSlots.empty() ? kImageSize : kCombiArea;
        for (std::size_t k = programEnd; k < restEnd; ++k) {
            ASSERT_EQ(image[k], kSentinel) << "byte " << k;
        }
        for (std::size_t slot = 0; slot < c.combiSlots.size(); ++slot) {
            std::array<std::uint8_t, kCombiRecordSize> actual;
            std::memcpy(actual.data(), image.data() + kCombiArea + 32 * slot, kCombiRecordSize);
            std::array<std::uint8_t, kCombiRecordSize> expected{};
            const int want = c.combiSlots[slot];
            // Default combi slots are expected to be all zero.
            if (want >= 0) {
                bank.combi(want).encodeImage(expected.data());
            }
            EXPECT_EQ(actual, expected) << "combi slot " << slot;
        }
    }
}

TEST(MemoryImage, StoredProgramRecordIgnoresWhatTheCallerLeftInTheImage)
{
    // Storing over 0xFF and over zeros must give the same first 5100 bytes, the 100 program
    // records, so no bit of the old content survives in a record. The last 20 bytes are not
    // compared.
    const Bank bank = numberedBank(100, 0);
    Image dirty;
    dirty.fill(0xFF);
    bank.storeImage(dirty.data(), 0, 99);
    Image clean{};
    bank.storeImage(clean.data(), 0, 99);
    EXPECT_TRUE(std::equal(clean.begin(), clean.begin() + 5100, dirty.begin()));
}
