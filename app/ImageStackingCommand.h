// ImageStackingCommand.h - the main frame's "Image &Stacking..." command.
#pragma once

class wxFrame;
class ImageFrames;

// Binds "Image &Stacking...": asks for a video file, stacks its frames in the progress dialog and
// opens the averaged image in a new image window.
void BindImageStackingCommand(wxFrame& main, ImageFrames& frames);
