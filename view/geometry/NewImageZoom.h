// NewImageZoom.h - the zoom a new image opens at, so that it fits the area it opens in.
#pragma once

#include "view/geometry/ViewGeometry.h"
#include "view/geometry/ZoomSteps.h"

// The largest ratio of the new-image list at which `extent` image pixels fit into `available`
// view pixels; 1/10 when none fits. With `allowSmall`, images over ten times the available space
// get 1/20 or 1/10 before the list is tried.
ZoomRatio ChooseZoomRatio(int extent, int available, bool allowSmall);

// The zoom at which a new image of `picture` size opens in an area of `available` size (already
// less the frame's borders and caption): the smaller of the two axes' ratios, the height's on a
// tie; 1/1 when the area is empty.
ZoomRatio CalcFitZoom(ViewSize available, ViewSize picture, bool allowSmall);
