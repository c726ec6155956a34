// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window_look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qelvo {

namespace {

QString& faceFamily()
{
    static QString family = UiFontFamily;
    return family;
}

}  // namespace

const QString& uiFaceFamily()
{
    return faceFamily();
}

void setUiFaceFamily(const QString& family)
{
    faceFamily() = family;
}

QFont uiFont(double pointSize, bool bold, bool italic)
{
    QFont font(uiFaceFamily());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    // Light hinting, the usual desktop default, makes FreeType hint every glyph it loads, which
    // is two thirds of the cost of loading the window's glyphs. Unhinted glyphs keep the same
    // advances and line heights; only the shading of some edges differs slightly.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

namespace {

struct ColourRoles {
    QPalette::ColorRole back;
    QPalette::ColorRole text;
};

ColourRoles rolesOf(const QWidget* widget)
{
    if (qobject_cast<const QAbstractButton*>(widget) != nullptr) {
        return {QPalette::Button, QPalette::ButtonText};
    }
    if (qobject_cast<const QLineEdit*>(widget) != nullptr) {
        return {QPalette::Base, QPalette::Text};
    }
    return {QPalette::Window, QPalette::WindowText};
}

}  // namespace

void setColours(QWidget* widget, const QColor& back, const QColor& text)
{
    const ColourRoles roles = rolesOf(widget);
    QPalette palette = widget->palette();
    palette.setColor(roles.back, back);
    if (text.isValid()) {
        palette.setColor(roles.text, text);
    }
    widget->setPalette(palette);
    widget->setBackgroundRole(roles.back);
    widget->setForegroundRole(roles.text);
    widget->setAutoFillBackground(true);
}

void setWindowColour(QWidget* window, const QColor& back)
{
    static QSet<QByteArray> painted;
    const QByteArray className = window->metaObject()->className();
    if (!painted.contains(className)) {
        painted.insert(className);
        QPalette palette = QApplication::palette(window);
        palette.setColor(QPalette::Window, back);
        // Unmarked, the palette is handed on to the window and its children as it is, never
        // copied and marked afresh for each of them.
        palette.setResolveMask(0);
        QApplication::setPalette(palette, className.constData());
    }
    // An empty palette takes the one of the window's class, also for a window made before it.
    window->setPalette(QPalette());
    window->setBackgroundRole(QPalette::Window);
    window->setAutoFillBackground(true);
}

void placeOnPrimaryScreen(QWidget* window, int leftTwips, int topTwips)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    QSize size = window->frameGeometry().size();
    if (size == window->size()) {
        // No frame yet: the window manager adds it when the window is first shown, around the
        // place given here.
        const qreal ratio = screen->devicePixelRatio();
        size += QSize(static_cast<int>(std::ceil(FrameAllowance.width() / ratio)),
                      static_cast<int>(std::ceil(FrameAllowance.height() / ratio)));
    }
    const QPoint stored = screen->geometry().topLeft() + QPoint(px(leftTwips), px(topTwips));
    // When the window is larger than the area its top-left corner stays visible.
    const int left =
        std::max(available.left(), std::min(stored.x(), available.right() + 1 - size.width()));
    const int top =
        std::max(available.top(), std::min(stored.y(), available.bottom() + 1 - size.height()));
    window->move(left, top);
}

}  // namespace qelvo
