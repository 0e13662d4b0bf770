#include "files/FileIO.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "model/Failure.h"

namespace sondrel {
namespace {

constexpr std::size_t kReadChunk = 65536;
// A single write(2) moves at most this much; larger buffers are written in a loop.
constexpr std::size_t kWriteChunk = std::size_t{1} << 30;
// The kernel follows at most 40 links in one name.
constexpr int kMaxLinks = 40;
constexpr std::string_view kTemporaryMark = ".sondrel-";
constexpr std::size_t kRandomLength = 6;
constexpr int kNameAttempts = 100;

std::string systemReason(int error)
{
    return std::strerror(error);
}

Failure cannot(const char* verb, const std::string& path, const std::string& reason)
{
    return Failure(1, std::string(verb) + " " + path + ": " + reason);
}

// An open file descriptor, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    void reset(int fd)
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = fd;
    }
    Descriptor(Descriptor&& other) noexcept : m_fd(other.release()) {}
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // 0, or the errno of a failed close (a delayed write error shows up here).
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int m_fd;
};

bool clearNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// "a named pipe" for the kinds of files that are not regular files.
const char* kindText(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFDIR:
        return "a folder";
    case S_IFIFO:
        return "a named pipe";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    case S_IFSOCK:
        return "a socket";
    default:
        return "not a regular file";
    }
}

// Reads to the end onto the back of bytes: code 1 when a read fails, code 2 when more
// than `limit` bytes come. Returns how many came.
std::size_t appendAll(int fd, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    std::array<std::uint8_t, kReadChunk> chunk;
    std::size_t added = 0;
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Failure(1, systemReason(errno));
        }
        if (n == 0) {
            return added;
        }
        if (static_cast<std::size_t>(n) > limit - added) {
            throw Failure(2, "the file is too large");
        }
        added += static_cast<std::size_t>(n);
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + n);
    }
}

// 0, or the errno of the write that failed.
int writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.data() + done, std::min(bytes.size() - done, kWriteChunk));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return EIO;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The temporary files of the writes in progress, in static storage so that a signal
// handler can remove them with nothing but unlinkat. A slot is armed only while its
// name and folder are complete; `creating` is set while its file may be coming into
// being under that name, by the thread `owner`.
enum SlotState : int { kSlotFree, kSlotFilling, kSlotArmed };

struct PendingSlot {
    std::atomic<int> state{kSlotFree};
    std::atomic<int> creating{0};
    std::atomic<pid_t> owner{0};
    int folder = -1;
    std::array<char, NAME_MAX + 1> name{};
};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free flags");
static_assert(std::atomic<pid_t>::is_always_lock_free, "the signal handler needs lock-free flags");
// One slot per write in progress; a write without a free slot goes on unguarded.
std::array<PendingSlot, kGuardedWrites> g_pending;
// Set when a termination signal begins removing the temporary files: from then on no
// write creates one.
std::atomic<bool> g_ending{false};

constexpr int kSettleSteps = 2000;
constexpr long kSettleStepNs = 1000000;

pid_t currentThread()
{
    static thread_local const auto id = static_cast<pid_t>(::syscall(SYS_gettid));
    return id;
}

