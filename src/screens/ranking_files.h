// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking file between the player's own files and a store the player cannot reach (the
// browser's): what a front end does with files, and nothing else. The main screen decides what
// follows each answer and what the player is told.
//
// Every call returns at once and answers later through `done`, exactly once, on the UI thread,
// never inside the call that asked and never after the object is destroyed, as RankingStore's
// calls do (ranking_store.h).

#include "ranking/rank_image.h"
#include "screens/ranking_store.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qelvo {

// What became of a download asked for.
enum class DownloadOutcome {
    Offered,
    NothingStored,
    Lost,        // a list stored before has gone (the browser cleared the site's data)
    Unreadable,  // the store did not give its list
};

class RankingFiles {
public:
    using Offered = std::function<void(DownloadOutcome outcome)>;
    // The picked file's bytes; nothing when the player cancelled. A file too large to be a
    // ranking file may be answered as no bytes at all, unread.
    using Picked = std::function<void(std::optional<FileBytes> bytes)>;
    using Replaced = std::function<void(StoreOutcome outcome)>;

    virtual ~RankingFiles() = default;

    // Offers the stored file to the player as a download named `fileName`.
    virtual void offerDownload(std::string_view fileName, Offered done) = 0;
    // Lets the player pick one of their files.
    virtual void pickFile(Picked done) = 0;
    // Puts `bytes` in place of the stored file.
    virtual void replaceStored(FileBytes bytes, Replaced done) = 0;
};

}  // namespace qelvo
