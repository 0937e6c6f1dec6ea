// MosaicCommand.h - the main frame's "M&osaic..." command.
#pragma once

class wxFrame;
class ImageFrames;

// Binds "M&osaic...": enabled while an open still image is not deep colour; runs the Mosaic sheet
// over those images and opens every page it makes in a new image window.
void BindMosaicCommand(wxFrame& main, ImageFrames& frames);
