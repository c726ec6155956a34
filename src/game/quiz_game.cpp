// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/quiz_game.h"

#include "shared/texts.h"

#include <cstdlib>
#include <utility>

namespace qelvo {

namespace {

constexpr std::string_view TimeOutTail = "                        ×";
constexpr std::string_view RightMark = "○";
constexpr std::string_view WrongMark = "×";

std::string questionNumberText(int number)
{
    return "第" + NumberText(number) + "問";
}

// One factor of the result line, e.g. "(x + 2)" or "(x - 1)"; the plain letter x on purpose.
std::string factorText(int value)
{
    std::string text = "(x";
    text += SignText(value < 0 ? -1 : 1);
    text += NumberText(std::abs(value)) + ")";
    return text;
}

}  // namespace

QuizGame::QuizGame(RandomSource& random, Timer& timer, Beeper& beeper)
    : random_(random), timer_(timer), beeper_(beeper)
{
}

void QuizGame::setGameEndedHandler(GameEndedHandler handler)
{
    gameEnded_ = std::move(handler);
}

// The random source seeds itself when it is made, so nothing here touches the clock.
void QuizGame::initialize()
{
    stopCountdown();
    display_.problemExponentShown = false;
    for (ResultRow& row : display_.rows) {
        row.exponentShown = false;
    }
    for (AnswerSlot& slot : display_.slots) {
        slot.visible = false;
    }
}

void QuizGame::start(QuestionFormat format)
{
    for (ResultRow& row : display_.rows) {
        row = ResultRow{};
    }
    questionNumber_ = 0;
    total_ = 0;
    format_ = format;
    display_.totalText = NumberText(total_);
    finished_ = false;
    nextQuestion();
}

void QuizGame::tick()
{
    // A tick that was already on its way when the countdown stopped must not time out the
    // question a second time (or end a finished game again).
    if (!display_.timerRunning) {
        return;
    }
    --countdown_;
    if (countdown_ != -1) {
        display_.countdownText = NumberText(countdown_);
        return;
    }
    const std::size_t index = static_cast<std::size_t>(questionNumber_ - 1);
    writeRow(problemTexts_[index] + std::string(TimeOutTail), Verdict::TimedOut);
    beeper_.beep();
    stopCountdown();
    finishQuestion(false);
}

void QuizGame::answerClicked(int button)
{
    if (!acceptsClickOn(button)) {
        return;
    }
    AnswerSlot& slot = display_.slots[static_cast<std::size_t>(button)];
    if (++clickCount_ == 1) {
        slot.underlined = true;
        firstIndex_ = static_cast<std::int16_t>(button);
        return;
    }
    clickCount_ = 0;
    if (button == firstIndex_) {
        slot.underlined = false;  // the first choice is taken back
        return;
    }
    slot.underlined = true;
    judge(button);
}

// Clicks after the fifth question would judge it again and end the game a second time.
bool QuizGame::acceptsClickOn(int button) const
{
    if (finished_ || button < 0 || button >= AnswerSlotCount) {
        return false;
    }
    return display_.slots[static_cast<std::size_t>(button)].visible;
}

void QuizGame::judge(int secondButton)
{
    const int first = display_.slots[static_cast<std::size_t>(firstIndex_)].value;
    const int second = display_.slots[static_cast<std::size_t>(secondButton)].value;
    const bool correct =
        first + second == question_.coefficient && first * second == question_.constant;

    const std::size_t index = static_cast<std::size_t>(questionNumber_ - 1);
    std::string line = problemTexts_[index] + "  =  " + factorText(first) + factorText(second) +
                       "      " + std::string(correct ? RightMark : WrongMark);
    writeRow(std::move(line), correct ? Verdict::Right : Verdict::Wrong);
    if (correct) {
        total_ = static_cast<std::int16_t>(total_ + countdown_);
        display_.totalText = NumberText(total_);
    }
    stopCountdown();
    beeper_.beep();
    finishQuestion(true);
}

void QuizGame::writeRow(std::string text, Verdict verdict)
{
    ResultRow& row = display_.rows[static_cast<std::size_t>(questionNumber_ - 1)];
    row.exponentShown = true;
    row.text = std::move(text);
    row.verdict = verdict;
    row.question = question_;
}

void QuizGame::finishQuestion(bool byAnswer)
{
    if (questionNumber_ == QuestionsPerGame) {
        endGame(byAnswer);
    } else {
        nextQuestion();
    }
}

void QuizGame::nextQuestion()
{
    for (AnswerSlot& slot : display_.slots) {
        slot = AnswerSlot{};
    }
    clickCount_ = 0;
    countdown_ = CountdownStart;
    display_.countdownText = NumberText(countdown_).substr(1);  // "10" without its blank
    startCountdown();
    ++questionNumber_;
    display_.questionNumberText = questionNumberText(questionNumber_);
    question_ = draw(format_, random_);
    showAnswerValues();

    std::string text = problemText(question_);
    problemTexts_[static_cast<std::size_t>(questionNumber_ - 1)] = text;
    display_.problemExponentShown = true;
    display_.problemText = std::move(text);
}

void QuizGame::showAnswerValues()
{
    const std::vector<std::int16_t> values = answerValues(question_);
    for (std::size_t k = 0; k < values.size() && k < display_.slots.size(); ++k) {
        AnswerSlot& slot = display_.slots[k];
        slot.value = values[k];
        slot.caption = NumberText(values[k]);
        slot.visible = true;
    }
}

// The timer is already stopped here: the window shows a modal window from the handler.
void QuizGame::endGame(bool byAnswer)
{
    finished_ = true;
    if (gameEnded_) {
        gameEnded_(GameEnded{total_, byAnswer, format_});
    }
}

void QuizGame::startCountdown()
{
    timer_.start(TickPeriodMs);
    display_.timerRunning = true;
}

void QuizGame::stopCountdown()
{
    timer_.stop();
    display_.timerRunning = false;
}

}  // namespace qelvo
