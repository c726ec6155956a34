// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classlist/join_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qelvo::classlist {
namespace {

// Checks how typed text becomes a server's base address, how a join link splits into that address
// and a class code, and how a projector link is built. Each table row pairs a text with the
// expected result, and nullopt means the text is refused as a whole.
struct AddressCase {
    const char* typed;
    std::optional<std::string> site;
};

TEST(ServerAddress, ASiteIsReadWithItsSubPathAndEndsInASlash)
{
    // A last segment such as index.html is dropped with the query and fragment, while a bare
    // /qelvo counts as a folder and gains its slash. Without a scheme, http is taken.
    const std::vector<AddressCase> cases = {
        {"http://127.0.0.1:8090/", "http://127.0.0.1:8090/"},
        {"  http://127.0.0.1:8090  ", "http://127.0.0.1:8090/"},
        {"HTTPS://school.example/qelvo", "https://school.example/qelvo/"},
        {"https://school.example/qelvo/index.html?class=AB1100#x", "https://school.example/qelvo/"},
        {"192.168.1.10:8090", "http://192.168.1.10:8090/"},
        {"http://[::1]:8090/", "http://[::1]:8090/"},
        {"http://localhost", "http://localhost/"},
        {"", std::nullopt},
        {"ftp://school.example/", std::nullopt},
        {"javascript://alert(1)", std::nullopt},
        {"http://", std::nullopt},
        {"http://user@school.example/", std::nullopt},
        {"http://school example/", std::nullopt},
        {"http://school.example:80a/", std::nullopt},
        {"http://school.example:/", std::nullopt},
        {"http://school.example/a b/", std::nullopt},
        {"http://[]/", std::nullopt},
        {"3年2組", std::nullopt},
    };
    for (const AddressCase& row : cases) {
        EXPECT_EQ(readServerAddress(row.typed), row.site) << row.typed;
    }
}

struct JoinCase {
    const char* typed;
    std::optional<JoinAddress> join;
};

TEST(JoinAddress, TheCodeIsTheClassParameterReadAsACode)
{
    // Codes are read forgivingly: ab1loo becomes AB1100, with letters raised, l read as 1 and o as
    // 0. A U or a seventh character refuses the link, and so does a code with no site before it.
    const std::vector<JoinCase> cases = {
        {"http://127.0.0.1:8090/?class=AB1100", JoinAddress{"http://127.0.0.1:8090/", "AB1100"}},
        {"https://school.example/qelvo/?view=projector&class=ab1loo#teacher=k",
         JoinAddress{"https://school.example/qelvo/", "AB1100"}},
        {"school.example/?class=AB1100", JoinAddress{"http://school.example/", "AB1100"}},
        {"http://127.0.0.1:8090/", std::nullopt},
        {"http://127.0.0.1:8090/?klass=AB1100", std::nullopt},
        {"http://127.0.0.1:8090/?class=AB11U0", std::nullopt},
        {"http://127.0.0.1:8090/?class=AB1100X", std::nullopt},
        {"http://127.0.0.1:8090/?class=", std::nullopt},
        {"AB1100", std::nullopt},
        {"?class=AB1100", std::nullopt},
    };
    for (const JoinCase& row : cases) {
        EXPECT_EQ(readJoinAddress(row.typed), row.join) << row.typed;
    }
}

TEST(JoinAddress, TheProjectorViewCarriesTheKeyInItsFragment)
{
    // The key stands after the #, a part that browsers do not send to the server with the request.
    EXPECT_EQ(projectorAddress("http://127.0.0.1:8090/", "AB1100", "k3y"),
              "http://127.0.0.1:8090/?class=AB1100&view=projector#teacher=k3y");
}

}  // namespace
}  // namespace qelvo::classlist
