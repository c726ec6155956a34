#pragma once

// The Japanese face and Qt's own Japanese texts, installed once at start-up.

class QApplication;

namespace qelvo {

// Maps the family the windows ask for (UiFontFamily) to installed faces with the same metrics,
// best first, so captions fit the layout; the application's own font (menus, message boxes)
// becomes that family too, so Japanese never falls back to a face without kana.
void installJapaneseFace();

// Loads Qt's Japanese translation of its base module whatever the locale, so standard buttons
// read "キャンセル". False when the translation is not installed; the dialogs then stay English.
bool installJapaneseTranslation(QApplication& app);

}  // namespace qelvo
