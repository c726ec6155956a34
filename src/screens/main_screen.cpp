// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/main_screen.h"

#include "ranking/rank_location.h"
#include "ranking/ranking_bytes.h"
#include "screens/main_table.h"
#include "screens/spoken_text.h"
#include "shared/texts.h"

#include <optional>
#include <utility>

namespace qelvo {

namespace {

constexpr std::string_view FormatCaptionPrefix = "出題：";
constexpr const char* FormatMessageTitle = "式の形の変更";
constexpr const char* RestartTitle = "再スタート";
constexpr const char* RestartText = "再スタートは，\r「スタート」ボタンをクリック!!";
constexpr const char* ChosenDescription = "選択中";

std::string formatMessage(QuestionFormat format)
{
    return "式を " + std::string(formatName(format)) +
           " の形で出題します。\rＯＫボタン でスタートです。";
}

// The format a menu item picks, or nothing when `element` is not a format item.
std::optional<QuestionFormat> formatOfItem(std::string_view element)
{
    for (std::size_t i = 0; i < main_table::FormatItems.size(); ++i) {
        if (element == main_table::FormatItems[i].name) {
            return static_cast<QuestionFormat>(i);
        }
    }
    return std::nullopt;
}

void showSquared(ElementState& state, bool shown)
{
    if (shown) {
        state.exponentAfter = ProblemExponentAfter;
        state.spoken = spokenWithSquare(state.caption, ProblemExponentAfter);
    }
}

}  // namespace

MainScreen::MainScreen(QuizGame& game, Messages& messages, SideWindows& sideWindows,
                       RankingFiles* files, std::function<void()> closeWindow,
                       std::function<void()> changed)
    : game_(game),
      messages_(messages),
      sideWindows_(sideWindows),
      files_(files),
      closeWindow_(std::move(closeWindow)),
      changed_(std::move(changed)),
      elements_(elements(mainWindowTable())),
      menuItems_(menuElementNames(mainWindowTable()))
{
    for (int i = 0; i < AnswerSlotCount; ++i) {
        answerBoxes_[static_cast<std::size_t>(i)] = elementBox(main_table::AnswerButtons, i);
    }
    game_.setGameEndedHandler([this](const GameEnded& ended) { gameEnded(ended); });
    game_.initialize();
}

MainScreen::~MainScreen()
{
    // The game outlives the screen in tests; it must not call back into a destroyed one.
    game_.setGameEndedHandler({});
    game_.stopCountdown();
}

void MainScreen::click(std::string_view element)
{
    if (closed_) {
        return;
    }
    using namespace main_table;
    if (element == StartButton.name || element == StartItem.name) {
        startGame();
    } else if (const std::optional<int> slot = elementIndex(AnswerButtons, element)) {
        answer(*slot);
    } else if (element == FormatButton.name) {
        changeFormatByButton();
    } else if (const std::optional<QuestionFormat> format = formatOfItem(element)) {
        changeFormatByMenu(*format);
    } else if (element == TotalButton.name || element == ListItem.name) {
        sideWindows_.showList(chosen_);
    } else if (element == HelpButton.name || element == HelpItem.name) {
        sideWindows_.showHelp();
    } else if (element == QuitButton.name || element == QuitItem.name) {
        if (closeWindow_) {
            closeWindow_();
        }
    } else if (element == DownloadItem.name) {
        downloadRankingFile();
    } else if (element == UploadItem.name) {
        uploadRankingFile();
    } else if (classMenu_ != nullptr && isEnabledItem(element)) {
        classMenu_->click(element);
    }
}

// Only the class menu's items are ever disabled: leaving needs a class.
bool MainScreen::isEnabledItem(std::string_view item) const
{
    using namespace main_table;
    if (item == CreateClassItem.name || item == JoinClassItem.name) {
        return classMenu_ != nullptr;
    }
    if (item == LeaveClassItem.name) {
        return classMenu_ != nullptr && classMenu_->joined();
    }
    return true;
}

void MainScreen::tick()
{
    if (closed_) {
        return;
    }
    const int before = game_.questionNumber();
    const bool finishedBefore = game_.finished();
    game_.tick();
    followQuestion(before, finishedBefore);
}

bool MainScreen::arrowKey(Arrow arrow, std::string_view focused)
{
    const std::optional<int> slot = elementIndex(main_table::AnswerButtons, focused);
    if (closed_ || !slot) {
        return false;
    }
    const auto& slots = game_.display().slots;
    std::array<bool, AnswerSlotCount> shown{};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        shown[i] = slots[i].visible;
    }
    const auto from = static_cast<std::size_t>(*slot);
    if (!shown[from]) {
        return false;
    }
    if (const std::optional<std::size_t> next = neighbourInGrid(answerBoxes_, shown, from, arrow)) {
        moveFocus(elementName(main_table::AnswerButtons, static_cast<int>(*next)));
    }
    return true;
}

