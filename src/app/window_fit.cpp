// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_fit.h"

#include "ui/window_look.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qelvo {
namespace {

constexpr double ScaleStep = 0.05;
constexpr const char* RestartMark = "QELVO_RESTARTED_AT_FITTED_SCALE";

}  // namespace

std::optional<double> smallerScaleThatFits(const ScaleFit& fit)
{
    // The frame is drawn by the window manager in device pixels of the platform's own size.
    const double frameWidth = FrameAllowance.width() * fit.platformRatio;
    const double frameHeight = FrameAllowance.height() * fit.platformRatio;
    const double perScale = fit.platformRatio;  // device pixels per pixel at Qt's factor 1
    const double fitting =
        std::min((fit.availableWidth - frameWidth) / (fit.windowWidth * perScale),
                 (fit.availableHeight - frameHeight) / (fit.windowHeight * perScale));
    if (fit.asked <= fitting) {
        return std::nullopt;
    }
    // A hair of tolerance, so that 1.5 fitting exactly is not floored to 1.45.
    const double stepped = std::floor(fitting / ScaleStep + 1e-6) * ScaleStep;
    // Never smaller than the layout at 96 dpi, one device pixel to a pixel.
    const double chosen = std::max(stepped, std::min(fit.asked, 1.0 / fit.platformRatio));
    if (chosen >= fit.asked) {
        return std::nullopt;
    }
    return chosen;
}

std::optional<double> smallerScaleThatFits(const QWidget& mainWindow)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return std::nullopt;
    }
    bool isSet = false;
    double asked = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&isSet);
    if (!isSet || asked <= 0) {
        asked = 1.0;
    }
    const double ratio = screen->devicePixelRatio();
    const QRect available = screen->availableGeometry();
    return smallerScaleThatFits(ScaleFit{asked, ratio / asked, double(mainWindow.width()),
                                         double(mainWindow.height()), available.width() * ratio,
                                         available.height() * ratio});
}

void restartAtScale(double scale, char* const* arguments)
{
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    ::setenv(RestartMark, "1", 1);
    ::execv("/proc/self/exe", arguments);
    std::fprintf(stderr, "qelvo: could not start again at scale %g to fit the screen: %s\n", scale,
                 std::strerror(errno));
    ::unsetenv(RestartMark);
}

bool takeRestartAtFittedScale()
{
    if (std::getenv(RestartMark) == nullptr) {
        return false;
    }
    ::unsetenv(RestartMark);
    return true;
}

}  // namespace qelvo
