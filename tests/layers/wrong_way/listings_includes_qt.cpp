// Must not compile: the listings are toolkit-free.
#include <QString>
