#pragma once

#include "features/new_year/ui/ny_popup_base.h"
#include "game/ui/navigation/key_navigator.h"

#include <map>

namespace velmora {

class CommandNYGiftGet;
class CommandNYGiftOpen;
class CommandNYGiftSend;
class HeroDescription;
class NewYearGiftData;
class NYGiftDescription;
class RPCCommandBase;

/// One tab of the gifts window.
struct NYGiftsPopupTabRendererVO : public Object {
    static constexpr unsigned SEND = 0;
    static constexpr unsigned RECEIVED = 1;
    static constexpr unsigned SENDED = 2;

    NYGiftsPopupTabRendererVO(unsigned tab, std::string text) : id(tab), name(std::move(text)) {}

    unsigned id;
    std::string name;
};

/// The New Year gifts window: boxes to send while the season runs, the gifts received, and those sent.
/// It holds every exchange with the server for all three tabs, which reach it only through here.
class NYGiftsPopupMediator : public NYPopupMediatorBase {
public:
    static constexpr const char* WINDOW_NAME = "NYGiftsPopup";

    /// The list last fetched, received or sent, in the order shown.
    std::vector<Ref<NewYearGiftData>> gifts;
    /// After each fetch that had an answer.
    Signal<> signal_giftsChange;

    explicit NYGiftsPopupMediator(Player& player);

    static NavigateExecutor getExecutor();
    static void openFor(const PopupStashEventParams& source);

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    /// Every box of the season, by `sortIndex`.
    std::vector<const NYGiftDescription*> sortedGiftsList() const;
    const HeroDescription* dayHero() const;
    const HeroDescription* eventHero() const;
    /// The send tab while the season runs, then the received and the sent ones.
    std::vector<Ref<NYGiftsPopupTabRendererVO>> tabsListCollection() const;
    bool hasNewYearOffer() const;

    // Each returns its request, whose answer the window takes in.

    /// 0 for the received gifts, 1 for the sent ones.
    Ref<CommandNYGiftGet> getGifts(int type);
    void action_showSelectFriendToSendGift(const NYGiftDescription& box);
    void action_showNYGiftInfo(const NYGiftDescription& box);
    void action_openHeroPopup(const HeroDescription* hero);
    /// Null for no gift, and while a request about the gift is on its way.
    Ref<CommandNYGiftOpen> action_giftOpen(NewYearGiftData* gift);
    /// Answers the gift with a box of the same kind; null for a gift that names no sender or box, and while a
    /// request about the gift is on its way.
    Ref<CommandNYGiftSend> action_giftSend(NewYearGiftData* gift);

    Ref<PopupBase> createPopup() override;

private:
    /// A second click on a gift before the answer would be refused: the gift is open, or answered, by then.
    bool isAsking(int giftId);

    /// By gift id.
    std::map<int, Ref<RPCCommandBase>> _asking;
};

/// The orders of the lists: unopened before opened, unanswered before answered, then the newest first; and
/// the sent ones, newest first.
void sortReceivedGifts(std::vector<Ref<NewYearGiftData>>& gifts);
void sortSentGifts(std::vector<Ref<NewYearGiftData>>& gifts);

} // namespace velmora
