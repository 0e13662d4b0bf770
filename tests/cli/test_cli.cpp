// End-to-end tests of sondrel-cli: the built tool runs on small files that the
// tests make in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "files/FxbFile.h"
#include "tests/support/CliRunner.h"

using namespace sondrel;
using namespace sondrel::fixtures;
namespace fs = std::filesystem;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SONDREL_CLANG_ASAN
#endif
#endif

// Writes one sample bank in each input kind that info recognises and expects one line per file, in
// argument order, naming the detected kind, layout, counts and bank name, with nothing on stderr.
TEST_F(Cli, InfoTellsEveryInputKind)
{
    const Bank sample = sampleBank();
    const Bytes image = exportedFile(sample, "bin");
    put("a.sdr", nativeFile(sample));
    put("b.syx", exportedFile(sample, "syx"));
    put("c.bin", image);
    put("d.usr", exportedFile(sample, "waveterm-a"));
    // This B .usr file carries its own bank name; the name's single non-ASCII byte comes back in
    // the output as a two-byte UTF-8 sequence.
    put("e.usr", wavetermBFile(image, "Strings \xE9t\xE9"));
    put("f.fxb", exportedFile(sample, "korvane"));
    put("g.fxb", exportedFile(sample, "wave2v-steinberg"));
    // The chunk form of .fxb is checked separately; its line uses the singular "1 program".
    put("h.fxb", wave2VChunkFile(sample, 1, 1));
    const Result r = run({"info", path("a.sdr"), path("b.syx"), path("c.bin"), path("d.usr"),
                          path("e.usr"), path("f.fxb"), path("g.fxb"), path("h.fxb")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Kinds made from the memory image report 87 programs and 20 combiprograms in the 2.3 layout;
    // the regular .fxb reports 128 programs and no combiprograms.
    EXPECT_EQ(
        r.out,
        path("a.sdr") + ": Sondrel bank: 87 programs, 20 combiprograms, bank name \"Sample\"\n" +
            path("b.syx") +
            ": Wave V8 SysEx dump (Wave 2.3): 87 programs, 20 combiprograms, no bank name\n" +
            path("c.bin") +
            ": raw memory image (Wave 2.3): 87 programs, 20 combiprograms, no bank name\n" +
            path("d.usr") +
            ": Waveterm A file (Wave 2.3): 87 programs, 20 combiprograms, no bank name\n" +
            path("e.usr") +
            ": Waveterm B file (Wave 2.3): 87 programs, 20 combiprograms, bank name "
            "\"Strings \xC3\xA9t\xC3\xA9\"\n" +
            path("f.fxb") +
            ": Korvane simulator snapshot (Wave 2.3): 87 programs, 20 combiprograms, no bank "
            "name\n" +
            path("g.fxb") +
            ": Wave 2.V bank (regular): 128 programs, 0 combiprograms, no bank name\n" +
            path("h.fxb") + ": Wave 2.V bank (chunk): 1 program, 0 combiprograms, no bank name\n");
}

// Converts one native file to every output format and compares each result, byte for byte, with
// what the library's own exporter writes for the same bank.
TEST_F(Cli, ConvertWritesEveryFormatAndReadsItBack)
{
    const Bank sample = sampleBank();
    const std::string input = put("sample.sdr", nativeFile(sample));
    // The B .usr format is expected to match the bin export byte for byte.
    const std::vector<std::pair<std::string, Bytes>> formats{
        {"sdr", nativeFile(sample)},
        {"wave2v-steinberg", exportedFile(sample, "wave2v-steinberg")},
        {"wave2v-waldorf", exportedFile(sample, "wave2v-waldorf")},
        {"wave2v-123", exportedFile(sample, "wave2v-123")},
        {"syx", exportedFile(sample, "syx")},
        {"korvane", exportedFile(sample, "korvane")},
        {"waveterm-a", exportedFile(sample, "waveterm-a")},
        {"waveterm-b", exportedFile(sample, "bin")},
        {"bin", exportedFile(sample, "bin")},
    };
    for (const auto& [format, expected] : formats) {
        SCOPED_TRACE(format);
        const std::string output = path("out-" + format);
        const Result r = run({"convert", "--to", format, input, output});
        EXPECT_EQ(r.status, 0);
        // Out and err joined must be empty, so the command prints nothing on either stream.
        EXPECT_EQ(r.out + r.err, "");
        EXPECT_EQ(readWholeFile(output), expected);
    }
    // Each memory-image format reads back into the bank that writes the same file again.
    for (const char* format : {"syx", "korvane", "waveterm-a", "waveterm-b", "bin"}) {
        // Round trip: each converted output is read back and written in its own format again, and
        // the two files must be identical.
        SCOPED_TRACE(format);
        const std::string again = path(std::string("again-") + format);
        EXPECT_EQ(
            run({"convert", "--to", format, path(std::string("out-") + format), again}).status, 0);
        EXPECT_EQ(readWholeFile(again), readWholeFile(path(std::string("out-") + format)));
    }
    // Wave 2.V banks come back with their 128 programs and the names the bank gave them.
    EXPECT_EQ(run({"convert", "--to", "sdr", path("out-wave2v-waldorf"), path("back.sdr")}).status,
              0);
    // The list output is a header line plus one line per program, so 128 programs give 129
    // newlines.
    const Result listed = run({"list", path("back.sdr")});
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 1 + 128);
    // Program 3 keeps a name from the bank; program 127 is checked only up to its name.
    EXPECT_NE(listed.out.find("\n3\tLead\t5\t2\t--\tyes\n"), std::string::npos);
    EXPECT_NE(listed.out.find("\n127\tBasic 2.2\t"), std::string::npos);
    // The 1.2.3 variant is refused by the reader, as the instrument's own files of it are.
    const Result refused = run({"info", path("out-wave2v-123")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "sondrel-cli: " + path("out-wave2v-123") +
                  ": not a Wave 2.V bank that can be read: program 0 is not a Wave 2.V "
                  "program of fx version 1 (code 3)\n");
}

TEST_F(Cli, ImportFailuresNameFileReasonAndCode)
{
    const Bytes image = exportedFile(sampleBank(), "bin");
    Bytes native = nativeFile(sampleBank());
    // Dropping the last byte of a valid native file leaves its final record incomplete.
    native.pop_back();
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // short.fxb is 4 magic bytes plus 96 zeros, 100 bytes in all, under the 156 that its message
    // names; short.usr declares one data byte fewer than an image holds.
    const std::vector<Case> cases{
        {"zeros.bin", Bytes(4000, 0), "not a recognised bank file (code 7)"},
        {"empty.syx", {}, "not a recognised bank file (code 7)"},
        {"three.syx", {0xF0, 0x29, 0x01}, "not a recognised bank file (code 7)"},
        {"short.fxb", asBytes(std::string("CcnK") + std::string(96, '\0')),
         "not a valid FXB bank: the file is shorter than a bank header (156 bytes) (code 3)"},
        {"short.usr", wavetermBFile(image, "", 5119),
         "not a valid Waveterm B file: the file declares 5119 data bytes, fewer than the 5120 of a "
         "memory image (code 5)"},
        {"bad.usr",
         {0x02, 0x00, 0x00, 0x09},
         "not a valid Waveterm A file: a record's data runs past the end of the file (code 6)"},
        {"cut.sdr", native, "the file ends inside a record (code 12)"},
    };
    // Every failing input is converted onto this existing file, which must come through unchanged.
    const std::string existing = put("existing.bin", image);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = put(c.name, c.bytes);
        const Result r = run({"convert", "--to", "bin", input, existing});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // Each error line names the input, then gives the reader's reason ending in its numeric
        // code.
        EXPECT_EQ(r.err, "sondrel-cli: " + input + ": " + c.reason + "\n");
        // The output that was there stays whole; nothing else is left behind.
        EXPECT_EQ(readWholeFile(existing), image);
    }
    // One entry per case input plus existing.bin: no failure leaves a partial or temporary output
    // behind.
    EXPECT_EQ(entries().size(), cases.size() + 1);

    // A missing input fails before any output is made, so x.bin must not exist afterwards.
    const Result missing = run({"convert", "--to", "bin", path("missing.syx"), path("x.bin")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "sondrel-cli: " + path("missing.syx") +
                               ": cannot read: No such file or directory (code 1)\n");
    EXPECT_FALSE(fs::exists(path("x.bin")));

    // When the output folder does not exist, the message still begins with the input's path, then
    // names the output that could not be created.
    const Result unwritable = run({"convert", "--to", "bin", existing, path("no-folder/x.bin")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, "sondrel-cli: " + existing + ": cannot create " +
                                  path("no-folder/x.bin") +
                                  ": No such file or directory (code 1)\n");
}

// A regular Wave 2.V bank announcing one program per 56 bytes, each without parameters:
// refused before a slot is allocated for each, so memory stays near the file's size
// rather than ten times it. Sanitizer runtimes keep freed memory and are not measured.
TEST_F(Cli, ShortWave2VProgramsAreRefusedBeforeTheirSlotsAreAllocated)
{
#if defined(__SANITIZE_ADDRESS__) || defined(SONDREL_CLANG_ASAN)
    GTEST_SKIP() << "peak memory is not meaningful under AddressSanitizer";
#else
    constexpr std::uint32_t kPrograms = 370000; // a 20 MB file
    // The file is all zeros apart from the header words and two magic words per program slot, so
    // every other field of each program stays zero.
    Bytes file(kFxbBankHeaderSize + kPrograms * kFxbProgramParamsAt, 0);
    // Writes big-endian 32-bit words in place at the given byte offsets.
    const auto word = [&](std::size_t at, std::uint32_t v) { writeBE32(file.data() + at, v); };
    word(kFxbChunkMagic, fourCC("CcnK"));
    word(kFxbFxMagic, fourCC("FxBk"));
    word(kFxbFxId, fourCC("2900"));
    // The count announces exactly as many programs as the file has slots.
    word(kFxbCount, kPrograms);
    for (std::size_t at = kFxbBankHeaderSize; at < file.size(); at += kFxbProgramParamsAt) {
        word(at + kFxbChunkMagic, fourCC("CcnK"));
        word(at + kFxbFxMagic, fourCC("FxCk"));
    }
    const std::string input = put("short-programs.fxb", file);
    // info must refuse the file at program 0, the first program it reads.
    const Result r = run({"info", input});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "sondrel-cli: " + input +
                         ": not a Wave 2.V bank that can be read: program 0 has fewer than 89 "
                         "parameters (code 3)\n");
    // RUSAGE_CHILDREN covers every child this test process has waited for, including runs from
    // earlier tests, so the limit bounds the largest of them all.
    rusage children{};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &children), 0);
    // ru_maxrss is in kilobytes on Linux, so the limit is 120 MB, about six times the file's size.
    EXPECT_LT(children.ru_maxrss, 120L * 1024) << "peak kilobytes of the largest run so far";
#endif
}

