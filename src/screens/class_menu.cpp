// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/class_menu.h"

#include "classlist/join_address.h"
#include "screens/class_menu_texts.h"
#include "screens/main_table.h"

#include <utility>

namespace qelvo {
namespace {

namespace texts = class_menu_texts;
using classlist::CreateProblem;

// Runs the class menu as chains of prompts whose answers arrive later through callbacks. A click
// starts creating, joining or leaving; each answer is checked, and then either the next prompt
// opens, the client is called, or a message says what went wrong. A dismissed prompt ends its
// chain silently. The host must have accepted a server before a class is created or joined, so
// both chains settle that first. Callbacks that use the menu are wrapped by whileAlive(), as they
// may come after it is destroyed.
std::string trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string_view createProblemText(CreateProblem problem)
{
    switch (problem) {
    case CreateProblem::NameRefused:
        return texts::NameRefused;
    case CreateProblem::TooMany:
        return texts::TooManyCreated;
    case CreateProblem::Failed:
        return texts::CreateFailed;
    }
    // Reached only by a value outside the named problems, which is told as a general failure.
    return texts::CreateFailed;
}

}  // namespace

// Wraps a callback so that it does nothing once the menu is destroyed. The wrapper holds only a
// weak reference to alive_, which expires with the menu, and tests it before the captured this is
// used. It does not keep the menu alive. As the return type is deduced, this definition has to
// stand above the methods that call it.
template <typename Answer>
auto ClassMenu::whileAlive(Answer answer)
{
    return [alive = std::weak_ptr<const bool>(alive_), answer = std::move(answer)](auto&&... args) {
        if (!alive.expired()) {
            answer(std::forward<decltype(args)>(args)...);
        }
    };
}

ClassMenu::ClassMenu(classlist::ClassListClient& client, TextPrompts& prompts, Messages& messages,
                     ClassHost& host)
    : client_(client), prompts_(prompts), messages_(messages), host_(host)
{
}

ClassMenu::~ClassMenu() = default;

// True means the element belongs to this menu, not that something happened: leaving without a
// joined class still counts as handled.
bool ClassMenu::click(std::string_view element)
{
    using namespace main_table;
    if (element == CreateClassItem.name) {
        create();
    } else if (element == JoinClassItem.name) {
        askCode();
    } else if (element == LeaveClassItem.name) {
        confirmLeave();
    } else {
        return false;
    }
    return true;
}

// A class is created on a server: the one known, or the one whose address is asked first.
void ClassMenu::create()
{
    if (host_.knowsServer()) {
        askName();
        return;
    }
    prompts_.ask({texts::CreateTitle, texts::ServerPrompt, {}},
                 whileAlive([this](std::optional<std::string> typed) {
                     if (!typed) {
                         return;
                     }
                     const std::optional<std::string> site = classlist::readServerAddress(*typed);
                     // The host is asked only about an address that could be read, and the name
                     // prompt opens only after the host has taken the server.
                     if (!site || !host_.useServer(*site)) {
                         inform(texts::CreateTitle, texts::AddressUnreadable);
                         return;
                     }
                     askName();
                 }));
}

void ClassMenu::askName()
{
    prompts_.ask(
        {texts::CreateTitle, texts::NamePrompt, lastName_},
        whileAlive([this](std::optional<std::string> typed) { nameAnswered(std::move(typed)); }));
}

void ClassMenu::nameAnswered(std::optional<std::string> typed)
{
    if (!typed) {
        return;
    }
    const std::string name = trimmed(*typed);
    if (name.empty()) {
        inform(texts::CreateTitle, texts::NameMissing);
        return;
    }
    // Remembered before the request goes out, so that after a failed creation the name prompt
    // opens with this name filled in. A successful creation clears it.
    lastName_ = name;
    client_.createClass(
        name, whileAlive([this](const classlist::CreateAnswer& answer) { created(answer); }));
}

void ClassMenu::created(const classlist::CreateAnswer& answer)
{
    if (answer.created) {
        lastName_.clear();
        host_.classCreated(*answer.created);
        return;
    }
    inform(texts::CreateTitle, createProblemText(answer.problem));
}

void ClassMenu::askCode()
{
    // Without a known server a full address is needed; with one, the host decides whether another
    // server's address may be typed or just a code.
    const std::string_view prompt = !host_.knowsServer()      ? texts::FirstAddressPrompt
                                    : host_.canChangeServer() ? texts::AddressPrompt
                                                              : texts::CodePrompt;
    prompts_.ask(
        {texts::JoinTitle, prompt, {}},
        whileAlive([this](const std::optional<std::string>& typed) { codeAnswered(typed); }));
}

// A join address names its server too; a code alone needs one known already.
void ClassMenu::codeAnswered(const std::optional<std::string>& typed)
{
    if (!typed) {
        return;
    }
    const std::string text = trimmed(*typed);
    // The text is tried as a join address first, and its server is set before joining because
    // join() takes only the code. Anything else counts as a code for the known server and is
    // passed on with just its outer blanks removed.
    if (const std::optional<classlist::JoinAddress> address = classlist::readJoinAddress(text)) {
        if (!host_.useServer(address->site)) {
            inform(texts::JoinTitle, texts::AddressUnreadable);
            return;
        }
        client_.join(address->code);
    } else if (host_.knowsServer()) {
        client_.join(text);
    } else {
        inform(texts::JoinTitle, texts::AddressUnreadable);
    }
}

// Stricter than the typed prompt: a code alone is not taken here even when a server is known,
// since text that does not read as a join address ends in the message.
void ClassMenu::joinAddress(std::string_view address)
{
    const std::optional<classlist::JoinAddress> join = classlist::readJoinAddress(address);
    if (!join || !host_.useServer(join->site)) {
        inform(texts::JoinTitle, texts::AddressUnreadable);
        return;
    }
    client_.join(join->code);
}

void ClassMenu::confirmLeave()
{
    // This check also protects the dereference of classCode() further down, which needs a joined
    // class.
    if (!joined()) {
        return;
    }
    const auto& state = client_.state();
    // The class state can be absent, or its name empty, while a class is joined; the question then
    // leaves the name out.
    const std::string question = state && !state->name.empty()
                                     ? std::string(texts::LeaveQuestionBefore) + state->name +
                                           std::string(texts::LeaveQuestionAfter)
                                     : std::string(texts::LeaveQuestionUnnamed);
    // Leaving with results still waiting adds a warning to the question, so the player learns of
    // the loss before confirming.
    const std::string text =
        client_.hasWaitingResults() ? question + std::string(texts::LeaveDropsWaiting) : question;
    // The class asked about is the one left: a class changed meanwhile stays.
    messages_.show({Message::Kind::Confirm, std::string(texts::LeaveTitle), text},
                   whileAlive([this, code = *client_.classCode()](bool ok) {
                       if (ok && client_.classCode() == code) {
                           client_.leave();
                       }
                   }));
}

void ClassMenu::tell(classlist::ClassNotice notice)
{
    inform(classlist::ClassMessageTitle, classlist::noticeText(notice));
}

// Nothing follows from closing an information message, so its callback is empty and, not touching
// the menu, needs no whileAlive().
void ClassMenu::inform(std::string_view title, std::string_view text)
{
    messages_.show({Message::Kind::Inform, std::string(title), std::string(text)}, [](bool) {});
}

}  // namespace qelvo
