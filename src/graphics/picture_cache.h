// The one loader of named pictures for display.
#pragma once

struct Engine;

namespace graphics {

// Deletes every cached picture and empties the cache.
void emptyPictureCache(Engine& engine);

}  // namespace graphics
