#include "support/fake_side_windows.h"

namespace qelvo::test {

void FakeSideWindows::showResult()
{
    log_.push_back("showResult");
    if (whileResultShown) {
        whileResultShown();
    }
}

}  // namespace qelvo::test
