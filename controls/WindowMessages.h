// WindowMessages.h - the numbers of the messages between the program's windows and the capture engine.
#pragma once

#include <cstdint>

// Every number is named once here; the numbers are those of the program's message table and stay as they
// are. A message's arguments are described beside it.

// Child frame to main frame: the status-bar layout of the frame just activated.
constexpr int kMsgLiveStatusLayout = 1132;
constexpr int kMsgImageStatusLayout = 1134;
constexpr int kMsgBrowseStatusLayout = 1133;
constexpr int kMsgThumbnailStatusLayout = 1161;
constexpr int kMsgStitchStatusLayout = 1162;
constexpr int kMsgEdfStatusLayout = 1163;
// The zoom ratio (numerator, denominator) for the main toolbar's zoom box.
constexpr int kMsgToolbarZoom = 1226;
// The SER frame shown (wParam index from 0) of lParam frames, for the status bar.
constexpr int kMsgSerFramePosition = 1930;
// Repaint the rulers and the view of a child frame.
constexpr int kMsgInvalidateRulersAndView = 1136;
// Open a path in a frame (wParam a malloc'ed UTF-8 copy that the receiver frees).
constexpr int kMsgOpenPath = 1125;
// Close a child frame without asking.
constexpr int kMsgCloseWithoutAsking = 1147;
// Show a docking pane (wParam its identifier), or with kShowBars the menu bar and toolbar.
constexpr int kMsgShowPane = 1927;
constexpr intptr_t kShowBars = 0xFFFFFFFF;
// The device table changed; a non-zero lParam has the camera pane list it again.
constexpr int kMsgDeviceListChanged = 1426;
// The magnification changed: to the main frame, then a live frame.
constexpr int kMsgMagnificationChanged = 1138;
// The length unit changed (wParam its code): to the main frame and its children.
constexpr int kMsgLengthUnitsChanged = 1230;
// The command states of the toolbars and menus are refreshed.
constexpr int kMsgRefreshCommandStates = 1145;
// Close every child frame but the sender.
constexpr int kMsgCloseOtherChildFrames = 1924;
// A new image window was made and is shown.
constexpr int kMsgShowNewImage = 1141;
// A status-bar pane's menu (wParam the pane) and a child frame that has gone.
constexpr int kMsgStatusPaneMenu = 1324;
constexpr int kMsgChildFrameGone = 1325;
// The image database's frame to the main frame: (de)activated, wParam the activation flag; its
// closing is kMsgChildFrameGone. Start-up asks the main frame to connect the database automatically.
constexpr int kMsgDbActivate = 1167;
constexpr int kMsgDbAutoConnect = 1170;
// A live frame's areas (exposure, white and black balance) changed.
constexpr int kMsgLiveAreaState = 1152;
// The camera pane's next attachment stores and rebuilds even when nothing changed.
constexpr int kMsgRebuildAtNextAttach = 1524;

// Live opening requests and reports, with a record (see LiveMessages.h).
constexpr int kMsgOpenDevice = 1149;         // to a live frame: open the source
constexpr int kMsgOpenFileOrUrl = 1150;      // to a live frame: open a file (kind 4) or stream (kind 6)
constexpr int kMsgOpenBroadcast = 1158;      // to a live frame: open a broadcast (kind 5)
constexpr int kMsgOpenDeviceRequest = 1427;  // to the main frame: make a live frame for the source
constexpr int kMsgOpenVideoRequest = 1428;   // to the main frame: a video file (kind 4) or stream (kind 6)
constexpr int kMsgOpenFailed = 1429;         // to the main frame: starting failed
// Live messages without a record.
constexpr int kMsgPerformOpening = 1130;
constexpr int kMsgResolutionChanged = 1153;   // wParam the resolution index, lParam 0 video, else still
constexpr int kMsgFlipChanged = 1154;         // wParam 1 horizontal, 2 vertical, 0 read again
constexpr int kMsgHardwareBinChanged = 1184;  // wParam x, lParam y
// To the live focus-stacking view: a new fused result is ready; the fusion failed (wParam its code).
constexpr int kMsgLiveEdfResult = 1931;
constexpr int kMsgLiveEdfError = 1933;
// To the live focus-stacking view: the inset's size setting changed.
constexpr int kMsgLiveEdfInsetSize = 1934;
// Overlay settings changed: wParam 1 marker geometry, 2 overlay texts, 3 capture page.
constexpr int kMsgOverlaySettingsChanged = 1926;

// Handed to the capture engine at start-up: what it reports with.
constexpr int kMsgCameraEvent = 1128;
// The video's size changed; a live frame also sends it to its view to have the picture drawn again.
constexpr int kMsgVideoSize = 1131;
constexpr int kMsgRecordState = 1126;
constexpr int kMsgDarkFieldProgress = 1127;
constexpr int kMsgFlatFieldProgress = 1137;
constexpr int kMsgFrameEvent = 2124;
constexpr int kMsgCaptureDone = 2125;
constexpr int kMsgCameraParameter = 2138;
constexpr int kMsgDeviceList = 1164;
