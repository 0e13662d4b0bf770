// A VST preset bank (".fxb") held whole in memory. On disk every word is big-endian:
//   bank header      156 bytes: the chunk header (model/FxbChunk.h) with the fx magic
//                    'FxBk' or 'FBCh' and the number of programs, then 128 reserved bytes
//   'FxBk' bank      that many program chunks back to back, each the chunk header with
//                    'FxCk' and the parameter count, name[28], then that many floats
//   'FBCh' bank      chunk size (offset 156), then that many opaque bytes (offset 160)
// In memory the bank header words, the chunk size and, in an 'FxBk' bank, every program's
// seven header words and its parameters are held in host order; names, reserved bytes,
// chunk data and trailing bytes stay exactly as in the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/FxbChunk.h"

namespace sondrel {

inline constexpr std::size_t kFxbBankHeaderSize = 156;
inline constexpr std::size_t kFxbChunkSizeAt = 156;
inline constexpr std::size_t kFxbChunkAt = 160;
inline constexpr std::int32_t kFxbMaxVersion = 2;
// The chunk size is a signed word on disk; sizes from 2^31 on are refused.
inline constexpr std::size_t kFxbMaxChunkSize = 0x7FFFFFFF;

class FxbFile {
public:
    FxbFile() = default;
    virtual ~FxbFile() = default;

    // Reads a whole file and parses it; false (content unchanged) when it cannot be
    // read or is not a valid bank.
    [[nodiscard]] bool load(const std::string& path);
    // Validates a whole file given in memory and keeps a host-order copy; false (content
    // unchanged, the reason in *reason when given) for anything that is not a well-formed
    // 'FxBk' or 'FBCh' bank.
    [[nodiscard]] bool parse(std::span<const std::uint8_t> bytes, std::string* reason = nullptr);
    [[nodiscard]] bool parse(const std::uint8_t* bytes, std::size_t count)
    {
        return parse({bytes, count});
    }
    // Replaces the content by an empty 'FBCh' bank of chunkSize zero bytes followed by
    // three zero bytes; false (content unchanged) when chunkSize is 2^31 or more or
    // memory runs out.
    [[nodiscard]] bool createChunkBank(std::size_t chunkSize);
    // Writes the bank in file byte order, atomically; false with the reason in *reason
    // when the object is empty or the file cannot be written.
    [[nodiscard]] bool save(const std::string& path, std::string* reason = nullptr) const;
    // The bytes that save writes (empty for an empty object).
    [[nodiscard]] std::vector<std::uint8_t> fileBytes() const;
    void clear();

    // Program chunk i of an 'FxBk' bank, found by position as if every program were as
    // long as the first; null for a chunk bank, an empty object, or a chunk that would
    // not lie wholly within the data.
    [[nodiscard]] const std::uint8_t* program(int i) const;
    // The chunk data of an 'FBCh' bank (chunkSize() bytes), null otherwise.
    [[nodiscard]] const std::uint8_t* chunk() const;
    [[nodiscard]] std::uint8_t* chunk();
    [[nodiscard]] std::size_t chunkSize() const;

    // Bank header words in host order; 0 for an empty object.
    [[nodiscard]] std::uint32_t headerWord(FxbWord word) const;
    // Changes a bank header word in place; ignored for an empty object.
    void setHeaderWord(FxbWord word, std::uint32_t value);
    [[nodiscard]] std::uint32_t fxId() const { return headerWord(kFxbFxId); }
    [[nodiscard]] std::int32_t programCount() const
    {
        return static_cast<std::int32_t>(headerWord(kFxbCount));
    }

    [[nodiscard]] bool empty() const { return m_data.empty(); }
    [[nodiscard]] std::size_t size() const { return m_data.size(); }
    [[nodiscard]] bool isChunkBank() const { return m_isChunkBank; }
    [[nodiscard]] const std::uint8_t* data() const { return m_data.data(); }

private:
    std::vector<std::uint8_t> m_data;
    bool m_isChunkBank = false;
};

} // namespace sondrel
