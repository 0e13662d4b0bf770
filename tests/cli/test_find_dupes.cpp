// sondrel-cli find and dupes over several files: what matches, what counts as the
// same sound, the order of the lines and the exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/CliRunner.h"

using namespace sondrel;
using namespace sondrel::fixtures;

namespace {

Program named(const char* name, int wavetable)
{
    Program p;
    p.setName(name);
    p.global[kWavetable] = wavetable;
    return p;
}

Bank bankOf(const std::vector<Program>& programs, int combis = 0)
{
    Bank bank(static_cast<int>(programs.size()), combis);
    for (std::size_t k = 0; k < programs.size(); ++k) {
        bank.program(static_cast<int>(k)) = programs[k];
    }
    return bank;
}

} // namespace

TEST_F(Cli, FindMatchesPartsOfNamesIgnoringLatin1Case)
{
    Bank bank = bankOf({named("Warm STRINGS", 1), named("\xC4rger Pad", 2), named("a\xD7z", 3),
                        named("strings soft", 4), named("Tab\there", 5), named("Euro \x80", 6),
                        named("Caf\xE9", 7)},
                       2);
    bank.combi(1).setName("Pad");
    const std::string a = put("a.sdr", nativeFile(bank));
    struct Case {
        std::vector<std::string> args;
        std::string out;
        int status;
    };
    const std::vector<Case> cases{
        {{"strings"}, a + "\t0\tWarm STRINGS\n" + a + "\t3\tstrings soft\n", 0},
        // Ä (U+00C4) and ä (U+00E4) are one letter; the name prints as list prints it.
        {{"\xC3\xA4RGER"}, a + "\t1\t\xC3\x84rger Pad\n", 0},
        {{"\xC3\x84rger"}, a + "\t1\t\xC3\x84rger Pad\n", 0},
        {{"CAF\xC3\x89"}, a + "\t6\tCaf\xC3\xA9\n", 0},
        // × is no capital: it does not match ÷, its neighbour 0x20 higher.
        {{"A\xC3\x97Z"}, a + "\t2\ta\xC3\x97z\n", 0},
        {{"a\xC3\xB7z"}, "", 1},
        // € is not Latin-1 (though 0x80 is its code in Windows-1252); a lone Latin-1
        // byte is no UTF-8.
        {{"\xE2\x82\xAC"}, "", 1},
        {{"caf\xE9"}, "", 1},
        {{"here"}, a + "\t4\tTab?here\n", 0},
        {{"brass"}, "", 1},
        {{"--combis", "PAD"}, a + "\t1\tPad\n", 0},
        {{"--combis", ""}, a + "\t0\t\n" + a + "\t1\tPad\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::vector<std::string> args{"find"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(a);
        const Result r = run(args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(Cli, FindSearchesEveryFileInOrderPastOneThatCannotBeRead)
{
    const std::string a = put("a.sdr", nativeFile(bankOf({named("Brass", 1), named("Bell", 2)})));
    const std::string syx = put("b.syx", exportedFile(sampleBank(), "syx"));
    const std::string bad = put("bad.bin", Bytes(10, 0));

    const Result every = run({"find", "", a, syx});
    EXPECT_EQ(every.status, 0);
    EXPECT_TRUE(every.out.starts_with(a + "\t0\tBrass\n" + a + "\t1\tBell\n" + syx +
                                      "\t0\tPPG Program 000\n"));
    EXPECT_TRUE(every.out.ends_with(syx + "\t86\tPPG Program 086\n"));
    EXPECT_EQ(std::count(every.out.begin(), every.out.end(), '\n'), 2 + 87);

    // A file name keeps its line as in messages; a record's name as in list.
    const std::string tab = put("tab\there.sdr", nativeFile(bankOf({named("Tab\there", 1)})));
    EXPECT_EQ(run({"find", "here", tab}).out, path("tab?here.sdr") + "\t0\tTab?here\n");

    const Result r = run({"find", "--type", "2.2", "B", a, bad, syx, path("missing.syx")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, a + "\t0\tBrass\n" + a + "\t1\tBell\n");
    EXPECT_EQ(r.err, "sondrel-cli: " + bad + ": not a recognised bank file (code 7)\n" +
                         "sondrel-cli: " + path("missing.syx") +
                         ": cannot read: No such file or directory (code 1)\n");
    // Read as Wave 2.2, the dump has 100 programs.
    EXPECT_EQ(run({"find", "--type", "2.2", "program 099", syx}).out,
              syx + "\t99\tPPG Program 099\n");

    // Output that cannot be written is trouble, not "no match".
    if (std::filesystem::exists("/dev/full")) {
        const int raw = std::system(
            (std::string(SONDREL_CLI_PATH) + " find '' " + quoted(a) + " >/dev/full 2>/dev/null")
                .c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << raw;
    }

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"find", "text"}, {"find", "--type", "2.4", "a", a}}) {
        const Result usage = run(args);
        EXPECT_EQ(usage.status, 2);
        EXPECT_EQ(usage.out, "");
        EXPECT_TRUE(usage.err.ends_with("Try 'sondrel-cli find --help'.\n")) << usage.err;
    }
}

TEST_F(Cli, DupesGroupsEqualSoundsAcrossFilesWhateverTheirNames)
{
    Program changed = named("Gamma", 3);
    changed.group[1][kGroupValueCount - 1] += 1;
    Program fromWave2V = named("Delta", 2);
    fromWave2V.isWave2V = true;
    const std::string x =
        put("x.sdr", nativeFile(bankOf({named("Alpha", 1), named("Beta", 2), named("Alpha copy", 1),
                                        named("Gamma", 3)})));
    const std::string y = put(
        "y.sdr", nativeFile(bankOf({fromWave2V, changed, named("Beta again", 2), named("Z", 9)})));

    const Result r = run({"dupes", x, y});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Groups in the order of their first record, though the second one starts before
    // the first one ends.
    EXPECT_EQ(r.out, x + "\t0\tAlpha\n" + x + "\t2\tAlpha copy\n" + "\n" + x + "\t1\tBeta\n" + y +
                         "\t0\tDelta\n" + y + "\t2\tBeta again\n");

    const std::string bad = put("bad.bin", Bytes(10, 0));
    const Result failed = run({"dupes", x, bad, y});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, r.out);
    EXPECT_EQ(failed.err, "sondrel-cli: " + bad + ": not a recognised bank file (code 7)\n");

    const std::string z = put("z.sdr", nativeFile(bankOf({named("Gamma", 3), changed})));
    const Result none = run({"dupes", z});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out + none.err, "");
    EXPECT_EQ(run({"dupes"}).status, 2);
}

TEST_F(Cli, DupesCountsEveryValueButTheName)
{
    // A base program, a renamed copy and one variant per value that differs in that value
    // only: only the copy is a duplicate.
    const Program base = named("Base", 1);
    std::vector<Program> programs{base};
    for (std::size_t k = 0; k < kGlobalCount; ++k) {
        programs.push_back(base);
        programs.back().global[k] += 1;
    }
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        for (std::size_t k = 0; k < kGroupValueCount; ++k) {
            programs.push_back(base);
            programs.back().group[g][k] -= 1;
        }
    }
    programs.push_back(named("Renamed", 1));
    Bank bank = bankOf(programs, 4);
    bank.combi(0).setName("C");
    bank.combi(0).groups[1].spl[6] = 7;
    bank.combi(1).groups[1].spl[6] = 7;
    bank.combi(2).used = 1;
    bank.combi(3).leadByte = 1;
    const std::string file = put("all.sdr", nativeFile(bank));

    const Result programsOut = run({"dupes", file});
    EXPECT_EQ(programsOut.status, 0);
    EXPECT_EQ(programsOut.out, file + "\t0\tBase\n" + file + "\t" +
                                   std::to_string(programs.size() - 1) + "\tRenamed\n");

    const Result combis = run({"dupes", "--combis", file});
    EXPECT_EQ(combis.status, 0);
    EXPECT_EQ(combis.out, file + "\t0\tC\n" + file + "\t1\t\n");
}

TEST_F(Cli, DupesFindsTheSameBankInAnotherFormat)
{
    // A Wave 2.3 image keeps every value of these programs; only the names are lost.
    Bank bank = bankOf({named("Alpha", 1), named("Beta", 2)}, 1);
    bank.combi(0).used = 1;
    const std::string sdr = put("a.sdr", nativeFile(bank));
    const std::string syx = put("a.syx", exportedFile(bank, "syx"));
    const Result r = run({"dupes", "--type", "2.3", sdr, syx});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with(sdr + "\t0\tAlpha\n" + syx + "\t0\tPPG Program 000\n\n" + sdr +
                                  "\t1\tBeta\n" + syx + "\t1\tPPG Program 001\n"))
        << r.out;
}
