#include "shared/texts.h"

namespace qelvo {

std::string_view formatName(QuestionFormat format)
{
    if (format < 0 || format >= UsedFormatCount) {
        return {};
    }
    return FormatNames[static_cast<std::size_t>(format)];
}

std::string NumberText(int n)
{
    return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

std::string PlainNumber(int n)
{
    return std::to_string(n);
}

std::string_view SignText(int sign)
{
    return sign < 0 ? " -" : " +";
}

}  // namespace qelvo
