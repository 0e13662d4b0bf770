// Whole-file reading and safe writing for every format. A file is read into
// memory in one go, or in blocks where its reader takes it so. A regular file is
// written to a temporary file in its own folder (".NAME.sondrel-XXXXXX") that is
// synced and renamed over it only when everything was written; a link is written
// through to the file it names, and a device or pipe is written in place.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/Archive.h"
#include "model/Failure.h"

namespace sondrel {

// Whether opening a file may wait for another program. The GUI's one thread must
// never wait: it reads regular files only, and a named pipe that no program reads
// is refused as a destination. The tool waits as a shell redirection does, and
// reads pipes and devices as well.
enum class Waiting { Never, Allowed };

// Raises Failure code 1 when the file cannot be opened or read (the reason names why;
// with Waiting::Never also for anything but a regular file), code 2 when it holds
// more than maxSize bytes: a device or pipe may never end.
std::vector<std::uint8_t>
readWholeFile(const std::string& path,
              std::size_t maxSize = std::numeric_limits<std::size_t>::max(),
              Waiting waiting = Waiting::Never);

// The rest of an open descriptor (standard input), with the codes of readWholeFile.
std::vector<std::uint8_t> readWholeStream(int fd, std::size_t maxSize);

// A file opened as readWholeFile opens it (and refusing what it refuses, with its
// codes), read in blocks, so that a reader that works its way through the bytes never
// holds a second copy of the file. A read that fails ends the bytes early; failure()
// then tells why.
class FileReader final : public ByteSource {
public:
    FileReader(const std::string& path, std::size_t maxSize, Waiting waiting = Waiting::Never);
    ~FileReader() override;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    [[nodiscard]] bool isRegular() const { return m_regular; }
    // The next bytes, up to count, without taking them.
    std::span<const std::uint8_t> peek(std::size_t count);
    std::size_t read(std::uint8_t* data, std::size_t count) override;
    // For a regular file the bytes its size leaves; otherwise as many as maxSize allows.
    [[nodiscard]] std::size_t remaining() const override;
    // Every byte not yet taken; raises the codes of readWholeFile.
    std::vector<std::uint8_t> readRest();
    // Why an earlier read ended the bytes (code 1 or 2), if one did.
    [[nodiscard]] const std::optional<Failure>& failure() const { return m_failure; }

private:
    bool fill(std::size_t wanted);

    int m_fd = -1;
    bool m_regular = false;
    std::size_t m_maxSize;
    std::size_t m_size = 0;    // of a regular file when opened
    std::size_t m_fetched = 0; // bytes read from the file so far
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_begin = 0; // the bytes in the buffer not yet taken: [m_begin, m_end)
    std::size_t m_end = 0;
    std::optional<Failure> m_failure;
};

// Writes the file so that it is replaced whole or not at all. An existing file that
// this process may not open for writing is refused, as is a link to a missing file
// and a folder. A link is written through: the file at the end of the chain is
// replaced, and keeps its mode and, where the process may set them, its owner and
// group; other hard links keep the old content. A device, pipe or socket is written
// in place. Raises Failure code 1 naming the path and the reason; the old file, if
// any, is then left as it was and no temporary file remains.
void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         Waiting waiting = Waiting::Never);

// As many writes as may be in progress at once with their temporary files removed on
// a signal (removeTemporaryFilesOnSignals); more go on unguarded.
inline constexpr std::size_t kGuardedWrites = 64;

// A write whose new content sits complete in its temporary file, next to the file it
// is to replace, and is not yet in place; or nothing left to do (a device or pipe was
// written in place). Dropped unfinished, the temporary file goes and the old file stays.
class PendingWrite {
public:
    struct State;

    PendingWrite();
    explicit PendingWrite(std::unique_ptr<State> state);
    PendingWrite(PendingWrite&&) noexcept;
    PendingWrite& operator=(PendingWrite&&) noexcept;
    ~PendingWrite();

    // The second half of writeFileAtomically: syncs the new file, renames it over the
    // old one and syncs the folder. Raises Failure code 1 naming the path and the
    // reason; the old file, if any, is then left as it was and no temporary file remains.
    void finish();

private:
    std::unique_ptr<State> m_state;
};

// The sync of one folder shared by writes that finish there at the same time: each
// write waits for a sync that began after its rename, and one sync serves all who wait.
class FolderSync {
public:
    // 0, or the errno of the sync that served this rename.
    int syncAfterRename(int folder);

private:
    struct FailedSync {
        std::uint64_t from;
        std::uint64_t to;
        int error;
    };
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::uint64_t m_renamed = 0;
    std::uint64_t m_synced = 0;
    bool m_syncing = false;
    std::vector<FailedSync> m_failed;
};

// Many files written into one folder (a batch), each exactly as writeFileAtomically
// writes it, with the folder opened once; begin and finish may run on several threads
// at once, and the folder syncs of writes that finish together are shared.
class FolderWriter {
public:
    explicit FolderWriter(const std::string& folder);
    ~FolderWriter();
    FolderWriter(const FolderWriter&) = delete;
    FolderWriter& operator=(const FolderWriter&) = delete;

    // The first half of writeFileAtomically(path) for `path`, the file `name` of the
    // folder: every check, and the bytes written to the temporary file (or in place).
    // Raises its failures. The writer must outlive the pending write.
    PendingWrite begin(const std::string& name, const std::string& path,
                       std::span<const std::uint8_t> bytes, Waiting waiting);

private:
    int m_folder = -1;
    bool m_canSync = true;
    std::size_t m_maxName = 0;
    FolderSync m_sync;
};

// Writes all bytes to an open descriptor (standard output); Failure code 1 naming
// `name` when they cannot be written.
void writeWholeStream(int fd, std::span<const std::uint8_t> bytes, const std::string& name);

// From now on SIGINT, SIGTERM and SIGHUP remove the temporary file of a write in
// progress, then end the process as the signal would have. A signal that the
// process ignores stays ignored. For both front ends, once at start-up.
void removeTemporaryFilesOnSignals();

// The writer contract of the export commands: 0 on success, 1 on failure, with
// the reason in *reason when given.
int writeFileReportingFailure(const std::string& path, std::span<const std::uint8_t> bytes,
                              std::string* reason = nullptr);

} // namespace sondrel
