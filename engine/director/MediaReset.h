// Drops the process-wide state of the media modules (texture, sprite-frame,
// shader and bitmap-font caches, the draw log, the audio engine and the
// script-engine manager) so that the next use starts fresh. The test driver
// calls it when it starts and ends an engine; game code calls it at shutdown.
// Game thread only.
#pragma once

namespace engine {

void resetMediaState();

}  // namespace engine
