// Each layer's headers from the top layer of the core, as the wrong-way checks include them.
#include "files/FxbFile.h"
#include "listings/CellTexts.h"
#include "model/Bank.h"
