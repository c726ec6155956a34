// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The Japanese face and Qt's own Japanese texts, installed once at start-up.

class QApplication;

namespace qelvo {

// Chooses the face the windows ask for: the family they were drawn with (UiFontFamily) where it
// is installed, else the first installed face of a short list of the closest ones; the windows
// fit their captions to whichever face is drawn (caption/draw.h). The application's own font (menus, message boxes) becomes that face too, so Japanese
// never falls back to a face without kana.
void installJapaneseFace();

// Loads Qt's Japanese translation of its base module whatever the locale, so standard buttons
// read "キャンセル". False when the translation is not installed; the dialogs then stay English.
bool installJapaneseTranslation(QApplication& app);

}  // namespace qelvo
