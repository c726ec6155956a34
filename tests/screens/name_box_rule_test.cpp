// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The name box's rule as both front ends apply it: what the box keeps, where its caret goes,
// and one ring of the bell for each change that lost something.

#include "fakes/game_services.h"
#include "screens/name_box_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace qelvo {
namespace {

TEST(NameBoxRule, KeepsWhatTheFileStoresAndRingsOncePerChangeThatLostSomething)
{
    struct Case {
        const char* what;
        std::string text;
        std::size_t caret;
        std::string kept;
        std::size_t keptCaret;
        int rings;
    };
    const Case cases[] = {
        {"a name that fits", "山田", 6, "山田", 6, 0},
        {"two characters lost in one change", "a\tb\x01", 4, "ab", 2, 1},
        {"the eleventh byte, typed before the caret", "山田たろうこ", 18, "山田たろう", 15, 1},
        {"a character typed at the front of a full box", "Zabcdefghij", 1, "abcdefghij", 0, 1},
        {"nothing at all", "", 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        test::CountingBeeper bell;
        const NameBoxRule rule(bell);
        const FilteredName kept = rule.edited(c.text, c.caret);
        EXPECT_EQ(kept.text, c.kept) << c.what;
        EXPECT_EQ(kept.cursor, c.keptCaret) << c.what;
        EXPECT_EQ(bell.count, c.rings) << c.what;
    }
}

}  // namespace
}  // namespace qelvo
