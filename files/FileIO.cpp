#include "files/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/Failure.h"

namespace sondrel {
namespace {

std::string systemReason()
{
    return std::strerror(errno);
}

class FileCloser {
public:
    explicit FileCloser(int fd) : m_fd(fd) {}
    ~FileCloser()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

} // namespace

std::vector<std::uint8_t> readWholeFile(const std::string& path, std::size_t maxSize)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw Failure(1, systemReason());
    }
    FileCloser closer(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw Failure(1, systemReason());
    }
    if (S_ISDIR(info.st_mode)) {
        throw Failure(1, "is a directory");
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Failure(1, systemReason());
        }
        if (n == 0) {
            break;
        }
        if (static_cast<std::size_t>(n) > maxSize - bytes.size()) {
            throw Failure(2, "the file is too large");
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        throw Failure(1, "cannot create " + path + ": " + systemReason());
    }
    FileCloser closer(fd);
    auto fail = [&](const std::string& reason) {
        ::close(closer.release());
        ::unlink(temp.c_str());
        throw Failure(1, reason);
    };
    // New files get the usual permissions rather than mkstemp's private 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat existing {};
    const mode_t mode =
        ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : (0666 & ~mask);
    if (::fchmod(fd, mode) != 0) {
        fail("cannot write " + path + ": " + systemReason());
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot write " + path + ": " + systemReason());
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        fail("cannot write " + path + ": " + systemReason());
    }
    if (::close(closer.release()) != 0) {
        ::unlink(temp.c_str());
        throw Failure(1, "cannot write " + path + ": " + systemReason());
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string reason = systemReason();
        ::unlink(temp.c_str());
        throw Failure(1, "cannot write " + path + ": " + reason);
    }
}

int writeFileReportingFailure(const std::string& path, std::span<const std::uint8_t> bytes,
                              std::string* reason)
{
    try {
        writeFileAtomically(path, bytes);
        return 0;
    } catch (const Failure& f) {
        if (reason != nullptr) {
            *reason = f.what();
        }
        return 1;
    }
}

} // namespace sondrel
