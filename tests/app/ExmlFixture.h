// A key pair made once per test program, and helpers to write product configurations with it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/PublicKeyRecord.h"
#include "scripts/tools/ExmlCipher.h"

struct TestKey {
    PrivateKey key;
    PublicKeyRecord record{};
};

inline const TestKey& SharedTestKey() {
    static const TestKey key = [] {
        TestKey k;
        k.key = GenerateConfigKey();
        const auto record = MakePublicKeyRecord(k.key.get());
        std::copy(record.begin(), record.end(), k.record.begin());
        return k;
    }();
    return key;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> Encipher(const std::string& xml) {
    return EncipherConfig(SharedTestKey().key.get(), xml);
}

// A fresh folder under the test's build folder, removed with the object.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string templ = std::string(TEST_BINARY_DIR) + "/scratch-XXXXXX";
        path_ = mkdtemp(templ.data());
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};
