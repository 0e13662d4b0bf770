/*
 * Formats one combiprogram as fixed-width CR LF text. It starts with an optional name line and the
 * eight bank numbers, then puts each group's bank, detune, keyboard mode and split points side by
 * side, group a on the left and group b on the right. The number printed is the record's position
 * from positionOf, so a combiprogram that does not live in bank prints -1.
 */
#include "listings/CombiListing.h"

#include "listings/TextFormat.h"
#include "model/Bank.h"

namespace sondrel {
namespace {

// The keyboard mode is printed without its top bit.
constexpr std::int32_t kKbmModeMask = 0x7F;

} // namespace

std::string BuildCombiListing(const Bank& bank, const Combiprogram* combi)
{
    std::string out;
    if (combi == nullptr) {
        return out;
    }
    const Combiprogram& c = *combi;
    const int n = bank.positionOf(combi);
    const CombiGroup& ga = c.groups[0];
    const CombiGroup& gb = c.groups[1];
    // Both groups print this one shared mode with its top bit cleared: a kbm of 0x83 prints as
    // KBM:3.
    const std::int32_t mode = c.kbm & kKbmModeMask;

    if (!c.nameText().empty()) {
        const std::string name(c.nameText());
        appendFormat(out, "CP:%-3d\"%s\"\r\n\r\n", n, name.c_str());
    }
    appendFormat(out, "CP:%-3dBK:%2da %2da %2da %2da %2da %2da %2da %2da\r\n", n, c.bank[0],
                 c.bank[1], c.bank[2], c.bank[3], c.bank[4], c.bank[5], c.bank[6], c.bank[7]);
    // Only group a and b's first split point shows as KEY here; the DTF value is a fixed 0 for
    // both groups.
    appendFormat(out,
                 "GR:a=BK:%d DET:%d KBM:%d SPL#1 KEY:%2d DTF:0    "
                 "GR:b=BK:%d DET:%d KBM:%d SPL#1 KEY:%2d DTF:0\r\n",
                 ga.bk, ga.det, mode, ga.spl[0], gb.bk, gb.det, mode, gb.spl[0]);
    // MULTI is a single combiprogram value repeated for both groups, while each group lists all
    // seven of its own split points.
    appendFormat(out,
                 "MULTI:%d   SPL:%2d %2d %2d %2d %2d %2d %2d          "
                 "MULTI:%d   SPL:%2d %2d %2d %2d %2d %2d %2d\r\n",
                 c.multi, ga.spl[0], ga.spl[1], ga.spl[2], ga.spl[3], ga.spl[4], ga.spl[5],
                 ga.spl[6], c.multi, gb.spl[0], gb.spl[1], gb.spl[2], gb.spl[3], gb.spl[4],
                 gb.spl[5], gb.spl[6]);
    out += "\r\n";
    return out;
}

} // namespace sondrel
