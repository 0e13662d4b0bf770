// A byte-block archive, the only channel through which records are serialized: a
// storing archive collects bytes, a loading archive hands out the bytes of its source
// (memory, or a file read in blocks) and knows how many may remain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/Bytes.h"

namespace sondrel {

// Where a loading archive takes its bytes from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to count bytes; fewer only where the source ends.
    virtual std::size_t read(std::uint8_t* data, std::size_t count) = 0;
    // At least the number of bytes still to come: a reader never prepares room for
    // more records than this holds.
    [[nodiscard]] virtual std::size_t remaining() const = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : m_reader(bytes) {}
    std::size_t read(std::uint8_t* data, std::size_t count) override
    {
        return m_reader.read(data, count);
    }
    [[nodiscard]] std::size_t remaining() const override { return m_reader.remaining(); }

private:
    ByteReader m_reader;
};

class Archive {
public:
    // A storing archive.
    Archive() = default;
    // A loading archive over bytes that must outlive it.
    explicit Archive(std::span<const std::uint8_t> source)
        : m_loading(true), m_memory(source), m_source(&m_memory)
    {
    }
    // A loading archive over a source that must outlive it.
    explicit Archive(ByteSource& source) : m_loading(true), m_source(&source) {}
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    [[nodiscard]] bool isLoading() const { return m_loading; }

    void write(const void* data, std::size_t count)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        m_stored.insert(m_stored.end(), p, p + count);
    }

    // Returns the number of bytes actually read (fewer at the end of the source).
    std::size_t read(void* data, std::size_t count)
    {
        return m_source->read(static_cast<std::uint8_t*>(data), count);
    }

    [[nodiscard]] std::size_t remaining() const { return m_source->remaining(); }

    [[nodiscard]] const std::vector<std::uint8_t>& stored() const { return m_stored; }

private:
    bool m_loading = false;
    MemorySource m_memory{std::span<const std::uint8_t>{}};
    ByteSource* m_source = &m_memory;
    std::vector<std::uint8_t> m_stored;
};

} // namespace sondrel
