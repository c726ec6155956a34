// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "game/question.h"
#include "game/services.h"
#include "shared/run_values.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace qelvo {

inline constexpr int QuestionsPerGame = 5;
inline constexpr int AnswerSlotCount = 24;
inline constexpr int CountdownStart = 10;
// The most a game can score: every answer at the countdown's start.
inline constexpr int HighestScore = QuestionsPerGame * CountdownStart;
inline constexpr int TickPeriodMs = 2000;

struct AnswerSlot {
    std::string caption;
    std::int16_t value = 0;
    bool visible = false;
    bool underlined = false;
};

// How a question ended.
enum class Verdict { Open, Right, Wrong, TimedOut };

struct ResultRow {
    std::string text;
    bool exponentShown = false;
    Verdict verdict = Verdict::Open;
    // The question the row reports, whose factors are the right answer.
    Question question{};
};

// A row's text begins with the problem text, so its exponent follows the same character.
inline constexpr int RowExponentAfter = ProblemExponentAfter;

// What the main window shows. Before the first game the texts are the window's own captions.
struct DisplayState {
    std::string countdownText = "点";
    std::string questionNumberText = "番  号";
    std::string problemText = "問題の表示欄！";
    std::string totalText = "得点";
    bool problemExponentShown = false;
    std::array<ResultRow, QuestionsPerGame> rows;
    std::array<AnswerSlot, AnswerSlotCount> slots;
    bool timerRunning = false;
};

struct GameEnded {
    std::int16_t finalScore = 0;
    bool byAnswer = false;
    // The format the game was started in.
    QuestionFormat format = 0;
};

class QuizGame {
public:
    using GameEndedHandler = std::function<void(const GameEnded&)>;

    QuizGame(RandomSource& random, Timer& timer, Beeper& beeper);

    void setGameEndedHandler(GameEndedHandler handler);

    void initialize();
    // A new game of `format`, which holds until the game ends.
    void start(QuestionFormat format);
    void tick();
    void answerClicked(int button);

    const DisplayState& display() const { return display_; }
    const Question& question() const { return question_; }
    std::int16_t questionNumber() const { return questionNumber_; }
    std::int16_t countdown() const { return countdown_; }
    std::int16_t total() const { return total_; }
    bool finished() const { return finished_; }
    QuestionFormat format() const { return format_; }

    // Stops the countdown without a judgement, e.g. before a format change by the button.
    void stopCountdown();

private:
    void nextQuestion();
    void showAnswerValues();
    void judge(int secondButton);
    void writeRow(std::string text, Verdict verdict);
    void finishQuestion(bool byAnswer);
    void endGame(bool byAnswer);
    void startCountdown();
    bool acceptsClickOn(int button) const;

    RandomSource& random_;
    Timer& timer_;
    Beeper& beeper_;
    GameEndedHandler gameEnded_;

    std::int16_t questionNumber_ = 0;
    std::int16_t countdown_ = 0;
    std::int16_t total_ = 0;
    QuestionFormat format_ = 0;
    Question question_;
    std::array<std::string, QuestionsPerGame> problemTexts_;
    std::int16_t clickCount_ = 0;
    std::int16_t firstIndex_ = 0;
    bool finished_ = false;
    DisplayState display_;
};

}  // namespace qelvo
