// CommandIds.h - the program's command numbers as wx menu and tool identifiers, and back.
#pragma once

#include "commands/CommandNames.h"

// The class library's standard commands (File Open 57601, Exit 57665, Help Contents 57667 ...)
// lie in 0xE000..0xEFFF, above the largest identifier a wx menu item or tool may carry. They
// move by a fixed offset into 0x6000..0x6FFF, which no command of the program uses; every other
// command keeps its number.
constexpr int kStandardCommandFirst = 0xE000;
constexpr int kStandardCommandLast = 0xEFFF;
constexpr int kStandardCommandMoved = 0x6000;

constexpr int WxCommandId(int command) {
    return command >= kStandardCommandFirst && command <= kStandardCommandLast
               ? command - kStandardCommandFirst + kStandardCommandMoved
               : command;
}

// The program's command number of a wx menu item or tool identifier.
constexpr int CommandOfWxId(int id) {
    return id >= kStandardCommandMoved &&
                   id <= kStandardCommandMoved + (kStandardCommandLast - kStandardCommandFirst)
               ? id - kStandardCommandMoved + kStandardCommandFirst
               : id;
}

static_assert(WxCommandId(57601) == 0x6101 && WxCommandId(kCmdCamera) == kCmdCamera);
static_assert(CommandOfWxId(WxCommandId(57601)) == 57601 && CommandOfWxId(kCmdCamera) == kCmdCamera);
