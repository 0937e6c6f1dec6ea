// DyeingCommand.h - "D&yeing...": a still image multiplied by a dye colour, or a live frame's video tinted.
#pragma once

class wxFrame;
class CVideoFrame;
class Profile;

// Binds "D&yeing...". On a still image that can be processed (palette, 24-bit or deep colour, not a
// channel of the open composite) the chosen colour multiplies the image as one undo step. On a live frame
// it tints every frame in the chosen colour until chosen again; it takes the live frame's frame hook, so it
// is offered only while no other live tool holds that hook and no live composite window is open. The
// colour and dye name chosen last are kept in the profile.
void BindDyeingCommand(wxFrame& main, Profile& profile);

// Whether the live frame's video is tinted now.
bool LiveDyeing(const CVideoFrame& live);
// Ends the tinting of the live frame's video, its frame hook removed; nothing when it is not tinted.
void StopLiveDyeing(CVideoFrame& live);
