// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/control_table.h"

#include "screens/window_table.h"
#include "ui/caption/draw.h"
#include "ui/caption/measure.h"
#include "ui/window_look.h"

#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace qelvo {

namespace {

Qt::Alignment alignment(Align align)
{
    // Captions sit at the top of their labels, as they were drawn.
    switch (align) {
    case Align::Centre:
        return Qt::AlignHCenter | Qt::AlignTop;
    case Align::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

// Every caption is drawn fitted to the face drawn (caption/draw.h).
QLabel* makeLabel(const ControlRow& row, const QString& caption, QWidget* parent)
{
    auto* label = new CaptionLabel(caption, parent);
    label->setAlignment(alignment(row.align));
    label->setWordWrap(row.wrap);
    return label;
}

QFrame* makeLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    line->setPalette(palette);
    return line;
}

QWidget* makeWidget(const ControlRow& row, const QString& caption, QWidget* parent,
                    QWidget* textBox)
{
    switch (row.kind) {
    case ControlKind::Label:
    case ControlKind::FittedLabel:
        return makeLabel(row, caption, parent);
    case ControlKind::Button:
        return new CaptionButton(caption, parent);
    case ControlKind::Frame:
        return new QGroupBox(parent);  // titled once it has its own face (addControl)
    case ControlKind::Line:
        return makeLine(parent);
    case ControlKind::TextBox:
        return textBox != nullptr ? textBox : new QLineEdit(parent);
    }
    return nullptr;
}

QString caption(const ControlRow& row, int index)
{
    return QString::fromStdString(elementCaption(row, index));
}

QString objectName(const ControlRow& row, int index)
{
    return QString::fromStdString(elementName(row, index));
}

QRect geometry(const ControlRow& row, int index)
{
    const TwipsBox box = elementBox(row, index);
    if (row.kind == ControlKind::Line) {
        return {px(box.left), px(box.top), px(box.left + box.width) - px(box.left) + 1, 1};
    }
    return twipsRect(box.left, box.top, box.width, box.height);
}

void setRowColours(QWidget* widget, const ControlRow& row)
{
    if (!row.back) {
        return;
    }
    setColours(widget, QColor::fromRgb(*row.back),
               row.text ? QColor::fromRgb(*row.text) : QColor());
    if (row.isExponent) {
        // An exponent has the background of the text it sits on. Left unpainted, it cannot
        // hide that text's next sign where the face draws blanks narrower than the layout's.
        widget->setAutoFillBackground(false);
    }
}

}  // namespace

void shareTitleEngines(const WindowTable& table)
{
    for (const ControlRow* row : table.controls) {
        if (row->kind == ControlKind::Frame) {
            shareFontEngine(row->points > 0 ? uiFont(row->points, row->bold, row->italic)
                                            : uiFont(table.points));
        }
    }
}

QWidget* addControl(QWidget* parent, const ControlRow& row, int index, QWidget* textBox)
{
    const QString text = caption(row, index);
    QWidget* widget = makeWidget(row, text, parent, textBox);
    widget->setObjectName(objectName(row, index));
    widget->setGeometry(geometry(row, index));
    if (row.points > 0) {
        widget->setFont(uiFont(row.points, row.bold, row.italic));
    }
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
        // A group box measures its title as soon as it has one: given before the frame's own
        // face, it would load a font engine for the container's face just for that.
        frame->setTitle(text);
    }
    setRowColours(widget, row);
    if (row.kind == ControlKind::FittedLabel) {
        static_cast<CaptionLabel*>(widget)->setSizedToText(true);
    }
    return widget;
}

namespace detail {

void wrongRow(const ControlRow& row)
{
    qFatal("control row %s does not make the controls bound to it", row.name);
}

}  // namespace detail

}  // namespace qelvo
