// CfgStore.h - the settings store of one open camera, backed by a file, the registry or its EEPROM.
#pragma once

#include <boost/property_tree/ptree.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "driver/core/HResult.h"
#include "platform/registry/RegKey.h"

struct ModelInfo;

// The user EEPROM of an open camera, as the settings store reads and writes its "CFBZ" block.
class EepromAccess {
  public:
    // Number of bytes read, or a negative result.
    virtual int32_t read_EEPROM(uint32_t address, uint8_t* buffer, uint32_t length) = 0;
    virtual HRESULT write_EEPROM(uint32_t address, const uint8_t* data, uint32_t length) = 0;

  protected:
    ~EepromAccess() = default;
};

// The settings of one open camera: a tree of text keys and text values backed by an INI file, a
// JSON file, a per-user registry key or a compressed block in the camera's EEPROM, plus the
// per-camera switches of the open call's argument text. Without a backing place there is no tree:
// readers return their defaults and writers do nothing. Readers never fail; writers change only the
// tree until dump writes it back.
class CfgStore {
  public:
    // Implcfg: the switches from the library options and `args`, then the backing place and its tree.
    CfgStore(const ModelInfo* model, const char16_t* args);

    void parse(const std::string& args);
    void init_eeprom(EepromAccess& camera);
    HRESULT dump(EepromAccess* camera);
    HRESULT dump_to_file(const std::string& path);
    HRESULT dump_to_eeprom(EepromAccess& camera, uint32_t address);

    uint8_t GetUChar(const char* key, uint8_t def, uint8_t min, uint8_t max);
    uint16_t GetUShort(const char* key, uint16_t def, uint16_t min, uint16_t max);
    uint32_t GetUInt(const char* key, uint32_t def, uint32_t min, uint32_t max);
    uint32_t GetULong(const char* key, uint32_t def, uint32_t min, uint32_t max);
    int32_t GetIntRange(const char* key, int32_t def, int32_t min, int32_t max);
    int32_t GetInt(const char* key, int32_t def);
    uint32_t GetUIntAny(const char* key, uint32_t def);
    // Like GetUInt, but a value outside [min, max] is refused instead of clamped; true when the key
    // was there and in range, and then `out` holds it.
    bool GetUIntStrict(const char* key, uint32_t& out, uint32_t min, uint32_t max);
    // "AeMaxGain" read the same way, 100 to 5000 (a registry DWORD's low 16 bits).
    bool GetAeMaxGain(uint16_t& out);
    uint8_t GetByte(const char* key);
    int32_t GetRectCoord(const char* key, int32_t def);
    int16_t GetPseudoEnable();
    std::vector<uint8_t> GetHex(const char* key);
    void GetPrecise(uint32_t& value, uint8_t pixelFormat, uint32_t resolutionIndex);

    void PutUChar(const char* key, uint8_t value);
    void PutUShort(const char* key, uint16_t value);
    void PutUInt(const char* key, uint32_t value);
    void PutInt(const char* key, int32_t value);
    void PutULong(const char* key, uint32_t value);
    void PutRectCoord(const char* key, int32_t value);
    void PutPseudoEnable(int16_t value);
    void PutHex(const char* key, const uint8_t* bytes, size_t length);
    void PutPrecise(uint32_t value, uint8_t pixelFormat, uint32_t resolutionIndex);
    void PutLevelRange(uint16_t range, const uint16_t* low, const uint16_t* high);

    const ModelInfo* model;
    std::string location;  // file path, registry key path or EEPROM address
    char kind = 0;         // 0 none, 'e' EEPROM, 'i' INI file, 'j' JSON file, 'r' registry
    bool tempTint;
    bool aeDefault = true;
    bool tecFan;
    bool raw = false;
    bool rawMinus = false;
    bool extendedMode = false;
    bool disableAf = false;
    bool hFlip;
    bool vFlip;
    int32_t ispEnable;
    int32_t cpuLatency;
    uint32_t usbBlockPercent = 100;
    std::unique_ptr<boost::property_tree::ptree> tree;
    std::unique_ptr<registry::RegKey> regKey;

  private:
    void Put(const char* key, const std::string& text);
    void OpenBacking();
    HRESULT WriteFile(const std::string& path, bool json, const char* tag, HRESULT failure);
    void WriteRegistry();
};

// Loads a whole INI or JSON file into `tree`; a missing file leaves it as it is.
void CfgFile(const std::string& path, char kind, boost::property_tree::ptree& tree);
// Replaces the tree's content with `text` parsed as JSON (kind 'j') or INI; a parse error empties it.
void CfgStr(const std::string& text, char kind, boost::property_tree::ptree& tree);
