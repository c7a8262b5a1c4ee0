// The one loader of named pictures for display.
#pragma once

struct Engine;

namespace graphics {

// Deletes every cached picture and empties the cache.
void emptyPictureCache(Engine& engine);

// Re-creates every drawable picture from its CPU-side master (flag 1: also the open screens).
void rebuildGraphics(Engine& engine, int flag);

}  // namespace graphics
