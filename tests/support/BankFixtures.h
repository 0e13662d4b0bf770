// Small bank files made in code for the import, export and command-line tests:
// one builder per input kind, all from one sample bank.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "files/BankStream.h"
#include "files/Export.h"
#include "model/Bank.h"
#include "model/Bytes.h"
#include "model/Wave2VLayout.h"

namespace sondrel::fixtures {

using Bytes = std::vector<std::uint8_t>;

// A Wave 2.3 document bank whose program 3 and combiprogram 2 stand out; combiprogram 0
// is in use, so an image of it reads back as Wave 2.3 without being told.
inline Bank sampleBank()
{
    Bank bank(kDocumentPrograms, kDocumentCombis);
    bank.setName("Sample");
    Program& p = bank.program(3);
    p.setName("Lead");
    p.global[kWavetable] = 5;
    p.global[kKeyboardMode] = 2;
    p.global[kKeyboardSplit] = 7;
    bank.combi(0).used = 1;
    Combiprogram& c = bank.combi(2);
    c.setName("Pad");
    c.used = 1;
    c.bank = {0, 1, 2, 3, 4, 5, 6, 7};
    c.groups[0].bk = 2;
    c.groups[1].bk = 5;
    return bank;
}

// The native file of a bank.
inline Bytes nativeFile(const Bank& bank)
{
    return writeBankStream(bank);
}

// The file of an export entry (by the tool's format name).
inline Bytes exportedFile(const Bank& bank, const char* format)
{
    return exportBank(bank, findExportFormat(format)->filterIndex);
}

// A Wave 2.V 'FBCh' bank announcing `announced` programs whose chunk holds the first
// `records` programs of bank as instrument records (fx version 1, so little-endian counts).
inline Bytes wave2VChunkFile(const Bank& bank, int records, std::int32_t announced)
{
    Bytes chunk;
    for (int i = 0; i < records; ++i) {
        Bytes record(kWave2VRecordSize, 0);
        bank.program(i).encodeWave2V(record.data(), 0, 1);
        writeBE32(record.data() + 4, static_cast<std::uint32_t>(kWave2VRecordSize - 8));
        writeBE32(record.data() + 8, fourCC("FPCh"));
        std::reverse(record.begin() + 24, record.begin() + 28);
        chunk.insert(chunk.end(), record.begin(), record.end());
    }
    Bytes file(160, 0);
    writeBE32(file.data(), fourCC("CcnK"));
    writeBE32(file.data() + 8, fourCC("FBCh"));
    writeBE32(file.data() + 12, 1);
    writeBE32(file.data() + 16, kWave2VFxId);
    writeBE32(file.data() + 20, 1);
    writeBE32s(file.data() + 24, announced);
    writeBE32(file.data() + 156, static_cast<std::uint32_t>(chunk.size()));
    file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

// A Waveterm B file: "WB", the declared data length, a 64-byte space-padded name and
// the memory image (5222 bytes).
inline Bytes wavetermBFile(const Bytes& image, const std::string& name,
                           std::uint16_t dataLength = 5120)
{
    Bytes file(102, 0);
    file[0] = 'W';
    file[1] = 'B';
    file[20] = static_cast<std::uint8_t>(dataLength >> 8);
    file[21] = static_cast<std::uint8_t>(dataLength);
    std::fill(file.begin() + 38, file.begin() + 102, ' ');
    std::memcpy(file.data() + 38, name.data(), std::min<std::size_t>(name.size(), 64));
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

// The bank of the documented listing examples: program 5 has every value 0 but the
// wavetable (1), the tuning (40) and the panel params (k in group a, 40 + k in group b);
// combiprogram 3 is "Pad".
inline Bank listingExampleBank()
{
    Bank bank(kDocumentPrograms, kDocumentCombis);
    Program& p = bank.program(5);
    p.global.fill(0);
    p.group[0].fill(0);
    p.group[1].fill(0);
    p.global[kWavetable] = 1;
    p.global[kTuning] = 40;
    for (int k = 0; k < kParamsCount; ++k) {
        p.group[0][static_cast<std::size_t>(k)] = k;
        p.group[1][static_cast<std::size_t>(k)] = 40 + k;
    }
    Combiprogram& c = bank.combi(3);
    c.setName("Pad");
    c.bank = {0, 1, 2, 3, 4, 5, 6, 7};
    c.kbm = 0x82;
    c.multi = 1;
    c.groups[0] = {2, 1, {36, 48, 60, 0, 0, 0, 0}};
    c.groups[1] = {5, 0, {12, 24, 0, 0, 0, 0, 0}};
    return bank;
}

// Their listings (624 and 225 bytes).
inline constexpr const char* kProgramListingExample =
    "PROG:5 \"Basic\"\r\n"
    "\r\n"
    "PROG:5  WAVETABLE: 1 DTF:0 KEYB-SPLIT: 0\r\n"
    "KEYB:0 TTUNE:440 CASS:0  PPG-WAVE 2.3 V6\r\n"
    "\r\n"
    "PROG:5   UW0 SW0 KW0 KF0 KL0 MW0 MF0 ML0    PROG:5   UW0 SW0 KW0 KF0 KL0 MW0 MF0 ML0\r\n"
    "GROUP:a  BD0 BI0 TW0 TF0 TL0 TM0 VF0 VL0    GROUP:b  BD0 BI0 TW0 TF0 TL0 TM0 VF0 VL0\r\n"
    "\r\n"
    "PROG:5   DETU:0 MO:0 MS:0 EO:0 ES:0 BI:0    PROG:5   DETU:0 MO:0 MS:0 EO:0 ES:0 BI:0\r\n"
    "GROUP:a  SEMIT:   0  0  0  0  0  0  0  0    GROUP:b  SEMIT:   0  0  0  0  0  0  0  0\r\n"
    "\r\n"
    "P:5  15 17  0   7  9 11 13   2   5  1 21    P:5  55 57 40  47 49 51 53  42  45 41 61\r\n"
    "GR:a 16 18 20   8 10 12 14  **   3  6  4    GR:b 56 58 60  48 50 52 54  **  43 46 44\r\n";

inline constexpr const char* kCombiListingExample =
    "CP:3  \"Pad\"\r\n"
    "\r\n"
    "CP:3  BK: 0a  1a  2a  3a  4a  5a  6a  7a\r\n"
    "GR:a=BK:2 DET:1 KBM:2 SPL#1 KEY:36 DTF:0    GR:b=BK:5 DET:0 KBM:2 SPL#1 KEY:12 DTF:0\r\n"
    "MULTI:1   SPL:36 48 60  0  0  0  0          MULTI:1   SPL:12 24  0  0  0  0  0\r\n"
    "\r\n";

} // namespace sondrel::fixtures
