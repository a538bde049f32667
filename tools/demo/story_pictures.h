#pragma once
// The pictures of the demo story's places and events: the backgrounds of the
// park, the river and the hill, the event in the park and the two endings'
// CGs, which the story shows and the CG viewer shows again. Each carries its
// name, so a player knows what it stands for: a background in its top-right
// corner (the top-left one holds the reading row's speed button), a CG in
// its bottom-right one (the viewer's buttons lie along the top).

#include "demo_bytes.h"

namespace demo {

Bytes ParkPicture();
Bytes RiverPicture();
Bytes HillPicture();
// The park's event (CG cg_n001): the sky with a large pale disc.
Bytes EventPicture();
// The river's ending (CG cg_n002): the river at evening, fish in the water.
Bytes RiversideCg();
// The hill's ending (CG cg_n003): the sun going down behind the town.
Bytes SunsetCg();

}  // namespace demo
