#include "cli/BankJson.h"

#include <span>

#include "cli/Text.h"
#include "model/Bank.h"

namespace sondrel::cli {
namespace {

std::string jsonArray(std::span<const std::int32_t> values)
{
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += (i == 0 ? "" : ", ") + std::to_string(values[i]);
    }
    return out + "]";
}

const char* jsonBool(bool value)
{
    return value ? "true" : "false";
}

std::string programJson(const Program& p, int number)
{
    return "{\"number\": " + std::to_string(number) + ", \"name\": " + jsonString(p.nameText()) +
           ", \"isWave2V\": " + jsonBool(p.isWave2V) + ", \"global\": " + jsonArray(p.global) +
           ", \"groups\": [" + jsonArray(p.group[0]) + ", " + jsonArray(p.group[1]) + "]}";
}

std::string groupJson(const CombiGroup& g)
{
    return "{\"bk\": " + std::to_string(g.bk) + ", \"det\": " + std::to_string(g.det) +
           ", \"spl\": " + jsonArray(g.spl) + "}";
}

std::string combiJson(const Combiprogram& c, int number)
{
    return "{\"number\": " + std::to_string(number) + ", \"name\": " + jsonString(c.nameText()) +
           ", \"used\": " + std::to_string(c.used) + ", \"bank\": " + jsonArray(c.bank) +
           ", \"kbm\": " + std::to_string(c.kbm) + ", \"leadByte\": " + std::to_string(c.leadByte) +
           ", \"multi\": " + std::to_string(c.multi) + ", \"groups\": [" + groupJson(c.groups[0]) +
           ", " + groupJson(c.groups[1]) + "]}";
}

// "key": [ one record per line ]
template <typename RecordJson>
std::string recordList(const char* key, int count, RecordJson recordJson)
{
    std::string out = std::string("  \"") + key + "\": [";
    for (int i = 0; i < count; ++i) {
        out += (i == 0 ? "\n    " : ",\n    ") + recordJson(i);
    }
    return out + (count == 0 ? "]" : "\n  ]");
}

} // namespace

std::string bankJson(const Bank& bank)
{
    return "{\n  \"name\": " + jsonString(bank.nameText()) +
           ",\n  \"isWave2V\": " + jsonBool(bank.isWave2V) + ",\n" +
           recordList("programs", bank.programCount(),
                      [&](int i) { return programJson(bank.program(i), i); }) +
           ",\n" +
           recordList("combiprograms", bank.combiCount(),
                      [&](int i) { return combiJson(bank.combi(i), i); }) +
           "\n}\n";
}

} // namespace sondrel::cli
