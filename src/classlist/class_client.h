// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The one class-list client of the page and the desktop. It joins a class, shows its best
// five, and carries each named result through the outbox to the server: saved first, then sent
// one at a time in the order saved, and sent again after a pause while the server cannot take
// it. A result's id travels with it, so a result sent twice after a lost answer counts once.

#include "classlist/class_texts.h"
#include "classlist/outbox.h"
#include "classlist/transport.h"
#include "game/services.h"
#include "ranking/rank_table.h"
#include "server/api/class_api.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qelvo::classlist {

// The pauses before a result is sent again: doubled at each failure in a row, up to the last.
inline constexpr int FirstRetryMs = 2'000;
inline constexpr int LongestRetryMs = 60'000;
// A server's Retry-After is honoured up to this; a longer one is taken as this.
inline constexpr int LongestRetryAfterMs = 3'600'000;
// 22 characters of 64: 132 bits, so two devices of a class never choose the same id.
inline constexpr std::size_t ResultIdLength = 22;

// Why a class could not be created.
enum class CreateProblem {
    NameRefused,  // the server found no name left after its filter
    TooMany,      // this address created too many classes in a short time
    Failed,       // the server was not reached or answered nonsense
};

// A class just created, or why not.
struct CreateAnswer {
    std::optional<class_api::CreatedClass> created;
    CreateProblem problem = CreateProblem::Failed;  // when nothing was created
};

// What the front end is told; it shows the texts and redraws the lists.
class ClassEvents {
public:
    virtual ~ClassEvents() = default;
    // The joined class's name and lists, after joining and at every new state.
    virtual void classShown(const class_api::ClassState& state) = 0;
    // The device is in no class any more (left, or its class was closed).
    virtual void classLeft() = 0;
    // A message for the player.
    virtual void told(ClassNotice notice) = 0;
    // The server took a result: its place in the class's best five, or nothing.
    virtual void resultPlaced(const WaitingResult& result, std::optional<int> rank) = 0;
};

class ClassListClient {
public:
    // `retryTimer` is the front end's timer; its ticks must reach retryDue().
    ClassListClient(ClassTransport& transport, Outbox& outbox, Timer& retryTimer,
                    RandomSource& random, ClassEvents& events);
    ~ClassListClient();
    ClassListClient(const ClassListClient&) = delete;
    ClassListClient& operator=(const ClassListClient&) = delete;

    // Asks the server for a new class of that name; `answered` follows once, never from inside
    // this call and never after the client is gone. Creating a class does not join it.
    void createClass(std::string_view name, std::function<void(const CreateAnswer&)> answered);
    // Joins the class of the code a person typed (read leniently); told what went wrong.
    void join(std::string_view typedCode);
    // The class a device was in before a restart, as the front end remembers it: joined again
    // without asking the server, whose event stream brings its state.
    void resume(std::string_view code);
    // Leaves the joined class; its results that still wait are dropped.
    void leave();
    // The joined class's state from its event stream (the body of each event's data).
    void takeState(std::string_view stateJson);
    // The joined class's event stream answered that the class is not there any more (closed by
    // its teacher, or expired): the device leaves it, told, and its waiting results go.
    void classNotFound();

    // Saves a named result for the joined class and sends it; nothing without a class.
    void postResult(int format, int score, std::string_view name);
    // Sends what waits in the outbox now: at start, and when the front end sees the network
    // come back. A pause already running is cut short.
    void sendWaiting();
    // The retry timer's tick.
    void retryDue();

    const std::optional<std::string>& classCode() const { return code_; }
    // Whether results of the joined class still wait to be sent (leaving drops them).
    bool hasWaitingResults() const;
    const std::optional<class_api::ClassState>& state() const { return state_; }

private:
    std::string newResultId();
    void sendNext();
    void answered(const WaitingResult& sent, const TransportAnswer& answer);
    void joinAnswered(const std::string& code, const TransportAnswer& answer);
    void tryAgainLater(const WaitingResult& waiting, const TransportAnswer& answer);
    void tellWaitingOnce(const WaitingResult& waiting);
    void forget(const WaitingResult& answeredFor);
    void classClosed(const std::string& code);
    void show(class_api::ClassState state);

    ClassTransport& transport_;
    Outbox& outbox_;
    Timer& retryTimer_;
    RandomSource& random_;
    ClassEvents& events_;

    std::optional<std::string> code_;
    std::optional<class_api::ClassState> state_;
    bool sending_ = false;
    bool pausing_ = false;
    int failuresInRow_ = 0;
    // Results saved in this run whose player has not yet been told they wait; those left from
    // an earlier run were told in that one.
    std::vector<std::string> untold_;
    // Answers that arrive after the client is gone find this expired.
    std::shared_ptr<ClassListClient*> self_;
};

// The class's best five of each format where the ranking window reads a table's.
RankTable classRankTable(const class_api::ClassState& state);

}  // namespace qelvo::classlist
