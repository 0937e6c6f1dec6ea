// TestPaths.h - folders of the build and source trees, found from the running test program.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

// Test programs land in <build>/bin; the build keeps a link to the source tree at
// <build>/source-root. Compile lines name folders relative to these roots, so two clones of the
// repository compile the same text and share the compiler cache.
namespace test_paths {

// A copy of a test program started from a test (to run under another name) finds the roots
// through the environment its parent leaves.
inline std::filesystem::path FindBuildRoot() {
    if (const char* inherited = std::getenv("VIREON_TEST_BUILD_ROOT")) return inherited;
    const auto root = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    ::setenv("VIREON_TEST_BUILD_ROOT", root.c_str(), 0);
    return root;
}

inline const std::filesystem::path& BuildRoot() {
    static const std::filesystem::path root = FindBuildRoot();
    return root;
}

inline const std::filesystem::path& SourceRoot() {
    static const std::filesystem::path root = std::filesystem::canonical(BuildRoot() / "source-root");
    return root;
}

// A stable C string per folder: callers keep the pointer as they would a string literal.
inline const char* Keep(const std::filesystem::path& path) {
    static std::mutex lock;
    static std::map<std::string, std::string>* kept = new std::map<std::string, std::string>;
    std::lock_guard<std::mutex> hold(lock);
    const std::string text = path.lexically_normal().string();
    return kept->emplace(text, text).first->second.c_str();
}

}  // namespace test_paths

inline const char* BuildPath(const char* relative) {
    return test_paths::Keep(test_paths::BuildRoot() / relative);
}

inline const char* SourcePath(const char* relative) {
    return test_paths::Keep(test_paths::SourceRoot() / relative);
}
