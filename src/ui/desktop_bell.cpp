// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/desktop_bell.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <canberra.h>
#include <dlfcn.h>

namespace qelvo {

namespace {

// The run-time library of libcanberra0, which the game's package recommends.
constexpr const char* CanberraLibrary = "libcanberra.so.0";
// ALSA, which libcanberra falls back to without a sound server. It reports every device it
// cannot open on standard error, eight lines for each bell on a machine without a sound card.
constexpr const char* AlsaLibrary = "libasound.so.2";

template <typename Function>
Function* symbol(void* library, const char* name)
{
    return reinterpret_cast<Function*>(dlsym(library, name));
}

// ALSA's error handler type, spelt out so that the build needs no ALSA headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The bell says once, itself, when it cannot sound; ALSA's own messages would repeat at every
// ring. The library stays loaded, as the handler must outlive every use of ALSA.
void silenceAlsa()
{
    void* alsa = dlopen(AlsaLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    if (auto* setHandler = symbol<int(AlsaErrorHandler)>(alsa, "snd_lib_error_set_handler")) {
        setHandler(ignoreAlsaError);
    }
}

void reportSilentBell(const char* reason)
{
    qWarning("qelvo: the bell cannot sound (%s); it stays silent from now on", reason);
}

}  // namespace

struct DesktopBell::Sound {
    decltype(&ca_context_play) play;
    decltype(&ca_context_destroy) destroy;
    decltype(&ca_strerror) describe;
    ca_context* context;

    Sound(decltype(play) playFunction, decltype(destroy) destroyFunction,
          decltype(describe) describeFunction, ca_context* created)
        : play(playFunction), destroy(destroyFunction), describe(describeFunction), context(created)
    {
    }
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // The library stays loaded until exit, as a linked one would: its sound back ends are
    // modules of their own, and unloading them under a live sound server connection is not safe.
    ~Sound() { destroy(context); }

    // Null, once said why, when the library, one of its entry points or a context is missing.
    static std::unique_ptr<Sound> open()
    {
        void* library = dlopen(CanberraLibrary, RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr) {
            reportSilentBell("libcanberra is not installed");
            return nullptr;
        }
        silenceAlsa();
        auto* create = symbol<decltype(ca_context_create)>(library, "ca_context_create");
        auto* play = symbol<decltype(ca_context_play)>(library, "ca_context_play");
        auto* destroy = symbol<decltype(ca_context_destroy)>(library, "ca_context_destroy");
        auto* describe = symbol<decltype(ca_strerror)>(library, "ca_strerror");
        ca_context* context = nullptr;
        if (create == nullptr || play == nullptr || destroy == nullptr || describe == nullptr) {
            reportSilentBell("libcanberra lacks its entry points");
            return nullptr;
        }
        if (const int result = create(&context); result != CA_SUCCESS) {
            reportSilentBell(describe(result));
            return nullptr;
        }
        return std::make_unique<Sound>(play, destroy, describe, context);
    }

    // Starts the bell; says why once and gives up when it cannot: no sound device, no sound
    // server, sounds switched off or no bell in the theme do not mend themselves during a game.
    bool ring()
    {
        const int result =
            play(context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "Bell", nullptr);
        if (result != CA_SUCCESS) {
            reportSilentBell(describe(result));
            return false;
        }
        return true;
    }
};

DesktopBell::DesktopBell() = default;

DesktopBell::~DesktopBell() = default;

bool DesktopBell::ring()
{
    if (unavailable_) {
        return false;
    }
    if (sound_ == nullptr) {
        sound_ = Sound::open();
        if (sound_ == nullptr) {
            unavailable_ = true;
            return false;
        }
    }
    if (!sound_->ring()) {
        sound_.reset();
        unavailable_ = true;
        return false;
    }
    return true;
}

bool platformHasBell()
{
    // The X11 platform rings the X bell; Wayland, offscreen and others have none.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace qelvo
