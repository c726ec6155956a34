#include "ui/desktop_bell.h"

#include <QGuiApplication>

#include <canberra.h>
#include <dlfcn.h>

namespace qelvo {

namespace {

// The run-time library of libcanberra0, the package the game's package depends on.
constexpr const char* CanberraLibrary = "libcanberra.so.0";

template <typename Function>
Function* symbol(void* library, const char* name)
{
    return reinterpret_cast<Function*>(dlsym(library, name));
}

}  // namespace

struct DesktopBell::Sound {
    decltype(&ca_context_play) play;
    decltype(&ca_context_destroy) destroy;
    ca_context* context;

    Sound(decltype(play) playFunction, decltype(destroy) destroyFunction, ca_context* created)
        : play(playFunction), destroy(destroyFunction), context(created)
    {
    }
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // The library stays loaded until exit, as a linked one would: its sound back ends are
    // modules of their own, and unloading them under a live sound server connection is not safe.
    ~Sound() { destroy(context); }

    // Null when the library, one of its entry points or a context is missing.
    static std::unique_ptr<Sound> open()
    {
        void* library = dlopen(CanberraLibrary, RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr) {
            return nullptr;
        }
        auto* create = symbol<decltype(ca_context_create)>(library, "ca_context_create");
        auto* play = symbol<decltype(ca_context_play)>(library, "ca_context_play");
        auto* destroy = symbol<decltype(ca_context_destroy)>(library, "ca_context_destroy");
        ca_context* context = nullptr;
        if (create == nullptr || play == nullptr || destroy == nullptr ||
            create(&context) != CA_SUCCESS) {
            return nullptr;
        }
        return std::make_unique<Sound>(play, destroy, context);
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
    return sound_->play(sound_->context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                        "Bell", nullptr) == CA_SUCCESS;
}

bool platformHasBell()
{
    // The X11 platform rings the X bell; Wayland, offscreen and others have none.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace qelvo
