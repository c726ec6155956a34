// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking window's store on a device in a class: the window shows the class's best five in
// place of the device's, and a named result goes into the device's own list as before and to
// the class as well. Out of a class it is the device's store unchanged.

#include "classlist/class_client.h"
#include "screens/ranking_store.h"

namespace qelvo {

class ClassRankingStore : public RankingStore {
public:
    // `own` is the device's store; both it and the client outlive this store.
    ClassRankingStore(RankingStore& own, classlist::ClassListClient& client);

    void load(Loaded done) override;
    // Posts the result to the joined class (through its outbox) and saves it into the device's
    // own list; the outcome is the device's save's.
    void save(SaveRequest request, Saved done) override;
    // The device's own list: the class's is the teacher's to clear.
    void clear(Cleared done) override;

private:
    RankingStore& own_;
    classlist::ClassListClient& client_;
};

}  // namespace qelvo