void MainScreen::closed()
{
    if (closed_) {
        return;
    }
    closed_ = true;
    game_.stopCountdown();
    sideWindows_.closeAll();
}

// Off the start button too, so that a second Space picks an answer instead of restarting.
void MainScreen::startGame()
{
    game_.start(chosen_);
    focusFirstAnswer();
    const DisplayState& shown = game_.display();
    announce(spokenQuestion(shown.questionNumberText, shown.problemText));
}

void MainScreen::answer(int slot)
{
    const int before = game_.questionNumber();
    const bool finishedBefore = game_.finished();
    game_.answerClicked(slot);
    followQuestion(before, finishedBefore);
}

// Each new question gives its first answer the focus: the new question may hide the focused
// button, and a front end would pass the focus on down the tab order, out of the grid to 得点.
// The focus alone would name only that answer, so the reader is told how the question before
// ended and what the new one is (or the score, after the last).
void MainScreen::followQuestion(int questionBefore, bool finishedBefore)
{
    const bool judged =
        game_.questionNumber() != questionBefore || game_.finished() != finishedBefore;
    if (!judged || questionBefore < 1) {
        return;
    }
    const DisplayState& shown = game_.display();
    std::string news = spokenVerdict(shown.rows[static_cast<std::size_t>(questionBefore - 1)]);
    if (game_.finished()) {
        announce(news + "。" + spokenTotal(shown.totalText));
        return;
    }
    focusFirstAnswer();
    announce(news + "。" + spokenQuestion(shown.questionNumberText, shown.problemText));
}

void MainScreen::announce(std::string news)
{
    announcement_ = std::move(news);
    ++announcements_;
}

void MainScreen::focusFirstAnswer()
{
    const auto& slots = game_.display().slots;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].visible) {
            moveFocus(elementName(main_table::AnswerButtons, static_cast<int>(i)));
            return;
        }
    }
}

void MainScreen::moveFocus(std::string element)
{
    focus_ = std::move(element);
    ++focusMoves_;
}

// The button stops the countdown before its message; the menu below does not.
void MainScreen::changeFormatByButton()
{
    game_.stopCountdown();
    changeFormat(chosen_ == 0 ? 1 : 0);
}

// A running game keeps counting down while the message is open, and may even end; the same
// format changes nothing and the game goes on.
void MainScreen::changeFormatByMenu(QuestionFormat format)
{
    if (format != chosen_) {
        changeFormat(format);
    }
}

void MainScreen::changeFormat(QuestionFormat format)
{
    chosen_ = format;
    notifyChanged();
    inform(FormatMessageTitle, formatMessage(format), [this] {
        startGame();
        notifyChanged();
    });
}

// Called from inside the game's click or tick handling: the board shows the last row before
// the result window opens. The result belongs to the format the game was started in, even when
// the menu chose another while the game ran.
void MainScreen::gameEnded(const GameEnded& ended)
{
    // The restart message sends the player to the start button: the focus waits there when the
    // result window and the message close.
    moveFocus(main_table::StartButton.name);
    notifyChanged();
    const RankingView view{ended.format, ended.finalScore, false};
    sideWindows_.showResult(view, [this, byAnswer = ended.byAnswer] {
        if (byAnswer && !closed_) {
            inform(RestartTitle, RestartText);
        }
    });
}

void MainScreen::downloadRankingFile()
{
    if (files_ == nullptr) {
        return;
    }
    files_->offerDownload(RankFileName, [this](DownloadOutcome outcome) {
        if (!closed_) {
            downloadAnswered(outcome);
        }
    });
}

// A list the browser cleared is told as lost, not as one never saved.
void MainScreen::downloadAnswered(DownloadOutcome outcome)
{
    switch (outcome) {
    case DownloadOutcome::Offered:
        break;
    case DownloadOutcome::NothingStored:
        inform(storage_messages::NothingToDownload);
        break;
    case DownloadOutcome::Lost:
        inform(storage_messages::Lost);
        break;
    case DownloadOutcome::Unreadable:
        inform(storage_messages::DownloadFailed);
        break;
    }
}

