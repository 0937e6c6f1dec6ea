// Label quantities: bit n of an object's label mix selects quantity n (0 none ... 23 the
// nucleus-to-cytoplasm ratio); each kind of object allows some of them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "measure/objects/MobjPoint.h"

constexpr int kLabelName = 11;

const char* LabelCaptionKey(int quantity);
// The quantities a kind allows, in the order its labels list them; empty for kinds without.
const std::vector<int>& GetLabelQuantities(int kind);
// A mix of 0 stays 0; otherwise only the kind's allowed bits are kept.
void MaskLabelMix(uint64_t& mix, int kind);
// Whether the label's value lines carry captions: two or more value lines.
bool ShowsCaptions(uint64_t mix, const std::vector<std::string>& items);
bool ContainsString(const std::string& text, const std::vector<std::string>& list);
// The flag of the first entry named `name`; false when no entry has that name.
bool FindNamedFlag(const std::string& name, const std::vector<std::pair<std::string, bool>>& list);
// One user-column line, with its caption when the label shows captions.
void AppendColumnLine(std::string& text, const std::string& value, const std::string& caption,
                      bool withCaptions);

// Label placement modes of `Mobj::GetLabelAnchors`: 0 no label, 1 the text's top-left corner at
// the anchor, 4 the text above the anchor, 7 the text vertically centred on the anchor.
constexpr int kLabelNone = 0;
constexpr int kLabelTopLeft = 1;
constexpr int kLabelAbove = 4;
constexpr int kLabelCentred = 7;
// Moves a rectangle of the text's size whose top-left corner is at the anchor to its place for the
// mode; answers the matching text alignment flags (8 bottom for mode 4, 4 vertical centre for 7).
int PlaceLabelRect(IRect& rect, int mode);
