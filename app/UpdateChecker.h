// UpdateChecker.h - the background check for a newer setup, its verified download and its start.
#pragma once

#include <string>

// A downloaded setup whose digest and signature verified and whose version is newer.
struct ReadyUpdate {
    char16_t version[32];
    char16_t path[260];
};

// Whether version a is lower than b: dotted numbers compared part by part, then the rest as text.
bool version_less(const std::string& a, const std::string& b);
// A whole-text match where "?" stands for one character and "*" for any run.
bool match_version_pattern(const std::string& pattern, const std::string& version);

// Remembers the application name, the running version and the key setups must be signed with
// (PEM public key); opens the log when Documents/<application>/qvupdate.log exists.
void qvupdate_init(const std::string& application, const std::string& version,
                   const std::string& publicKeyPem);
// Checks the cache, then fetches the manifest at the https address on a thread of its own.
void qvupdate_update(const std::string& manifestUrl);
// A copy of the ready setup's record, all zero when none is ready.
ReadyUpdate qvupdate_get_ready();
// Runs the cached setup when it still verifies; true when it was started.
bool qvupdate_execute();
// Waits up to `milliseconds` for the background check to end by itself; true when it has.
bool qvupdate_wait(int milliseconds);
// Stops the background check at once (a part of a setup stays to be continued) and forgets the
// application; it never waits long for the check.
void qvupdate_fini();