// Detection goes by content, not by the .bin extension, and --type only picks the layout in which
// the detected content is read.
TEST_F(Cli, ContentDecidesAndTypeChoosesTheLayout)
{
    const std::string sysEx = put("bank.bin", exportedFile(sampleBank(), "syx"));
    // auto and 2.3 give the 2.3 layout's counts; 2.2 reads the same bytes as 100 programs and no
    // combiprograms.
    for (const auto& [type, counts] : std::vector<std::pair<std::string, std::string>>{
             {"auto", "87 programs, 20"}, {"2.2", "100 programs, 0"}, {"2.3", "87 programs, 20"}}) {
        SCOPED_TRACE(type);
        const Result r = run({"info", "--type", type, sysEx});
        EXPECT_EQ(r.out, sysEx + ": Wave V8 SysEx dump (Wave 2." + (type == "2.2" ? "2" : "3") +
                             "): " + counts + " combiprograms, no bank name\n");
    }
    // An all-zero image with one byte set, under a .usr name, is still read as a raw image; auto
    // picks the 2.2 layout for it, and --type in its = form overrides that.
    Bytes raw(kImageSize, 0);
    raw[1] = 0x02;
    const std::string image = put("image.usr", raw);
    EXPECT_EQ(run({"info", image}).out,
              image + ": raw memory image (Wave 2.2): 100 programs, 0 combiprograms, no bank "
                      "name\n");
    EXPECT_EQ(run({"info", "--type=2.3", image}).out,
              image + ": raw memory image (Wave 2.3): 87 programs, 20 combiprograms, no bank "
                      "name\n");
}

