// UsbDeviceList.h - the USB devices present now, each with the path its device object opens.
#pragma once

#include <string>
#include <vector>

#include "platform/usb/UsbDeviceInfo.h"

// One USB device present now, with the device path its device object opens.
struct UsbDeviceEntry {
    usb::UsbDeviceInfo info;
    std::u16string path;
};

// Every device the USB backends see, the simulator's included once the library options switched it on.
std::vector<UsbDeviceEntry> ListUsbDevices();
