// MetadataList.h - the program's list of metadata keys saved with images.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The program's one list of metadata keys: which descriptive values go with a saved image, the
// values the user typed, and the user's own FITS keywords. Stored in the profile section
// "Metadata" as the UTF-16LE texts "save" and "save2".

// A value made of this single character means "taken from the capture".
inline constexpr char kMetadataAuto[] = "\x01";

struct MetadataItem {
    const char* key = nullptr;   // identity of the item; null for the empty item
    const char* type = nullptr;  // "latitude", "longitude", "real" or null (text)
    const char* minimum = nullptr;
    const char* maximum = nullptr;
    std::string exifName;
    std::string fitsKeyword;
    std::string labelKey;
    bool enabled = false;
    bool listedInMicroscope = false;
    std::string value;  // UTF-8, or kMetadataAuto

    bool IsAutomatic() const { return value == kMetadataAuto; }
};

struct FitsCustomKey {
    bool enabled = true;
    const char* type = "str";  // "int", "real" or "str"
    std::string keyword;
    std::string value;  // UTF-8
};

// Most user keywords a list holds: row data 1 to 254 names a user keyword, 255 and up a key.
inline constexpr size_t kMaxFitsCustomKeys = 254;

class MetadataList {
  public:
    void InitDefaults(bool astronomy);

    // The stored texts as bytes (UTF-16LE, no terminator); absent, empty, odd-sized or malformed
    // data leaves the defaults.
    void LoadValues(const std::vector<uint8_t>& stored);
    std::vector<uint8_t> SaveValues() const;
    void LoadCustomKeys(const std::vector<uint8_t>& stored);
    std::vector<uint8_t> SaveCustomKeys() const;

    // False for an empty keyword, a built-in or structural keyword, a duplicate, or a full list.
    bool AddCustomKey(const std::string& keyword, const std::string& value, const char* type, bool enabled);
    bool RemoveCustomKey(size_t index);

    const MetadataItem& Find(const char* key) const;
    // Enabled built-in item with that key; false when absent.
    bool IsEnabled(const char* key) const { return Find(key).enabled; }
    // rowData 1..254: user keyword by 1-based position; 255 and up: the key pointer of a built-in item.
    void SetValue(uintptr_t rowData, const char* text);

    std::vector<MetadataItem>& Items() { return items_; }
    const std::vector<MetadataItem>& Items() const { return items_; }
    std::vector<FitsCustomKey>& CustomKeys() { return custom_; }
    const std::vector<FitsCustomKey>& CustomKeys() const { return custom_; }
    bool Astronomy() const { return astronomy_; }

    // Writers on other threads work on a copy taken under the lock the editing page holds.
    std::mutex& Lock() const { return lock_; }
    MetadataList Snapshot() const;

    MetadataList() = default;
    MetadataList(const MetadataList& other);
    MetadataList& operator=(const MetadataList& other);

  private:
    std::vector<MetadataItem> items_;
    std::vector<FitsCustomKey> custom_;
    bool astronomy_ = false;
    MetadataItem empty_;
    mutable std::mutex lock_;
};

// Keywords a user may not define: those the FITS writers own or that change how pixels read back.
bool IsReservedFitsKeyword(const std::string& keyword);

// Signed degrees from "48.5", "48.5N", "12W", "N48.30.0", "S48º30'0\"" and the like.
bool ParseGpsCoordinate(const std::string& text, double& result, bool isLatitude);
bool ApplyHemisphere(double& degrees, char letter, bool isLatitude);

// Profile escaping of values: "$" "$1", ";" "$2", "=" "$3".
std::string EscapeMetadataValue(const std::string& value);
std::string UnescapeMetadataValue(const std::string& value);
