// The program listing: every parameter of one program in the instrument's own
// page notation, lines ending in CR LF, as the parameter dialog shows and saves it.
#pragma once

#include <string>

namespace sondrel {

class Bank;
class Program;

// The listing of a program that lives in bank (its number is its position there);
// empty for a null program. A Wave 2.V program lists group a only.
std::string BuildProgramListing(const Bank& bank, const Program* program);

} // namespace sondrel
