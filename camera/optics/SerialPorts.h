// SerialPorts.h - the serial ports of the system that accessories may be opened on.
#pragma once

#include <string>
#include <vector>

// The serial ports, sorted: /dev/ttyS<n> with a device behind it, /dev/ttyUSB<n> and /dev/ttyACM<n>.
std::vector<std::string> EnumerateSerialPorts();
// Whether a name is exactly one of the enumerated ports; nothing else is ever opened.
bool IsEnumeratedSerialPort(const std::string& path);
// Lets a test offer a pseudo-terminal as a serial port (empty path: none).
void SetTestSerialPort(const std::string& path);
