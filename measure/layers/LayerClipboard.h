// LayerClipboard.h - copying measurement objects to the clipboard in the program's own format.
#pragma once

#include <cstdint>
#include <vector>

class Mobj;
class wxWindow;

// The private clipboard block: the format name with its NUL, the object records and the records
// of the groups whose first member was copied.
constexpr char kLayerClipboardFormat[] = "{B939DD61-0BE0-45aa-8801-4B731FD1F92C}";

std::vector<uint8_t> BuildClipboardBlock(const std::vector<Mobj*>& objects);
// Puts the block of these objects on the clipboard; fails silently.
void CopyObjectsToClipboard(const std::vector<Mobj*>& objects, wxWindow* window);
