// NoseProtocol.h - the commands and reports of the two nosepiece protocols (kavalo frames, meridan lines).
#pragma once

#include <functional>
#include <string>

#include "camera/NoseConfig.h"

// The command that turns the nosepiece to a position index (0..8); empty for no protocol.
std::string NoseMoveCommand(NoseProtocol protocol, int index);
// The command that asks for the current position; empty for no protocol.
std::string NosePositionQuery(NoseProtocol protocol);

// Longest run of received bytes kept while they form no report; older bytes are dropped.
inline constexpr size_t kNoseReceivedLimit = 4096;

// Takes every whole report out of `received` and hands its position index (0-based, not range-checked)
// to `onPosition`, in order. Bytes that may still become a report stay. True when a meridan device asked
// for the position to be queried again.
bool ParseNoseReports(NoseProtocol protocol, std::string& received,
                      const std::function<void(int)>& onPosition);
