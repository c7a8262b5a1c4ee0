// Feeds arbitrary bytes to the "_view" reader as the stored lines of the file
// (split at line feeds); the first byte chooses the viewer. Whatever the
// lines say, the definition stays inside its tables, and the gallery picture
// list and the mark helpers read only the bytes they were given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/viewer_definitions.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    std::vector<std::string> lines(1);
    for (size_t i = 1; i < size; ++i) {
        if (bytes[i] == '\n') lines.emplace_back();
        else lines.back().push_back(char(bytes[i]));
    }
    screens::ViewerDefinition d;
    std::vector<screens::ViewerProblem> problems;
    screens::readViewerDefinition(lines, bytes[0] % 8 + 1, d, problems);
    check(d.sets.size() <= size_t(screens::kViewerSets));
    check(d.itemCount >= 0 && d.itemCount <= screens::kViewerItems);
    check(d.trackTitles.size() <= size_t(screens::kViewerTracks));
    for (const screens::TrackLimit& l : d.trackLimits) check(l.track >= 1 && l.track <= screens::kViewerTracks);
    for (const screens::ViewerProblem& p : problems) check(p.line == -1 || (p.line >= 1 && size_t(p.line) <= lines.size()));
    for (const std::string& name : screens::galleryPictureNames(lines)) {
        // A field of a mark alone ("○") leaves an empty name, which keeps its
        // place: seen marks are stored by position in this list.
        check(screens::withoutMarks(name).size() <= name.size());
    }
    return 0;
}
