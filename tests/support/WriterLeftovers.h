// What the safe writer leaves in a folder, for the tests that stop or refuse writes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace sondrel::fixtures {

// The file itself, not what a link points to; all zero when there is nothing.
inline struct stat lstatOf(const std::filesystem::path& path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

// The names under a folder that look like a writer's temporary file.
inline std::vector<std::string> leftovers(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".sondrel-") != std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

} // namespace sondrel::fixtures
