// ToolEvents.h - binding an image view's mouse and key events to the current tool.
#pragma once

class wxWindow;

// Hands the mouse and key events of an image view to the current tool; the events go on to the
// view when the tool does not take them.
void BindMouseTools(wxWindow* view);
