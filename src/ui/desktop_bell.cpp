#include "ui/desktop_bell.h"

#include <QGuiApplication>

#include <canberra.h>

namespace qelvo {

DesktopBell::~DesktopBell()
{
    if (context_ != nullptr) {
        ca_context_destroy(context_);
    }
}

bool DesktopBell::ring()
{
    if (unavailable_) {
        return false;
    }
    if (context_ == nullptr && ca_context_create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        unavailable_ = true;
        return false;
    }
    return ca_context_play(context_, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                           "Bell", nullptr) == CA_SUCCESS;
}

bool platformHasBell()
{
    // The X11 platform rings the X bell; Wayland, offscreen and others have none.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace qelvo
