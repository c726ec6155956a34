#include "ui/control_table.h"

#include "ui/layout.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QFontInfo>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QTextLayout>
#include <QWidget>

#include <cmath>

namespace qelvo {

namespace {

QRect pixelRect(const TwipsBox& box)
{
    return twipsRect(box.left, box.top, box.width, box.height);
}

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

void setOwnFont(QWidget* widget, double points, bool bold)
{
    if (points > 0) {
        widget->setFont(uiFont(points, bold));
    }
}

}  // namespace

QLabel* addLabel(QWidget* parent, const LabelRow& row)
{
    const QString caption = QString::fromUtf8(row.caption);
    auto* label = row.wrap ? new WrappedLabel(caption, parent) : new QLabel(caption, parent);
    label->setObjectName(QString::fromUtf8(row.name));
    label->setGeometry(pixelRect(row.box));
    setOwnFont(label, row.points, row.bold);
    if (row.back != NoColour) {
        setColours(label, QColor::fromRgb(row.back),
                   row.text != NoColour ? QColor::fromRgb(row.text) : QColor());
    }
    label->setAlignment(alignment(row.align));
    label->setWordWrap(row.wrap);
    if (row.fitToText) {
        fitToText(label);
    }
    return label;
}

QPushButton* addButton(QWidget* parent, const ButtonRow& row)
{
    auto* button = new QPushButton(QString::fromUtf8(row.caption), parent);
    button->setObjectName(QString::fromUtf8(row.name));
    button->setGeometry(pixelRect(row.box));
    setOwnFont(button, row.points, false);
    return button;
}

QFrame* addHorizontalLine(QWidget* parent, const char* name, int left, int y, int right)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromUtf8(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    line->setPalette(palette);
    line->setGeometry(px(left), px(y), px(right) - px(left) + 1, 1);
    return line;
}

QLabel* copyLabel(const QLabel* first, const char* base, int index, int offsetPx)
{
    auto* label = new QLabel(first->parentWidget());
    label->setObjectName(QStringLiteral("%1_%2").arg(QString::fromUtf8(base)).arg(index));
    label->setFont(first->font());
    label->setPalette(first->palette());
    label->setAutoFillBackground(first->autoFillBackground());
    label->setAlignment(first->alignment());
    label->setWordWrap(first->wordWrap());
    label->setGeometry(first->geometry().translated(0, offsetPx));
    label->show();
    return label;
}

}  // namespace qelvo
