// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/ranking_screen.h"

#include "ranking/rank_list.h"
#include "ranking/result_placement.h"
#include "screens/class_menu_texts.h"
#include "screens/ranking_table.h"
#include "screens/storage_messages.h"
#include "shared/texts.h"

#include <utility>

namespace qelvo {

namespace {

constexpr const char* ClearTitle = "確認";
constexpr const char* ClearText = "成績一覧の名前と時間を消去しますか？";

// The prompt line holds one line: the first of a message's lines.
std::string firstLine(std::string_view text)
{
    return std::string(text.substr(0, text.find('\n')));
}

}  // namespace

template <typename Answer>
auto RankingScreen::whileOpen(Answer answer)
{
    return [alive = std::weak_ptr<const bool>(alive_), this,
            answer = std::move(answer)](auto&&... args) {
        if (alive.expired() || stage_ == Stage::Done) {
            return;
        }
        answer(std::forward<decltype(args)>(args)...);
        if (!alive.expired() && changed_) {
            changed_();
        }
    };
}

RankingScreen::RankingScreen(RunValues& run, const RankingView& view, RankingStore& store,
                             Messages& messages, std::function<void()> closeWindow,
                             std::function<void()> changed)
    : run_(run),
      view_(view),
      store_(store),
      messages_(messages),
      closeWindow_(std::move(closeWindow)),
      changed_(std::move(changed)),
      elements_(elements(rankingWindowTable()))
{
    store_.load(whileOpen([this](const LoadedList& list) { loaded(list); }));
}

// The results waiting in the per-user file are in the list already; the result of this game is
// placed into it now, as the save will place it into what the file holds then.
void RankingScreen::loaded(const LoadedList& list)
{
    if (stage_ != Stage::Loading) {
        return;
    }
    takeList(listForResult(list));
    placement_.emplace(run_, view_, table_, list.canSave);
    placement_->evaluateResult();
    stage_ = Stage::Shown;
    if (leaveWhenLoaded_) {
        back();
    }
}

void RankingScreen::takeList(const LoadedList& list)
{
    table_ = list.table;
    listRead_ = list.read;
    className_ = list.className;
    canClear_ = list.canClear;
}

// A device in a class shows the class's list, but a result that enters only the device's own
// best five is entered there: it would otherwise be asked no name and kept nowhere.
LoadedList RankingScreen::listForResult(LoadedList list) const
{
    if (view_.viewOnly || !list.ownTable) {
        return list;
    }
    RankTable classTable = list.table;
    RankTable ownTable = *list.ownTable;
    if (placeNamedResult(classTable, view_.format, view_.score, {}) ||
        !placeNamedResult(ownTable, view_.format, view_.score, {})) {
        return list;
    }
    list.table = *list.ownTable;
    list.className.clear();
    list.canClear = true;
    return list;
}

void RankingScreen::listChanged()
{
    if (!view_.viewOnly || stage_ != Stage::Shown) {
        return;
    }
    // One load at a time; a change meanwhile loads once more after it.
    if (reloading_) {
        reloadAgain_ = true;
        return;
    }
    reloading_ = true;
    store_.load(whileOpen([this](const LoadedList& list) { reloaded(list); }));
}

void RankingScreen::reloaded(const LoadedList& list)
{
    reloading_ = false;
    if (stage_ != Stage::Shown) {
        return;
    }
    takeList(list);
    if (std::exchange(reloadAgain_, false)) {
        listChanged();
    }
}

void RankingScreen::click(std::string_view element)
{
    if (element == ranking_table::BackButton.name) {
        leave();
    } else if (element == ranking_table::ClearButton.name && stage_ == Stage::Shown && canClear_) {
        clearList();
    }
}

void RankingScreen::textChanged(std::string_view element, std::string_view text)
{
    if (element == ranking_table::NameEntry.name && stage_ == Stage::Shown) {
        typedName_ = text;
        showRowName(text);
    }
}

void RankingScreen::composing(std::string_view element, std::string_view text)
{
    if (element == ranking_table::NameEntry.name && stage_ == Stage::Shown) {
        showRowName(text);
    }
}

void RankingScreen::enter(std::string_view element)
{
    if (element == ranking_table::NameEntry.name) {
        leave();
    }
}

// Closing the window leaves it as the back button does: a result the player saw placed in its
// row is stored, with the name typed so far.
void RankingScreen::closed()
{
    leave();
}

void RankingScreen::discard()
{
    stage_ = Stage::Done;
}

// A list only viewed closes at once; a game's result waits for its list, so that it is placed
// and saved as the player would have seen it.
void RankingScreen::leave()
{
    if (stage_ == Stage::Shown) {
        back();
    } else if (stage_ == Stage::Loading) {
        if (view_.viewOnly) {
            finish();
        } else {
            leaveWhenLoaded_ = true;
        }
    }
}

void RankingScreen::showRowName(std::string_view text)
{
    if (std::optional<NameRow> row = placement_->nameTyped(text)) {
        nameRow_ = std::move(row);
    }
}

void RankingScreen::back()
{
    const std::optional<RankEntry> result = placement_->namedResult(typedName_);
    if (!result) {
        finish();
        return;
    }
    stage_ = Stage::Working;
    store_.save(SaveRequest{view_.format, result->score, result->name},
                whileOpen([this](SaveOutcome outcome) { saved(outcome); }));
}

// A result that did not reach the shared list is told once, in plain words.
void RankingScreen::saved(SaveOutcome outcome)
{
    const std::string_view told = saveOutcomeText(outcome);
    if (told.empty()) {
        finish();
        return;
    }
    stage_ = Stage::Asking;
    messages_.show({Message::Kind::Inform, std::string(RankingMessageTitle), std::string(told)},
                   whileOpen([this](bool) { finish(); }));
}

// The list may close while its question is open (a game ended meanwhile and its result now
// opens the list): the answer then no longer applies. The table in memory and a placed
// result are not saved.
void RankingScreen::clearList()
{
    stage_ = Stage::Asking;
    messages_.show(
        {Message::Kind::Confirm, ClearTitle, ClearText}, whileOpen([this](bool confirmed) {
            if (!confirmed) {
                finish();
                return;
            }
            stage_ = Stage::Working;
            store_.clear(whileOpen([this](const StoreOutcome& outcome) { cleared(outcome); }));
        }));
}

// A clear that did not happen is told, as the list the player asked to blank is still there.
void RankingScreen::cleared(const StoreOutcome& outcome)
{
    if (outcome.ok) {
        finish();
        return;
    }
    const NamedMessage& told = outcome.problem == StoreProblem::Full ? storage_messages::ClearFull
                               : outcome.problem == StoreProblem::Blocked
                                   ? storage_messages::Blocked
                                   : storage_messages::ClearFailed;
    const std::string text = outcome.problem == StoreProblem::Failed
                                 ? storage_messages::failedText(outcome.detail, told)
                                 : std::string(told.text);
    stage_ = Stage::Asking;
    messages_.show({Message::Kind::Inform, told.title, text},
                   whileOpen([this](bool) { finish(); }));
}

void RankingScreen::finish()
{
    if (stage_ == Stage::Done) {
        return;
    }
    stage_ = Stage::Done;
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
    screen.focus = placement_ && placement_->asksForName() ? ranking_table::NameEntry.name
                                                           : ranking_table::BackButton.name;
    if (!className_.empty()) {
        screen.windowTitle = std::string(class_menu_texts::ClassRankingTitle) + className_;
    }
    return screen;
}

// Empty while the list loads (the saving text once the player has left it with a result);
// then what became of the save, of the result (a result that
// cannot be kept says so before anything else, as no name is asked), or of the load.
std::string RankingScreen::promptText() const
{
    if (!placement_) {
        return leaveWhenLoaded_ ? std::string(SavingText) : std::string();
    }
    const bool placed = placement_->isPlaced();
    if (stage_ == Stage::Working && placed) {
        return std::string(SavingText);
    }
    if (placed && !placement_->asksForName()) {
        return placement_->promptText();
    }
    if (!listRead_) {
        return firstLine(LoadFailedText);
    }
    return placed ? placement_->promptText() : std::string();
}

ElementState RankingScreen::stateOf(const Element& element) const
{
    using namespace ranking_table;
    ElementState state = drawnState(element);
    const ControlRow* row = element.row;
    const auto at = static_cast<std::size_t>(element.index);
    const std::optional<int> first = bestFiveFirstSlot(view_.format);
    const bool listed = view_.format >= 0 && view_.format < PersonalBestFormats;
    if (row == &FormatName) {
        state.caption = formatName(view_.format);
    } else if (row == &Ranks) {
        state.caption = NumberText(element.index + 1);
    } else if (row == &Names || row == &Scores) {
        const RankEntry entry = first ? table_[static_cast<std::size_t>(*first) + at] : RankEntry{};
        state.caption = row == &Scores ? PlainNumber(entry.score) : entry.name;
        if (row == &Names && nameRow_ && nameRow_->row == element.index) {
            state.caption = nameRow_->name;
        }
    } else if (row == &PersonalPlaces && element.index > 0) {
        // The first place keeps its drawn "1"; the others are numbered like the ranks.
        state.caption = NumberText(element.index + 1);
    } else if (row == &PersonalScores) {
        const auto format = static_cast<std::size_t>(view_.format);
        state.caption = PlainNumber(listed ? run_.PersonalBest[format][at] : 0);
    } else if (row == &ThisGameScore) {
        state.caption = NumberText(view_.viewOnly ? 0 : view_.score);
    } else if (row == &PromptLine) {
        state.caption = promptText();
        state.shown = !state.caption.empty();
    } else if (row == &NameEntry) {
        state.caption = typedName_;
        state.shown = placement_ && placement_->asksForName();
        // The name sent to be saved stays as it is.
        state.enabled = stage_ != Stage::Working;
    } else if (row == &ClearButton) {
        state.enabled = canClear_;
    }
    return state;
}

}  // namespace qelvo
