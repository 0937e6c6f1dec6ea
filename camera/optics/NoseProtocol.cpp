// NoseProtocol.cpp - building kavalo frames and meridan lines, and finding position reports in received
// bytes.
#include "camera/optics/NoseProtocol.h"

#include <algorithm>
#include <numeric>

namespace {

// Header, count, function, then the fixed bytes 10 03 01 00 and the argument.
constexpr unsigned char kKavaloMove = 0x83;
constexpr unsigned char kKavaloQuery = 0x84;
constexpr unsigned char kKavaloReport = 0x82;
constexpr char kKavaloHeader[] = {'\x5A', '\xA5'};
constexpr size_t kKavaloReportSize = 7;
constexpr char kReturn = '\r';

std::string KavaloFrame(unsigned char function, unsigned char argument) {
    std::string frame{kKavaloHeader[0], kKavaloHeader[1], '\x06', char(function), '\x10',
                      '\x03',           '\x01',           '\x00', char(argument)};
    // The checksum is the low byte of the sum from the count to the argument.
    const unsigned sum = std::accumulate(frame.begin() + 2, frame.end(), 0u,
                                         [](unsigned total, char c) { return total + (unsigned char)(c); });
    frame.push_back(char(sum & 0xFF));
    return frame;
}

void KeepTail(std::string& received) {
    if (received.size() > kNoseReceivedLimit) received.erase(0, received.size() - kNoseReceivedLimit);
}

void ParseKavalo(std::string& received, const std::function<void(int)>& onPosition) {
    // A report: header, length 03, function 82, "OK", the position 1..9. Other bytes wait (up to the limit)
    // in case a report follows them.
    const std::string lead{kKavaloHeader[0], kKavaloHeader[1], '\x03', char(kKavaloReport), 'O', 'K'};
    for (;;) {
        size_t at = received.find(lead);
        while (at != std::string::npos && at + kKavaloReportSize <= received.size()) {
            const unsigned char n = received[at + lead.size()];
            if (n >= 1 && n <= 9) break;
            at = received.find(lead, at + 1);
        }
        if (at == std::string::npos || at + kKavaloReportSize > received.size()) return;
        onPosition(int((unsigned char)(received[at + lead.size()])) - 1);
        received.erase(0, at + kKavaloReportSize);
    }
}

bool ParseMeridan(std::string& received, const std::function<void(int)>& onPosition) {
    bool requery = false;
    while (received.size() >= 2) {
        const size_t end = received.find(kReturn);
        if (end == std::string::npos) break;
        // Zero bytes (line noise) before a line's first character are passed over.
        const size_t start = received.find_first_not_of('\0');
        const char first = start < end ? received[start] : '\0';
        if (first >= '1' && first <= '9') onPosition(first - '1');
        if (first == 'R') requery = true;
        received.erase(0, end + 1);
    }
    return requery;
}

}  // namespace

std::string NoseMoveCommand(NoseProtocol protocol, int index) {
    if (index < 0 || index > 8) return {};
    if (protocol == NoseProtocol::Kavalo) return KavaloFrame(kKavaloMove, (unsigned char)(index + 1));
    if (protocol == NoseProtocol::Meridan) return std::string("WJTN ") + char('1' + index) + kReturn;
    return {};
}

std::string NosePositionQuery(NoseProtocol protocol) {
    if (protocol == NoseProtocol::Kavalo) return KavaloFrame(kKavaloQuery, 0);
    if (protocol == NoseProtocol::Meridan) return std::string("WJTN") + kReturn;
    return {};
}

bool ParseNoseReports(NoseProtocol protocol, std::string& received,
                      const std::function<void(int)>& onPosition) {
    bool requery = false;
    if (protocol == NoseProtocol::Kavalo) ParseKavalo(received, onPosition);
    if (protocol == NoseProtocol::Meridan) requery = ParseMeridan(received, onPosition);
    KeepTail(received);
    return requery;
}
