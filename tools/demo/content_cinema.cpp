// The cinema before the story: a short scenario read under the cinema frame
// (system picture 46) before the film enter scene leads into the story.

#include "demo_content.h"

MORVEL_DEMO_CONTENT(cinema) {
    content.Add(demo::Road::Loose, "scenario/in_cinema.html",
                demo::MakeText({
                    "<html><head><title>映画館</title></head><body>",
                    "<BGCG 1>映画館の明かりが、ゆっくりと消えていく。<HR>",
                    "スクリーンに、ひとつの物語が映しだされる。<HR>",
                    "</body></html>",
                }));
}
