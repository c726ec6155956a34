// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/screen_view.h"

#include "screens/window_table.h"
#include "ui/caption/draw.h"
#include "ui/message_boxes.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <optional>
#include <utility>

namespace qelvo {

namespace {

// Converts by the stored length instead of looking for a terminator, so a zero byte inside the
// text doesn't cut it short.
QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An exponent placed on a caption stands after the character the screen names.
void setCaption(QWidget* widget, const QString& caption, std::optional<int> exponentAfter)
{
    // CaptionLabel has to be tried before QLabel, its base class: the plain branch would take it
    // too and drop the exponent, which only this branch passes on.
    if (auto* label = qobject_cast<CaptionLabel*>(widget)) {
        label->setCaption(caption, exponentAfter);
    } else if (auto* plain = qobject_cast<QLabel*>(widget)) {
        plain->setText(caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(caption);
    } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
        frame->setTitle(caption);
    }
    // A text box keeps what the player typed: its text is the player's, never set from here.
}

void setUnderline(QWidget* widget, bool underline)
{
    // Starts from the widget's current font, so its family, size and weight survive. The font is
    // set only on a real change, because each set font makes the widget lay itself out again.
    QFont font = widget->font();
    if (font.underline() != underline) {
        font.setUnderline(underline);
        widget->setFont(font);
    }
}

}  // namespace

// Looks the names up among the window's descendants, so the controls must exist by now. A name
// without a widget or action gets no entry, and show() and orderTabs() pass over it.
void ScreenView::bindAll(QWidget* window, const WindowTable& table)
{
    for (const Element& element : elements(table)) {
        if (auto* widget = window->findChild<QWidget*>(QString::fromStdString(element.name))) {
            targets_[element.name].widget = widget;
        }
    }
    for (const std::string& name : menuElementNames(table)) {
        if (auto* action = window->findChild<QAction*>(QString::fromStdString(name))) {
            targets_[name].action = action;
        }
    }
}

// Connects only what bindAll() has already found, and a second call would make each click arrive
// twice. The connections end with `context`. Each one holds its own copy of the name and of
// `clicked`.
void ScreenView::forwardClicks(QObject* context,
                               const std::function<void(const std::string&)>& clicked)
{
    for (const auto& [name, target] : targets_) {
        if (auto* button = qobject_cast<QAbstractButton*>(target.widget)) {
            QObject::connect(button, &QAbstractButton::clicked, context,
                             [clicked, name = name] { clicked(name); });
        } else if (target.action != nullptr && !target.action->isSeparator()) {
            QObject::connect(target.action, &QAction::triggered, context,
                             [clicked, name = name] { clicked(name); });
        }
    }
}

void ScreenView::show(const ScreenState& state)
{
    // The focus moves when the screen moves it, not at every showing: the player may have moved
    // it since. A target that already shows takes it before anything is hidden, so a focused
    // button that this state hides does not first pass it on down the tab chain (where a screen
    // reader would announce the next control).
    QWidget* focusTarget = nullptr;
    // A raised focusMoves asks for the same element again: "a" with 3 shown twice moves the focus
    // once, and "a" with 4 moves it back there. The request is noted even if no widget has that
    // name.
    if (!state.focus.empty() && (state.focus != focus_ || state.focusMoves != focusMoves_)) {
        focus_ = state.focus;
        focusMoves_ = state.focusMoves;
        const auto target = targets_.find(state.focus);
        focusTarget = target != targets_.end() ? target->second.widget : nullptr;
    }
    if (focusTarget != nullptr && focusTarget->isVisible()) {
        focusTarget->setFocus();
        focusTarget = nullptr;
    }
    for (const ElementState& element : state.elements) {
        const auto target = targets_.find(element.name);
        if (target == targets_.end()) {
            continue;
        }
        const auto before = shown_.find(element.name);
        const ElementState* previous = before == shown_.end() ? nullptr : &before->second;
        // A menu item's check is toggled by Qt itself on every pick, so it is always set again.
        if (previous != nullptr && *previous == element && target->second.action == nullptr) {
            continue;
        }
        apply(target->second, element, previous);
        // Stored only after apply(), because `previous` points into this very entry: overwritten
        // earlier, it would equal the new state and a changed caption would never be set.
        shown_[element.name] = element;
    }
    // Left over for a widget that was not visible before: it can take the focus only now that the
    // loop has shown it.
    if (focusTarget != nullptr) {
        focusTarget->setFocus();
    }
}

// Caption and underline are compared with the state shown before, and set regardless when `before`
// is null. The rest is compared with what the widget or action itself reports.
void ScreenView::apply(const Target& target, const ElementState& state, const ElementState* before)
{
    const bool first = before == nullptr;
    if (QAction* action = target.action) {
        if (action->isCheckable() && action->isChecked() != state.checked) {
            action->setChecked(state.checked);
        }
        if (action->isEnabled() != state.enabled) {
            action->setEnabled(state.enabled);
        }
        // An action takes only its check and its enabled state from the screen.
        return;
    }
    QWidget* widget = target.widget;
    if (first || before->caption != state.caption || before->exponentAfter != state.exponentAfter) {
        setCaption(widget, fromUtf8(state.caption), state.exponentAfter);
    }
    if (first || before->underline != state.underline) {
        setUnderline(widget, state.underline);
    }
    const QString spoken = fromUtf8(state.spoken);
    if (widget->accessibleName() != spoken) {
        widget->setAccessibleName(spoken);
    }
    const QString description = fromUtf8(state.description);
    if (widget->accessibleDescription() != description) {
        widget->setAccessibleDescription(description);
    }
    if (widget->isEnabled() != state.enabled) {
        widget->setEnabled(state.enabled);
    }
    // Asks whether the widget would show once its parent does. isVisible() is false for everything
    // in a window not yet open, so an element to be hidden would be left alone and appear with the
    // window.
    if (widget->isVisibleTo(widget->parentWidget()) != state.shown) {
        widget->setVisible(state.shown);
    }
}

void ScreenView::orderTabs(const WindowTable& table) const
{
    QWidget* previous = nullptr;
    // Links each widget to the last one found, so a gap doesn't break the chain: with A, B, C and
    // no widget for B, A is followed by C.
    for (const std::string& name : tabOrder(table)) {
        const auto target = targets_.find(name);
        if (target == targets_.end() || target->second.widget == nullptr) {
            continue;
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, target->second.widget);
        }
        previous = target->second.widget;
    }
}

void WindowMessages::show(const Message& message, Answered answered)
{
    const QString title = QString::fromStdString(message.title);
    const QString text = QString::fromStdString(message.text);
    if (message.kind == Message::Kind::Confirm) {
        boxes_.confirm(window_, title, text, std::move(answered));
        return;
    }
    // A notice has no choice to report, so closing it counts as true. The caller may pass an empty
    // `answered`, which would throw if called.
    boxes_.inform(window_, title, text, [answered = std::move(answered)] {
        if (answered) {
            answered(true);
        }
    });
}

}  // namespace qelvo
