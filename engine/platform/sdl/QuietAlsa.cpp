/*
 * Swaps ALSA's process-wide error handler for an empty one while a QuietAlsa object lives; on
 * other systems the object does nothing.
 */
#include "engine/platform/sdl/QuietAlsa.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace engine {

#if defined(__linux__) && !defined(__ANDROID__)
namespace {

using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetHandler = int (*)(Handler);

void ignoreMessage(const char*, int, const char*, int, const char*, ...) {}

} // namespace

QuietAlsa::QuietAlsa() {
    // RTLD_NOLOAD gives null unless the library is already loaded; a handle holds a reference that
    // keeps it loaded until dlclose.
    library_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (library_) {
        setHandler_ = dlsym(library_, "snd_lib_error_set_handler");
    }
    if (setHandler_) {
        reinterpret_cast<SetHandler>(setHandler_)(&ignoreMessage);
    }
}

QuietAlsa::~QuietAlsa() {
    if (setHandler_) {
        // Null restores ALSA's default handler; this must precede dlclose, while the function's
        // address is surely valid.
        reinterpret_cast<SetHandler>(setHandler_)(nullptr);
    }
    if (library_) {
        dlclose(library_);
    }
}
#else
QuietAlsa::QuietAlsa() = default;
QuietAlsa::~QuietAlsa() = default;
#endif

} // namespace engine
