// The order of a list view's items under caption sorting, without a window: the lazy sort must
// give what a stable re-sort after every caption set would.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "forms/listitems.h"
#include "win/collate.h"

namespace forms {
namespace {

// Receives the notifications a TListItems sends: it records each item change as "caption:kind",
// lets a test run code inside a notification through onChange, and refuses every edit request.
class RecordingHost : public TListItemsHost {
  public:
    void ItemChanged(TListItem& item, TItemChange change) override {
        static const char* kinds[] = {"text", "image", "state"};
        // The caption is read at the moment of notification, so a text change records the new
        // caption.
        events.push_back(item.Caption() + ":" + kinds[static_cast<int>(change)]);
        // Tests use this hook to read or clear the list while a change is still being reported.
        if (onChange) onChange(item, change);
    }
    void ItemsChanged(bool) override {}
    void ItemRemoving(TListItem&) override {}
    bool EditItem(TListItem&) override { return false; }

    std::vector<std::string> events;
    std::function<void(TListItem&, TItemChange)> onChange;
};

std::vector<std::string> Captions(const TListItems& items) {
    std::vector<std::string> out;
    for (int i = 0; i < items.Count(); ++i) out.push_back(items[i]->Caption());
    return out;
}

class ListItemsTest : public ::testing::Test {
  protected:
    // Sorting by caption is on for every test of this fixture before any item is added.
    void SetUp() override { items.SetSortByCaption(true); }
    TListItem* Add(const std::string& caption) {
        TListItem* item = items.Add();
        item->SetCaption(caption);
        return item;
    }
    RecordingHost host;
    // Declared after host, so items is destroyed first and the host pointer it holds stays valid
    // for its whole life.
    TListItems items{&host};
};

TEST_F(ListItemsTest, CaptionsSortInTheSystemsWordOrder) {
    for (const char* c : {"zip", "Beta", "apps", "2.txt", "Apps", "10.txt"}) Add(c);
    // "10.txt" precedes "2.txt", so digits are compared one character at a time, not as numbers.
    EXPECT_EQ(Captions(items),
              (std::vector<std::string>{"10.txt", "2.txt", "apps", "Apps", "Beta", "zip"}));
    // Each item's Index must agree with its position after the sort.
    for (int i = 0; i < items.Count(); ++i) EXPECT_EQ(items[i]->Index(), i);
}

TEST_F(ListItemsTest, RenameMovesTheItemAndKeepsItsOtherColumns) {
    Add("alpha");
    TListItem* item = Add("delta");
    Add("gamma");
    item->SubItems()->Add("2KB");
    item->SetImageIndex(3);
    item->SetCaption("beta");
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    item->SetCaption("omega");
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"alpha", "gamma", "omega"}));
    // The image index and sub-items travel with the caption because the item object itself moves.
    EXPECT_EQ(item->Index(), 2);
    EXPECT_EQ(item->SubItems()->Strings(0), "2KB");
    EXPECT_EQ(item->ImageIndex(), 3);
}

TEST_F(ListItemsTest, AnItemAddedSinceTheLastCaptionSetWaitsAtTheEnd) {
    Add("b");
    Add("c");
    TListItem* fresh = items.Add();
    // Add alone does not sort: the new empty caption stays last.
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"b", "c", ""}));
    EXPECT_EQ(fresh->Index(), 2);
    items[0]->SetCaption("b");  // any caption set sorts it in
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"", "b", "c"}));
}

// Equal captions: an item keeps its place among its equals when re-sorted; an item whose
// caption grows into theirs comes first, one whose caption shrinks into theirs comes last.
TEST_F(ListItemsTest, EqualCaptionsKeepTheOrderOfRepeatedStableSorts) {
    // The order after these adds is c ("a"), a, b ("x"), d ("z").
    TListItem* a = Add("x");
    TListItem* b = Add("x");
    TListItem* c = Add("a");
    TListItem* d = Add("z");
    // c grows from "a" into "x" while it is ahead of a and b, and a stable re-sort keeps it there.
    c->SetCaption("x");
    EXPECT_EQ(items[0], c);
    // d shrinks from "z" into "x" while it is behind b, so it stays last among the equals.
    d->SetCaption("x");
    // Setting an unchanged caption moves nothing.
    a->SetCaption("x");
    EXPECT_EQ((std::vector<TListItem*>{items[0], items[1], items[2], items[3]}),
              (std::vector<TListItem*>{c, a, b, d}));
}

TEST_F(ListItemsTest, OnChangeSeesTheOrderBeforeTheReSort) {
    Add("a");
    TListItem* item = Add("m");
    Add("z");
    std::vector<std::string> seen;
    host.onChange = [&](TListItem&, TItemChange) { seen = Captions(items); };
    item->SetCaption("zz");
    // During the notification the item already holds "zz" but still sits at index 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "zz", "z"}));
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"a", "z", "zz"}));
}

