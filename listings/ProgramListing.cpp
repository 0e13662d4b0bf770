/*
 * Formats every parameter of one program as fixed-width CR LF text. The output starts with a name
 * line when the program is named and a header with wavetable, split, keyboard mode and tuning,
 * followed by six rows of group parameters. appendGroups builds each row: it writes group a and,
 * except for Wave 2.V programs, group b after four spaces, and the caller then ends the row. The
 * model and version tag comes from the bank's program count, not from the program.
 */
#include "listings/ProgramListing.h"

#include <array>

#include "listings/TextFormat.h"
#include "model/Bank.h"

namespace sondrel {
namespace {

// The panel params in the order of the P row and of the GR row.
constexpr std::array<int, 11> kPanelRowP{15, 17, 0, 7, 9, 11, 13, 2, 5, 1, 21};
// The two panel rows line up column by column; GR has one value fewer and prints a literal **
// under the P row's eighth value.
constexpr std::array<int, 10> kPanelRowGR{16, 18, 20, 8, 10, 12, 14, 3, 6, 4};

// Banks this large are the 100-program Wave 2.2; smaller ones the 87-program Wave 2.3.
constexpr int kLargestWave23Bank = 87;

// Group a and, unless the program is a Wave 2.V one, group b beside it.
template <typename Half> void appendGroups(std::string& out, const Program& program, Half half)
{
    half(out, 0);
    if (!program.isWave2V) {
        out += "    ";
        half(out, 1);
    }
}

} // namespace

std::string BuildProgramListing(const Bank& bank, const Program* program)
{
    std::string out;
    if (program == nullptr) {
        return out;
    }
    const Program& p = *program;
    const int n = bank.positionOf(program);
    // v(g, index) reads parameter index of group g, 0 being group a and 1 group b; letter turns
    // the same g into the printed group letter.
    auto v = [&p](int g, int index) {
        return p.group[static_cast<std::size_t>(g)][static_cast<std::size_t>(index)];
    };
    auto letter = [](int g) { return g == 0 ? 'a' : 'b'; };

    if (!p.nameText().empty()) {
        const std::string name(p.nameText());
        appendFormat(out, "PROG:%d \"%s\"\r\n\r\n", n, name.c_str());
    }
    appendFormat(out, "PROG:%-3dWAVETABLE:%2d DTF:0 KEYB-SPLIT:%2d\r\n", n, p.global[kWavetable],
                 p.global[kKeyboardSplit]);
    // A bank of at most 87 programs tags non-2.V programs as Wave 2.3 (2.3 V6), a larger one as
    // Wave 2.2 (2.2 V4); a Wave 2.V program prints 2.V V1 whatever the bank size, so a 100-program
    // bank gives PPG-WAVE 2.2 V4.
    const bool wave23 = bank.programCount() <= kLargestWave23Bank;
    const char model = p.isWave2V ? 'V' : (wave23 ? '3' : '2');
    const char version = p.isWave2V ? '1' : (wave23 ? '6' : '4');
    // TTUNE prints a literal 4 before the tuning in two zero-padded digits: a tuning of 5 shows
    // TTUNE:405.
    appendFormat(out, "KEYB:%d TTUNE:4%02d CASS:0  PPG-WAVE 2.%c V%c\r\n\r\n",
                 p.global[kKeyboardMode], p.global[kTuning], model, version);

    // Rows come in pairs, PROG then GROUP; the double CR LF after each pair's second row leaves a
    // blank line between pairs.
    appendGroups(out, p, [&](std::string& s, int g) {
        appendFormat(s, "PROG:%-3d UW%d SW%d KW%d KF%d KL%d MW%d MF%d ML%d", n, v(g, kUW),
                     v(g, kSW), v(g, kKW), v(g, kKF), v(g, kKL), v(g, kMW), v(g, kMF), v(g, kML));
    });
    out += "\r\n";
    appendGroups(out, p, [&](std::string& s, int g) {
        appendFormat(s, "GROUP:%c  BD%d BI%d TW%d TF%d TL%d TM%d VF%d VL%d", letter(g), v(g, kBD),
                     v(g, kBI), v(g, kTW), v(g, kTF), v(g, kTL), v(g, kTM), v(g, kVF), v(g, kVL));
    });
    out += "\r\n\r\n";
    appendGroups(out, p, [&](std::string& s, int g) {
        appendFormat(s, "PROG:%-3d DETU:%d MO:%d MS:%d EO:%d ES:%d BI:%d", n, v(g, kDETU),
                     v(g, kMO), v(g, kMS), v(g, kEO), v(g, kES), v(g, kBI));
    });
    out += "\r\n";
    appendGroups(out, p, [&](std::string& s, int g) {
        appendFormat(s, "GROUP:%c  SEMIT:  %2d %2d %2d %2d %2d %2d %2d %2d", letter(g),
                     v(g, kSEMIT), v(g, kSEMIT + 1), v(g, kSEMIT + 2), v(g, kSEMIT + 3),
                     v(g, kSEMIT + 4), v(g, kSEMIT + 5), v(g, kSEMIT + 6), v(g, kSEMIT + 7));
    });
    out += "\r\n\r\n";
    // The panel rows print parameters in the order kPanelRowP and kPanelRowGR list them, not by
    // index; q(k) is group g's k-th listed parameter.
    appendGroups(out, p, [&](std::string& s, int g) {
        auto q = [&](std::size_t k) { return v(g, kPanelRowP[k]); };
        appendFormat(s, "P:%-3d%2d %2d %2d  %2d %2d %2d %2d  %2d  %2d %2d %2d", n, q(0), q(1), q(2),
                     q(3), q(4), q(5), q(6), q(7), q(8), q(9), q(10));
    });
    out += "\r\n";
    appendGroups(out, p, [&](std::string& s, int g) {
        auto q = [&](std::size_t k) { return v(g, kPanelRowGR[k]); };
        appendFormat(s, "GR:%c %2d %2d %2d  %2d %2d %2d %2d  **  %2d %2d %2d", letter(g), q(0),
                     q(1), q(2), q(3), q(4), q(5), q(6), q(7), q(8), q(9));
    });
    out += "\r\n";
    return out;
}

} // namespace sondrel