// Other threads may be writing at the same moment: each one that is creating its
// temporary file right now is given the moment it needs (up to two seconds), so that
// no name is created again after it was removed. The handler's own thread, stopped
// in its write, cannot finish one.
extern "C" void removePendingAndEnd(int signalNumber)
{
    g_ending.store(true);
    const auto self = static_cast<pid_t>(::syscall(SYS_gettid));
    for (int step = 0; step < kSettleSteps; ++step) {
        bool settling = false;
        for (const PendingSlot& slot : g_pending) {
            settling = settling || (slot.creating.load() != 0 && slot.owner.load() != self);
        }
        if (!settling) {
            break;
        }
        const timespec pause{0, kSettleStepNs};
        ::nanosleep(&pause, nullptr);
    }
    for (PendingSlot& slot : g_pending) {
        if (slot.state.load() == kSlotArmed) {
            ::unlinkat(slot.folder, slot.name.data(), 0);
        }
    }
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

// A thread that would create a temporary file while the process is ending waits for
// the end instead.
[[noreturn]] void awaitTheEnd()
{
    for (;;) {
        ::pause();
    }
}

// The longest name the folder takes.
std::size_t nameLimit(int folder)
{
    const long limit = ::fpathconf(folder, _PC_NAME_MAX);
    return limit > 0 ? std::min<std::size_t>(static_cast<std::size_t>(limit), NAME_MAX)
                     : std::size_t{NAME_MAX};
}

// The temporary file of one write: ".NAME.sondrel-XXXXXX" next to the target, created
// and removed relative to the open folder, so that a folder renamed meanwhile still
// loses it. Removed on destruction unless it was renamed over the target.
class TemporaryFile {
public:
    TemporaryFile(int folder, const std::string& target, mode_t mode, std::size_t maxName)
        : m_folder(folder)
    {
        for (PendingSlot& slot : g_pending) {
            int expected = kSlotFree;
            if (slot.state.compare_exchange_strong(expected, kSlotFilling)) {
                m_slot = &slot;
                m_slot->owner.store(currentThread());
                break;
            }
        }
        static thread_local std::mt19937 random(std::random_device{}());
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            m_name = temporaryName(target, maxName, random);
            arm();
            m_fd.reset(::openat(m_folder, m_name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode));
            const int error = errno;
            if (m_slot != nullptr) {
                m_slot->creating.store(0);
            }
            if (m_fd.isOpen()) {
                m_created = true;
                return;
            }
            disarm();
            if (error != EEXIST) {
                release();
                m_error = error;
                return;
            }
        }
        release();
        m_error = EEXIST;
    }
    ~TemporaryFile()
    {
        if (m_created && !m_kept) {
            m_fd.close();
            ::unlinkat(m_folder, m_name.c_str(), 0);
        }
        release();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] bool isOpen() const { return m_fd.isOpen(); }
    // Why it could not be created.
    [[nodiscard]] int error() const { return m_error; }
    [[nodiscard]] int fd() const { return m_fd.get(); }
    int close() { return m_fd.close(); }

    // 0, or the errno of the failed rename; afterwards the temporary name is gone.
    int renameTo(const std::string& target)
    {
        if (::renameat(m_folder, m_name.c_str(), m_folder, target.c_str()) != 0) {
            return errno;
        }
        disarm();
        m_kept = true;
        return 0;
    }

private:
    // The target's name shortened to fit the folder's name limit, never cut inside
    // a UTF-8 sequence, with the mark and a random part.
    static std::string temporaryName(const std::string& target, std::size_t maxName,
                                     std::mt19937& random)
    {
        static constexpr char kLetters[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        const std::size_t overhead = 1 + kTemporaryMark.size() + kRandomLength;
        std::size_t keep = std::min(target.size(), maxName > overhead ? maxName - overhead : 0);
        while (keep > 0 && keep < target.size() &&
               (static_cast<unsigned char>(target[keep]) & 0xC0) == 0x80) {
            --keep;
        }
        std::string name(1, '.');
        name.append(target, 0, keep).append(kTemporaryMark);
        std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
        for (std::size_t i = 0; i < kRandomLength; ++i) {
            name += kLetters[pick(random)];
        }
        return name;
    }

    // Arms the slot for the name about to be created, unless the process is ending.
    void arm()
    {
        if (m_slot != nullptr) {
            m_slot->folder = m_folder;
            std::memcpy(m_slot->name.data(), m_name.c_str(), m_name.size() + 1);
            m_slot->state.store(kSlotArmed);
            m_slot->creating.store(1);
        }
        if (g_ending.load()) {
            if (m_slot != nullptr) {
                m_slot->creating.store(0);
            }
            awaitTheEnd();
        }
    }
    void disarm()
    {
        if (m_slot != nullptr) {
            m_slot->state.store(kSlotFilling);
        }
    }
    void release()
    {
        if (m_slot != nullptr) {
            m_slot->state.store(kSlotFree);
            m_slot = nullptr;
        }
    }

    int m_folder;
    PendingSlot* m_slot = nullptr;
    std::string m_name;
    Descriptor m_fd;
    bool m_created = false;
    bool m_kept = false;
    int m_error = 0;
};

struct Place {
    std::string folder;
    std::string name;
};

Place splitPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool isLink(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The name at the end of a chain of links, so that the file there is replaced and
// the links stay links. The kernel already opened the same file through `path`
// (which also applies its rules on following links), so the chain must end at it.
std::string linkedFile(const std::string& path, const struct stat& opened)
{
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            if (S_ISREG(info.st_mode) && info.st_dev == opened.st_dev &&
                info.st_ino == opened.st_ino) {
                return current;
            }
            break;
        }
        std::string target(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
            break;
        }
        target.resize(static_cast<std::size_t>(length));
        current = target.front() == '/' ? target : splitPath(current).folder + "/" + target;
    }
    throw cannot("cannot write", path, "the file behind the link cannot be found by its name");
}

