// Must not compile: a layer includes a header from a layer above it.
#include "dialogs/FileTypeDialog.h"
