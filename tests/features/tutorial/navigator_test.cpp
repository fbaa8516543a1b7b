#include "game/tutorial/conditions.h"
#include "game/tutorial/events.h"
#include "game/tutorial/tutorial.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

struct Window : ITutorialNodePresenter {
    explicit Window(TutorialNode shown) : node(shown) {}
    TutorialNode tutorialNode() const override { return node; }
    TutorialNode node;
};

/// Notes the windows whose closing the tutorial heard, in the order it heard them.
class ClosingsHeard : public Object, public ITutorialConditionListener {
public:
    void listenFor(TutorialNode node) {
        auto condition = make<TutorialCondition>(TutorialEvents::DIALOG_CLOSE, node);
        condition->listener = this;
        _nodes[condition.get()] = node;
        Tutorial::events().addCondition(condition);
        _conditions.push_back(std::move(condition));
    }
    void triggerCondition(TutorialCondition& condition) override { heard.push_back(_nodes.at(&condition)); }
    ~ClosingsHeard() override {
        for (const Ref<TutorialCondition>& condition : _conditions)
            Tutorial::events().removeCondition(condition.get());
    }

    std::vector<TutorialNode> heard;

private:
    std::vector<Ref<TutorialCondition>> _conditions;
    std::map<const TutorialCondition*, TutorialNode> _nodes;
};

class TutorialNavigatorTest : public GameTest {
protected:
    void SetUp() override { login(Profile::Veteran); }
    static TutorialNavigator& navigator() { return Tutorial::navigator(); }
};

// The windows that closed are told of on the next frame, the last to close first; nothing before.
TEST_F(TutorialNavigatorTest, ClosingsAreHeardOnTheNextFrameTheLatestFirst) {
    const Window mail(TutorialNodes::MAIL);
    const Window chests(TutorialNodes::CHESTS);
    const auto closings = make<ClosingsHeard>();
    closings->listenFor(mail.node);
    closings->listenFor(chests.node);

    navigator().unregister(mail);
    navigator().unregister(chests);
    EXPECT_TRUE(closings->heard.empty());
    rest();
    EXPECT_EQ(closings->heard, (std::vector{chests.node, mail.node}));
}

// A step that waits for a reward window goes on on the frame after the window below it has come back, and
// not while the reward window is the one on show.
TEST_F(TutorialNavigatorTest, TheTutorialGoesOnOnlyOnceABlockingWindowHasBeenLeft) {
    const Window reward(TutorialNodes::REWARD_HERO);
    const Window home(TutorialNodes::HOME_SCREEN);
    struct Listener : Object {
        int told = 0;
    };
    const auto listener = make<Listener>();
    int& told = listener->told;
    navigator().tutorialCanGo.add(listener.get(), [&told] { ++told; });

    navigator().registerNode(reward);
    EXPECT_TRUE(navigator().tutorialShouldWait());
    rest();
    EXPECT_EQ(told, 0);

    navigator().unregister(reward);
    navigator().registerNode(home);
    EXPECT_FALSE(navigator().tutorialShouldWait());
    EXPECT_EQ(told, 0);
    rest();
    EXPECT_GT(told, 0);
    navigator().tutorialCanGo.removeAll(listener.get());
}

} // namespace
} // namespace velmora::test
