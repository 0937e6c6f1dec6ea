// CameraKind.h - how a live source is reached: driver, network, capture engine, file or stream.
#pragma once

// The numbers travel in window messages, the device table and the camera pane's record.
enum CameraKind : int {
    CameraNone = 0,
    CameraDriver = 1,
    CameraNetwork = 2,
    CameraEngine = 3,
    CameraVideoFile = 4,
    CameraBroadcast = 5,
    CameraUrl = 6,
};
