/*
 * Streams a Bank to a FILE as one JSON object: the bank's name and isWave2V, then a "programs"
 * array and a "combiprograms" array. The append helpers build each record into one reused string,
 * which is written with fwrite once complete, so only one record's text is held at a time. Numbers
 * go through std::to_string and names through jsonString.
 */
#include "cli/BankJson.h"

#include <span>
#include <string>

#include "cli/Text.h"
#include "model/Bank.h"

namespace sondrel::cli {
namespace {

void appendNumber(std::string& out, std::int32_t value)
{
    out += std::to_string(value);
}

void appendArray(std::string& out, std::span<const std::int32_t> values)
{
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) {
            out += ", ";
        }
        appendNumber(out, values[i]);
    }
    out += ']';
}

const char* jsonBool(bool value)
{
    return value ? "true" : "false";
}

// number is the record's zero-based index, as writeRecordList passes it; "groups" is always a
// two-element array of group[0] and group[1].
void appendProgram(std::string& out, const Program& p, int number)
{
    out += "{\"number\": ";
    appendNumber(out, number);
    out += ", \"name\": " + jsonString(p.nameText());
    out += ", \"isWave2V\": ";
    out += jsonBool(p.isWave2V);
    out += ", \"global\": ";
    appendArray(out, p.global);
    out += ", \"groups\": [";
    appendArray(out, p.group[0]);
    out += ", ";
    appendArray(out, p.group[1]);
    out += "]}";
}

void appendGroup(std::string& out, const CombiGroup& g)
{
    out += "{\"bk\": ";
    appendNumber(out, g.bk);
    out += ", \"det\": ";
    appendNumber(out, g.det);
    out += ", \"spl\": ";
    appendArray(out, g.spl);
    out += '}';
}

// Each combiprogram's two groups are written as objects holding bk, det and the spl array.
void appendCombi(std::string& out, const Combiprogram& c, int number)
{
    out += "{\"number\": ";
    appendNumber(out, number);
    out += ", \"name\": " + jsonString(c.nameText());
    out += ", \"used\": ";
    appendNumber(out, c.used);
    out += ", \"bank\": ";
    appendArray(out, c.bank);
    out += ", \"kbm\": ";
    appendNumber(out, c.kbm);
    out += ", \"leadByte\": ";
    appendNumber(out, c.leadByte);
    out += ", \"multi\": ";
    appendNumber(out, c.multi);
    out += ", \"groups\": [";
    appendGroup(out, c.groups[0]);
    out += ", ";
    appendGroup(out, c.groups[1]);
    out += "]}";
}

// "key": [ one record per line ], each line written as soon as it is built.
template <typename AppendRecord>
void writeRecordList(std::FILE* out, std::string& line, const char* key, int count,
                     AppendRecord appendRecord)
{
    line = std::string("  \"") + key + "\": [";
    for (int i = 0; i < count; ++i) {
        // Each record after the first is preceded by a comma. For two programs the text is
        // "programs": [, then each record on its own line indented four spaces, then a newline and
        // "  ]".
        line += i == 0 ? "\n    " : ",\n    ";
        appendRecord(line, i);
        std::fwrite(line.data(), 1, line.size(), out);
        line.clear();
    }
    // An empty list closes at once as "[]"; otherwise the bracket goes on its own line.
    line += count == 0 ? "]" : "\n  ]";
    std::fwrite(line.data(), 1, line.size(), out);
}

} // namespace

void writeBankJson(const Bank& bank, std::FILE* out)
{
    std::string line = "{\n  \"name\": " + jsonString(bank.nameText()) +
                       ",\n  \"isWave2V\": " + jsonBool(bank.isWave2V) + ",\n";
    std::fwrite(line.data(), 1, line.size(), out);
    writeRecordList(out, line, "programs", bank.programCount(),
                    [&](std::string& text, int i) { appendProgram(text, bank.program(i), i); });
    // The comma between the two lists is written here because writeRecordList ends without one.
    std::fputs(",\n", out);
    writeRecordList(out, line, "combiprograms", bank.combiCount(),
                    [&](std::string& text, int i) { appendCombi(text, bank.combi(i), i); });
    std::fputs("\n}\n", out);
}

} // namespace sondrel::cli
