// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/core/server_options.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

#ifndef QELVO_VERSION
// Reads the command line into a ServerOptions, or into a text and exit status when the program is
// to print and end. parseServerOptions() walks the arguments once from left to right and stops at
// the first --help, --version or mistake. Small helpers check the values and return nothing for a
// text that does not fit. databaseOf() later turns the options into one database and relies on the
// check made while parsing.
#define QELVO_VERSION "unknown"
#endif

namespace qelvo::server {
namespace {

// Status 2 lets a script tell a wrong command line from --help and --version, which end with 0.
PrintAndExit usageError(const std::string& words)
{
    return {"qelvo-server: " + words + "\nTry 'qelvo-server --help'.\n", 2};
}

std::optional<unsigned short> portOf(std::string_view text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "80x" stops early and is refused, as are an empty text
    // and a sign. "70000" fits an unsigned, so the range needs its own test before the cast.
    if (error != std::errc{} || end != text.data() + text.size() || value > 65535) {
        return std::nullopt;
    }
    return static_cast<unsigned short>(value);
}

std::optional<double> daysOf(const std::string& text)
{
    std::size_t used = 0;
    double value = 0;
    try {
        // stod throws when there is no number or it is out of range, but it accepts "inf", "nan"
        // and trailing text; the test below refuses those. "0.5" passes, "30 days" stops after two
        // characters and does not.
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != text.size() || !std::isfinite(value) || value <= 0) {
        return std::nullopt;
    }
    return value;
}

constexpr std::string_view SqlitePrefix = "sqlite:";

bool isPostgresAddress(std::string_view text)
{
    return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

// A bare "sqlite:" is refused, so a database that passed this check leaves databaseOf() a path
// that is not empty.
bool isDatabase(std::string_view text)
{
    return isPostgresAddress(text) ||
           (text.starts_with(SqlitePrefix) && text.size() > SqlitePrefix.size());
}

}  // namespace

// A database given explicitly wins over the data folder. Text that is neither empty nor a
// PostgreSQL address must start with "sqlite:", as isDatabase() ensures: the prefix is cut off by
// length, so "sqlite:a.db" becomes "a.db".
DatabaseChoice databaseOf(const ServerOptions& options)
{
    if (isPostgresAddress(options.database)) {
        return {true, options.database, {}};
    }
    if (!options.database.empty()) {
        return {false, {}, options.database.substr(SqlitePrefix.size())};
    }
    return {false, {}, options.data / "classes.sqlite3"};
}

std::string serverHelpText()
{
    return "Usage: qelvo-server [OPTION]...\n"
           "Serves a class's shared best-five lists (the class API) and the game's page.\n"
           "\n"
           "  --listen ADDR      the address to listen on (default 127.0.0.1)\n"
           "  --port N           the port (default 8090; 0 picks a free one)\n"
           "  --data DIR         the folder of the SQLite database classes.sqlite3 when\n"
           "                     --database is not given (default: the current folder)\n"
           "  --database DB      sqlite:PATH (an SQLite file) or postgresql://... (a\n"
           "                     PostgreSQL database that several instances may share)\n"
           "  --class-days N     days a class is kept without a visit (default 30; fractions\n"
           "                     allowed)\n"
           "  --trust-proxy      count clients by the last X-Forwarded-For address, as set\n"
           "                     by a reverse proxy in front of the server\n"
           "  --site DIR         the built page to serve at / (e.g. build/web/site)\n"
           "  --help             this text\n"
           "  --version          the version\n";
}

std::variant<ServerOptions, PrintAndExit> parseServerOptions(const std::vector<std::string>& args)
{
    ServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            return PrintAndExit{serverHelpText(), 0};
        }
        if (arg == "--version") {
            return PrintAndExit{std::string("qelvo-server ") + QELVO_VERSION + "\n", 0};
        }
        if (arg == "--trust-proxy") {
            options.trustProxy = true;
            continue;
        }
        const bool takesValue = arg == "--listen" || arg == "--port" || arg == "--data" ||
                                arg == "--class-days" || arg == "--site" || arg == "--database";
        // Tested before looking for a value, so an unknown option at the end is reported as
        // unknown, not as lacking a value.
        if (!takesValue) {
            return usageError("unknown option " + arg);
        }
        if (i + 1 == args.size()) {
            return usageError(arg + " needs a value");
        }
        // The next argument is the value whatever it looks like, even when it starts with dashes,
        // and the loop then skips it. An option given twice keeps its last value.
        const std::string& value = args[++i];
        if (arg == "--listen") {
            options.listen = value;
        } else if (arg == "--port") {
            const std::optional<unsigned short> port = portOf(value);
            if (!port) {
                return usageError("--port takes a number from 0 to 65535");
            }
            options.port = *port;
        } else if (arg == "--data") {
            options.data = value;
        } else if (arg == "--database") {
            if (!isDatabase(value)) {
                return usageError("--database takes sqlite:PATH or postgresql://...");
            }
            options.database = value;
        } else if (arg == "--class-days") {
            const std::optional<double> days = daysOf(value);
            if (!days) {
                return usageError("--class-days takes a number of days above 0");
            }
            options.classDays = *days;
        } else {
            // Only --site is left here. An option added to takesValue needs its own branch above,
            // or its value would end up as the site.
            options.site = value;
        }
    }
    return options;
}

}  // namespace qelvo::server
