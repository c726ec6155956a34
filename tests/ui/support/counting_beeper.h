/*
 * Counts the beeps asked for and makes no sound.
 */
#pragma once

#include "game/services.h"

namespace qelvo::test {

class CountingBeeper : public Beeper {
public:
    void beep() override { ++count; }
    int count = 0;
};

}  // namespace qelvo::test
