// The load list's entries and selection: what the list frame shows and edits, without widgets.
// Every edit marks the list modified and forgets which entry is loaded, so the next selection
// always loads.
// Thread: GUI; may allocate.
#pragma once

#include "app/LoadListFile.h"

#include <string>
#include <vector>

namespace nd {

// Which of the list's commands can be used now.
struct LoadListEnabling {
    bool save = false; // save, save as, delete, clear
    bool run = false; // run, back, loop and the entry number field
    bool moveUp = false;
    bool moveDown = false;
    bool previous = false;
    bool next = false;

    bool operator==(const LoadListEnabling&) const = default;
};

class LoadList {
public:
    static constexpr int kNone = -1;

    int Count() const { return static_cast<int>(items_.size()); }
    const std::vector<TLoadListItem>& Items() const { return items_; }
    const std::string& Path(int index) const
    {
        return items_.at(static_cast<std::size_t>(index)).path;
    }
    // The file name without its last four characters (the extension ".nbx"); "/" and "\" both
    // end folders.
    static std::string DisplayName(const std::string& path);

    int Selected() const { return selected_; }
    // Clamped to the list (kNone when it is empty); loads nothing.
    void Select(int index);
    int LoadedIndex() const { return loaded_; }
    void SetLoadedIndex(int index) { loaded_ = index; }

    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    // Before the selected entry, or at the end when the first entry or none is selected; the new
    // entry is selected.
    void Insert(const std::string& path);
    void DeleteSelected();
    // Exchange the selected entry with its neighbour; the selection follows it.
    void MoveSelectedUp();
    void MoveSelectedDown();
    // Dragging an entry to another place; the selection follows it.
    void Move(int from, int to);
    // Empties the list; not modified afterwards.
    void Clear();

    // A list read from a file: its entries, the stored selection (clamped), not modified.
    void Replace(std::vector<TLoadListItem> items, int selected);
    // What a list file written now holds.
    LoadListContents Contents() const;

    LoadListEnabling Enabling() const;

private:
    void Edited();

    std::vector<TLoadListItem> items_;
    int selected_ = kNone;
    int loaded_ = kNone;
    bool modified_ = false;
};

} // namespace nd
