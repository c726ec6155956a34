// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/start_options.h"

#include "classlist/join_address.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace qelvo {
namespace {

// Both ends are accepted. The help text and the error message spell them out as 1 and 4, so a
// change here means changing those texts too.
constexpr double SmallestScale = 1.0;
constexpr double LargestScale = 4.0;

// QGuiApplication's and QApplication's options, taken from argv by QApplication itself.
void allowQtOptions(QCommandLineParser& parser)
{
    // Each of these takes the next word as its value. Were "platform" declared as a plain flag,
    // "-platform offscreen" would leave "offscreen" as a positional argument, and
    // readStartOptions() would end the program over it.
    const QStringList withValue{
        QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
        QStringLiteral("display"),         QStringLiteral("name"),
        QStringLiteral("style"),           QStringLiteral("stylesheet")};
    const QStringList flags{QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                            QStringLiteral("nograb"), QStringLiteral("dograb"),
                            QStringLiteral("sync")};
    for (const QString& name : withValue) {
        QCommandLineOption option(name);
        // The value name is what makes QCommandLineOption expect a value; with an empty one the
        // option would be a flag.
        option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const QString& name : flags) {
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

[[noreturn]] void failWith(const QString& message)
{
    // Both lines take the program's name from applicationName(), so this may be called only after
    // readStartOptions() has set it.
    std::fprintf(stderr, "%s: %s\n%s", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(message),
                 qPrintable(QStringLiteral("Try '%1 --help' for more information.\n")
                                .arg(QCoreApplication::applicationName())));
    std::exit(EXIT_FAILURE);
}

}  // namespace

// Declares the program's own options and Qt's, lets process() sort the words, then checks each
// value; the first wrong one ends the program in failWith(). The core application is gone when
// this returns, which leaves main() free to make its QApplication: only one application object may
// exist at a time.
StartOptions readStartOptions(int argc, char** argv)
{
    // A core application only: no display is needed to answer --help.
    const QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qelvo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QELVO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("ミルカド (Qelvo): a game for practising the factorisation of "
                       "x² + (a+b)x + ab = (x+a)(x+b)."));
    // Qt's options are single-dash words such as -platform.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption scaleOption(
        QStringLiteral("scale"),
        QStringLiteral("Show the windows <factor> times as large (1 to 4, for example 2 on a "
                       "projector); a smaller factor is taken when the screen is too small."),
        QStringLiteral("factor"));
    parser.addOption(scaleOption);
    const QCommandLineOption classOption(
        QStringLiteral("class"),
        QStringLiteral("Join the class of <address>, the join address its projector view shows "
                       "(http://server/?class=CODE)."),
        QStringLiteral("address"));
    parser.addOption(classOption);
    // Has to come before process(), which ends the program on an option it was not told of.
    allowQtOptions(parser);

    parser.process(core);  // prints and exits for --help, --version and unknown options
    if (!parser.positionalArguments().isEmpty()) {
        failWith(QStringLiteral("unexpected argument '%1'")
                     .arg(parser.positionalArguments().constFirst()));
    }

    StartOptions options;
    if (parser.isSet(scaleOption)) {
        bool isNumber = false;
        const double scale = parser.value(scaleOption).toDouble(&isNumber);
        // "nan" can pass as a number, but it fails both comparisons, so the negated range refuses
        // it; testing for below 1 or above 4 would let it through. 1 and 4 pass, 0.9 and 4.1 do
        // not.
        if (!isNumber || !(scale >= SmallestScale && scale <= LargestScale)) {
            failWith(QStringLiteral("--scale takes a number from 1 to 4, not '%1'")
                         .arg(parser.value(scaleOption)));
        }
        options.scale = scale;
    }
    if (parser.isSet(classOption)) {
        const std::string address = parser.value(classOption).toStdString();
        // Parsed only as a check, so that a mistyped address is reported before a window opens;
        // the text itself is what is kept.
        if (!classlist::readJoinAddress(address)) {
            failWith(QStringLiteral("--class takes a class's join address "
                                    "(http://server/?class=CODE), not '%1'")
                         .arg(parser.value(classOption)));
        }
        options.classAddress = address;
    }
    return options;
}

}  // namespace qelvo
