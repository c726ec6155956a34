// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A ranking store and message boxes whose answers the test gives, when it likes.

#include "screens/messages.h"
#include "screens/ranking_store.h"

#include <string>
#include <utility>
#include <vector>

namespace qelvo::test {

class HeldStore : public RankingStore {
public:
    void load(Loaded done) override { loads.push_back(std::move(done)); }
    void save(SaveRequest request, Saved done) override
    {
        requests.push_back(std::move(request));
        saves.push_back(std::move(done));
    }
    void clear(Cleared done) override { clears.push_back(std::move(done)); }

    std::vector<Loaded> loads;
    std::vector<SaveRequest> requests;
    std::vector<Saved> saves;
    std::vector<Cleared> clears;
};

// Only the last question waits for an answer.
class HeldMessages : public Messages {
public:
    void show(const Message& message, Answered answered) override
    {
        shown.push_back(message);
        pending = std::move(answered);
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> all;
        for (const Message& message : shown) {
            all.push_back(message.text);
        }
        return all;
    }

    std::vector<Message> shown;
    Answered pending;
};

}  // namespace qelvo::test
