/*
 * Checks FxbFile's parsing of regular and chunk banks, its refusals, where it places programs,
 * rebuilding the file bytes, and create, save and load. The helpers build big-endian files:
 * bankHeader writes the 156-byte header, regularBank adds one program record per entry of a
 * parameter count list, and chunkBank adds a size word and raw chunk bytes. A failed parse or load
 * must keep the object's previous contents.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/FileIO.h"
#include "files/FxbFile.h"
#include "model/Bytes.h"
#include "model/Name.h"

using namespace sondrel;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

void putWord(Bytes& b, std::size_t at, std::uint32_t w)
{
    writeBE32(b.data() + at, w);
}

void appendWords(Bytes& b, std::initializer_list<std::uint32_t> words)
{
    for (std::uint32_t w : words) {
        b.resize(b.size() + 4);
        putWord(b, b.size() - 4, w);
    }
}

// A bank header (file order) with 128 reserved zero bytes.
Bytes bankHeader(const char (&fxMagic)[5], std::int32_t programs)
{
    Bytes b;
    appendWords(b, {fourCC("CcnK"), 0, fourCC(fxMagic), 1, fourCC("2900"), 1,
                    static_cast<std::uint32_t>(programs)});
    b.resize(kFxbBankHeaderSize);
    return b;
}

// A regular bank whose program p has paramCounts[p] parameters, parameter k holding p + k / 100.
Bytes regularBank(const std::vector<std::int32_t>& paramCounts)
{
    // Each program has seven header words, the name zero-padded to kNameSize, then its floats; 89
    // parameters give 28 + 28 + 356 = 412 bytes.
    Bytes b = bankHeader("FxBk", static_cast<std::int32_t>(paramCounts.size()));
    for (std::size_t p = 0; p < paramCounts.size(); ++p) {
        appendWords(b, {fourCC("CcnK"), 0, fourCC("FxCk"), 0, fourCC("2900"), 1,
                        static_cast<std::uint32_t>(paramCounts[p])});
        const std::string name = "Program " + std::to_string(p);
        b.insert(b.end(), name.begin(), name.end());
        b.resize(b.size() + kNameSize - name.size());
        for (std::int32_t k = 0; k < paramCounts[p]; ++k) {
            b.resize(b.size() + 4);
            writeBEFloat(b.data() + b.size() - 4,
                         static_cast<float>(p) + static_cast<float>(k) / 100.0f);
        }
    }
    return b;
}

Bytes chunkBank(std::uint32_t chunkSize, std::size_t chunkBytes)
{
    // The size word lands at 156 and the bytes at 160; chunkSize and chunkBytes are independent,
    // so a test can make them disagree.
    Bytes b = bankHeader("FBCh", 1);
    appendWords(b, {chunkSize});
    for (std::size_t k = 0; k < chunkBytes; ++k) {
        // k * 7 truncated to a byte gives bytes that are not uniform.
        b.push_back(static_cast<std::uint8_t>(k * 7));
    }
    return b;
}

bool parses(const Bytes& b)
{
    FxbFile f;
    return f.parse(b);
}

fs::path freshDir(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / ("sondrel-fxb-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(FxbFile, RegularBankOf128ProgramsIs52892BytesAndParsesIntoHostOrder)
{
    // 156 + 128 * 412 = 52892.
    const Bytes file = regularBank(std::vector<std::int32_t>(128, 89));
    ASSERT_EQ(file.size(), 52892u);
    FxbFile f;
    ASSERT_TRUE(f.parse(file.data(), file.size()));
    EXPECT_FALSE(f.isChunkBank());
    EXPECT_EQ(f.size(), 52892u);
    EXPECT_EQ(f.fxId(), fourCC("2900"));
    EXPECT_EQ(f.headerWord(kFxbFxMagic), fourCC("FxBk"));
    EXPECT_EQ(f.programCount(), 128);
    EXPECT_EQ(f.headerWord(kFxbFxVersion), 1u);

    // After parsing, header and program words are in host order, so they are read with readHost32
    // rather than big-endian helpers.
    const std::uint8_t* p1 = f.program(1);
    ASSERT_EQ(p1, f.data() + 156 + 412);
    EXPECT_EQ(readHost32(p1 + kFxbFxMagic), fourCC("FxCk"));
    EXPECT_EQ(readHost32s(p1 + kFxbCount), 89);
    EXPECT_EQ(std::memcmp(p1 + kFxbProgramNameAt, "Program 1\0", 10), 0);
    EXPECT_EQ(readHostFloat(p1 + kFxbProgramParamsAt + 4 * 3), 1.03f);
    EXPECT_EQ(f.program(127), f.data() + 156 + 127 * 412);
    EXPECT_EQ(f.chunk(), nullptr);

    // Trailing bytes after the last program are accepted.
    Bytes longer = file;
    longer.resize(53000);
    EXPECT_TRUE(parses(longer));
}

TEST(FxbFile, MalformedFilesAreRefusedAndKeepThePreviousContent)
{
    const Bytes good = regularBank({89, 89});
    const struct {
        const char* what;
        std::function<void(Bytes&)> mutate;
        const char* reason;
    } cases[] = {
        {"100 bytes starting with CcnK", [](Bytes& b) { b.resize(100); },
         "the file is shorter than a bank header (156 bytes)"},
        {"155 bytes", [](Bytes& b) { b.resize(155); },
         "the file is shorter than a bank header (156 bytes)"},
        {"bank chunk magic", [](Bytes& b) { putWord(b, 0, fourCC("CcnX")); },
         "the bank header has the wrong chunk magic"},
        {"version 3", [](Bytes& b) { putWord(b, 12, 3); }, "the bank's format version is above 2"},
        {"fx magic FxCk", [](Bytes& b) { putWord(b, 8, fourCC("FxCk")); },
         "the bank header's fx magic is that of neither a regular nor a chunk bank"},
        {"program chunk magic", [](Bytes& b) { putWord(b, 156 + 412, fourCC("KnCc")); },
         "program 1 is not a program chunk"},
        {"program fx magic", [](Bytes& b) { putWord(b, 156 + 8, fourCC("FPCh")); },
         "program 0 is not a program chunk"},
        {"negative parameter count", [](Bytes& b) { putWord(b, 156 + 24, 0xFFFFFFFF); },
         "program 0 has a negative parameter count"},
        {"huge parameter count", [](Bytes& b) { putWord(b, 156 + 24, 0x40000000); },
         "the parameters of program 0 run past the end of the file"},
        {"parameters end one byte past the data", [](Bytes& b) { b.pop_back(); },
         "the parameters of program 1 run past the end of the file"},
        {"more programs announced than present", [](Bytes& b) { putWord(b, 24, 3); },
         "program 2 runs past the end of the file"},
        {"program header past the data",
         [](Bytes& b) {
             putWord(b, 24, 3);
             b.resize(b.size() + 55);
         },
         "program 2 runs past the end of the file"},
    };
    for (const auto& c : cases) {
        Bytes bad = good;
        c.mutate(bad);
        FxbFile f;
        // Parsing the good file first lets the test see that the failed parse keeps the previous
        // size and program count.
        ASSERT_TRUE(f.parse(good));
        std::string reason;
        EXPECT_FALSE(f.parse(bad, &reason)) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
        EXPECT_EQ(f.size(), good.size()) << c.what;
        EXPECT_EQ(f.programCount(), 2) << c.what;
    }
    // A version below 2 and a count of zero or less are accepted.
    Bytes lowVersion = good;
    // 0xFFFFFFFF is accepted as a version below 2 (it reads as -1), and the negative count
    // 0x80000000 is accepted as well.
    putWord(lowVersion, 12, 0xFFFFFFFF);
    EXPECT_TRUE(parses(lowVersion));
    Bytes noPrograms = good;
    putWord(noPrograms, 24, 0x80000000);
    EXPECT_TRUE(parses(noPrograms));
}

TEST(FxbFile, ChunkBankChunkMustFitAndItsSizeStaysBelowTwoToThe31)
{
    const struct {
        std::uint32_t chunkSize;
        std::size_t chunkBytes;
        bool parses;
    } cases[] = {
        {64, 64, true}, {64, 80, true}, // bytes after the chunk are allowed
        {0, 0, true},   {65, 64, false}, {0x80000000, 64, false}, {0xFFFFFFFF, 64, false},
    };
    for (const auto& c : cases) {
        FxbFile f;
        EXPECT_EQ(f.parse(chunkBank(c.chunkSize, c.chunkBytes)), c.parses)
            << c.chunkSize << " " << c.chunkBytes;
        if (c.parses) {
            EXPECT_TRUE(f.isChunkBank());
            EXPECT_EQ(f.chunkSize(), c.chunkSize);
            EXPECT_EQ(f.chunk(), f.data() + 160);
            EXPECT_EQ(f.program(0), nullptr);
        }
    }
    // No room for the chunk size word.
    for (std::size_t size = 156; size < 160; ++size) {
        Bytes b = chunkBank(0, 0);
        b.resize(size);
        FxbFile f;
        std::string reason;
        EXPECT_FALSE(f.parse(b, &reason)) << size;
        EXPECT_EQ(reason, "the file ends before the chunk size");
    }
    std::string reason;
    // 65 bytes are announced but only 64 are present.
    EXPECT_FALSE(FxbFile().parse(chunkBank(65, 64), &reason));
    EXPECT_EQ(reason, "the chunk runs past the end of the file");
}

TEST(FxbFile, ChunkDataIsNotByteSwapped)
{
    const Bytes file = chunkBank(8, 8);
    FxbFile f;
    ASSERT_TRUE(f.parse(file));
    // The chunk is left in file order, unlike the header words.
    EXPECT_EQ(std::memcmp(f.chunk(), file.data() + 160, 8), 0);
}

TEST(FxbFile, ProgramIsNullWhenTheComputedChunkLeavesTheData)
{
    // Programs are placed by the first one's length: a short second program makes the
    // third computed position run past the end of the file.
    FxbFile f;
    // Program i sits at 156 + i * 412, the length of program 0. The file is 156 + 412 + 56 + 412 =
    // 1036 bytes, so program 1 (568..980) fits but program 2 (980..1392) does not.
    ASSERT_TRUE(f.parse(regularBank({89, 0, 89})));
    EXPECT_NE(f.program(1), nullptr);
    EXPECT_EQ(f.program(2), nullptr);
    EXPECT_EQ(f.program(-1), nullptr);
    EXPECT_EQ(f.program(0x7FFFFFFF), nullptr);

    FxbFile bare;
    ASSERT_TRUE(bare.parse(regularBank({0})));
    // A program with no parameters is 56 bytes at 156; index 1 is past the count of one.
    EXPECT_EQ(bare.program(0), bare.data() + 156);
    EXPECT_EQ(bare.program(1), nullptr);
    EXPECT_EQ(FxbFile().program(0), nullptr);
}

TEST(FxbFile, FileBytesGiveBackTheParsedFile)
{
    // Programs of unequal lengths, and a chunk bank with 8 trailing bytes, must all come back byte
    // for byte.
    for (const Bytes& file :
         {regularBank({89, 89, 89}), regularBank({89, 3, 120, 0}), chunkBank(32, 40)}) {
        FxbFile f;
        ASSERT_TRUE(f.parse(file));
        EXPECT_EQ(f.fileBytes(), file);
    }
}

TEST(FxbFile, CreateChunkBankSavesTheDocumentedBytes)
{
    FxbFile f;
    ASSERT_TRUE(f.createChunkBank(65764));
    EXPECT_TRUE(f.isChunkBank());
    EXPECT_EQ(f.chunkSize(), 65764u);
    f.chunk()[0] = 0xAB;
    f.chunk()[65763] = 0xCD;

    // Expected bytes: CcnK, FBCh, version 2, count 1 at 24, the size 0x000100E4 = 65764 at 156,
    // and the chunk from 160; the fx id and all other bytes are zero.
    Bytes expected(65927, 0);
    std::memcpy(expected.data(), "CcnK\0\0\0\0FBCh\0\0\0\x02", 16);
    std::memcpy(expected.data() + 24, "\0\0\0\x01", 4);
    std::memcpy(expected.data() + 156, "\x00\x01\x00\xE4", 4);
    expected[160] = 0xAB;
    expected[160 + 65763] = 0xCD;
    EXPECT_EQ(f.fileBytes(), expected);

    const fs::path dir = freshDir("save");
    const std::string path = (dir / "out.fxb").string();
    ASSERT_TRUE(f.save(path));
    EXPECT_EQ(readWholeFile(path), expected);
    FxbFile back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.fileBytes(), expected);

    // A size of 2^31 is refused and the previous 65927-byte bank stays.
    EXPECT_FALSE(f.createChunkBank(std::size_t{0x80000000}));
    EXPECT_EQ(f.size(), 65927u);
}

TEST(FxbFile, HeaderWordsAreChangedInPlace)
{
    FxbFile f;
    ASSERT_TRUE(f.createChunkBank(4));
    // The word is set in host order; fileBytes writes it back big-endian, so "Krvn" appears in
    // file order at 16.
    f.setHeaderWord(kFxbFxId, fourCC("Krvn"));
    EXPECT_EQ(f.fxId(), fourCC("Krvn"));
    EXPECT_EQ(std::memcmp(f.fileBytes().data() + 16, "Krvn", 4), 0);
}

TEST(FxbFile, EmptyObjectHasNothingAndCannotBeSaved)
{
    const fs::path dir = freshDir("empty");
    FxbFile f;
    ASSERT_TRUE(f.parse(chunkBank(4, 4)));
    f.clear();
    EXPECT_TRUE(f.empty());
    EXPECT_EQ(f.size(), 0u);
    EXPECT_FALSE(f.isChunkBank());
    EXPECT_EQ(f.chunk(), nullptr);
    EXPECT_EQ(f.fxId(), 0u);
    std::string reason;
    // Saving an empty object fails with this reason and leaves no file.
    EXPECT_FALSE(f.save((dir / "x.fxb").string(), &reason));
    EXPECT_EQ(reason, "cannot write " + (dir / "x.fxb").string() + ": no bank to write");
    EXPECT_FALSE(fs::exists(dir / "x.fxb"));
}

TEST(FxbFile, LoadAndSaveReportFailures)
{
    const fs::path dir = freshDir("fail");
    FxbFile f;
    ASSERT_TRUE(f.parse(chunkBank(4, 4)));
    EXPECT_FALSE(f.load((dir / "missing.fxb").string()));
    // 164 = 156 + 4 + 4: the chunk bank from before survives the failed load.
    EXPECT_EQ(f.size(), 164u);

    writeFileAtomically((dir / "bad.fxb").string(), Bytes(200, 0));
    // 200 zero bytes lack the bank chunk magic, so the load fails and the old bank stays.
    EXPECT_FALSE(f.load((dir / "bad.fxb").string()));
    EXPECT_EQ(f.size(), 164u);

    std::string reason;
    EXPECT_FALSE(f.save((dir / "no-dir" / "x.fxb").string(), &reason));
    // The reason names the missing folder from the path.
    EXPECT_NE(reason.find("no-dir"), std::string::npos);
}
