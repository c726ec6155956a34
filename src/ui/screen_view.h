// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The widgets and menu actions of one window by element name, and the one way a window shows
// its screen's state: each element's state copied onto its widget or action.

#include "screens/element_state.h"
#include "screens/messages.h"

#include <QPointer>

#include <functional>
#include <string>
#include <unordered_map>

class QAction;
class QWidget;

namespace qelvo {

class MessageBoxes;
struct WindowTable;

class ScreenView {
public:
    // Every element of `table` made under `window`, and every named menu action of it.
    void bindAll(QWidget* window, const WindowTable& table);

    // Every button and menu item, handing its element name to `clicked`.
    void forwardClicks(QObject* context, const std::function<void(const std::string&)>& clicked);

    // Only what changed since the last call is set, so a screen reader hears real changes only.
    void show(const ScreenState& state);

    // The tab order of the table.
    void orderTabs(const WindowTable& table) const;

private:
    struct Target {
        QWidget* widget = nullptr;
        QAction* action = nullptr;
    };
    void apply(const Target& target, const ElementState& state, const ElementState* before);

    std::unordered_map<std::string, Target> targets_;
    std::unordered_map<std::string, ElementState> shown_;
    std::string focus_;
    int focusMoves_ = 0;
};

// The screens' questions as the window's message boxes, which close with `window`.
class WindowMessages : public Messages {
public:
    WindowMessages(MessageBoxes& boxes, QWidget* window) : boxes_(boxes), window_(window) {}

    void show(const Message& message, Answered answered) override;

private:
    MessageBoxes& boxes_;
    QWidget* window_;
};

}  // namespace qelvo
