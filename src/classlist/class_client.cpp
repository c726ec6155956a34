// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classlist/class_client.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace qelvo::classlist {
namespace {

namespace api = class_api;

constexpr std::string_view IdAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string classPath(std::string_view code)
{
    return "/api/classes/" + std::string(code);
}

// The class comes from the entry and not from the client's current code, so a result still reaches
// the class it was made for after another one is joined.
HttpRequest resultRequest(const WaitingResult& waiting)
{
    return {"POST",
            classPath(waiting.classCode) + "/results",
            {{"Content-Type", "application/json"}},
            api::toJson(waiting.result)};
}

// Lets answered() notice that an entry was dropped, by leave() for example, while its request was
// under way.
bool isInOutbox(const Outbox& outbox, const WaitingResult& waiting)
{
    const std::vector<WaitingResult> entries = outbox.entries();
    return std::find(entries.begin(), entries.end(), waiting) != entries.end();
}

// Delta-seconds only: a date would need the device's clock to agree with the server's.
std::optional<int> retryAfterMs(const HttpAnswer& answer)
{
    const std::optional<std::string> value = headerValue(answer.headers, "Retry-After");
    // from_chars would accept a minus sign, and "-5" would become a negative delay; a leading
    // digit is therefore required.
    if (!value || value->empty() || value->front() < '0' || value->front() > '9') {
        return std::nullopt;
    }
    long long seconds = 0;
    const char* end = value->data() + value->size();
    const auto [stop, error] = std::from_chars(value->data(), end, seconds);
    // The number must fill the whole value, so "1.5" is refused. A number too large for long long
    // is still a number, and is cut to the longest wait below.
    if (stop != end || (error != std::errc{} && error != std::errc::result_out_of_range)) {
        return std::nullopt;
    }
    // On overflow from_chars leaves seconds at 0, so the error has to be tested as well. Comparing
    // in seconds keeps the multiplication below within the limit: "2" gives 2000.
    if (error == std::errc::result_out_of_range || seconds > LongestRetryAfterMs / 1000) {
        return LongestRetryAfterMs;
    }
    return static_cast<int>(seconds * 1000);
}

// The first failure waits FirstRetryMs, the second twice that, the third four times. Doubling
// stops once the limit is reached, so a long run of failures cannot overflow the delay.
int backoffMs(int failuresInRow)
{
    int delay = FirstRetryMs;
    for (int i = 1; i < failuresInRow && delay < LongestRetryMs; ++i) {
        delay *= 2;
    }
    return std::min(delay, LongestRetryMs);
}

CreateAnswer createAnswerOf(const TransportAnswer& answer)
{
    // 0 stands for no answer at all and ends as Failed, as does a 201 whose body cannot be read.
    const int status = answer ? answer->status : 0;
    if (status == 201) {
        if (std::optional<api::CreatedClass> created = api::readCreatedClass(answer->body)) {
            return {std::move(created), CreateProblem::Failed};
        }
    } else if (status == 400) {
        return {std::nullopt, CreateProblem::NameRefused};
    } else if (status == 429) {
        return {std::nullopt, CreateProblem::TooMany};
    }
    return {std::nullopt, CreateProblem::Failed};
}

}  // namespace

// self_ is the only lasting owner of the pointer, and the transport's callbacks hold it weakly.
// Once the client is destroyed their lock() fails and a late answer is dropped.
ClassListClient::ClassListClient(ClassTransport& transport, Outbox& outbox, Timer& retryTimer,
                                 RandomSource& random, ClassEvents& events)
    : transport_(transport),
      outbox_(outbox),
      retryTimer_(retryTimer),
      random_(random),
      events_(events),
      self_(std::make_shared<ClassListClient*>(this))
{
}

ClassListClient::~ClassListClient()
{
    // The timer is stopped only when this client has it running, which is what pausing_ records.
    if (pausing_) {
        retryTimer_.stop();
    }
}

