// SteadyScrollBars.h - scroll bars that stay drawn instead of fading in and out over the content.
#pragma once

class wxWindow;

// The toolkit's fading scroll indicators repaint for about a second after every change of the
// scroll range, and each of those repaints also repaints the main frame's docking decorations. A
// window whose range changes while thumbnails load keeps classic scroll bars instead.
void UseSteadyScrollBars(wxWindow* window);
