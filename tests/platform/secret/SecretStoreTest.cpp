// SecretStoreTest.cpp - passwords kept, found, replaced and forgotten in a keyring on a private bus, and
// every call answering at once without a bus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/secret/SecretStore.h"
#include "tests/support/PrivateSecretService.h"

namespace {

// The tests drive the four secret calls with one shared key of four attributes, first with no
// session bus to talk to and then against a private service that runs for the life of its Session
// object. The second test is a single sequence: each step relies on what the step before left in
// the keyring.
const SecretAttributes kKey{
    {"driver", "PostgreSQL Unicode"}, {"host", "db:5432"}, {"user", "u"}, {"database", "D"}};

// The process id in the name keeps test runs side by side apart, and removing the folder first
// makes it empty even when an earlier process had the same id.
std::filesystem::path Folder(const char* name) {
    const auto folder = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

TEST(SecretStoreTest, WithoutASessionBusNothingIsKeptOrFound) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // The text is copied because a later setenv or unsetenv may invalidate the pointer from
    // getenv. After that the pointer is only tested for null, which tells an unset variable from
    // an empty one.
    const std::string saved = bus ? bus : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // D-Bus clients may also look for a bus socket in the runtime folder when no address is set,
    // so that variable is pointed at an empty folder too.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = runtime ? runtime : "";
    ::setenv("XDG_RUNTIME_DIR", Folder("secret-nobus").c_str(), 1);
    EXPECT_FALSE(secret_store_reachable());
    EXPECT_FALSE(secret_store_password(kKey, "label", "pw"));
    EXPECT_FALSE(secret_lookup_password(kKey));
    EXPECT_FALSE(secret_forget_password(kKey));
    if (bus) ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    if (runtime)
        ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

TEST(SecretStoreTest, APasswordIsFoundByAllItsAttributesReplacedAndForgotten) {
    PrivateSecretService::Session secrets;
    ASSERT_TRUE(secrets.Running());
    ASSERT_TRUE(secret_store_reachable());
    ASSERT_TRUE(secret_store_password(kKey, "u@db:5432/D", "pä ss;word"));
    EXPECT_EQ(secret_lookup_password(kKey), "pä ss;word");
    // Another database of the same user and server has none.
    SecretAttributes other = kKey;
    other["database"] = "E";
    EXPECT_FALSE(secret_lookup_password(other));
    ASSERT_TRUE(secret_store_password(kKey, "u@db:5432/D", "new"));
    EXPECT_EQ(secret_lookup_password(kKey), "new");
    // One forget must be enough: had the second store added an item instead of replacing the
    // first, the lookup after this would still find a password.
    EXPECT_TRUE(secret_forget_password(kKey));
    EXPECT_FALSE(secret_lookup_password(kKey));
    // With nothing left to remove, forgetting reports false.
    EXPECT_FALSE(secret_forget_password(kKey));
}
