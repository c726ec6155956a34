// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/focus_mark.h"

#include <QPainter>
#include <QPen>
#include <QRect>

namespace qelvo {

namespace {

constexpr int RingWidth = 3;
const QColor RingColour = Qt::black;

}  // namespace

void drawFocusMark(QPainter& painter, const QRect& button)
{
    painter.save();
    QPen pen(RingColour, RingWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path: inset by half its width so the whole ring stays inside.
    const double inset = RingWidth / 2.0;
    painter.drawRect(QRectF(button).adjusted(inset, inset, -inset, -inset));
    painter.restore();
}

}  // namespace qelvo
