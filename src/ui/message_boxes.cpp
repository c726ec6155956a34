// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/message_boxes.h"

#include <QEvent>
#include <QMessageBox>
#include <QPointer>

#include <utility>

namespace qelvo {

namespace {

MessageBoxes::Answered whileOpen(QWidget* parent, std::function<void(bool)> then)
{
    return [window = QPointer<QWidget>(parent), hasParent = parent != nullptr,
            then = std::move(then)](bool ok) {
        if (then && (!hasParent || (window && window->isVisible()))) {
            then(ok);
        }
    };
}

// A question goes with the window it was asked over: when the program hides or closes that
// window, the box is answered with Cancel, after the window has gone, so the answer finds it
// closed (and whileOpen() drops it).
class ClosesWithItsWindow : public QObject {
public:
    ClosesWithItsWindow(QWidget* window, QMessageBox* box) : QObject(box), box_(box)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A window the desktop minimises keeps its question.
        if (event->type() == QEvent::Hide && !event->spontaneous() && box_->isVisible()) {
            box_->reject();
        }
        return false;
    }

private:
    QMessageBox* box_;
};

}  // namespace

void MessageBoxes::inform(QWidget* parent, const QString& title, const QString& text,
                          std::function<void()> then)
{
    open(parent, Kind::Inform, title, text, whileOpen(parent, [then = std::move(then)](bool) {
             if (then) {
                 then();
             }
         }));
}

void MessageBoxes::confirm(QWidget* parent, const QString& title, const QString& text,
                           std::function<void(bool)> then)
{
    open(parent, Kind::Confirm, title, text, whileOpen(parent, std::move(then)));
}

void QtMessageBoxes::open(QWidget* parent, Kind kind, const QString& title, const QString& text,
                          Answered answered)
{
    const bool asking = kind == Kind::Confirm;
    auto* box =
        new QMessageBox(asking ? QMessageBox::Question : QMessageBox::Warning, title, text,
                        asking ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, parent);
    if (asking) {
        box->setDefaultButton(QMessageBox::Cancel);
    }
    // Texts carry names others typed (a class's, a player's): never read as markup.
    box->setTextFormat(Qt::PlainText);
    // Modal for the whole program, as a box that blocked its caller was; open() would make it
    // modal to its window only.
    box->setWindowModality(Qt::ApplicationModal);
    if (parent != nullptr) {
        new ClosesWithItsWindow(parent, box);
    }
    QObject::connect(box, &QDialog::finished, box, [box, answered = std::move(answered)] {
        box->deleteLater();
        answered(box->standardButton(box->clickedButton()) == QMessageBox::Ok);
    });
    box->show();
}

}  // namespace qelvo
