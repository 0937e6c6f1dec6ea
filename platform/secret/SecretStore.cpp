// SecretStore.cpp - the secret store through libsecret, reached only over an existing session bus.
#include "platform/secret/SecretStore.h"

#include <libsecret/secret.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// The schema of the program's passwords: string attributes, matched as given.
const SecretSchema* PasswordSchema() {
    static const SecretSchema schema = {"com.vireon.Password",
                                        SECRET_SCHEMA_NONE,
                                        {{"driver", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"host", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"database", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

GHashTable* AttributeTable(const SecretAttributes& attributes) {
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    for (const auto& [name, value] : attributes)
        g_hash_table_insert(table, const_cast<char*>(name.c_str()), const_cast<char*>(value.c_str()));
    return table;
}

}  // namespace

bool secret_store_reachable() {
    // The bus library would otherwise start a bus of its own on the display, or wait for one.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && ::access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

bool secret_store_password(const SecretAttributes& attributes, const std::string& label,
                           const std::string& password) {
    if (!secret_store_reachable()) return false;
    GHashTable* table = AttributeTable(attributes);
    GError* error = nullptr;
    const gboolean stored = secret_password_storev_sync(PasswordSchema(), table, SECRET_COLLECTION_DEFAULT,
                                                        label.c_str(), password.c_str(), nullptr, &error);
    g_hash_table_unref(table);
    if (error) g_error_free(error);
    return stored;
}

std::optional<std::string> secret_lookup_password(const SecretAttributes& attributes) {
    if (!secret_store_reachable()) return std::nullopt;
    GHashTable* table = AttributeTable(attributes);
    GError* error = nullptr;
    gchar* found = secret_password_lookupv_sync(PasswordSchema(), table, nullptr, &error);
    g_hash_table_unref(table);
    if (error) g_error_free(error);
    if (!found) return std::nullopt;
    std::string password(found);
    secret_password_free(found);
    return password;
}

bool secret_forget_password(const SecretAttributes& attributes) {
    if (!secret_store_reachable()) return false;
    GHashTable* table = AttributeTable(attributes);
    GError* error = nullptr;
    const gboolean removed = secret_password_clearv_sync(PasswordSchema(), table, nullptr, &error);
    g_hash_table_unref(table);
    if (error) g_error_free(error);
    return removed;
}
