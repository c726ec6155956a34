// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The command line of qelvo-server.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qelvo::server {

struct ServerOptions {
    std::string listen = "127.0.0.1";
    unsigned short port = 8090;  // 0: any free port, which the server prints
    std::filesystem::path data = ".";
    // "sqlite:PATH" or "postgresql://…"; empty: SQLite in `data`.
    std::string database;
    double classDays = 30;
    bool trustProxy = false;
    std::optional<std::filesystem::path> site;
};

// What the command line asks for: to run, or to print a text and end (with the exit status).
struct PrintAndExit {
    std::string text;
    int status = 0;
};

std::variant<ServerOptions, PrintAndExit> parseServerOptions(const std::vector<std::string>& args);

std::string serverHelpText();

// The database the options choose: a PostgreSQL address, or else an SQLite file.
struct DatabaseChoice {
    bool isPostgres = false;
    std::string postgresAddress;
    std::filesystem::path sqliteFile;
};
DatabaseChoice databaseOf(const ServerOptions& options);

}  // namespace qelvo::server