// Only passes the answer on: the new class is not joined here, and code_ stays as it was.
void ClassListClient::createClass(std::string_view name,
                                  std::function<void(const CreateAnswer&)> answered)
{
    std::weak_ptr<ClassListClient*> alive = self_;
    transport_.send({"POST",
                     "/api/classes",
                     {{"Content-Type", "application/json"}},
                     api::toJson(api::NewClass{std::string(name)})},
                    [alive, answered = std::move(answered)](const TransportAnswer& answer) {
                        if (alive.lock()) {
                            answered(createAnswerOf(answer));
                        }
                    });
}

// The current class stays in place until the server has answered with a readable state; a failed
// join changes nothing but the notice.
void ClassListClient::join(std::string_view typedCode)
{
    const std::optional<std::string> code = api::readClassCode(typedCode);
    if (!code) {
        events_.told(ClassNotice::CodeUnreadable);
        return;
    }
    std::weak_ptr<ClassListClient*> alive = self_;
    transport_.send({"GET", classPath(*code), {}, {}},
                    [alive, code = *code](const TransportAnswer& answer) {
                        if (const auto client = alive.lock()) {
                            (*client)->joinAnswered(code, answer);
                        }
                    });
}

void ClassListClient::joinAnswered(const std::string& code, const TransportAnswer& answer)
{
    if (answer && answer->status == 404) {
        events_.told(ClassNotice::NoSuchClass);
        return;
    }
    std::optional<api::ClassState> state;
    if (answer && answer->status == 200) {
        state = api::readClassState(answer->body);
    }
    if (!state) {
        events_.told(ClassNotice::JoinFailed);
        return;
    }
    code_ = code;
    show(std::move(*state));
    sendNext();
}

// Takes up a class without asking the server, so there is no state to show until takeState()
// brings one. Waiting results are sent even when the code is unreadable.
void ClassListClient::resume(std::string_view code)
{
    code_ = api::readClassCode(code);
    state_.reset();
    sendNext();
}

void ClassListClient::leave()
{
    if (!code_) {
        return;
    }
    // Results not yet sent are given up with the class. This must precede the reset, which
    // destroys the code it reads.
    outbox_.removeClass(*code_);
    code_.reset();
    state_.reset();
    events_.classLeft();
}

void ClassListClient::takeState(std::string_view stateJson)
{
    std::optional<api::ClassState> state = api::readClassState(stateJson);
    if (code_ && state) {
        show(std::move(*state));
    }
}

bool ClassListClient::hasWaitingResults() const
{
    const std::vector<WaitingResult> entries = outbox_.entries();
    return code_ && std::any_of(entries.begin(), entries.end(), [this](const WaitingResult& entry) {
               return entry.classCode == *code_;
           });
}

void ClassListClient::classNotFound()
{
    if (code_) {
        classClosed(*code_);
    }
}

void ClassListClient::show(api::ClassState state)
{
    state_ = std::move(state);
    events_.classShown(*state_);
}

void ClassListClient::postResult(int format, int score, std::string_view name)
{
    if (!code_) {
        return;
    }
    const WaitingResult waiting{*code_, {newResultId(), format, score, std::string(name)}};
    // Stored before any sending, so a failed request loses nothing: the entry stays until forget()
    // or the end of its class removes it.
    outbox_.add(waiting);
    untold_.push_back(waiting.result.id);
    if (sending_ || pausing_) {
        tellWaitingOnce(waiting);
        return;
    }
    sendNext();
}

std::string ClassListClient::newResultId()
{
    std::string id;
    for (std::size_t i = 0; i < ResultIdLength; ++i) {
        // Assumes next() gives 0 up to 1: 0.5 * 64 is 32, the letter "g". The min() below turns an
        // exact 1, index 64, into the last character.
        const auto index = static_cast<std::size_t>(random_.next() * IdAlphabet.size());
        id += IdAlphabet[std::min(index, IdAlphabet.size() - 1)];
    }
    return id;
}

// Cuts a pause short instead of waiting for retryDue(). The failure count is kept, so another
// failure still lengthens the delay.
void ClassListClient::sendWaiting()
{
    if (pausing_) {
        retryTimer_.stop();
        pausing_ = false;
    }
    sendNext();
}

void ClassListClient::retryDue()
{
    if (!pausing_) {
        return;
    }
    retryTimer_.stop();
    pausing_ = false;
    sendNext();
}

