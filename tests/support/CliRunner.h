// Runs the built sondrel-cli on files that a test makes in a temporary folder of its
// own: the fixture of the command-line tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "files/FileIO.h"
#include "tests/support/BankFixtures.h"

namespace sondrel::fixtures {

// status is the command's exit code, or -1 when the process did not end by exiting; out and err
// hold everything it wrote to stdout and stderr.
struct Result {
    int status;
    std::string out;
    std::string err;
};

// Wraps an argument in single quotes for the shell and turns each quote inside it into '\''
// (close, escaped quote, reopen), so it's becomes 'it'\''s' and reaches the program unchanged.
inline std::string quoted(const std::string& arg)
{
    std::string q = "'";
    for (const char c : arg) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

inline std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline Bytes asBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name joins the process id and the test's name, so tests in parallel processes
        // never share a folder; anything left under that name by an earlier run is removed first.
        m_dir = std::filesystem::temp_directory_path() /
                ("sondrel-cli-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    std::string put(const std::string& name, const Bytes& bytes) const
    {
        // Creates the parent folders first, so a name may include subfolders.
        std::filesystem::create_directories((m_dir / name).parent_path());
        writeFileAtomically(path(name), bytes);
        return path(name);
    }

    Result run(const std::vector<std::string>& args) const
    {
        std::string command = SONDREL_CLI_PATH;
        for (const std::string& arg : args) {
            command += " " + quoted(arg);
        }
        const std::string out = path(".stdout");
        const std::string err = path(".stderr");
        // The shell redirects output into files inside the test folder, and stdin comes from
        // /dev/null, so a command that reads input sees end of file at once.
        const int raw = std::system((command + " >" + out + " 2>" + err + " </dev/null").c_str());
        Result result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
        // The capture files are removed so that entries() lists only what the command itself left.
        std::filesystem::remove(out);
        std::filesystem::remove(err);
        return result;
    }

    // Everything in the folder but the named files, to see what a command left behind.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir)) {
            names.push_back(std::filesystem::relative(entry.path(), m_dir).string());
        }
        // Sorted, so a test can compare the list with a fixed expected one whatever order the
        // directory walk gives.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path m_dir;
};

} // namespace sondrel::fixtures
