// The backlog's recorded pages.
#include "screens/backlog.h"

#include "engine/engine.h"

namespace screens {

void recordBacklogPage(Engine& e, const std::string& text, const std::string& background, const std::string& sprites,
                       const std::string& speakerVoices) {
    std::vector<BacklogPage>& pages = e.backlog.pages;
    pages.push_back(BacklogPage{text, background, sprites, speakerVoices});
    // The 301st page triggers the cut and 251 stay, so the front of the vector is shifted once in
    // 50 pages and not for each new one.
    if (int32_t(pages.size()) > kBacklogPageLimit) pages.erase(pages.begin(), pages.begin() + kBacklogTrim);
}

void resetBacklog(Engine& e) { e.backlog.pages.clear(); }

std::vector<BacklogPage> backlogNewestFirst(const Engine& e) {
    return std::vector<BacklogPage>(e.backlog.pages.rbegin(), e.backlog.pages.rend());
}

void restoreBacklog(Engine& e, const std::vector<BacklogPage>& newestFirst) {
    std::vector<BacklogPage>& pages = e.backlog.pages;
    // Reading the saved order backwards puts the oldest page first again, which the trim below
    // relies on when it erases from the front. That trim leaves exactly 300 pages, not 251.
    pages.assign(newestFirst.rbegin(), newestFirst.rend());
    // A file written by another engine may hold more than the lists keep.
    if (int32_t(pages.size()) > kBacklogPageLimit) pages.erase(pages.begin(), pages.end() - kBacklogPageLimit);
}

}  // namespace screens
