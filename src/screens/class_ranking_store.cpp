// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/class_ranking_store.h"

#include <utility>

namespace qelvo {

ClassRankingStore::ClassRankingStore(RankingStore& own, classlist::ClassListClient& client)
    : own_(own), client_(client)
{
}

// The class is read when the device's list has come, so the window shows its newest state. A
// class whose state has not come yet (just resumed after a restart) shows blank, named by its
// code, until its event stream brings the lists.
void ClassRankingStore::load(Loaded done)
{
    own_.load([&client = client_, done = std::move(done)](LoadedList list) {
        const std::optional<std::string>& code = client.classCode();
        if (code) {
            const auto& state = client.state();
            list.ownTable = list.table;
            list.table = state ? classlist::classRankTable(*state) : RankTable{};
            list.read = true;
            list.canSave = true;
            list.className = state && !state->name.empty() ? state->name : *code;
            list.canClear = false;
        }
        done(std::move(list));
    });
}

// Posted first: the outbox holds it before the device's save answers, so a window closed at
// once still sends it.
void ClassRankingStore::save(SaveRequest request, Saved done)
{
    if (client_.classCode()) {
        client_.postResult(request.format, request.score, request.name);
    }
    own_.save(std::move(request), std::move(done));
}

void ClassRankingStore::clear(Cleared done)
{
    own_.clear(std::move(done));
}

}  // namespace qelvo
