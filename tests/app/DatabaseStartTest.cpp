// DatabaseStartTest.cpp - the program started again with "AutoConnect" set connects to the image database
// without opening its window, and Connect... then only opens it: the real program against the private
// PostgreSQL, driven by the start agent.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <pugixml.hpp>
#include <string>

#include "app/RegistryProfile.h"
#include "platform/registry/RegKey.h"
#include "records/database/DbSchemaCommands.h"
#include "tests/TestFiles.h"
#include "tests/TestPaths.h"
#include "tests/records/database/TestDbServers.h"

namespace {

// The program's profile in a settings folder of its own, named as the product configuration names it.
void WriteProgramProfile(const std::filesystem::path& folder, const DbConnectSettings& settings) {
    pugi::xml_document config;
    ASSERT_TRUE(config.load_file((test_paths::SourceRoot() / "resources/config/vireon.xml").c_str()));
    const pugi::xml_node oem = config.first_child().child("oem");
    const std::string app = oem.attribute("app").value();
    ASSERT_FALSE(app.empty());
    registry::SetUserConfigRoot(folder.string());
    {
        RegistryProfile profile;
        profile.SetRegistryKey(std::string(oem.attribute("company").value()) + "\\" + app, app);
        profile.WriteString("Db", "Source", settings.driver);
        profile.WriteString("Db", "Host", settings.host);
        profile.WriteString("Db", "User", settings.user);
        profile.WriteString("Db", "Db", settings.database);
        profile.WriteInt("Db", "AutoConnect", 1);
    }
    registry::SetUserConfigRoot("");
}

}  // namespace

TEST(DatabaseStartTest, NextStartConnectsWithoutAWindowAndConnectOpensIt) {
    DbConnectSettings settings;
    if (!TestDbSettings(TestDbServer::PostgreSql, settings)) GTEST_FAIL();
    {
        ASSERT_FALSE(CreateDatabaseIfMissing(settings));
        CDb made;
        ASSERT_FALSE(made.Open(settings, true));
        std::vector<DbColumn> columns;
        AddFixedDbColumns(columns);
        ASSERT_FALSE(CreateDbSchema(made, columns));
    }
    TestFolder folder("dbstart");
    const auto config = folder / "config";
    WriteProgramProfile(config, settings);
    ASSERT_FALSE(HasFailure());

    const std::string command = "START_PROGRAM_CONFIG='" + config.string() +
                                "' START_AGENT_SCENARIO=database START_AGENT_DB_PASSWORD='" +
                                settings.password + "' bash '" +
                                (test_paths::SourceRoot() / "tests/app/start/start-program.sh").string() +
                                "' '" + test_paths::BuildRoot().string() + "' '' 2>&1";
    std::string output;
    FILE* run = popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, run)) > 0)
        output.append(buffer, got);
    const int status = pclose(run);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("start agent: connected at start; windows open: 0"), std::string::npos) << output;
    EXPECT_NE(output.find("start agent: database window: "), std::string::npos) << output;
    // Nothing the program printed holds the password.
    EXPECT_EQ(output.find(settings.password), std::string::npos);
}
