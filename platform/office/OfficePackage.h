// OfficePackage.h - the parts of one .docx or .xlsx file, read with size limits and written back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// No part unpacks to more than this; a template is outside input.
constexpr uint64_t kMaxOfficePartBytes = 64ull << 20;
// All parts together unpack to no more than this.
constexpr uint64_t kMaxOfficePackageBytes = 2 * kMaxOfficePartBytes;
// No part, and no package as a whole (its entries may share packed bytes), packs tighter than this many
// bytes out per byte in.
constexpr uint64_t kMaxOfficePackRatio = 100;
// A package has no more parts than this: writing one costs each part a compressor of its own.
constexpr uint64_t kMaxOfficeParts = 10000;
// All parts together hold no more '<' and '=' than this: a parsed part grows with its tags and
// attributes far more than with its bytes, and any part may be read as XML.
constexpr uint64_t kMaxOfficeXmlMarks = 3000000;

// Every part of a package in memory, in the order of the file.
class OfficePackage {
  public:
    // Nullopt when the file cannot be read or is no regular file, is no zip, holds a part past the
    // limits or a part name that is absolute, climbs out with "..", or repeats. The sizes the
    // package states are checked before any part is unpacked.
    static std::optional<OfficePackage> Open(const std::string& path);
    static std::optional<OfficePackage> FromBytes(const void* data, size_t size);

    bool Has(const std::string& name) const;
    // The part's bytes; empty when there is none.
    const std::string& Read(const std::string& name) const;
    // Replaces the part or appends it.
    void Write(const std::string& name, std::string bytes);
    // A part name under `folder` with `stem` and `extension` that is not taken yet.
    std::string FreeName(const std::string& folder, const std::string& stem,
                         const std::string& extension) const;

    // Writes every part to `path` through a file beside it; false when that fails.
    bool Save(const std::string& path) const;

  private:
    std::vector<std::pair<std::string, std::string>> parts_;
    // Where each part stands in `parts_`, so that looking parts up stays cheap however many there are.
    std::map<std::string, size_t> index_;
};

// True for a part name that stays inside the package.
bool IsSafePartName(const std::string& name);
