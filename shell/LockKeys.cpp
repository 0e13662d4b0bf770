#include "shell/LockKeys.h"

#include <QGuiApplication>

// Xlib's macros (None, Bool, KeyPress, ...) clash with Qt's names: after Qt's headers.
#include <X11/XKBlib.h>

namespace {

// False also when the keyboard has no indicator of that name.
bool indicatorLit(Display* display, const char* name)
{
    const Atom atom = XInternAtom(display, name, True);
    Bool lit = False;
    return atom != None &&
           XkbGetNamedIndicator(display, atom, nullptr, &lit, nullptr, nullptr) != False &&
           lit != False;
}

} // namespace

std::optional<LockKeyState> readLockKeys()
{
    const auto* x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) {
        return std::nullopt;
    }
    int opcode = 0;
    int event = 0;
    int error = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (XkbQueryExtension(display, &opcode, &event, &error, &major, &minor) == False) {
        return std::nullopt;
    }
    return LockKeyState{indicatorLit(display, "Caps Lock"), indicatorLit(display, "Num Lock"),
                        indicatorLit(display, "Scroll Lock")};
}
