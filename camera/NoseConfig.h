// The motorised or manual objective nosepiece of microscope mode: its configuration, the per-user
// ".jnose" file that keeps it, and the current objective.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct NosePosition {
    double resolution = 0;  // pixels per metre; not positive: uncalibrated
    std::string name;       // UTF-8
    std::string unit;       // UTF-8
};

struct NoseConfig {
    std::string port;    // serial port name, UTF-8; empty: none
    std::string vendor;  // vendor key of the vendor table, bytes as stored; empty: none
    bool electric = false;
    std::vector<NosePosition> positions;
};

enum class NoseProtocol { None, Kavalo, Meridan };

// The live configuration; absent in astronomy mode and before LoadNoseConfig.
std::optional<NoseConfig>& CurrentNoseConfig();
NoseProtocol& CurrentNoseProtocol();
// Index of the current objective, -1 none; kept in Settings\CurNose.
int& CurrentNosePosition();

// A port, a vendor and at least one position.
bool IsNoseConfigComplete(const std::optional<NoseConfig>& config);
// The protocol of the vendor table row whose vendor key equals `vendor` exactly.
NoseProtocol FindNoseProtocol(const std::string& vendor);

// A vendor offered in the Nosepieces dialog: its key and its name in the user's language.
struct NoseVendorItem {
    std::string key;
    std::string name;  // UTF-8
};
// The vendors offered: only the vendor whose brand is the product's maker, else "Generic" followed by
// the vendors without a brand, by name. language: the lingo code ("hans", "hant": Chinese names).
std::vector<NoseVendorItem> BuildNoseVendorList(const std::string& maker, const std::string& language);

// The file's bytes: the 16-byte signature, then JSON. Nullopt when they do not hold a configuration.
std::optional<NoseConfig> ParseNoseConfigFile(const std::string& bytes);
std::string NoseConfigFileBytes(const NoseConfig& config);

// Start-up in microscope mode: an empty configuration, replaced by the ".jnose" file when that
// holds one; unnamed positions of a complete configuration are named "#1", "#2" ...; the current
// position from storedPosition (Settings\CurNose; absent keeps -1), brought into the list.
void LoadNoseConfig(std::optional<int> storedPosition);
// Writes the current configuration to the ".jnose" file, which a failed write leaves as it was;
// whether it was written.
bool SaveNoseConfig();
// Lets the magnification lookups of the measurement layers see the current position of an active
// nosepiece (a complete configuration with the current position within its list).
void InstallNosepieceLookup();
