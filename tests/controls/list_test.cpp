#include "controls/layout.h"
#include "controls/list.h"

#include "controls/scroll_bar.h"
#include "display/image.h"
#include "display/stage.h"
#include "support/display/stage_fixture.h"

#include <numeric>
#include <set>
#include <tuple>

namespace velmora {
namespace {

/// 200 by 50, or as high as a negative item says. A tap selects it.
class Row : public ListItemRenderer<int> {
public:
    explicit Row(int* made) { ++*made; }

private:
    void initialize() override {
        _plate = add<Quad>(200, 50);
        signal_touch.add(this, [this](TouchEvent& event) {
            if (event.getTouch(this, TouchPhase::Ended)) {
                select();
                dispatchDataEvent(EVENT_SELECT);
            }
        });
    }
    void commitData() override { _plate->setHeight(data() < 0 ? -data() : 50); }

    Ref<Quad> _plate;
};

class ListTest : public test::StageTest {
protected:
    void SetUp() override {
        std::vector<int> numbers(1000);
        std::iota(numbers.begin(), numbers.end(), 0);
        items = make<ListCollection<int>>(numbers);
        list = stage().add<List>();
        list->setSize(200, 300);
        list->setItemRenderer<Row>(&made);
        list->setDataProvider(items);
        frames(1);
    }

    /// Moves a finger by a step each frame and leaves it down.
    Point slide(Point from, Point step, int steps) {
        press(from);
        for (int index = 0; index < steps; ++index) {
            moveTo(from = from + step);
            frames(1);
        }
        return from;
    }
    void releaseAtRest(Point at) {
        frames(30);
        release(at);
    }

    int itemUnder(Point point) {
        auto* row = as<Row>(stage().hitTest(point)->parent());
        return row ? row->data() : -1;
    }
    double position() const { return list->verticalScrollPosition(); }

