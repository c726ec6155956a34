// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/fonts.h"

#include "ui/window_look.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

#include <algorithm>

namespace qelvo {

namespace {

// Proportional Gothic faces first: their widths come closest to those the layout was drawn with.
const QStringList JapaneseFaces = {
    QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"), QStringLiteral("Noto Sans CJK JP"),
    QStringLiteral("IPAGothic"),  QStringLiteral("VL Gothic"),  QStringLiteral("TakaoPGothic"),
};

// The point size of the system's Japanese UI face on the desktops the layout was drawn for.
constexpr double ApplicationPointSize = 9.0;

}  // namespace

void installJapaneseFace()
{
    // Asking for an installed family directly spares Qt a search through fontconfig's
    // substitutes for every size and weight the windows use, a sixth of the start-up's work.
    // The installed families are read once: hasFamily() would run fontconfig's substitution
    // for each name asked.
    const QStringList families = QFontDatabase::families();
    if (!families.contains(UiFontFamily)) {
        const auto installed =
            std::find_if(JapaneseFaces.begin(), JapaneseFaces.end(),
                         [&](const QString& face) { return families.contains(face); });
        if (installed != JapaneseFaces.end()) {
            setUiFaceFamily(*installed);
        }
    }
    // Anything that still asks for the drawn family by name gets the same faces.
    QFont::insertSubstitutions(UiFontFamily, JapaneseFaces);
    QApplication::setFont(uiFont(ApplicationPointSize));
}

bool installJapaneseTranslation(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

}  // namespace qelvo
