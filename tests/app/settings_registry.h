// The settings value in the registry, for tests that prepare it before the
// program starts and read it after the program has stored it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "scrambled_text.h"

namespace settings_registry {

inline std::string Text(std::uint32_t number) {
    char buffer[4096] = {};
    cyr::UnscrambleText(buffer, number);
    return buffer;
}

inline const std::string& KeyPath() {
    static const std::string path = Text(cyr::TEXT_SETTINGS_KEY);
    return path;
}

inline const std::string& ValueName() {
    static const std::string name = Text(cyr::TEXT_SETTINGS_VALUE);
    return name;
}

// Removes the program's key, as on a first run.
inline void DeleteKey() { RegDeleteKeyA(HKEY_CURRENT_USER, KeyPath().c_str()); }

inline bool Write(DWORD type, const void* bytes, DWORD size) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath().c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG status = RegSetValueExA(key, ValueName().c_str(), 0, type, static_cast<const BYTE*>(bytes), size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

struct StoredValue {
    bool exists = false;
    DWORD type = 0;
    std::vector<unsigned char> bytes;
};

inline StoredValue Read() {
    StoredValue value;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath().c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return value;
    DWORD size = 0;
    if (RegQueryValueExA(key, ValueName().c_str(), nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
        value.bytes.resize(size);
        value.exists = RegQueryValueExA(key, ValueName().c_str(), nullptr, &value.type, value.bytes.data(), &size) ==
                       ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return value;
}

}  // namespace settings_registry
