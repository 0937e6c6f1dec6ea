#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Label quantities: bit n of an object's label mix selects quantity n (0 none ... 23 the
// nucleus-to-cytoplasm ratio); each kind of object allows some of them.
constexpr int kLabelName = 11;

const char* LabelCaptionKey(int quantity);
// The quantities a kind allows, in the order its labels list them; empty for kinds without.
const std::vector<int>& GetLabelQuantities(int kind);
// A mix of 0 stays 0; otherwise only the kind's allowed bits are kept.
void MaskLabelMix(uint64_t& mix, int kind);
// Whether the label's value lines carry captions: two or more value lines.
bool ShowsCaptions(uint64_t mix, const std::vector<std::string>& items);
bool ContainsString(const std::string& text, const std::vector<std::string>& list);
// One user-column line, with its caption when the label shows captions.
void AppendColumnLine(std::string& text, const std::string& value, const std::string& caption,
                      bool withCaptions);
