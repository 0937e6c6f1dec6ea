// CamId.h - camera ids as callers pass them to open: marker, identifier and argument text.
#pragma once

#include <string>

// Camera identifiers as callers pass them to open: an optional marker character, the identifier,
// then ";" and the argument text of the camera's settings store.

// The identifier without a leading "!", "@", "$" or "%", cut before the first ";"; empty for null.
std::u16string StripCamId(const char16_t* camId);
// "$" asks for "wb=rgb;ae=false", "@" for "wb=rgb"; anything from the first ";" joins the arguments.
void ParseOpenArgs(const char16_t* camId, std::u16string& id, std::u16string& args);
// Identifiers of network cameras begin with "~", "ip:" or "mac:".
bool IsNetworkCamId(const char16_t* camId);
