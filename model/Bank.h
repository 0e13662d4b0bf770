// An ordered list of programs and one of combiprograms, with a name. A record's
// position in its list is its number everywhere in the user interface.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/Combiprogram.h"
#include "model/Name.h"
#include "model/Program.h"

namespace sondrel {

inline constexpr std::size_t kImageSize = 5120;
inline constexpr int kDocumentPrograms = 87;
inline constexpr int kDocumentCombis = 20;

class Bank {
public:
    Bank(int programs, int combis);
    Bank(const Bank&) = default;
    Bank& operator=(const Bank&) = default;
    // A bank handed on (out of a reader, into an optional) takes its arrays along.
    Bank(Bank&&) noexcept = default;
    Bank& operator=(Bank&&) noexcept = default;
    virtual ~Bank() = default;

    // Sets both counts; every slot that grows into the bank holds a default record.
    // Raises Failure code 1 when memory runs out.
    bool resize(int programs, int combis);
    // Becomes a copy of other: counts, name and records; isWave2V stays.
    void assign(const Bank& other);
    // Takes the records over whole in place of its own, without copying them.
    void takeRecords(std::vector<Program>&& programs, std::vector<Combiprogram>&& combis);

    // Inserts a copy at index (>= 0), padding with default records past the end;
    // returns index, or -1 when no record is given.
    int insertProgram(const Program* program, int index);
    // Removes up to count programs from start on.
    void deletePrograms(int start, int count);
    int insertCombi(const Combiprogram* combi, int index);
    void deleteCombis(int start, int count);

    // Many records at once in one pass: the same result as inserting them one by
    // one at index, index + 1, ... or deleting each listed position once.
    void insertPrograms(std::span<const Program> programs, int index);
    void insertCombis(std::span<const Combiprogram> combis, int index);
    void deleteProgramsAt(std::span<const int> positions);
    void deleteCombisAt(std::span<const int> positions);

    // Takes the records at these positions (each once, in the order listed; positions
    // outside the bank are passed over) out and puts them back together, in that
    // order, before the first record at or after destination that stays (the end
    // when there is none). Returns the position of the first moved record. One pass;
    // raises Failure code 1 when memory runs out, and then nothing has changed.
    int movePrograms(std::span<const int> positions, int destination);
    int moveCombis(std::span<const int> positions, int destination);

    // PPG memory image (kImageSize bytes). type 2: Wave 2.2 layout, 3: Wave 2.3,
    // anything else: decided by the combiprogram markers.
    void loadImage(const std::uint8_t* image, int type);
    void storeImage(std::uint8_t* image, int first, int last) const;

    [[nodiscard]] int programCount() const { return m_programCount; }
    [[nodiscard]] int combiCount() const { return m_combiCount; }
    Program& program(int i) { return m_programs[static_cast<std::size_t>(i)]; }
    const Program& program(int i) const { return m_programs[static_cast<std::size_t>(i)]; }
    Combiprogram& combi(int i) { return m_combis[static_cast<std::size_t>(i)]; }
    const Combiprogram& combi(int i) const { return m_combis[static_cast<std::size_t>(i)]; }

    // Position of a record that lives in this bank's array, -1 for any other address.
    [[nodiscard]] int positionOf(const Program* program) const;
    [[nodiscard]] int positionOf(const Combiprogram* combi) const;

    [[nodiscard]] std::string_view nameText() const { return sondrel::nameText(name); }
    void setName(std::string_view text) { setNameText(name, text); }

    char name[kNameSize];
    bool isWave2V = false;

private:
    std::int32_t m_programCount = 0;
    std::int32_t m_combiCount = 0;
    std::vector<Program> m_programs;
    std::vector<Combiprogram> m_combis;
};

} // namespace sondrel
