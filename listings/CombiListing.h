// The combiprogram listing: bank assignments and both groups' bank, detune,
// keyboard mode and split points, lines ending in CR LF.
#pragma once

#include <string>

namespace sondrel {

class Bank;
class Combiprogram;

// The listing of a combiprogram that lives in bank (its number is its position
// there); empty for a null combiprogram.
std::string BuildCombiListing(const Bank& bank, const Combiprogram* combi);

} // namespace sondrel
