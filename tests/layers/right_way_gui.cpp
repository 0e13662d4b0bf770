// The Qt layers' headers from the top Qt layer, as the wrong-way checks include them.
#include "app/MainFrame.h"
#include "app/SondrelApp.h"
#include "dialogs/FileTypeDialog.h"
#include "shell/UserPrompts.h"
#include "views/RecordKind.h"
#include "views/SondrelDoc.h"
