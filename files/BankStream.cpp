/*
 * Reads and writes the bank stream laid out in the header. Writing fills one zeroed buffer in
 * stream order: bank header, bank record with the two counts and the flag, then every program
 * record and every combiprogram record, each value a big-endian float. Reading walks an Archive
 * front to back in the same order, checks each header before its body, turns the floats back into
 * int32 and fails with the stream's codes. A whole-bank load builds fresh record arrays and hands
 * them to the bank only after every record is read; a single-record load works on a copy.
 */
#include "files/BankStream.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <sys/mman.h>

#include "files/FxbFile.h"
#include "model/Archive.h"
#include "model/Bank.h"
#include "model/Bytes.h"
#include "model/Failure.h"
#include "model/Unrolled.h"

namespace sondrel {
namespace {

constexpr std::uint32_t kBankId = fourCC("WtmC");
constexpr std::uint32_t kRecordId = fourCC("SdrB");
constexpr std::int32_t kBankRecordParams = 3;
constexpr std::int32_t kProgramParams = 143;
constexpr std::int32_t kCombiParams = 30;
constexpr std::size_t kNameAt = kFxbProgramNameAt;
constexpr std::size_t kParamsAt = kFxbProgramParamsAt;
constexpr std::size_t kRecordStartSize = 60; // header, name and the first parameter

// These asserts tie sizes to parameter counts: a program record is 56 + 4 × 143 = 628 bytes, a
// combiprogram 56 + 4 × 30 = 176, the bank record 56 + 4 × 3 = 68. Changing a count without its
// size stops the build.
static_assert(kBankHeaderSize == kFxbBankHeaderSize);
static_assert(kParamsAt + 4 * kProgramParams == kProgramStreamRecordSize);
static_assert(kProgramParams == kGlobalCount + kGroupCount * kGroupValueCount + 1);
static_assert(kParamsAt + 4 * kCombiParams == kCombiStreamRecordSize);
static_assert(kParamsAt + 4 * kBankRecordParams == kBankRecordSize);

// Copies the name field as strncpy does: the text, then NUL to the end of the field.
void putName(std::uint8_t* p, const char (&field)[kNameSize])
{
    const std::string_view text = nameText(field);
    // Zeroing the whole field first makes the bytes after the text zero, so the same name always
    // gives the same stream bytes.
    std::memset(p, 0, kNameSize);
    std::memcpy(p, text.data(), text.size());
}

void getName(char (&field)[kNameSize], const std::uint8_t* p)
{
    // The stream bytes are copied into a char array shaped like the field, so that they pass
    // through the same nameText as a stored name.
    char raw[kNameSize];
    std::memcpy(raw, p, kNameSize);
    setNameText(field, nameText(raw));
}

void putParam(std::uint8_t* params, std::size_t k, std::int32_t value)
{
    // Exact for whole numbers up to 2^24 in magnitude.
    writeBEFloat(params + 4 * k, static_cast<float>(value));
}

constexpr FxbHeader recordHeader(std::int32_t count)
{
    return {.fxMagic = kFxbProgramMagic, .fxId = kRecordId, .fxVersion = 1, .count = count};
}

void storeProgram(std::uint8_t* out, const Program& program)
{
    writeFxbHeaderBE(out, recordHeader(kProgramParams));
    putName(out + kNameAt, program.name);
    std::uint8_t* const params = out + kParamsAt;
    const std::int32_t* const programWide = program.global.data();
    const std::int32_t* const groupA = program.group[0].data();
    const std::int32_t* const groupB = program.group[1].data();
    // By the header's counts, global values take parameters 0..27, group a 28..84 and group b
    // 85..141, and the flag takes the last one, 142.
    forEachIndex<kGlobalCount>([&](auto i) { putParam(params, i, programWide[i]); });
    forEachIndex<kGroupValueCount>([&](auto i) {
        putParam(params, kGlobalCount + i, groupA[i]);
        putParam(params, kGlobalCount + kGroupValueCount + i, groupB[i]);
    });
    putParam(params, kProgramParams - 1, program.isWave2V ? 1 : 0);
}

void storeCombi(std::uint8_t* out, const Combiprogram& combi)
{
    writeFxbHeaderBE(out, recordHeader(kCombiParams));
    putName(out + kNameAt, combi.name);
    std::uint8_t* params = out + kParamsAt;
    // k walks the parameters in field order. loadCombiInPlace reads them back in exactly this
    // order, so a field added here must be added there at the same place, with kCombiParams and
    // the record size.
    std::size_t k = 0;
    putParam(params, k++, combi.used);
    for (std::int32_t v : combi.bank) {
        putParam(params, k++, v);
    }
    putParam(params, k++, combi.kbm);
    putParam(params, k++, combi.leadByte);
    putParam(params, k++, combi.multi);
    for (const CombiGroup& g : combi.groups) {
        putParam(params, k++, g.bk);
        putParam(params, k++, g.det);
        for (std::int32_t v : g.spl) {
            putParam(params, k++, v);
        }
    }
}

// Converts count big-endian float parameters by truncation into out; a value that is
// not a finite whole number within int32 after truncation refuses the record. Written
// without an early exit so that the loop runs in vector steps.
void getParams(const std::uint8_t* params, std::int32_t* out, std::size_t count, int code,
               const char* what)
{
    bool inRange = true;
    for (std::size_t k = 0; k < count; ++k) {
        const float f = readBEFloat(params + 4 * k);
        // NaN fails both comparisons and infinities fail one, so ok is false for them; 3.9 stores
        // 3 and -3.9 stores -3.
        const bool ok = f >= -2147483648.0f && f < 2147483648.0f;
        inRange &= ok;
        // An out-of-range value is replaced by 0 before the cast, because converting it to int32
        // would be undefined.
        out[k] = static_cast<std::int32_t>(ok ? f : 0.0f);
    }
    if (!inRange) {
        throw Failure(code, std::string(what) + " holds a value that is not a number in range");
    }
}

template <std::size_t N>
std::array<std::int32_t, N> getParams(const std::uint8_t* params, int code, const char* what)
{
    std::array<std::int32_t, N> values{};
    getParams(params, values.data(), N, code, what);
    return values;
}

// Reads one program or combiprogram record: 60 bytes (code 10), the header
// checks (code 11), the rest (code 12).
template <std::size_t Size>
void readRecord(Archive& archive, std::array<std::uint8_t, Size>& record, std::int32_t paramCount)
{
    // Reading the first 60 bytes alone lets the header be checked before the rest is read.
    if (archive.read(record.data(), kRecordStartSize) < kRecordStartSize) {
        throw Failure(kShortRecordStart, "the file ends inside a record");
    }
    const FxbHeader h = readFxbHeaderBE(record.data());
    // Unlike the bank record, a program or combiprogram record must have version exactly 1 and
    // exactly the expected parameter count.
    if (h.chunkMagic != kFxbChunkMagicValue || h.fxMagic != kFxbProgramMagic ||
        h.fxId != kRecordId || h.fxVersion != 1 || h.count != paramCount) {
        throw Failure(kBadRecord, "a record has an unexpected header");
    }
    // 628 - 60 = 568 bytes for a program, 176 - 60 = 116 for a combiprogram.
    const std::size_t rest = Size - kRecordStartSize;
    if (archive.read(record.data() + kRecordStartSize, rest) < rest) {
        throw Failure(kShortRecordRest, "the file ends inside a record");
    }
}

// Reads one program record over program; on failure the program is left part-written.
void loadProgramInPlace(Program& program, Archive& archive)
{
    // Left uninitialised: readRecord either fills all of it or throws.
    std::array<std::uint8_t, kProgramStreamRecordSize> record;
    readRecord(archive, record, kProgramParams);
    const std::uint8_t* params = record.data() + kParamsAt;
    const char* what = "a program record";
    getParams(params, program.global.data(), kGlobalCount, kBadRecord, what);
    // params steps past each block in turn, so the flag is read at parameter 142.
    params += 4 * kGlobalCount;
    for (auto& g : program.group) {
        getParams(params, g.data(), kGroupValueCount, kBadRecord, what);
        params += 4 * kGroupValueCount;
    }
    std::int32_t flag = 0;
    // The flag goes through getParams so the same range check applies; any nonzero whole value
    // means true.
    getParams(params, &flag, 1, kBadRecord, what);
    program.isWave2V = flag != 0;
    getName(program.name, record.data() + kNameAt);
}

void loadCombiInPlace(Combiprogram& combi, Archive& archive)
{
    std::array<std::uint8_t, kCombiStreamRecordSize> record;
    readRecord(archive, record, kCombiParams);
    // All 30 values are converted before any field is set, so a refused record leaves combi as it
    // was.
    const auto values =
        getParams<kCombiParams>(record.data() + kParamsAt, kBadRecord, "a combiprogram record");
    getName(combi.name, record.data() + kNameAt);
    std::size_t k = 0;
    // used is stored as 0 or 1, whatever nonzero value the stream holds.
    combi.used = values[k++] != 0 ? 1 : 0;
    for (auto& v : combi.bank) {
        v = values[k++];
    }
    combi.kbm = values[k++];
    combi.leadByte = values[k++];
    combi.multi = values[k++];
    for (CombiGroup& g : combi.groups) {
        g.bk = values[k++];
        g.det = values[k++];
        for (auto& v : g.spl) {
            v = values[k++];
        }
    }
}

// One record read over a copy, so that a refused record leaves the given one as it was.
template <typename Record, typename Load>
void loadWhole(Record& record, Archive& archive, Load load)
{
    // Costs one copy of the record each way.
    Record loaded = record;
    load(loaded, archive);
    record = loaded;
}

// A large array is asked for in huge pages where the system offers them: faulting in
// tens of megabytes page by page costs more than reading the file.
void preferHugePages(const void* data, std::size_t bytes)
{
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // begin rounds the start up to a 2 MiB boundary and end rounds the finish down, so only whole
    // huge pages inside the buffer are advised. With a start of 0x1F0000 and 5 MiB, the range is
    // 0x200000..0x600000, or 4 MiB. An empty buffer gives end == begin and is skipped.
    const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(kHugePage - 1);
    if (end > begin) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
}

// How many records to reserve room for: never more than the remaining bytes hold.
std::size_t affordable(std::int32_t announced, std::size_t remainingBytes, std::size_t recordSize)
{
    // Announcing 1,000,000 programs with 6,280 bytes left reserves 6280 / 628 + 1 = 11 slots; a
    // larger count then fails on a short read instead of a huge allocation. announced is never
    // negative here.
    return std::min(static_cast<std::size_t>(announced), remainingBytes / recordSize + 1);
}

void loadBank(Bank& bank, Archive& archive)
{
    std::array<std::uint8_t, kBankHeaderSize> header{};
    if (archive.read(header.data(), header.size()) < header.size()) {
        throw Failure(kShortBankHeader, "the file is too short for a bank header");
    }
    const FxbHeader bh = readFxbHeaderBE(header.data());
    // Only the header's magic words, a version of at least 1 and a count of at least 1 are
    // checked; the count is compared with the record counts below.
    if (bh.chunkMagic != kFxbChunkMagicValue || bh.fxMagic != kFxbRegularBank ||
        bh.fxId != kBankId || bh.fxVersion < 1 || bh.count < 1) {
        throw Failure(kBadBankHeader, "not a Sondrel bank (bad bank header)");
    }

    std::array<std::uint8_t, kBankRecordSize> record{};
    if (archive.read(record.data(), record.size()) < record.size()) {
        throw Failure(kShortBankRecord, "the file ends inside the bank record");
    }
    const FxbHeader rh = readFxbHeaderBE(record.data());
    // A count above 3 is accepted, but only the first three parameters are read.
    if (rh.chunkMagic != kFxbChunkMagicValue || rh.fxMagic != kFxbProgramMagic ||
        rh.fxId != kRecordId || rh.fxVersion < 1 || rh.count < kBankRecordParams) {
        throw Failure(kBadBankRecord, "bad bank record");
    }
    const auto counts =
        getParams<kBankRecordParams>(record.data() + kParamsAt, kBadBankRecord, "the bank record");
    const std::int32_t programs = counts[0];
    const std::int32_t combis = counts[1];
    if (programs < 0 || combis < 0) {
        throw Failure(kBadBankRecord, "the bank record holds a negative count");
    }
    // Summed in 64 bits, so two counts near INT32_MAX cannot overflow into a match. An empty bank
    // has a header count of 1, the bank record alone.
    if (static_cast<std::int64_t>(bh.count) != std::int64_t{programs} + combis + 1) {
        throw Failure(kCountMismatch, "the record counts disagree with the bank header");
    }

    // Records are read into fresh arrays that the bank then takes over whole, so a
    // refused stream leaves the bank as it was and no record is copied. Every field
    // of a slot is read over, so a slot starts as a plain copy of a default record.
    static const Program blankProgram;
    std::vector<Program> loadedPrograms;
    loadedPrograms.reserve(affordable(programs, archive.remaining(), kProgramStreamRecordSize));
    // Only the program array is advised; the combiprogram array is left as the allocator gives it.
    preferHugePages(loadedPrograms.data(), loadedPrograms.capacity() * sizeof(Program));
    for (std::int32_t i = 0; i < programs; ++i) {
        // Each slot starts as a copy of the shared default program and is then read over in place.
        loadProgramInPlace(loadedPrograms.emplace_back(blankProgram), archive);
    }
    std::vector<Combiprogram> loadedCombis;
    loadedCombis.reserve(affordable(combis, archive.remaining(), kCombiStreamRecordSize));
    for (std::int32_t i = 0; i < combis; ++i) {
        loadCombiInPlace(loadedCombis.emplace_back(), archive);
    }

    // The bank is first changed here, after every record has been read; the name and the flag
    // follow.
    bank.takeRecords(std::move(loadedPrograms), std::move(loadedCombis));
    getName(bank.name, record.data() + kNameAt);
    bank.isWave2V = counts[2] != 0;
}

} // namespace

bool startsWithBankHeader(std::span<const std::uint8_t> bytes)
{
    // 20 bytes are needed, enough for the third word at offset 16. Version and count are left to
    // loadBank, which refuses them with code 2.
    return bytes.size() >= kFxbFxId + 4 && readBE32(bytes.data()) == kFxbChunkMagicValue &&
           readBE32(bytes.data() + kFxbFxMagic) == kFxbRegularBank &&
           readBE32(bytes.data() + kFxbFxId) == kBankId;
}

std::vector<std::uint8_t> writeBankStream(const Bank& bank)
{
    const auto programs = static_cast<std::size_t>(bank.programCount());
    const auto combis = static_cast<std::size_t>(bank.combiCount());
    // Two programs and one combiprogram give 156 + 68 + 2 × 628 + 176 = 1,656 bytes. Zero
    // initialisation supplies the header's 128 zero bytes.
    std::vector<std::uint8_t> out(kBankHeaderSize + kBankRecordSize +
                                  programs * kProgramStreamRecordSize +
                                  combis * kCombiStreamRecordSize);
    std::uint8_t* p = out.data();
    writeFxbHeaderBE(p, {.fxMagic = kFxbRegularBank,
                         .version = 1,
                         .fxId = kBankId,
                         .fxVersion = 1,
                         .count = bank.programCount() + bank.combiCount() + 1});
    p += kBankHeaderSize;
    writeFxbHeaderBE(p, recordHeader(kBankRecordParams));
    putName(p + kNameAt, bank.name);
    putParam(p + kParamsAt, 0, bank.programCount());
    putParam(p + kParamsAt, 1, bank.combiCount());
    putParam(p + kParamsAt, 2, bank.isWave2V ? 1 : 0);
    p += kBankRecordSize;
    // p steps a whole record each time, matching the sizes used for out.
    for (int i = 0; i < bank.programCount(); ++i, p += kProgramStreamRecordSize) {
        storeProgram(p, bank.program(i));
    }
    for (int i = 0; i < bank.combiCount(); ++i, p += kCombiStreamRecordSize) {
        storeCombi(p, bank.combi(i));
    }
    return out;
}

void readBankStream(Bank& bank, std::span<const std::uint8_t> bytes)
{
    Archive archive(bytes);
    loadBank(bank, archive);
}

void readBankStream(Bank& bank, ByteSource& source)
{
    Archive archive(source);
    loadBank(bank, archive);
}

void serialize(Bank& bank, Archive& archive)
{
    if (archive.isLoading()) {
        // Goes through the same all-or-nothing load as readBankStream.
        loadBank(bank, archive);
    } else {
        // The whole stream is built in memory and handed to the archive in a single write.
        const std::vector<std::uint8_t> stream = writeBankStream(bank);
        archive.write(stream.data(), stream.size());
    }
}

void serialize(Program& program, Archive& archive)
{
    if (archive.isLoading()) {
        // Through a copy, so a refused record leaves program unchanged, unlike the in-place loads
        // in loadBank.
        loadWhole(program, archive, loadProgramInPlace);
    } else {
        // Zeroed, so any padding in the name field is written as zero.
        std::array<std::uint8_t, kProgramStreamRecordSize> record{};
        storeProgram(record.data(), program);
        archive.write(record.data(), record.size());
    }
}

void serialize(Combiprogram& combi, Archive& archive)
{
    if (archive.isLoading()) {
        loadWhole(combi, archive, loadCombiInPlace);
    } else {
        std::array<std::uint8_t, kCombiStreamRecordSize> record{};
        storeCombi(record.data(), combi);
        archive.write(record.data(), record.size());
    }
}

} // namespace sondrel
