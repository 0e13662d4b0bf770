// A byte-block archive over memory, the only channel through which records are
// serialized: a storing archive collects bytes, a loading archive hands out the
// bytes it was given and knows how many remain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/Bytes.h"

namespace sondrel {

class Archive {
public:
    // A storing archive.
    Archive() = default;
    // A loading archive over bytes that must outlive it.
    explicit Archive(std::span<const std::uint8_t> source) : m_loading(true), m_reader(source) {}

    [[nodiscard]] bool isLoading() const { return m_loading; }

    void write(const void* data, std::size_t count)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        m_stored.insert(m_stored.end(), p, p + count);
    }

    // Returns the number of bytes actually read (fewer at the end of the source).
    std::size_t read(void* data, std::size_t count)
    {
        return m_reader.read(static_cast<std::uint8_t*>(data), count);
    }

    [[nodiscard]] std::size_t remaining() const { return m_reader.remaining(); }

    [[nodiscard]] const std::vector<std::uint8_t>& stored() const { return m_stored; }

private:
    bool m_loading = false;
    ByteReader m_reader{std::span<const std::uint8_t>{}};
    std::vector<std::uint8_t> m_stored;
};

} // namespace sondrel