void MainScreen::uploadRankingFile()
{
    if (files_ != nullptr) {
        files_->pickFile(
            [this](std::optional<FileBytes> bytes) { rankingFilePicked(std::move(bytes)); });
    }
}

// Only a file the desktop could have written replaces the stored list, and only when the
// player confirms it; anything else leaves the list as it was.
void MainScreen::rankingFilePicked(std::optional<FileBytes> bytes)
{
    if (!bytes || closed_) {
        return;
    }
    if (!isRankingFile(*bytes)) {
        inform(storage_messages::NotRankingFile);
        return;
    }
    const NamedMessage& ask = storage_messages::ReplaceRanking;
    messages_.show({Message::Kind::Confirm, ask.title, ask.text},
                   [this, file = std::move(*bytes)](bool ok) mutable {
                       if (ok && !closed_) {
                           files_->replaceStored(std::move(file), [this](StoreOutcome outcome) {
                               rankingFileStored(outcome);
                           });
                       }
                   });
}

void MainScreen::rankingFileStored(const StoreOutcome& outcome)
{
    if (closed_) {
        return;
    }
    if (outcome.ok) {
        inform(storage_messages::RankingLoaded);
        return;
    }
    switch (outcome.problem) {
    case StoreProblem::Blocked:
        inform(storage_messages::Blocked);
        break;
    case StoreProblem::Full:
        inform(storage_messages::Full);
        break;
    case StoreProblem::Failed:
        inform(storage_messages::Failed.title, storage_messages::failedText(outcome.detail));
        break;
    }
}

// An answer that arrives after the window closed no longer applies.
void MainScreen::inform(const char* title, std::string text, std::function<void()> then)
{
    messages_.show({Message::Kind::Inform, title, std::move(text)},
                   [this, then = std::move(then)](bool) {
                       if (then && !closed_) {
                           then();
                       }
                   });
}

void MainScreen::inform(const NamedMessage& message)
{
    inform(message.title, message.text);
}

void MainScreen::notifyChanged() const
{
    if (changed_) {
        changed_();
    }
}

ScreenState MainScreen::state() const
{
    ScreenState screen{.elements = {},
                       .focus = focus_,
                       .focusMoves = focusMoves_,
                       .announcement = announcement_,
                       .announcements = announcements_};
    screen.elements.reserve(elements_.size() + menuItems_.size());
    for (const Element& element : elements_) {
        screen.elements.push_back(stateOf(element));
    }
    for (const std::string& item : menuItems_) {
        ElementState menu{.name = item};
        menu.enabled = isEnabledItem(item);
        if (const std::optional<QuestionFormat> format = formatOfItem(item)) {
            menu.checked = *format == chosen_;
        }
        screen.elements.push_back(std::move(menu));
    }
    return screen;
}

ElementState MainScreen::stateOf(const Element& element) const
{
    const DisplayState& shown = game_.display();
    ElementState state = drawnState(element);
    const auto at = static_cast<std::size_t>(element.index);
    const ControlRow* row = element.row;
    if (row == &main_table::ResultRows) {
        state.caption = shown.rows[at].text;
        showSquared(state, shown.rows[at].exponentShown);
    } else if (row == &main_table::RowExponents) {
        state.shown = shown.rows[at].exponentShown;
    } else if (row == &main_table::Countdown) {
        state.caption = shown.countdownText;
    } else if (row == &main_table::QuestionNumber) {
        state.caption = shown.questionNumberText;
    } else if (row == &main_table::Problem) {
        state.caption = shown.problemText;
        showSquared(state, shown.problemExponentShown);
    } else if (row == &main_table::ProblemExponent) {
        state.shown = shown.problemExponentShown;
    } else if (row == &main_table::TotalButton) {
        state.caption = shown.totalText;
    } else if (row == &main_table::FormatButton) {
        state.caption = std::string(FormatCaptionPrefix) + std::string(formatName(chosen_));
    } else if (row == &main_table::AnswerButtons) {
        const AnswerSlot& slot = shown.slots[at];
        state.caption = slot.caption;
        state.shown = slot.visible;
        state.underline = slot.underlined;
        state.description = slot.underlined ? ChosenDescription : "";
    }
    return state;
}

}  // namespace qelvo
