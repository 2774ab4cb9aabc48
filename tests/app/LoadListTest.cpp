// The load list's entries: where an insert goes, moves that the selection follows, edits that
// forget the loaded entry, the names shown and which commands are enabled.
#include "app/LoadList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nd::test {
namespace {

    // Each entry's display name, in list order, so the cases can compare lists as short names.
    std::vector<std::string> Names(const LoadList& list)
    {
        std::vector<std::string> names;
        for (const TLoadListItem& item : list.Items())
            names.push_back(LoadList::DisplayName(item.path));
        return names;
    }

    // Fills the list with Replace, which also places the given selection; the second member of
    // each item stays empty.
    LoadList ListOf(std::initializer_list<const char*> paths, int selected)
    {
        LoadList list;
        std::vector<TLoadListItem> items;
        for (const char* p : paths)
            items.push_back({ p, {} });
        list.Replace(items, selected);
        return list;
    }

    using Names_ = std::vector<std::string>;

    TEST(LoadList, EditsPlaceEntriesAsThePerformerExpects)
    {
        struct Case {
            const char* what;
            int selected;
            void (*edit)(LoadList&);
            Names_ names;
            int selectedAfter;
        };
        // Insert appends when nothing is selected or when the first entry is; otherwise the new
        // entry goes in before the selected one and takes its index. Deleting keeps the index
        // unless that was the last entry, and moves and drags carry the selection along with the
        // entry.
        const std::vector<Case> cases {
            { "insert with the first selected goes to the end", 0,
                [](LoadList& l) { l.Insert("/n/new.nbx"); }, { "a", "b", "c", "new" }, 3 },
            { "insert with none selected goes to the end", LoadList::kNone,
                [](LoadList& l) { l.Insert("/n/new.nbx"); }, { "a", "b", "c", "new" }, 3 },
            { "insert goes before the selected entry", 2,
                [](LoadList& l) { l.Insert("C:\\n\\new.nbx"); }, { "a", "b", "new", "c" }, 2 },
            { "delete keeps the place", 1, [](LoadList& l) { l.DeleteSelected(); }, { "a", "c" },
                1 },
            { "delete of the last selects the one before", 2,
                [](LoadList& l) { l.DeleteSelected(); }, { "a", "b" }, 1 },
            { "up", 1, [](LoadList& l) { l.MoveSelectedUp(); }, { "b", "a", "c" }, 0 },
            { "up at the top", 0, [](LoadList& l) { l.MoveSelectedUp(); }, { "a", "b", "c" }, 0 },
            { "down", 1, [](LoadList& l) { l.MoveSelectedDown(); }, { "a", "c", "b" }, 2 },
            { "down at the bottom", 2, [](LoadList& l) { l.MoveSelectedDown(); }, { "a", "b", "c" },
                2 },
            { "drag", 0, [](LoadList& l) { l.Move(0, 2); }, { "b", "c", "a" }, 2 },
        };
        for (const Case& c : cases) {
            LoadList list = ListOf({ "/s/a.nbx", "/s/b.nbx", "/s/c.nbx" }, 0);
            list.Select(c.selected);
            // Marks entry 1 as loaded so each case can check that any edit which changes the order
            // or the entries forgets it.
            list.SetLoadedIndex(1);
            const Names_ before = Names(list);
            c.edit(list);
            EXPECT_EQ(Names(list), c.names) << c.what;
            EXPECT_EQ(list.Selected(), c.selectedAfter) << c.what;
            // Edits that change nothing, such as up at the top, are not held to Modified or to the
            // forgotten loaded entry.
            if (Names(list) != before) {
                EXPECT_TRUE(list.Modified()) << c.what;
                EXPECT_EQ(list.LoadedIndex(), LoadList::kNone) << c.what;
            }
        }
    }

    TEST(LoadList, AListReadIsUnmodifiedWithItsSelectionHeldInside)
    {
        // Replace clamps the selection into the list: 5 with two entries becomes 1, -3 becomes 0,
        // and an empty list has no selection.
        EXPECT_EQ(ListOf({ "a.nbx", "b.nbx" }, 5).Selected(), 1);
        EXPECT_EQ(ListOf({ "a.nbx", "b.nbx" }, -3).Selected(), 0);
        EXPECT_EQ(ListOf({}, 0).Selected(), LoadList::kNone);
        LoadList list = ListOf({ "a.nbx" }, 0);
        EXPECT_FALSE(list.Modified());
        list.Insert("b.nbx");
        // Clear empties the list and leaves it unmodified, even after an Insert had marked it
        // changed.
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_FALSE(list.Modified());
    }

    TEST(LoadList, ShowsFileNamesWithoutTheirExtension)
    {
        // The name is the text after the last slash or backslash, with the extension removed;
        // ".NBX" in capitals is removed too.
        EXPECT_EQ(LoadList::DisplayName("/home/u/Drone Drift.nbx"), "Drone Drift");
        EXPECT_EQ(LoadList::DisplayName("C:\\Sounds\\Bells.NBX"), "Bells");
        EXPECT_EQ(LoadList::DisplayName("C:/mixed\\x/Pulse.nbx"), "Pulse");
    }

    TEST(LoadList, EnablesCommandsByCountAndSelection)
    {
        struct Case {
            int count;
            int selected;
            LoadListEnabling expected; // save, run, up, down, previous, next
        };
        // From the table: save needs one entry and run needs two; up and previous need a selection
        // past the first entry, and down and next need one before the last.
        const std::vector<Case> cases {
            { 0, LoadList::kNone, { false, false, false, false, false, false } },
            { 1, 0, { true, false, false, false, false, false } },
            { 2, 0, { true, true, false, true, false, true } },
            { 3, 1, { true, true, true, true, true, true } },
            { 3, 2, { true, true, true, false, true, false } },
        };
        for (const Case& c : cases) {
            std::vector<TLoadListItem> items(static_cast<std::size_t>(c.count), { "x.nbx", {} });
            LoadList list;
            list.Replace(items, c.selected);
            EXPECT_EQ(list.Enabling(), c.expected) << c.count << " entries, " << c.selected;
        }
    }

} // namespace
} // namespace nd::test
