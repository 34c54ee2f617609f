// web_main_loop.h -- the game in a browser's page runs its frames from the browser's animation
// frames.
#pragma once

// Makes the SDL engine's frame loop the browser's: called at the start of main().
void WebUseAnimationFrames();
