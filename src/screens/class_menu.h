// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The class menu's three flows over the class-list client: creating a class (its name asked,
// then the teacher's projector view opened by the front end), joining one (its code or join
// address asked) and leaving it (after a confirmation). What went wrong is told in plain words.

#include "classlist/class_client.h"
#include "screens/messages.h"
#include "screens/text_prompts.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qelvo {

// What differs between the front ends: where the class server is, and what follows creating.
class ClassHost {
public:
    virtual ~ClassHost() = default;
    // Whether a server is known: the page's own site, or the one the desktop used last. Without
    // one the prompts ask for its address.
    virtual bool knowsServer() const = 0;
    // Whether a join address of another server may be typed (the desktop); the page asks for
    // a code alone.
    virtual bool canChangeServer() const = 0;
    // The server at `site` (as readServerAddress gives it) is the one to use from now on; false
    // when this front end cannot reach a class there (the page reaches only its own site).
    virtual bool useServer(const std::string& site) = 0;
    // A class was created: the front end opens its projector view with the teacher's key.
    virtual void classCreated(const class_api::CreatedClass& created) = 0;
};

class ClassMenu {
public:
    ClassMenu(classlist::ClassListClient& client, TextPrompts& prompts, Messages& messages,
              ClassHost& host);
    ~ClassMenu();
    ClassMenu(const ClassMenu&) = delete;
    ClassMenu& operator=(const ClassMenu&) = delete;

    // A pick of one of the menu's items; false when `element` is none of them.
    bool click(std::string_view element);
    // Joins from a join address given at start (`qelvo --class URL`, the page's ?class=CODE);
    // false when it is not one, told as a typed one would be.
    void joinAddress(std::string_view address);
    // Tells the player what the client had to say (the front end's ClassEvents::told).
    void tell(classlist::ClassNotice notice);

    bool joined() const { return client_.classCode().has_value(); }

private:
    void create();
    void askName();
    void nameAnswered(std::optional<std::string> typed);
    void created(const classlist::CreateAnswer& answer);
    void askCode();
    void codeAnswered(const std::optional<std::string>& typed);
    void confirmLeave();
    void inform(std::string_view title, std::string_view text);
    template <typename Answer>
    auto whileAlive(Answer answer);

    classlist::ClassListClient& client_;
    TextPrompts& prompts_;
    Messages& messages_;
    ClassHost& host_;
    std::string lastName_;
    // Answers of prompts and messages that arrive after the menu is gone act on nothing.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace qelvo
