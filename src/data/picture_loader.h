// Loading pictures by name through the archives' look-up rules. A picture
// comes back as a handle of a CPU-side BGRA image that the caller owns; -1
// means not found (the caller reports it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/archive_set.h"
#include "kit/image.h"

namespace data {

// The JPEG archive, then patches 9..1 (compressed pictures), then PNG
// archives 10..1 through the kit, then picture archives 10..1. A source that
// names the picture but does not decode gives -1.
int32_t loadPicture(const ArchiveSet& set, kit::ImageTable& images, std::string_view name);

// 1 when the picture can be found, 0 otherwise. Names starting with "#" also
// count when they are in compositeNames; "S" and three more characters are the
// engine's reserved picture slots and always exist; the empty name never does.
int pictureExists(const ArchiveSet& set, std::string_view name, const std::vector<std::string>& compositeNames);

// A PNG file by kit path (a file, or an entry of a kit-format archive) as a new image; -1 when it fails.
int32_t loadPngFile(kit::ImageTable& images, const std::string& path);

}  // namespace data
