// CaptureEngineKey.h - DWORD settings of the capture engine's own registry key (SER recording layout).
#pragma once

#include <cstdint>
#include <string>

// The key lives at "Software\<company>\<application>\framehub" of the current user; the program
// names "<company>\<application>" once at start-up. Before that no key is used.
void SetCaptureEngineKey(const std::string& registryKey);
// The DWORD of that name, created key included; 1 when the key cannot be opened or the value is
// missing or of another type.
uint32_t ReadCaptureEngineDword(const std::string& name);
// False when the key cannot be created or written.
bool WriteCaptureEngineDword(const std::string& name, uint32_t value);
