// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a player is told about her class, the same words in the page and on the desktop.

#include <string_view>

namespace qelvo::classlist {

enum class ClassNotice {
    CodeUnreadable,  // what was typed cannot be a class's code
    NoSuchClass,     // the server knows no class of that code
    JoinFailed,      // the server could not be reached or answered nonsense
    ClassGone,       // the joined class was closed or expired; the device has left it
    WillSendLater,   // a result waits in the outbox
    ResultRefused,   // the server refused a result for good
};

inline constexpr std::string_view ClassMessageTitle = "クラス";

constexpr std::string_view noticeText(ClassNotice notice)
{
    switch (notice) {
    case ClassNotice::CodeUnreadable:
        return "クラスのコードは6文字です。\nもう一度確かめて下さい。";
    case ClassNotice::NoSuchClass:
        return "このコードのクラスはありません。\nもう一度確かめて下さい。";
    case ClassNotice::JoinFailed:
        return "クラスにつながりませんでした。\nしばらくしてから、もう一度入って下さい。";
    case ClassNotice::ClassGone:
        return "このクラスは終わりました。\nクラスから出ました。";
    case ClassNotice::WillSendLater:
        return "今回の成績は、まだクラスに送れていません。\nつながったときに送ります。";
    case ClassNotice::ResultRefused:
        return "今回の成績は、クラスに受け付けられませんでした。";
    }
    return {};
}

}  // namespace qelvo::classlist