// A batch converts every readable input into --out-dir, reports each failure in input order and
// ends with status 1 if any input failed.
TEST_F(Cli, BatchGoesOnPastABadFile)
{
    const Bank sample = sampleBank();
    const std::string a = put("in/a.sdr", nativeFile(sample));
    const std::string bad = put("in/bad.bin", Bytes(10, 0));
    const std::string c = put("in/c.syx", exportedFile(sample, "syx"));
    // other/a.bin has the same stem as in/a.sdr, so both map to out/a.syx; the later input is
    // refused rather than overwriting the earlier output.
    const std::string twin = put("other/a.bin", exportedFile(sample, "bin"));
    fs::create_directories(m_dir / "out");
    const Result r = run({"convert", "--to", "syx", "--out-dir", path("out"), a, bad, c, twin});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "sondrel-cli: " + bad + ": not a recognised bank file (code 7)\n" +
                         "sondrel-cli: " + twin + ": not converted: " + path("out/a.syx") +
                         " was already written for an earlier input\n");
    EXPECT_EQ(readWholeFile(path("out/a.syx")), exportedFile(sample, "syx"));
    EXPECT_EQ(readWholeFile(path("out/c.syx")), exportedFile(sample, "syx"));
    // The listing shows only the two outputs added, with no file for the bad input or the refused
    // twin.
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"in", "in/a.sdr", "in/bad.bin", "in/c.syx", "other",
                                        "other/a.bin", "out", "out/a.syx", "out/c.syx"}));

    // With every input good the status is 0, and the outputs take the format's .usr extension.
    const Result good = run({"convert", "--to", "waveterm-a", "--out-dir", path("out"), a, c});
    EXPECT_EQ(good.status, 0);
    EXPECT_TRUE(fs::exists(path("out/a.usr")) && fs::exists(path("out/c.usr")));

    // A missing --out-dir fails with its own message naming the folder rather than an input.
    const Result noFolder = run({"convert", "--to", "bin", "--out-dir", path("nowhere"), a});
    EXPECT_EQ(noFolder.status, 1);
    EXPECT_EQ(noFolder.err, "sondrel-cli: " + path("nowhere") + ": not a folder\n");
}

