// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/ranking_screen.h"

#include "screens/ranking_table.h"
#include "shared/texts.h"

#include <utility>

namespace qelvo {

namespace {

constexpr const char* ClearTitle = "確認";
constexpr const char* ClearText = "成績一覧の名前と時間を消去しますか？";

std::unique_ptr<RankFile> openRankFile(const std::optional<RankFilePlace>& place)
{
    if (!place) {
        return nullptr;
    }
    auto file = std::make_unique<RankFile>(place->file);
    return file->open() ? std::move(file) : nullptr;
}

std::filesystem::path fallbackOf(const std::optional<RankFilePlace>& place)
{
    return place ? place->fallback : std::filesystem::path();
}

}  // namespace

RankingScreen::RankingScreen(RunValues& run, const RankingView& view,
                             const std::optional<RankFilePlace>& rankFile, Messages& messages,
                             std::function<void()> closeWindow)
    : run_(run),
      view_(view),
      messages_(messages),
      closeWindow_(std::move(closeWindow)),
      file_(openRankFile(rankFile)),
      placement_(run, view, table_, file_.get(), fallbackOf(rankFile)),
      elements_(elements(rankingWindowTable()))
{
    if (file_) {
        file_->load(table_);
    }
    placement_.evaluateResult();
}

RankingScreen::~RankingScreen()
{
    if (file_) {
        file_->close();
    }
}

void RankingScreen::click(std::string_view element)
{
    if (done_ || waiting_) {
        return;
    }
    if (element == "Command1") {
        back();
    } else if (element == "Command2") {
        clearList();
    }
}

void RankingScreen::textChanged(std::string_view element, std::string_view text)
{
    if (element == "Text1" && !done_) {
        typedName_ = text;
        showRowName(text);
    }
}

void RankingScreen::composing(std::string_view element, std::string_view text)
{
    if (element == "Text1" && !done_) {
        showRowName(text);
    }
}

void RankingScreen::enter(std::string_view element)
{
    if (element == "Text1") {
        click("Command1");
    }
}

// Closing the window leaves it as the back button does: a result the player saw placed in its
// row is stored, with the name typed so far.
void RankingScreen::closed()
{
    if (!done_ && !waiting_) {
        back();
    }
}

void RankingScreen::discard()
{
    done_ = true;
    if (file_) {
        file_->close();
    }
}

void RankingScreen::showRowName(std::string_view text)
{
    if (std::optional<NameRow> row = placement_.nameTyped(text)) {
        nameRow_ = std::move(row);
    }
}

void RankingScreen::back()
{
    // A result that did not reach the shared list is told once, in plain words.
    const std::string_view told = saveOutcomeText(placement_.back(typedName_));
    if (!told.empty()) {
        waiting_ = true;
        messages_.show({Message::Kind::Inform, std::string(RankingMessageTitle), std::string(told)},
                       [this](bool) { finish(); });
        return;
    }
    finish();
}

// The list may close while its question is open (a game ended meanwhile and its result now
// owns the file): the answer then no longer applies.
void RankingScreen::clearList()
{
    waiting_ = true;
    messages_.show({Message::Kind::Confirm, ClearTitle, ClearText}, [this](bool confirmed) {
        if (done_) {
            return;
        }
        placement_.clearRequested(confirmed);
        finish();
    });
}

void RankingScreen::finish()
{
    if (done_) {
        return;
    }
    done_ = true;
    waiting_ = false;
    if (file_) {
        file_->close();
    }
    if (closeWindow_) {
        closeWindow_();
    }
}

ScreenState RankingScreen::state() const
{
    ScreenState screen;
    screen.elements.reserve(elements_.size());
    for (const Element& element : elements_) {
        screen.elements.push_back(stateOf(element));
    }
    // A player who reached the best five can type a name at once and press Enter.
    screen.focus = placement_.asksForName() ? "Text1" : "Command1";
    return screen;
}

ElementState RankingScreen::stateOf(const Element& element) const
{
    using namespace ranking_table;
    ElementState state = drawnState(element);
    const ControlRow* row = element.row;
    const auto at = static_cast<std::size_t>(element.index);
    const std::optional<int> first = bestFiveFirstSlot(view_.format);
    const bool listed = view_.format >= 0 && view_.format < PersonalBestFormats;
    if (row == &Enz0) {
        state.caption = formatName(view_.format);
    } else if (row == &Jyun) {
        state.caption = NumberText(element.index + 1);
    } else if (row == &Namae || row == &Jikan) {
        const RankEntry entry = first ? table_[static_cast<std::size_t>(*first) + at] : RankEntry{};
        state.caption = row == &Jikan ? PlainNumber(entry.score) : entry.name;
        if (row == &Namae && nameRow_ && nameRow_->row == element.index) {
            state.caption = nameRow_->name;
        }
    } else if (row == &Jyun1 && element.index > 0) {
        // The first place keeps its drawn "1"; the others are numbered like the ranks.
        state.caption = NumberText(element.index + 1);
    } else if (row == &Jikan1) {
        const auto format = static_cast<std::size_t>(view_.format);
        state.caption = PlainNumber(listed ? run_.PersonalBest[format][at] : 0);
    } else if (row == &Jikan9) {
        state.caption = placement_.thisGameText();
    } else if (row == &Label6) {
        state.caption = placement_.promptText();
        state.shown = placement_.isPlaced();
    } else if (row == &Text1) {
        state.caption = typedName_;
        state.shown = placement_.asksForName();
    }
    return state;
}

}  // namespace qelvo