Failure openRefusal(const std::string& path, int error)
{
    if (error == EISDIR) {
        return cannot("cannot write", path, "is a folder");
    }
    struct stat info {};
    if (error == ENXIO && ::stat(path.c_str(), &info) == 0) {
        if (S_ISFIFO(info.st_mode)) {
            return cannot("cannot write", path, "no program is reading from the named pipe");
        }
        if (S_ISSOCK(info.st_mode)) {
            return cannot("cannot write", path, "is a socket, which cannot be written as a file");
        }
    }
    return cannot("cannot write", path, systemReason(error));
}

// writeAll with SIGPIPE held back, so that a pipe whose reader went away is a
// failure to report ("Broken pipe") rather than the end of the process.
int writeAllWithoutSigpipe(int fd, std::span<const std::uint8_t> bytes)
{
    sigset_t pipeOnly;
    sigset_t before;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeOnly, &before);
    sigset_t pending;
    const bool alreadyPending = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
    const int error = writeAll(fd, bytes);
    if (error == EPIPE && !alreadyPending) {
        const timespec now{};
        while (::sigtimedwait(&pipeOnly, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return error;
}

// A device, pipe or socket: written where it is, never replaced.
void writeInPlace(Descriptor& file, const struct stat& info, const std::string& path,
                  std::span<const std::uint8_t> bytes)
{
    int error = clearNonBlocking(file.get()) ? 0 : errno;
    if (error == 0) {
        error = writeAllWithoutSigpipe(file.get(), bytes);
    }
    if (error == 0 && S_ISBLK(info.st_mode) && ::fsync(file.get()) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = file.close();
    }
    if (error != 0) {
        throw cannot("cannot write", path, systemReason(error));
    }
}

// The new file gets the old one's owner and group where this process may set them
// (root always may; others may at least pass it to a group they belong to), then its
// mode, less the set-id bits of an owner or group it could not keep.
int keepOwnerAndMode(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), old.st_gid));
    }
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        return errno;
    }
    mode_t mode = old.st_mode & 07777;
    if (now.st_uid != old.st_uid) {
        mode &= static_cast<mode_t>(~S_ISUID);
    }
    if (now.st_gid != old.st_gid) {
        mode &= static_cast<mode_t>(~S_ISGID);
    }
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

// 0, or the errno of a folder sync; file systems that cannot sync a folder say EINVAL.
int folderSyncError(int folder)
{
    return ::fsync(folder) != 0 && errno != EINVAL ? errno : 0;
}

// The folder a write's temporary file is made in: the name's own folder, or the one
// that a FolderWriter holds open for all of its writes. A folder that may be written
// but not listed can still take the file; it just cannot be synced.
struct OpenFolder {
    Descriptor own;
    int fd = -1;
    bool canSync = true;
    std::size_t maxName = NAME_MAX;
    FolderSync* shared = nullptr;
};

