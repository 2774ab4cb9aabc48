/*
 * Keeps the entries in a vector with a selected and a loaded index, both kNone (-1) when unset.
 * Each edit goes through Edited. Select clamps, so the selection is kNone only when the list is
 * empty.
 */
#include "app/LoadList.h"

#include <algorithm>

namespace nd {

// E.g. "C:\\sheets\\live.nbx" gives "live"; a name of four characters or fewer gives an empty
// string.
std::string LoadList::DisplayName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    constexpr std::size_t kExtension = 4;
    return name.size() > kExtension ? name.substr(0, name.size() - kExtension) : std::string();
}

void LoadList::Select(int index)
{
    // Count() - 1 is used only when the list is not empty, so the clamp's upper bound is never
    // below 0.
    selected_ = items_.empty() ? kNone : std::clamp(index, 0, Count() - 1);
}

void LoadList::Edited()
{
    modified_ = true;
    loaded_ = kNone;
}

void LoadList::Insert(const std::string& path)
{
    // With entry 2 of 4 selected, the new entry goes to index 2 and the old one shifts to 3; with
    // 0 or kNone selected it is appended at index 4.
    const int at = selected_ <= 0 ? Count() : selected_;
    items_.insert(items_.begin() + at, TLoadListItem { path, {} });
    selected_ = at;
    Edited();
}

void LoadList::DeleteSelected()
{
    if (selected_ == kNone)
        return;
    items_.erase(items_.begin() + selected_);
    // Selecting the same index again puts the selection on the entry that followed, or on the new
    // last entry when the last one was deleted.
    Select(selected_);
    Edited();
}

void LoadList::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    // A copy, because the erase below would invalidate a reference into items_.
    const TLoadListItem moved = items_[static_cast<std::size_t>(from)];
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, moved);
    selected_ = to;
    Edited();
}

// Needs no kNone check: Move refuses both -1 to -2 and 0 to -1.
void LoadList::MoveSelectedUp() { Move(selected_, selected_ - 1); }

void LoadList::MoveSelectedDown()
{
    if (selected_ != kNone)
        Move(selected_, selected_ + 1);
}

void LoadList::Clear()
{
    items_.clear();
    selected_ = kNone;
    loaded_ = kNone;
    modified_ = false;
}

void LoadList::Replace(std::vector<TLoadListItem> items, int selected)
{
    items_ = std::move(items);
    Select(selected);
    loaded_ = kNone;
    modified_ = false;
}

LoadListContents LoadList::Contents() const { return { selected_, items_ }; }

LoadListEnabling LoadList::Enabling() const
{
    LoadListEnabling e;
    const int count = Count();
    e.save = count >= 1;
    e.run = count >= 2;
    e.moveUp = count >= 2 && selected_ > 0;
    e.moveDown = count >= 2 && selected_ != kNone && selected_ < count - 1;
    e.previous = selected_ > 0;
    e.next = selected_ != kNone && selected_ < count - 1;
    // E.g. three entries with the last selected: save, run, previous and moveUp are on; next and
    // moveDown are off.
    return e;
}

} // namespace nd
