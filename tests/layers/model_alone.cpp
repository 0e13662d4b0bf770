// The data model on its own: a document's bank through the Wave 2.3 memory image and back.
#include <cstdint>
#include <vector>

#include "model/Bank.h"

int main()
{
    const sondrel::Bank bank(sondrel::kDocumentPrograms, sondrel::kDocumentCombis);
    std::vector<std::uint8_t> image(sondrel::kImageSize, 0);
    bank.storeImage(image.data(), 0, 99);
    sondrel::Bank back(0, 0);
    back.loadImage(image.data(), 3);
    return back.programCount() == bank.programCount() && back.combiCount() == bank.combiCount() ? 0
                                                                                                : 1;
}