TEST_F(ListItemsTest, ChangesAreReportedForCaptionImageAndState) {
    TListItem* a = Add("a");
    TListItem* b = Add("b");
    a->SetImageIndex(2);
    // The repeated image index reports nothing.
    a->SetImageIndex(2);
    // Setting the same caption still reports a text change.
    a->SetCaption("a");
    items.SelectAndFocus(a);
    items.SelectAndFocus(b);
    // Clearing the selection reports b's state once more but leaves the focus on b.
    items.SelectAndFocus(nullptr);
    EXPECT_EQ(host.events, (std::vector<std::string>{"a:text", "b:text", "a:image", "a:text",
                                                     "a:state", "a:state", "b:state", "b:state"}));
    EXPECT_EQ(items.Selected(), nullptr);
    EXPECT_EQ(items.Focused(), b);
    EXPECT_FALSE(a->Focused());
}

TEST_F(ListItemsTest, SelectionIsSingle) {
    TListItem* a = Add("a");
    TListItem* b = Add("b");
    a->SetSelected(true);
    // Selecting b takes the selection from a.
    b->SetSelected(true);
    EXPECT_FALSE(a->Selected());
    EXPECT_EQ(items.Selected(), b);
    // Deleting the selected item leaves nothing selected.
    b->Delete();
    EXPECT_EQ(items.Selected(), nullptr);
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"a"}));
}

TEST_F(ListItemsTest, AHandlerMayClearTheListWhileACaptionIsSet) {
    TListItem* item = Add("a");
    host.onChange = [&](TListItem&, TItemChange) { items.Clear(); };
    // The handler clears the list, destroying the item, while SetCaption is still running.
    item->SetCaption("b");
    EXPECT_EQ(items.Count(), 0);
}

// What a list that re-sorts stably after every caption set holds.
class EagerList {
  public:
    // A new row gets an empty caption at the end without a sort, as the lazy Add does.
    void Add(int id) { rows_.push_back({"", id}); }
    void Set(int id, const std::string& caption) {
        Find(id).caption = caption;
        // The stable sort keeps rows with equal names in their current order.
        std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
            return win::CompareNames(a.caption, b.caption) < 0;
        });
    }
    void Delete(int id) {
        // The id must be live; the random test deletes only ids it has not deleted before.
        rows_.erase(
            std::find_if(rows_.begin(), rows_.end(), [id](const Row& r) { return r.id == id; }));
    }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const Row& r : rows_) ids.push_back(r.id);
        return ids;
    }

  private:
    struct Row {
        std::string caption;
        int id;
    };
    Row& Find(int id) {
        return *std::find_if(rows_.begin(), rows_.end(), [id](const Row& r) { return r.id == id; });
    }
    std::vector<Row> rows_;
};

TEST_F(ListItemsTest, LazySortEqualsASortAfterEveryCaptionSet) {
    // Duplicates, case variants, the empty caption and punctuation variants make many ties for the
    // sort order to keep.
    const std::vector<std::string> captions = {"a", "B", "b", "a", "", "co-op", "coop", "Z", "x"};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        RecordingHost host2;
        TListItems lazy(&host2);
        lazy.SetSortByCaption(true);
        EagerList eager;
        std::vector<TListItem*> byId;
        // Maps the lazy order back to ids by position in byId; a deleted slot is nullptr and never
        // matches.
        auto ids = [&] {
            std::vector<int> out;
            for (int i = 0; i < lazy.Count(); ++i) {
                out.push_back(
                    static_cast<int>(std::find(byId.begin(), byId.end(), lazy[i]) - byId.begin()));
            }
            return out;
        };
        for (int step = 0; step < 60; ++step) {
            // 0 to 2 adds, 3 to 8 sets a caption, 9 deletes; an empty list always adds.
            const unsigned op = random() % 10;
            const int live = lazy.Count();
            if (op < 3 || live == 0) {
                byId.push_back(lazy.Add());
                eager.Add(static_cast<int>(byId.size()) - 1);
            } else if (op < 9) {
                const auto id = static_cast<int>(random() % byId.size());
                // The chosen id was deleted earlier, so the step is skipped, including its check.
                if (byId[static_cast<std::size_t>(id)] == nullptr) continue;
                const std::string& caption = captions[random() % captions.size()];
                byId[static_cast<std::size_t>(id)]->SetCaption(caption);
                eager.Set(id, caption);
            } else {
                const auto id = static_cast<int>(random() % byId.size());
                if (byId[static_cast<std::size_t>(id)] == nullptr) continue;
                byId[static_cast<std::size_t>(id)]->Delete();
                // The slot stays as nullptr, so ids remain positions in byId and match the eager
                // list's ids.
                byId[static_cast<std::size_t>(id)] = nullptr;
                eager.Delete(id);
            }
            // Checks on about one step in four, so several changes pile up between reads of the
            // lazy list.
            if (random() % 4 == 0) {
                ASSERT_EQ(ids(), eager.Ids()) << "seed " << seed << " step " << step;
            }
        }
        ASSERT_EQ(ids(), eager.Ids()) << "seed " << seed;
    }
}

}  // namespace
}  // namespace forms