    int made = 0;
    Ref<ListCollection<int>> items;
    Ref<List> list;
};

TEST_F(ListTest, ATapClicksARowAndADragDoesNot) {
    std::vector<int> clicked;
    list->onItemEvent<int>(Row::EVENT_SELECT, list.get(), [&](int item) { clicked.push_back(item); });

    release(slide({100, 120}, {0, -3}, 2));
    releaseAtRest(slide({100, 245}, {0, -10}, 4));
    frames(60);

    EXPECT_EQ(clicked, std::vector{2});
    EXPECT_EQ(*list->selectedItem<int>(), 2);
    EXPECT_EQ(position(), 30);
}

TEST_F(ListTest, AThrowFliesToItsTargetAndAFingerCatchesIt) {
    std::string events;
    list->signal_scrollStart.add(list, [&] { events += "start "; });
    list->signal_scrollComplete.add(list, [&] { events += "complete "; });

    release(slide({100, 280}, {0, -30}, 8));
    const double target = list->vertical().targetPosition();
    EXPECT_GT(target, position() + 300);
    frames(120);
    EXPECT_EQ(position(), target);
    EXPECT_EQ(events, "start complete ");
    list->scrollToPosition(UNSET, target, 1);
    frames(1);
    EXPECT_EQ(events, "start complete start complete ") << "a scroll with nowhere to go still ends";

    release(slide({100, 280}, {0, -30}, 8));
    frames(5);
    const double caught = position();
    release(slide({100, 100}, {}, 0));
    frames(60);
    EXPECT_EQ(position(), caught);
    EXPECT_EQ(list->selectedIndex(), -1);
}

TEST_F(ListTest, EdgesGiveWayAndSpringBack) {
    const Point finger = slide({100, 10}, {0, 11}, 10);
    EXPECT_NEAR(position(), -33, 0.1);
    release(finger);
    frames(40);
    EXPECT_EQ(position(), 0);
    EXPECT_FALSE(list->isScrolling());
}

TEST_F(ListTest, SnapsToPages) {
    list->setLayout(Layout::horizontal());
    list->setSnapToPages(true);
    frames(1);
    const auto settled = [&] {
        frames(40);
        return list->horizontalScrollPosition();
    };

    releaseAtRest(slide({190, 20}, {-10, 0}, 8));
    EXPECT_EQ(settled(), 0);
    releaseAtRest(slide({190, 20}, {-10, 0}, 14));
    EXPECT_EQ(settled(), 200);
    release(slide({190, 20}, {-15, 0}, 4));
    EXPECT_EQ(settled(), 400) << "a flick turns the page, however short";
    list->scrollToPageIndex(7, -1);
    EXPECT_EQ(settled(), 1400);
    list->setPageTurnSpeed(2000);
    release(slide({190, 20}, {-15, 0}, 4));
    EXPECT_EQ(settled(), 1400) << "too slow a flick for a page that asks for more speed";
}

TEST_F(ListTest, RecyclesItsRenderers) {
    std::set<ItemRenderer*> wired;
    list->signal_rendererAdd.add(list, [&](ItemRenderer& row) { EXPECT_TRUE(wired.insert(&row).second); });
    list->signal_rendererRemove.add(list, [&](ItemRenderer& row) { wired.erase(&row); });

    list->scrollToPosition(UNSET, 25000, 1);
    frames(70);

    EXPECT_EQ(itemUnder({100, 10}), 500);
    EXPECT_LE(made, 8);
    EXPECT_EQ(static_cast<int>(wired.size()), list->viewPort().numChildren());
    EXPECT_EQ(list->itemToItemRenderer(3), nullptr);

    list->setRecycling(false);
    list->validate();
    EXPECT_EQ(made, 1000);
    list->dispose();
    EXPECT_TRUE(wired.empty());
}

TEST_F(ListTest, RowsAndSelectionFollowTheCollection) {
    list->setSelectedItem(3);
    ItemRenderer* row = list->itemToItemRenderer(3);

    items->addItemAt(-80, 0);
    items->removeItem(1);
    frames(1);
    EXPECT_EQ(list->itemToItemRenderer(3), row);
    EXPECT_TRUE(row->isSelected());
    EXPECT_EQ(row->y(), 180);

    items->removeItem(3);
    EXPECT_EQ(list->selectedIndex(), -1);

    list->setVerticalScrollPosition(4000);
    items->setItems({7, 8});
    frames(1);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(itemUnder({100, 60}), 8);

    list->setItems(std::vector<std::string>{"wrong"});
    EXPECT_THROW(list->validate(), std::logic_error);
}

// Rows put in above those in view turn out larger than the rows they were taken to be like; a scroll to them
// still ends with them in view.
TEST_F(ListTest, AScrollToARowPutInAboveTheViewEndsOnIt) {
    list->setVerticalScrollPosition(500);
    frames(1);
    items->addItemAt(-80, 0);
    items->addItemAt(-70, 1);
    list->scrollToDisplayIndex(0, 0.5);
    frames(40);

    ASSERT_NE(list->rendererAt(0), nullptr);
    EXPECT_EQ(itemUnder({100, 10}), -80);
    EXPECT_EQ(itemUnder({100, 100}), -70);
    EXPECT_EQ(itemUnder({100, 160}), 0);
}

// A row that asks for a scroll as it comes into view, as a tour's pointer does, is heard.
TEST_F(ListTest, AScrollAskedForByARowComingIntoViewRuns) {
    list->signal_rendererAdd.add(list, [&](ItemRenderer& row) {
        if (row.index() == 7)
            list->scrollToDisplayIndex(500);
    });
    list->setVerticalScrollPosition(100);
    frames(1);
    EXPECT_EQ(itemUnder({100, 150}), 500);
}

// A log that grows at its top as it is read: rows coming and going above the view, or above its start, leave
// the rows in view where the reader sees them.
TEST_F(ListTest, RowsPutInOrTakenOutAboveTheViewLeaveItStillWhenAsked) {
    list->setKeepsRowsInView(true);
    // Heights unlike those of the round before, so that each row is known by its item.
    for (const auto& [start, tall, low] : {std::tuple{500.0, -80, -30}, {0.0, -90, -40}}) {
        list->setVerticalScrollPosition(start);
        frames(1);
        const int read = itemUnder({100, 120});
        const auto top = [&] { return list->rendererAt(items->getItemIndex(read))->localToGlobal({}).y; };
        const double before = top();
        items->addItemAt(tall, 0);
        frames(1);
        items->addItemAt(low, 0);
        items->addItemAt(low - 1, 1);
        frames(1);
        EXPECT_EQ(itemUnder({100, 120}), read) << start;
        items->removeItemAt(0);
        frames(1);
        EXPECT_EQ(itemUnder({100, 120}), read) << start;
        EXPECT_EQ(top(), before) << start;
    }
}

// A log that drops its oldest rows for as many new ones while the oldest are read, at its start or just below
// it: the rows after them come up to the start, with nothing blank left above the first.
TEST_F(ListTest, RowsTakenOutWhileInViewAtTheStartLeaveNoBlankAboveTheFirst) {
    list->setKeepsRowsInView(true);
    for (const double start : {0.0, 30.0}) {
        list->setVerticalScrollPosition(start);
        frames(1);
        const int next = items->getItemAt(3);
        for (int removed = 0; removed < 3; ++removed) {
            items->addItem(1);
            items->removeItemAt(0);
        }
        frames(1);
        EXPECT_EQ(position(), 0) << start;
        EXPECT_EQ(itemUnder({100, 10}), next) << start;
    }
}

// A log pulled down past its start keeps the row read under the finger while rows come in or go above it, and
// comes back to its start, with no blank, once let go.
TEST_F(ListTest, RowsPutInOrTakenOutWhilePulledPastTheStartStayUnderTheFinger) {
    list->setKeepsRowsInView(true);
    const Point finger = slide({100, 100}, {0, 10}, 8);
    ASSERT_LT(position(), 0);
    const auto top = [&](int item) {
        return list->rendererAt(items->getItemIndex(item))->localToGlobal({}).y;
    };
    const double start = top(0);
    items->addItemAt(-10, 0);
    frames(1);
    EXPECT_EQ(top(0), start);
    const double next = top(1);
    items->removeItemAt(0);
    items->removeItemAt(0);
    frames(1);
    EXPECT_EQ(top(1), next);
    release(finger);
    frames(60);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(itemUnder({100, 10}), 1);
}

TEST_F(ListTest, RowsOfUnknownHeightDoNotJolt) {
    std::vector<int> heights(100, -90);
    heights.front() = -20;
    list->setItems(heights);
    list->scrollToDisplayIndex(99);
    frames(1);
    const auto screenY = [&](int index) { return list->rendererAt(index)->localToGlobal({}).y; };
    ASSERT_EQ(screenY(99), 210);

    int top = 99;
    for (int step = 0; step < 40; ++step) {
        while (list->rendererAt(top - 1))
            --top;
        const double before = screenY(top);
        list->setVerticalScrollPosition(position() - 30);
        frames(1);
        ASSERT_EQ(screenY(top), before + 30) << step;
    }
}

TEST_F(ListTest, TheWheelAndAnExternalBarScroll) {
    ScrollBar* bar = stage().add<ScrollBar>();
    bar->setSkins(make<Quad>(10, 10), make<Quad>(10, 40));
    bar->setPosition(300, 0);
    bar->setHeight(300);
    list->setVerticalScrollBar(bar);
    items->setItems(std::vector(18, 1));
    frames(1);
    EXPECT_EQ(bar->maximum(), 600);
    EXPECT_EQ(bar->page(), 200);

    wheel({100, 100}, -1);
    frames(30);
    EXPECT_EQ(bar->value(), 70);

    release(slide({305, 50}, {0, 10}, 5));
    EXPECT_NEAR(position(), 220, 1e-6);
}

// Rows that fill the view take the column of a bar beyond its edge, even when their fractional heights add
// up to a hair more than the view, which shows no bar either; rows that overhang by more leave it to the bar.
TEST_F(ListTest, RowsThatFitButForAHairTakeTheColumnOfTheBar) {
    list->setBarColumn(20);
    const struct {
        double gap;
        bool fits;
    } cases[] = {{0, true}, {2e-6, true}, {0.1, false}};
    for (const auto& [gap, fits] : cases) {
        list->setLayout(Layout::vertical(gap));
        items->setItems(std::vector(6, 1));
        frames(1);
        EXPECT_EQ(list->viewWidth(), fits ? 220 : 200) << gap;
        EXPECT_EQ(list->maxVerticalScrollPosition() == 0, fits) << gap;
    }
}

TEST_F(ListTest, OfNestedScrollersOnlyOneTakesADrag) {
    ScrollContainer* outer = stage().add<ScrollContainer>(Layout::vertical());
    outer->setSize(200, 200);
    outer->viewPort().addChild(list);
    frames(1);

    releaseAtRest(slide({100, 150}, {0, -10}, 6));

    EXPECT_EQ(position(), 50);
    EXPECT_EQ(outer->verticalScrollPosition(), 0);
    EXPECT_EQ(outer->maxVerticalScrollPosition(), 100);
}

} // namespace
} // namespace velmora
