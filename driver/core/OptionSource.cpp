// OptionSource.cpp - reads library options from an INI file or a registry key, numbers clamped.
#include "driver/core/OptionSource.h"

#include <algorithm>
#include <boost/property_tree/ptree.hpp>
#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "platform/registry/RegKey.h"

namespace {

// Whole text as a decimal number first, then with C base detection ("0x" hex, leading "0" octal).
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size()) return value;
    errno = 0;
    char* stop = nullptr;
    const long long wide = std::strtoll(text.c_str(), &stop, 0);
    if (errno != 0 || stop != text.c_str() + text.size() || text.find_first_of(" \t") != std::string::npos)
        return std::nullopt;
    if (wide < static_cast<long long>(std::numeric_limits<T>::min()) ||
        wide > static_cast<long long>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(wide);
}

}  // namespace

std::optional<uint32_t> IniOptionSource::UInt(const char* key, uint32_t min, uint32_t max) const {
    const auto value = ParseNumber<uint32_t>(Text(key));
    if (!value) return std::nullopt;
    return std::clamp(*value, min, max);
}

std::optional<int32_t> IniOptionSource::Int(const char* key, int32_t min, int32_t max) const {
    const auto value = ParseNumber<int32_t>(Text(key));
    if (!value) return std::nullopt;
    return std::clamp(*value, min, max);
}

std::optional<bool> IniOptionSource::Bool(const char* key) const {
    if (const auto number = Int(key, INT32_MIN, INT32_MAX)) return *number != 0;
    const std::string text = Text(key);
    if (text.empty()) return std::nullopt;
    return text == "true";
}

std::string IniOptionSource::Text(const char* key) const {
    const auto child = root_.get_child_optional(boost::property_tree::ptree::path_type(key, '\0'));
    return child ? child->data() : std::string();
}

std::optional<uint32_t> RegistryOptionSource::UInt(const char* key, uint32_t min, uint32_t max) const {
    const auto value = key_.QueryDword(key);
    if (!value) return std::nullopt;
    return std::clamp(*value, min, max);
}

std::optional<int32_t> RegistryOptionSource::Int(const char* key, int32_t min, int32_t max) const {
    const auto value = key_.QueryDword(key);
    if (!value) return std::nullopt;
    return std::clamp(static_cast<int32_t>(*value), min, max);
}

std::optional<bool> RegistryOptionSource::Bool(const char* key) const {
    if (const auto number = key_.QueryDword(key)) return *number != 0;
    const std::string text = Text(key);
    if (text.empty()) return std::nullopt;
    return text == "true";
}

std::string RegistryOptionSource::Text(const char* key) const {
    const auto value = key_.Query(key);
    if (!value || value->type != registry::REG_SZ) return {};
    return key_.QueryStringUtf8(key).value_or(std::string());
}
