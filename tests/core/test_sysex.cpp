/*
 * Checks the SysEx framing of the raw image: buildSysEx writes a four-byte header, then each image
 * byte as its high nibble followed by its low nibble, then a closing F7. decodeSysEx reverses this
 * into a fixed kImageSize array, stopping at F7, at the last whole pair or at the image's end, and
 * zero-filling whatever is not read.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "files/RawImage.h"
#include "files/SysEx.h"

using namespace sondrel;

namespace {

using Image = std::array<std::uint8_t, kImageSize>;

// Prepends the header, so each case lists only its payload.
std::vector<std::uint8_t> withHeader(std::vector<std::uint8_t> data)
{
    data.insert(data.begin(), {0xF0, 0x29, 0x01, 0x0D});
    return data;
}

Image imageStartingWith(const std::vector<std::uint8_t>& prefix)
{
    // Zero-filled, so every byte after the prefix is expected to decode as 0.
    Image image{};
    std::copy(prefix.begin(), prefix.end(), image.begin());
    return image;
}

} // namespace

TEST(SysEx, BuildFramesEveryImageByteAsTwoNibblesAndDecodesBack)
{
    Bank bank(87, 20);
    // Image byte 0 holds wavetable (5 bits) and the low 3 bits of keyboardMode.
    bank.program(0).global[kWavetable] = 7;
    bank.program(0).global[kKeyboardMode] = 5;
    bank.program(1).global[kWavetable] = 23;
    bank.program(1).global[kKeyboardMode] = 7;
    bank.combi(4).used = 1;
    bank.combi(4).leadByte = 0x9C;
    const std::vector<std::uint8_t> image = buildRawImage(bank);
    // Wavetable 7 plus keyboardMode 5 shifted left 5 gives 0xA0 | 0x07 = 0xA7; program 1's
    // wavetable 23 and mode 7 give 0xE0 | 0x17 = 0xF7 at byte 51.
    ASSERT_EQ(image[0], 0xA7);
    ASSERT_EQ(image[51], 0xF7);

    const std::vector<std::uint8_t> file = buildSysEx(bank);
    // 10245 bytes are 4 of header, two per image byte, and 1 for the closing F7, so the image is
    // 5120 bytes.
    ASSERT_EQ(file.size(), 10245u);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 4),
              (std::vector<std::uint8_t>{0xF0, 0x29, 0x01, 0x0D}));
    EXPECT_EQ(file[4], 0x0A);
    EXPECT_EQ(file[5], 0x07);
    // Image byte 0xF7 becomes the pair 0x0F, 0x07, so no payload byte can equal the F7 end marker.
    EXPECT_EQ(file[4 + 2 * 51], 0x0F);
    EXPECT_EQ(file[5 + 2 * 51], 0x07);
    EXPECT_EQ(file.back(), 0xF7);
    EXPECT_TRUE(
        std::all_of(file.begin() + 4, file.end() - 1, [](std::uint8_t b) { return b <= 0x0F; }));

    const Image decoded = decodeSysEx(file);
    EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), image.begin(), image.end()));
}

TEST(SysEx, DecodingStopsAtTheEndMarkerOrTheLastWholePairAndZeroesTheRest)
{
    std::vector<std::uint8_t> hundredPairs;
    std::vector<std::uint8_t> hundredBytes;
    for (int k = 0; k < 100; ++k) {
        hundredPairs.push_back(static_cast<std::uint8_t>(k % 16));
        hundredPairs.push_back(static_cast<std::uint8_t>((k + 5) % 16));
        // hundredBytes is what the hundred pairs must decode to, high nibble first.
        hundredBytes.push_back(static_cast<std::uint8_t>(((k % 16) << 4) | ((k + 5) % 16)));
    }
    std::vector<std::uint8_t> endedAfterHundred = hundredPairs;
    endedAfterHundred.insert(endedAfterHundred.end(), {0xF7, 0x01, 0x02, 0x03, 0x04});
    // More pairs than the image holds, each byte 0x03, so every image byte decodes as 0x33 and the
    // extra pairs are ignored.
    std::vector<std::uint8_t> tooManyPairs(2 * kImageSize + 40, 0x03);
    tooManyPairs.push_back(0xF7);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        Image expected;
    };
    const std::vector<Case> cases{
        {"each byte of a pair keeps only its low four bits", withHeader({0x1F, 0x2E, 0x00, 0x25}),
         imageStartingWith({0xFE, 0x05})},
        {"F7 after 100 pairs", withHeader(endedAfterHundred), imageStartingWith(hundredBytes)},
        {"F7 as the low byte of a pair", withHeader({0x01, 0x02, 0x03, 0xF7, 0x05, 0x06}),
         imageStartingWith({0x12})},
        {"a lone byte at the end", withHeader({0x01, 0x02, 0x03}), imageStartingWith({0x12})},
        {"the header alone", withHeader({}), Image{}},
        {"fewer bytes than the header", {0xF0, 0x29}, Image{}},
        {"pairs past the image are not read", withHeader(tooManyPairs),
         [] {
             Image all;
             all.fill(0x33);
             return all;
         }()},
    };
    for (const Case& c : cases) {
        // In the first case 0x1F, 0x2E keep their low nibbles F and E and give 0xFE, while 0x00,
        // 0x25 give 0x05.
        EXPECT_EQ(decodeSysEx(c.file), c.expected) << c.what;
    }
}
