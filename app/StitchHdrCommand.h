// StitchHdrCommand.h - the main frame's stitching and HDR commands over the open images.
#pragma once

#include <functional>
#include <vector>

class wxFrame;
class CScopeView;
class ImageFrames;
class Profile;
class CCameraPane;
struct RulerSettings;

// The open still views that take part: in creation order, those with an image whose depth is that
// of the first view of 8, 24 or deep colour bits (a view of another depth fixes nothing).
std::vector<CScopeView*> StitchHdrCandidates();

// Binds "S&titch..." and "&High Dynamic Range (HDR)...", each enabled with at least two candidates.
// Stitch runs the wizard over them and stitches the chosen images in the background; HDR runs the HDR
// dialog and merges the chosen exposures at once. The results open in new image windows. On a live
// camera frame Stitch starts live stitching (with `settings`' background, precision and threshold), and
// while that runs Stitch ends it, keeping the panorama.
void BindStitchHdrCommands(wxFrame& main, ImageFrames& frames, Profile& profile,
                           const RulerSettings& settings, std::function<CCameraPane*()> pane);
