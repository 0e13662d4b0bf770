#include "cli/BatchConversion.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <semaphore>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <thread>

#include "cli/Command.h"
#include "cli/Diagnostics.h"
#include "cli/Input.h"
#include "files/FailureText.h"
#include "files/FileIO.h"
#include "files/Formats.h"

namespace sondrel::cli {
namespace {

namespace fs = std::filesystem;

// Writes waiting for their syncs at once: a sync mostly waits for the disk, and the
// disk serves many of them in one go.
constexpr int kSyncThreads = 32;
// Temporary files in existence at once, all of them guarded against signals.
constexpr std::ptrdiff_t kWritesInFlight = static_cast<std::ptrdiff_t>(kGuardedWrites) * 3 / 4;
static_assert(kWritesInFlight > kSyncThreads);

struct Item {
    std::string input;
    std::string output; // the path as messages show it
    std::string name;   // within the folder
    bool repeated = false;
    PendingWrite pending;
    // Set by the thread that finishes the item, read by the printer once `done`.
    std::vector<std::string> messages;
    bool converted = false;
    bool done = false;
};

// The batch's shared state: the items, the queue of writes to finish, and the order
// in which results are printed.
class Batch {
public:
    Batch(std::vector<Item>& items, const fs::path& dir, const BankFormat& format, int imageType)
        : m_items(items), m_writer(dir.string()), m_format(format), m_imageType(imageType)
    {
    }

    // Reads, converts and begins the write of one item after the other.
    void convertItems()
    {
        for (;;) {
            const std::size_t i = m_next.fetch_add(1);
            if (i >= m_items.size()) {
                return;
            }
            convert(m_items[i]);
        }
    }

    // Finishes the writes that the converting threads begin, until none come any more.
    void finishWrites()
    {
        for (;;) {
            Item* item = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_queued.wait(lock, [&] { return !m_queue.empty() || m_converting == 0; });
                if (m_queue.empty()) {
                    return;
                }
                item = m_queue.front();
                m_queue.pop_front();
            }
            std::string failure;
            try {
                item->pending.finish();
            } catch (const std::exception& error) {
                failure = fileFailureText(item->input, error);
            }
            item->pending = PendingWrite();
            m_inFlight.release();
            complete(*item, failure);
        }
    }

    // Before any thread starts: the converting threads that are to come.
    void expectConverters(int count) { m_converting = count; }

    void converterEnded()
    {
        const std::lock_guard lock(m_mutex);
        --m_converting;
        m_queued.notify_all();
    }

    // Prints the messages of every item in input order as soon as each is done.
    int printInOrder()
    {
        int status = kExitSuccess;
        for (Item& item : m_items) {
            {
                std::unique_lock lock(m_mutex);
                m_awaited = &item;
                m_completed.wait(lock, [&] { return item.done; });
            }
            for (const std::string& message : item.messages) {
                printError(message);
            }
            if (!item.converted) {
                status = kExitFailure;
            }
        }
        return status;
    }

private:
    void convert(Item& item)
    {
        if (item.repeated) {
            // Two inputs that share a name would silently replace the first one's output.
            complete(item, item.input + ": not converted: " + item.output +
                               " was already written for an earlier input");
            return;
        }
        std::string failure;
        const std::optional<LoadedBank> loaded = readInput(item.input, m_imageType, &failure);
        if (!loaded) {
            complete(item, failure);
            return;
        }
        m_inFlight.acquire();
        try {
            const std::vector<std::uint8_t> bytes = m_format.build(loaded->bank);
            item.pending = m_writer.begin(item.name, item.output, bytes, Waiting::Allowed);
        } catch (const std::exception& error) {
            item.pending = PendingWrite();
            m_inFlight.release();
            complete(item, fileFailureText(item.input, error));
            return;
        }
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(&item);
        m_queued.notify_one();
    }

    // An empty failure: the item was converted.
    void complete(Item& item, const std::string& failure)
    {
        const std::lock_guard lock(m_mutex);
        if (failure.empty()) {
            item.converted = true;
        } else {
            item.messages.push_back(failure);
        }
        item.done = true;
        if (&item == m_awaited) {
            m_completed.notify_one();
        }
    }

    std::vector<Item>& m_items;
    FolderWriter m_writer;
    const BankFormat& m_format;
    const int m_imageType;
    std::atomic<std::size_t> m_next{0};
    std::counting_semaphore<kGuardedWrites> m_inFlight{kWritesInFlight};
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_completed;
    std::deque<Item*> m_queue;
    int m_converting = 0;
    const Item* m_awaited = nullptr; // the item the printer waits for
};

// The key under which an output counts as written: its path with the folder's links
// resolved, and the name's own link when it is one. Only such a name needs a look
// through its links; the folder is resolved once for the whole batch.
class OutputKeys {
public:
    explicit OutputKeys(const fs::path& dir)
    {
        std::error_code error;
        m_folder = fs::weakly_canonical(dir, error);
        m_folderResolved = !error;
    }

    fs::path keyOf(const fs::path& output) const
    {
        const fs::path name = output.filename();
        struct stat info {};
        const bool plainName = m_folderResolved && !name.empty() && name != "." && name != ".." &&
                               !(::lstat(output.c_str(), &info) == 0 && S_ISLNK(info.st_mode));
        if (plainName) {
            return m_folder / name;
        }
        std::error_code error;
        return fs::weakly_canonical(output, error);
    }

private:
    fs::path m_folder;
    bool m_folderResolved = false;
};

} // namespace

int convertBatch(const std::vector<std::string>& inputs, const fs::path& dir,
                 const BankFormat& format, int imageType, int jobs)
{
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        printError(dir.string() + ": not a folder");
        return kExitFailure;
    }
    std::vector<Item> items(inputs.size());
    const OutputKeys keys(dir);
    std::set<fs::path> written;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        fs::path output = dir / fs::path(inputs[i]).filename();
        output.replace_extension(format.extension);
        items[i].input = inputs[i];
        items[i].output = output.string();
        items[i].name = output.filename().string();
        items[i].repeated = !written.insert(keys.keyOf(output)).second;
    }

    Batch batch(items, dir, format, imageType);
    const int converters = std::clamp(jobs, 1, static_cast<int>(inputs.size()));
    const int syncers = std::min(kSyncThreads, static_cast<int>(inputs.size()));
    batch.expectConverters(converters);
    std::vector<std::jthread> threads;
    // The batch moves with at least one thread of each kind; converting threads that
    // cannot start are not waited for.
    for (int k = 0; k < syncers; ++k) {
        try {
            threads.emplace_back([&batch] { batch.finishWrites(); });
        } catch (const std::system_error&) {
            if (k == 0) {
                throw;
            }
            break;
        }
    }
    for (int k = 0; k < converters; ++k) {
        try {
            threads.emplace_back([&batch] {
                batch.convertItems();
                batch.converterEnded();
            });
        } catch (const std::system_error&) {
            for (int missing = k; missing < converters; ++missing) {
                batch.converterEnded();
            }
            if (k == 0) {
                throw;
            }
            break;
        }
    }
    return batch.printInOrder();
}

} // namespace sondrel::cli
