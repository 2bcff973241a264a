// Toolbox > Drawing: the antenna seen from above, to scale, with the rear end of the boom on the
// left. Each element is drawn at its position with its cut length, and a label beside it (above
// or below, by turns, joined to the element by a dotted leader) gives its name, its cut length
// and its position from the rear end of the boom, in metres; a dimension line below gives the
// boom's length. Everything comes from the materials list's placed pieces, so the drawing and the
// list agree; the drawing needs no stock tubes, so a design whose elements are longer than any
// stock is drawn all the same.
#pragma once

#include "drawing/plot_picture.h"
#include "toolbox/materials_list.h"

namespace quelmar {

// The tag of the drawing in the Plot window: its File > Export to CSV writes the materials list.
inline constexpr const char* kDrawingTag = "DRAWING";
inline constexpr const char* kDrawingCaption = "Antenna Drawing";

// The picture is 609 x 409 units, one unit a pixel of the Plot window at its first size, so that
// a metre is as long across as it is down.
inline constexpr int kDrawingWidth = 609;
inline constexpr int kDrawingHeight = 409;

// The drawing of the design's placed pieces (placedPieces, or a whole materials list).
PlotPicture antennaDrawing(const DesignRecord& design, const MaterialsList& list);

// How many drawing units a metre takes in the picture of this design and list.
double drawingUnitsPerMetre(const DesignRecord& design, const MaterialsList& list);

}  // namespace quelmar