// Opens `folder` as OpenFolder::own; false with errno set when it cannot be opened.
bool openFolder(OpenFolder& folder, const std::string& path)
{
    folder.own.reset(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.own.isOpen() && errno == EACCES) {
        folder.own.reset(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        folder.canSync = false;
    }
    if (!folder.own.isOpen()) {
        return false;
    }
    folder.fd = folder.own.get();
    folder.maxName = nameLimit(folder.fd);
    return true;
}

bool isLinkIn(int folder, const std::string& name)
{
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(info.st_mode);
}

} // namespace

// A file written whole to its temporary file and not yet in place.
struct PendingWrite::State {
    State(OpenFolder&& into, std::string target, std::string shownPath, mode_t mode)
        : folder(std::move(into)), name(std::move(target)), shown(std::move(shownPath)),
          temp(folder.fd, name, mode, folder.maxName)
    {
    }
    OpenFolder folder;
    std::string name;
    std::string shown;
    TemporaryFile temp;
};

namespace {

// Writes the new content to a temporary file next to `name` in the folder; `shown` is
// the path the user gave. `old` describes the file that is replaced, null for a new one.
PendingWrite stage(OpenFolder&& folder, const std::string& name, const std::string& shown,
                   std::span<const std::uint8_t> bytes, const struct stat* old)
{
    // A new file gets 0666 less the umask (and the folder's default ACL) from the
    // kernel; a replacement starts private and takes the old file's mode.
    auto state = std::make_unique<PendingWrite::State>(std::move(folder), name, shown,
                                                       old != nullptr ? 0600 : 0666);
    if (!state->temp.isOpen()) {
        throw cannot("cannot create", shown, systemReason(state->temp.error()));
    }
    int error = old != nullptr ? keepOwnerAndMode(state->temp.fd(), *old) : 0;
    if (error == 0) {
        error = writeAll(state->temp.fd(), bytes);
    }
    if (error != 0) {
        throw cannot("cannot write", shown, systemReason(error));
    }
    return PendingWrite(std::move(state));
}

// stage() for `target` in its own folder.
PendingWrite stageReplacement(const std::string& target, const std::string& shown,
                              std::span<const std::uint8_t> bytes, const struct stat* old)
{
    const Place place = splitPath(target);
    if (place.name.empty()) {
        throw cannot("cannot create", shown, "the name ends in /, so it names a folder");
    }
    OpenFolder folder;
    if (!openFolder(folder, place.folder)) {
        throw cannot("cannot create", shown, systemReason(errno));
    }
    return stage(std::move(folder), place.name, shown, bytes, old);
}

int openFlags(Waiting waiting)
{
    return O_WRONLY | O_NOCTTY | O_CLOEXEC | (waiting == Waiting::Never ? O_NONBLOCK : 0);
}

// The first half of writeFileAtomically.
PendingWrite beginWrite(const std::string& path, std::span<const std::uint8_t> bytes,
                        Waiting waiting)
{
    if (path.empty()) {
        throw Failure(1, "cannot write: the file name is empty");
    }
    // Opening the target for writing (without truncating it) lets the kernel decide,
    // with every rule it has, whether this process may write it.
    Descriptor existing(::open(path.c_str(), openFlags(waiting)));
    if (!existing.isOpen()) {
        const int error = errno;
        if (error != ENOENT) {
            throw openRefusal(path, error);
        }
        if (isLink(path)) {
            throw cannot("cannot write", path, "the link points to a missing file");
        }
        return stageReplacement(path, path, bytes, nullptr);
    }
    struct stat info {};
    if (::fstat(existing.get(), &info) != 0) {
        throw cannot("cannot write", path, systemReason(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        writeInPlace(existing, info, path, bytes);
        return {};
    }
    existing.close();
    return stageReplacement(isLink(path) ? linkedFile(path, info) : path, path, bytes, &info);
}

} // namespace

std::vector<std::uint8_t> readWholeFile(const std::string& path, std::size_t maxSize,
                                        Waiting waiting)
{
    return FileReader(path, maxSize, waiting).readRest();
}

std::vector<std::uint8_t> readWholeStream(int fd, std::size_t maxSize)
{
    std::vector<std::uint8_t> bytes;
    appendAll(fd, bytes, maxSize);
    return bytes;
}

FileReader::FileReader(const std::string& path, std::size_t maxSize, Waiting waiting)
    : m_maxSize(maxSize)
{
    const int flags =
        O_RDONLY | O_NOCTTY | O_CLOEXEC | (waiting == Waiting::Never ? O_NONBLOCK : 0);
    Descriptor file(::open(path.c_str(), flags));
    if (!file.isOpen()) {
        throw Failure(1, systemReason(errno));
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        throw Failure(1, systemReason(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        throw Failure(1, "is a folder");
    }
    m_regular = S_ISREG(info.st_mode);
    if (waiting == Waiting::Never) {
        if (!m_regular) {
            throw Failure(1, std::string("is ") + kindText(info.st_mode) + ", not a regular file");
        }
        if (!clearNonBlocking(file.get())) {
            throw Failure(1, systemReason(errno));
        }
    }
    m_size = static_cast<std::size_t>(m_regular ? std::max<off_t>(info.st_size, 0) : 0);
    if (m_size > maxSize) {
        throw Failure(2, "the file is too large");
    }
    m_fd = file.release();
}

FileReader::~FileReader()
{
    ::close(m_fd);
}

// Reads until `wanted` bytes wait in the buffer; false when the file ends (or a read
// fails) first.
bool FileReader::fill(std::size_t wanted)
{
    if (m_end - m_begin >= wanted) {
        return true;
    }
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    // A small file is read into a buffer of its own size, which readRest hands on whole.
    const bool sized = m_regular && m_fetched == 0 && m_size > 0;
    const std::size_t block = std::max(wanted, sized ? std::min(m_size, kReadChunk) : kReadChunk);
    if (m_buffer.size() < block) {
        m_buffer.resize(block);
    }
    while (m_end < wanted && !m_failure) {
        const ssize_t n = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (n < 0) {
            if (errno != EINTR) {
                m_failure = Failure(1, systemReason(errno));
            }
            continue;
        }
        if (n == 0) {
            break;
        }
        if (static_cast<std::size_t>(n) > m_maxSize - m_fetched) {
            m_failure = Failure(2, "the file is too large");
            break;
        }
        m_fetched += static_cast<std::size_t>(n);
        m_end += static_cast<std::size_t>(n);
    }
    return m_end >= wanted;
}

std::span<const std::uint8_t> FileReader::peek(std::size_t count)
{
    fill(count);
    return {m_buffer.data() + m_begin, std::min(count, m_end - m_begin)};
}

std::size_t FileReader::read(std::uint8_t* data, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        if (m_begin == m_end && !fill(1)) {
            break;
        }
        const std::size_t k = std::min(count - done, m_end - m_begin);
        std::memcpy(data + done, m_buffer.data() + m_begin, k);
        m_begin += k;
        done += k;
    }
    return done;
}

std::size_t FileReader::remaining() const
{
    const std::size_t taken = m_fetched - (m_end - m_begin);
    const std::size_t total = m_regular ? std::max(m_size, m_fetched) : m_maxSize;
    return total - std::min(total, taken);
}

std::vector<std::uint8_t> FileReader::readRest()
{
    if (m_failure) {
        throw *m_failure;
    }
    std::vector<std::uint8_t> bytes;
    if (m_begin == 0) {
        bytes = std::move(m_buffer);
        bytes.resize(m_end);
        bytes.reserve(m_regular ? std::max(m_size, m_end) : m_end);
        m_buffer.clear();
    } else {
        bytes.reserve(m_regular ? remaining() : m_end - m_begin);
        bytes.insert(bytes.end(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_begin),
                     m_buffer.begin() + static_cast<std::ptrdiff_t>(m_end));
    }
    m_begin = m_end = 0;
    m_fetched += appendAll(m_fd, bytes, m_maxSize - m_fetched);
    return bytes;
}

void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         Waiting waiting)
{
    beginWrite(path, bytes, waiting).finish();
}

PendingWrite::PendingWrite() = default;
PendingWrite::PendingWrite(std::unique_ptr<State> state) : m_state(std::move(state)) {}
PendingWrite::PendingWrite(PendingWrite&&) noexcept = default;
PendingWrite& PendingWrite::operator=(PendingWrite&&) noexcept = default;
PendingWrite::~PendingWrite() = default;

void PendingWrite::finish()
{
    const std::unique_ptr<State> state = std::move(m_state);
    if (!state) {
        return;
    }
    int error = ::fsync(state->temp.fd()) != 0 ? errno : 0;
    if (error == 0) {
        error = state->temp.close();
    }
    if (error == 0) {
        error = state->temp.renameTo(state->name);
    }
    if (error != 0) {
        throw cannot("cannot write", state->shown, systemReason(error));
    }
    // The rename reaches the disk only with its folder.
    const OpenFolder& folder = state->folder;
    if (folder.canSync) {
        error = folder.shared != nullptr ? folder.shared->syncAfterRename(folder.fd)
                                         : folderSyncError(folder.fd);
        if (error != 0) {
            throw cannot("cannot write", state->shown, systemReason(error));
        }
    }
}

int FolderSync::syncAfterRename(int folder)
{
    std::unique_lock lock(m_mutex);
    const std::uint64_t mine = ++m_renamed;
    while (m_synced < mine) {
        if (m_syncing) {
            m_done.wait(lock);
            continue;
        }
        m_syncing = true;
        const std::uint64_t from = m_synced + 1;
        const std::uint64_t to = m_renamed;
        lock.unlock();
        const int error = folderSyncError(folder);
        lock.lock();
        m_syncing = false;
        m_synced = to;
        if (error != 0) {
            m_failed.push_back({from, to, error});
        }
        m_done.notify_all();
    }
    for (const FailedSync& failed : m_failed) {
        if (mine >= failed.from && mine <= failed.to) {
            return failed.error;
        }
    }
    return 0;
}

FolderWriter::FolderWriter(const std::string& folder)
{
    OpenFolder opened;
    if (openFolder(opened, folder)) {
        m_folder = opened.own.release();
        m_canSync = opened.canSync;
        m_maxName = opened.maxName;
    }
}

FolderWriter::~FolderWriter()
{
    if (m_folder >= 0) {
        ::close(m_folder);
    }
}

PendingWrite FolderWriter::begin(const std::string& name, const std::string& path,
                                 std::span<const std::uint8_t> bytes, Waiting waiting)
{
    if (m_folder < 0 || name.empty() || name == "." || name == ".." ||
        name.find('/') != std::string::npos) {
        return beginWrite(path, bytes, waiting);
    }
    const auto inFolder = [&] {
        OpenFolder folder;
        folder.fd = m_folder;
        folder.canSync = m_canSync;
        folder.maxName = m_maxName;
        folder.shared = &m_sync;
        return folder;
    };
    Descriptor existing(::openat(m_folder, name.c_str(), openFlags(waiting)));
    if (!existing.isOpen()) {
        const int error = errno;
        if (error != ENOENT) {
            throw openRefusal(path, error);
        }
        if (isLinkIn(m_folder, name)) {
            throw cannot("cannot write", path, "the link points to a missing file");
        }
        return stage(inFolder(), name, path, bytes, nullptr);
    }
    struct stat info {};
    if (::fstat(existing.get(), &info) != 0) {
        throw cannot("cannot write", path, systemReason(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        writeInPlace(existing, info, path, bytes);
        return {};
    }
    existing.close();
    if (isLinkIn(m_folder, name)) {
        return stageReplacement(linkedFile(path, info), path, bytes, &info);
    }
    return stage(inFolder(), name, path, bytes, &info);
}

void writeWholeStream(int fd, std::span<const std::uint8_t> bytes, const std::string& name)
{
    if (const int error = writeAll(fd, bytes); error != 0) {
        throw cannot("cannot write", name, systemReason(error));
    }
}

void removeTemporaryFilesOnSignals()
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = removePendingAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(signalNumber, &action, nullptr);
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
