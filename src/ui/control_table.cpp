#include "ui/control_table.h"

#include "ui/layout.h"

#include <QColor>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QTextLayout>
#include <QWidget>

#include <cmath>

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

// A label whose text wraps with its lines one em apart. The layout was drawn for a face whose
// lines are exactly one em high; the metrically compatible faces installed here add a tenth of
// an em of line gap, which would push the last line of each help text out of its label.
class WrappedLabel : public QLabel {
public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override
    {
        QTextLayout layout;
        return static_cast<int>(std::ceil(layOut(layout, width)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QTextLayout layout;
        layOut(layout, contentsRect().width());
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        layout.draw(&painter, contentsRect().topLeft());
    }

private:
    // Lays the text out in lines of `width` pixels and returns the height it takes.
    qreal layOut(QTextLayout& layout, int width) const
    {
        layout.setText(text());
        layout.setFont(font());
        QTextOption option(alignment());
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        const int lineHeight = QFontInfo(font()).pixelSize();
        qreal top = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // The face's line gap is shared above and below the one-em box of each line.
            line.setPosition(QPointF(0, top - (line.height() - lineHeight) / 2));
            top += lineHeight;
        }
        layout.endLayout();
        return top;
    }
};

QLabel* makeLabel(const ControlRow& row, const QString& caption, QWidget* parent)
{
    auto* label = row.wrap ? new WrappedLabel(caption, parent) : new QLabel(caption, parent);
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
        return new QPushButton(caption, parent);
    case ControlKind::Frame:
        return new QGroupBox(caption, parent);
    case ControlKind::Line:
        return makeLine(parent);
    case ControlKind::TextBox:
        return textBox != nullptr ? textBox : new QLineEdit(parent);
    }
    return nullptr;
}

QString caption(const ControlRow& row, int index)
{
    return row.numbered ? QString::number(index + 1) : QString::fromUtf8(row.caption);
}

QString objectName(const ControlRow& row, int index)
{
    const QString name = QString::fromUtf8(row.name);
    return row.count == 1 ? name : QStringLiteral("%1_%2").arg(name).arg(index);
}

QRect geometry(const ControlRow& row, int index)
{
    const TwipsBox& box = row.box;
    const int top = box.top + row.step * index;
    if (row.kind == ControlKind::Line) {
        return {px(box.left), px(top), px(box.left + box.width) - px(box.left) + 1, 1};
    }
    return twipsRect(box.left, top, box.width, box.height);
}

void setRowColours(QWidget* widget, const ControlRow& row)
{
    if (!row.back) {
        return;
    }
    setColours(widget, QColor::fromRgb(*row.back),
               row.text ? QColor::fromRgb(*row.text) : QColor());
    if (row.raised) {
        // An exponent has the background of the text it sits on. Left unpainted, it cannot
        // hide that text's next sign where the face draws blanks narrower than the layout's.
        widget->setAutoFillBackground(false);
    }
}

}  // namespace

QWidget* addControl(QWidget* parent, const ControlRow& row, int index, QWidget* textBox)
{
    QWidget* widget = makeWidget(row, caption(row, index), parent, textBox);
    widget->setObjectName(objectName(row, index));
    widget->setGeometry(geometry(row, index));
    if (row.points > 0) {
        widget->setFont(uiFont(row.points, row.bold, row.italic));
    }
    setRowColours(widget, row);
    if (row.kind == ControlKind::FittedLabel) {
        fitToText(static_cast<QLabel*>(widget));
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