// Whatever the order in which threads finish, the messages come in the order of the
// inputs, exactly as one thread prints them; an output name that is a link to another
// output of the batch counts as that output.
TEST_F(Cli, ABatchOnManyThreadsReportsInInputOrder)
{
    const Bytes dump = exportedFile(sampleBank(), "syx");
    std::vector<std::string> inputs;
    std::string expected;
    // Inputs with i % 7 == 3 (3, 10, 17, 24) hold junk, those with i % 7 == 5 (5, 12, 19, 26) are
    // never created, and the rest are valid dumps.
    for (int i = 0; i < 30; ++i) {
        const std::string stem = "in/f" + std::to_string(i);
        if (i % 7 == 3) {
            inputs.push_back(put(stem + ".bin", Bytes(10, 0)));
            expected += "sondrel-cli: " + inputs.back() + ": not a recognised bank file (code 7)\n";
        } else if (i % 7 == 5) {
            inputs.push_back(path(stem + ".syx"));
            expected += "sondrel-cli: " + inputs.back() +
                        ": cannot read: No such file or directory (code 1)\n";
        } else {
            inputs.push_back(put(stem + ".syx", dump));
        }
        // The link made below turns out/f1.sdr and out/f2.sdr into one file, so f2 is refused as a
        // second writer of it.
        if (i == 2) {
            // out/f1.sdr, the output of the input before, leads to out/f2.sdr.
            expected += "sondrel-cli: " + inputs.back() + ": not converted: " + path("out/f2.sdr") +
                        " was already written for an earlier input\n";
        }
        // After f20, an extra input named f0 in another folder clashes with out/f0.sdr, and its
        // message sits at that point in input order.
        if (i == 20) {
            inputs.push_back(put("other/f0.syx", dump));
            expected += "sondrel-cli: " + inputs.back() + ": not converted: " + path("out/f0.sdr") +
                        " was already written for an earlier input\n";
        }
    }
    // inputs[2], appended again at the very end, is refused for the same reason, after every other
    // message.
    expected += "sondrel-cli: " + inputs[2] + ": not converted: " + path("out/f2.sdr") +
                " was already written for an earlier input\n";
    inputs.push_back(inputs[2]);
    // One thread and eight threads must produce the same messages and the same files.
    for (const char* jobs : {"1", "8"}) {
        SCOPED_TRACE(jobs);
        fs::remove_all(m_dir / "out");
        fs::create_directories(m_dir / "out");
        // Each round starts from a fresh out folder: out/f2.sdr begins with three bytes of old
        // content, and out/f1.sdr is a relative link to it.
        put("out/f2.sdr", Bytes{'o', 'l', 'd'});
        fs::create_symlink("f2.sdr", m_dir / "out" / "f1.sdr");
        std::vector<std::string> args{"convert", "--jobs",    jobs,       "--to",
                                      "sdr",     "--out-dir", path("out")};
        args.insert(args.end(), inputs.begin(), inputs.end());
        const Result r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, expected);
        // Written once, through the link.
        EXPECT_EQ(readWholeFile(path("out/f2.sdr")), readWholeFile(path("out/f0.sdr")));
        EXPECT_EQ(readWholeFile(path("out/f29.sdr")), readWholeFile(path("out/f0.sdr")));
    }
}