// One request at a time, from the front of the outbox. answered() calls this again after each
// settled result, and so the outbox empties in order.
void ClassListClient::sendNext()
{
    if (sending_ || pausing_) {
        return;
    }
    const std::vector<WaitingResult> entries = outbox_.entries();
    if (entries.empty()) {
        return;
    }
    // Set before send(), so that an answer arriving inside that call can clear it again.
    sending_ = true;
    std::weak_ptr<ClassListClient*> alive = self_;
    const WaitingResult& next = entries.front();
    // The capture copies the entry, because the list it refers to ends with this call.
    transport_.send(resultRequest(next), [alive, next](const TransportAnswer& answer) {
        if (const auto client = alive.lock()) {
            (*client)->answered(next, answer);
        }
    });
}

void ClassListClient::answered(const WaitingResult& sent, const TransportAnswer& answer)
{
    sending_ = false;
    if (!isInOutbox(outbox_, sent)) {
        // Its class was left while it was on the way.
        sendNext();
        return;
    }
    const int status = answer ? answer->status : 0;
    if (status == 200) {
        if (const std::optional<api::PlacedResult> placed = api::readPlacedResult(answer->body)) {
            failuresInRow_ = 0;
            // Removed before the event, so that a handler asking hasWaitingResults() no longer
            // counts it.
            forget(sent);
            events_.resultPlaced(sent, placed->rank);
            sendNext();
            return;
        }
        // Not the server's answer (a captive portal's page, say): sent again, harmless by its id.
    } else if (status == 404) {
        classClosed(sent.classCode);
        sendNext();
        return;
    } else if (status >= 400 && status < 500 && status != 408 && status != 429) {
        // Sending the same request again would meet the same refusal, so the result is given up.
        // 408 and 429 pass with time and are retried, like 5xx and no answer.
        failuresInRow_ = 0;
        forget(sent);
        events_.told(ClassNotice::ResultRefused);
        sendNext();
        return;
    }
    tryAgainLater(sent, answer);
}

void ClassListClient::tryAgainLater(const WaitingResult& waiting, const TransportAnswer& answer)
{
    ++failuresInRow_;
    const std::optional<int> asked = answer ? retryAfterMs(*answer) : std::nullopt;
    pausing_ = true;
    // The server's Retry-After wins over the client's own delay. The entry stays at the front and
    // goes first after the pause.
    retryTimer_.start(asked.value_or(backoffMs(failuresInRow_)));
    tellWaitingOnce(waiting);
}

void ClassListClient::tellWaitingOnce(const WaitingResult& waiting)
{
    // Only ids added by postResult() are listed, and each leaves the list when told, so repeated
    // failures give one notice per result.
    const auto untold = std::find(untold_.begin(), untold_.end(), waiting.result.id);
    if (untold == untold_.end()) {
        return;
    }
    untold_.erase(untold);
    events_.told(ClassNotice::WillSendLater);
}

void ClassListClient::forget(const WaitingResult& answeredFor)
{
    outbox_.remove(answeredFor.classCode, answeredFor.result.id);
    std::erase(untold_, answeredFor.result.id);
}

void ClassListClient::classClosed(const std::string& code)
{
    outbox_.removeClass(code);
    // A class other than the current one loses its entries without a notice.
    if (code_ == code) {
        // classNotFound() passes a reference to code_'s own string, so `code` must not be read
        // after this reset.
        code_.reset();
        state_.reset();
        events_.told(ClassNotice::ClassGone);
        events_.classLeft();
    }
}

RankTable classRankTable(const api::ClassState& state)
{
    RankTable table{};
    for (int format = 0; format < api::FormatCount; ++format) {
        // Dereferenced unchecked: every format below FormatCount must have a first slot. Slots
        // outside these lists keep their default entry.
        const int first = *bestFiveFirstSlot(static_cast<QuestionFormat>(format));
        for (int place = 0; place < api::ListedPlaces; ++place) {
            const api::ListedResult& listed = state.lists[format][place];
            table[first + place] = {listed.name, static_cast<std::int16_t>(listed.score)};
        }
    }
    return table;
}

}  // namespace qelvo::classlist
