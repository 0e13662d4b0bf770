// One combiprogram of a Wave 2.3 bank; the 32-byte image record as integers:
//   0 leadByte | 1..8 bank[0..7] | 9..15 group a spl | 16 unused | 17..23 group b spl
//   24 kbm | 25 a.bk<<3 | b.bk | 26 a.det<<2 | b.det | 27 multi | 28..30 unused | 31 0x55 when used
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/Name.h"

namespace sondrel {

inline constexpr std::size_t kCombiRecordSize = 32;
inline constexpr std::uint8_t kCombiUsedMarker = 0x55;

struct CombiGroup {
    std::int32_t bk = 0;
    std::int32_t det = 0;
    std::array<std::int32_t, 7> spl{};
};

class Combiprogram {
public:
    Combiprogram();
    explicit Combiprogram(const std::uint8_t* imageRecord);
    Combiprogram(const Combiprogram&) = default;
    Combiprogram& operator=(const Combiprogram&) = default;
    virtual ~Combiprogram() = default;

    void reset();
    void decodeImage(const std::uint8_t* bytes);
    void encodeImage(std::uint8_t* bytes) const;

    [[nodiscard]] std::string_view nameText() const { return sondrel::nameText(name); }
    void setName(std::string_view text) { setNameText(name, text); }

    char name[kNameSize];
    std::int32_t used;
    std::array<std::int32_t, 8> bank;
    std::int32_t kbm;
    std::int32_t leadByte;
    std::int32_t multi;
    std::array<CombiGroup, 2> groups;
};

} // namespace sondrel