// Both inputs are readable, so the name clash is the only failure, and it alone gives status 1.
TEST_F(Cli, ADuplicateOutputNameAloneFailsTheBatch)
{
    const std::string first = put("in/a.sdr", nativeFile(sampleBank()));
    const std::string twin = put("other/a.sdr", nativeFile(Bank(3, 0)));
    fs::create_directories(m_dir / "out");
    const Result r = run({"convert", "--to", "bin", "--out-dir", path("out"), first, twin});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "sondrel-cli: " + twin + ": not converted: " + path("out/a.bin") +
                         " was already written for an earlier input\n");
    // out/a.bin keeps the first input's bank, not the small bank from the twin.
    EXPECT_EQ(readWholeFile(path("out/a.bin")), exportedFile(sampleBank(), "bin"));
}

TEST_F(Cli, UsageErrorsExitWithTwo)
{
    const std::string file = put("a.bin", exportedFile(sampleBank(), "bin"));
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Misspelled commands, options, formats and types get the closest valid suggestion; --jobs
    // accepts 1 to 256; every message ends by pointing to the relevant help.
    const std::vector<Case> cases{
        {{}, "sondrel-cli: no command given\nTry 'sondrel-cli --help'.\n"},
        {{"lst", file},
         "sondrel-cli: unknown command 'lst' (did you mean 'list'?)\nTry 'sondrel-cli --help'.\n"},
        {{"conv"},
         "sondrel-cli: unknown command 'conv' (did you mean 'convert'?)\n"
         "Try 'sondrel-cli --help'.\n"},
        {{"list", "--jsn", file},
         "sondrel-cli: list: unknown option '--jsn' (did you mean "
         "'--json'?)\nTry 'sondrel-cli list --help'.\n"},
        {{"list", file, file},
         "sondrel-cli: list: list needs exactly one FILE\nTry 'sondrel-cli list --help'.\n"},
        {{"convert", file, "out"},
         "sondrel-cli: convert: convert needs --to FORMAT\nTry 'sondrel-cli convert --help'.\n"},
        {{"convert", "--to", "sysx", file, "out"},
         "sondrel-cli: convert: unknown format 'sysx' (did you mean 'syx'?)\n"
         "Try 'sondrel-cli convert --help'.\n"},
        {{"convert", "--to", "syx", file},
         "sondrel-cli: convert: convert needs an INPUT and an OUTPUT (or --out-dir DIR and "
         "INPUTs)\nTry 'sondrel-cli convert --help'.\n"},
        {{"convert", "--to"},
         "sondrel-cli: convert: option '--to' needs a FORMAT\n"
         "Try 'sondrel-cli convert --help'.\n"},
        {{"convert", "--jobs", "0", "--to", "syx", "--out-dir", ".", file},
         "sondrel-cli: convert: --jobs needs a whole number from 1 to 256, not '0'\n"
         "Try 'sondrel-cli convert --help'.\n"},
        {{"info", "--type", "2.5", file},
         "sondrel-cli: info: unknown type '2.5': use auto, 2.2 or 2.3 (did you mean '2.2'?)\n"
         "Try 'sondrel-cli info --help'.\n"},
        {{"show", file, "x1"},
         "sondrel-cli: show: INDEX must be a record number from 0 up, not "
         "'x1'\nTry 'sondrel-cli show --help'.\n"},
        {{"show", "--combi=yes", file, "1"},
         "sondrel-cli: show: option '--combi' takes no value\nTry 'sondrel-cli show --help'.\n"},
        {{"info", "-x", file},
         "sondrel-cli: info: unknown option '-x'\nTry 'sondrel-cli info --help'.\n"},
        {{"formats", "extra"},
         "sondrel-cli: formats: formats takes no operands\nTry 'sondrel-cli formats --help'.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const Result r = run(c.args);
        // Usage errors exit with 2, unlike the 1 of a failed file, and print nothing on stdout.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    // No usage error creates a file, so only a.bin is in the folder.
    EXPECT_EQ(entries(), std::vector<std::string>{"a.bin"});
}

TEST_F(Cli, HelpForTheToolAndEveryCommand)
{
    const Result tool = run({"--help"});
    EXPECT_EQ(tool.status, 0);
    EXPECT_TRUE(tool.out.starts_with("Usage: sondrel-cli COMMAND"));
    for (const char* command : {"formats", "info", "list", "show", "convert", "find", "dupes"}) {
        SCOPED_TRACE(command);
        const Result help = run({command, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_TRUE(help.out.starts_with(std::string("Usage: sondrel-cli ") + command));
        // The tool's help must list each command on its own line, indented by two spaces and
        // followed by a space.
        EXPECT_NE(tool.out.find(std::string("\n  ") + command + " "), std::string::npos);
        // help COMMAND prints exactly what COMMAND --help prints.
        EXPECT_EQ(run({"help", command}).out, help.out);
    }
}

TEST_F(Cli, FormatsListsTheNativeFileThenTheExportOrder)
{
    const Result r = run({"formats"});
    EXPECT_EQ(r.status, 0);
    // Names and extensions are each padded to a fixed column; the native file comes first, then
    // the export order.
    EXPECT_EQ(r.out, "sdr               .sdr  Sondrel bank (the native file)\n"
                     "wave2v-steinberg  .fxb  Waldorf Wave 2.V .FXB files (Steinberg)\n"
                     "wave2v-waldorf    .fxb  Waldorf Wave 2.V .FXB files (Waldorf)\n"
                     "wave2v-123        .fxb  Waldorf Wave 2.V >= V1.2.3 .FXB files (Waldorf)\n"
                     "syx               .syx  Wave V8 SysEx files\n"
                     "korvane           .fxb  Korvane .FXB files\n"
                     "waveterm-a        .usr  Waveterm A .USR files\n"
                     "waveterm-b        .usr  Waveterm B .USR files\n"
                     "bin               .bin  Binary files\n");
}

TEST_F(Cli, OutputThatCannotBeWrittenFailsTheCommand)
{
    // /dev/full can be opened, but every write to it fails with no space left.
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    const std::string err = path(".stderr");
    // The shell sends stdout to /dev/full and stderr to a file in the test folder; std::system
    // returns a wait status, which is decoded below.
    const int raw =
        std::system((std::string(SONDREL_CLI_PATH) + " formats >/dev/full 2>" + err).c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    // The failed write to stdout must be noticed and reported with the system's error text, and it
    // turns the exit status into 1.
    EXPECT_EQ(slurp(err),
              "sondrel-cli: cannot write to standard output: No space left on device\n");
}

TEST_F(Cli, ShowWritesTheListingsByteForByte)
{
    Bank bank = listingExampleBank();
    bank.program(6).setName("Caf\xE9");
    const std::string file = put("example.sdr", nativeFile(bank));

    // Record numbers start at 0; each listing is compared whole and by size, so any changed line
    // ending or padding fails.
    const Result program = run({"show", file, "5"});
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(program.out, kProgramListingExample);
    EXPECT_EQ(program.out.size(), 624u);

    const Result combi = run({"show", "--combi", file, "3"});
    EXPECT_EQ(combi.status, 0);
    EXPECT_EQ(combi.out, kCombiListingExample);
    EXPECT_EQ(combi.out.size(), 225u);

    // The listing keeps the name's own single byte; the lists print UTF-8.
    EXPECT_TRUE(run({"show", file, "6"}).out.starts_with("PROG:6 \"Caf\xE9\"\r\n"));
    EXPECT_NE(run({"list", file}).out.find("\n6\tCaf\xC3\xA9\t"), std::string::npos);

    // Combiprograms are numbered 0 to 19 in a bank of 20, so 20 is one past the end, giving status
    // 1 and the count in the message.
    const Result beyond = run({"show", "--combi", file, "20"});
    EXPECT_EQ(beyond.status, 1);
    EXPECT_EQ(beyond.out, "");
    EXPECT_EQ(beyond.err,
              "sondrel-cli: " + file + ": there is no combiprogram 20 (the bank holds 20)\n");
}

TEST_F(Cli, ListCellsAsTheViewsShowThem)
{
    // The bank has 101 programs and 2 combiprograms; program 100 gets three-digit values and a tab
    // in its name.
    Bank bank(101, 2);
    Program& wide = bank.program(100);
    wide.setName("Tab\there");
    wide.global[kWavetable] = 123;
    wide.global[kKeyboardSplit] = 123;
    wide.global[kTruePpg] = 0;
    bank.program(1).isWave2V = true;
    bank.program(2).global[kKeyboardSplit] = 7;
    bank.combi(1).setName("Pad");
    bank.combi(1).bank = {3, 12, 0, 7, 100, 9, 10, 1};
    bank.combi(1).groups[0].bk = 2;
    bank.combi(1).groups[1].bk = 5;
    const std::string file = put("wide.sdr", nativeFile(bank));

    const Result programs = run({"list", file});
    EXPECT_EQ(programs.status, 0);
    // Split is shown with two digits, or as "--" for a program whose isWave2V is set; the last
    // column reads yes or no.
    EXPECT_TRUE(programs.out.starts_with("#\tName\tWavetable\tKbdMode\tSplit\tTruePPG\n"
                                         "0\tBasic\t0\t0\t00\tyes\n"
                                         "1\tBasic\t0\t0\t--\tyes\n"
                                         "2\tBasic\t0\t0\t07\tyes\n"));
    // A tab in a name becomes ? in list output, while show keeps it as a tab; 123 is printed whole
    // in both numeric columns.
    EXPECT_TRUE(
        programs.out.ends_with("\n99\tBasic\t0\t0\t00\tyes\n100\tTab?here\t123\t0\t123\tno\n"));

    const Result combis = run({"list", "--combis", file});
    // Each bank cell is its number right-aligned in three characters followed by "a", so 100
    // widens its cell; the Bank A and Bank B columns come from the two groups' bk fields.
    EXPECT_EQ(combis.out, "#\tName\tBanks\tBank A\tBank B\n"
                          "0\t\t 0a  0a  0a  0a  0a  0a  0a  0a\t0\t0\n"
                          "1\tPad\t 3a 12a  0a  7a 100a  9a 10a  1a\t2\t5\n");

    const Result hundred = run({"show", file, "100"});
    // show writes CRLF line ends and leaves the name's tab unchanged.
    EXPECT_TRUE(hundred.out.starts_with("PROG:100 \"Tab\there\"\r\n\r\n"
                                        "PROG:100WAVETABLE:123 DTF:0 KEYB-SPLIT:123\r\n"
                                        "KEYB:0 TTUNE:440 CASS:0  PPG-WAVE 2.2 V4\r\n"));
}

TEST_F(Cli, JsonHoldsEveryFieldOfEveryRecord)
{
    Bank bank(1, 1);
    bank.setName("Caf\xE9 \"1\"");
    Program& p = bank.program(0);
    p.setName("Tab\there");
    // Global k holds k, so the expected JSON lists 0 to 27; group A holds 1 throughout and group B
    // holds -k.
    for (std::size_t k = 0; k < p.global.size(); ++k) {
        p.global[k] = static_cast<std::int32_t>(k);
    }
    for (std::size_t k = 0; k < p.group[1].size(); ++k) {
        p.group[0][k] = 1;
        p.group[1][k] = -static_cast<std::int32_t>(k);
    }
    Combiprogram& c = bank.combi(0);
    c.used = 1;
    c.bank = {1, 2, 3, 4, 5, 6, 7, 8};
    c.kbm = 130;
    c.leadByte = 9;
    c.multi = 1;
    c.groups[0] = {2, 1, {36, 48, 60, 0, 0, 0, 1}};
    c.groups[1] = {5, 3, {12, 24, 0, 0, 0, 0, 2}};
    const std::string file = put("tiny.sdr", nativeFile(bank));

    std::string global;
    std::string groupA;
    std::string groupB;
    // Globals are compared over 28 values and each group over 57, the sizes the filled arrays must
    // have for the text to match.
    for (int k = 0; k < 57; ++k) {
        if (k < 28) {
            global += (k ? ", " : "") + std::to_string(k);
        }
        groupA += k ? ", 1" : "1";
        groupB += (k ? ", " : "") + std::to_string(-k);
    }
    const Result r = run({"list", "--json", file});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "{\n"
                     "  \"name\": \"Caf\xC3\xA9 \\\"1\\\"\",\n"
                     "  \"isWave2V\": false,\n"
                     "  \"programs\": [\n"
                     "    {\"number\": 0, \"name\": \"Tab\\u0009here\", \"isWave2V\": false, "
                     "\"global\": [" +
                         global + "], \"groups\": [[" + groupA + "], [" + groupB +
                         "]]}\n"
                         "  ],\n"
                         "  \"combiprograms\": [\n"
                         "    {\"number\": 0, \"name\": \"\", \"used\": 1, \"bank\": [1, 2, 3, 4, "
                         "5, 6, 7, 8], \"kbm\": 130, \"leadByte\": 9, \"multi\": 1, \"groups\": "
                         "[{\"bk\": 2, \"det\": 1, \"spl\": [36, 48, 60, 0, 0, 0, 1]}, {\"bk\": 5, "
                         "\"det\": 3, \"spl\": [12, 24, 0, 0, 0, 0, 2]}]}\n"
                         "  ]\n"
                         "}\n");

    // A bank with no records still prints every key, with empty arrays.
    const std::string empty = put("empty.sdr", nativeFile(Bank(0, 0)));
    EXPECT_EQ(run({"list", "--json", empty}).out,
              "{\n  \"name\": \"\",\n  \"isWave2V\": false,\n  \"programs\": [],\n"
              "  \"combiprograms\": []\n}\n");
}
