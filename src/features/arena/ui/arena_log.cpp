/*
 * Shows the battle logs of both arenas and opens a logged battle as a replay, as statistics or as
 * its two teams. A classic row sends an event through the list to ArenaLogPopupMediator; a grand
 * row calls its entry, which asks GrandLogListPopupMediator to open the attack's battles. Both
 * lists share LogListPopup for the window and ArenaLogRowClip for the row. Statistics come from
 * running the recorded battle again, and when that run is refused the teams stored in the log are
 * shown instead. A classic replay waits for a server answer, so it opens later than the click.
 */
#include "features/arena/ui/arena_log.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "controls/layout.h"
#include "features/arena/model/arena_commands.h"
#include "features/arena/ui/arena_panels.h"
#include "features/battles/model/arena_threads.h"
#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/battle_statistics.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/battles_manager.h"
#include "features/battles/model/instant_battle.h"
#include "features/battles/model/replay_commands.h"
#include "features/campaign/model/mission_commands.h"
#include "features/chat/ui/send_replay_popup.h"
#include "features/clan/model/player_clan.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

using Translate::translate;

namespace {

// These names tie the dispatch in ArenaLogItemRenderer to the handlers set in ArenaLogPopup::fill,
// so they must differ from each other and from EVENT_SELECT, which the camera button uses.
constexpr const char* EVENT_INFO = "arena_log.info";
constexpr const char* EVENT_CHAT = "arena_log.chat";
/// The room that a row leaves for the opponent's clan icon.
constexpr double CLAN_ICON_SIZE = 36;

/// The list window of either log; its rows differ.
class ArenaLogPopupClip : public PopupClipBase {
public:
    Child<GameScrolledListClip> list{this, "list"};
    Child<ClipLabel> tf_no_log{this, "tf_no_log"};
};

/// What a row of either log shows of its opponent and of the place.
class ArenaLogRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_nickname{this, "tf_nickname"};
    Child<PlayerPortraitClip> player_portrait{this, "player_portrait"};
    Child<GuiClipContainer> clan_icon{this, "clan_icon"};
    Child<ClipLabel> tf_defence_victory{this, "tf_defence_victory"};
    Child<ClipLabel> tf_defence_defeat{this, "tf_defence_defeat"};
    Child<ClipLabel> tf_attack_victory{this, "tf_attack_victory"};
    Child<ClipLabel> tf_attack_defeat{this, "tf_attack_defeat"};
    Child<ClipSprite> arrow_up{this, "arrow_up"};
    Child<ClipLabel> tf_place_up{this, "tf_place_up"};
    Child<ClipSprite> arrow_down{this, "arrow_down"};
    Child<ClipLabel> tf_place_down{this, "tf_place_down"};
    Child<ClipLabel> tf_time{this, "tf_time"};
    // The optional parts let one class serve both row layouts: the classic renderer uses camera,
    // info and chat, the grand one button_open.
    OptionalChild<ClipButton> button_camera{this, "button_camera"};
    OptionalChild<ClipButton> button_info{this, "button_info"};
    OptionalChild<ClipButton> button_chat{this, "button_chat"};
    /// Only in the grand log's rows, which open their battles.
    OptionalChild<ClipButtonLabeled> button_open{this, "button_open"};

    // The captions do not depend on the battle, so they are set here with the node, and show only
    // switches which of them is visible.
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        tf_defence_victory->setText(translate("UI_POPUP_ARENA_LOG_DEFENCE_VICTORY"));
        tf_defence_defeat->setText(translate("UI_POPUP_ARENA_LOG_DEFENCE_DEFEAT"));
        tf_attack_victory->setText(translate("UI_POPUP_ARENA_LOG_ATTACK_VICTORY"));
        tf_attack_defeat->setText(translate("UI_POPUP_ARENA_LOG_ATTACK_DEFEAT"));
        // A battle goes to the clan's chat, so only a member has the button.
        if (button_chat)
            button_chat->graphics()->setVisible(GameModel::player().clan->clan() != nullptr);
    }

    // defence and win together pick exactly one of the four captions; win is the player's own
    // result, already turned round for a defence. Only directions 1 and -1 show a place: for 0
    // both arrows and their labels are hidden, so the place passed with it does not appear.
    void show(UserInfo* opponent, bool defence, bool win, int placeDirection, int place, int64_t endTime) {
        tf_nickname->setText(opponent ? opponent->nickname() : "?");
        player_portrait->setData(opponent);
        showClanIcon(*clan_icon, opponent, CLAN_ICON_SIZE);
        tf_defence_victory->setVisible(defence && win);
        tf_defence_defeat->setVisible(defence && !win);
        tf_attack_victory->setVisible(!defence && win);
        tf_attack_defeat->setVisible(!defence && !win);
        const std::string placeText = NumberUtils::numberToString(place);
        arrow_up->graphics()->setVisible(placeDirection == 1);
        tf_place_up->setVisible(placeDirection == 1);
        tf_place_up->setText(placeText);
        arrow_down->graphics()->setVisible(placeDirection == -1);
        tf_place_down->setVisible(placeDirection == -1);
        tf_place_down->setText(placeText);
        tf_time->setText(logTimeAgo(endTime));
    }
};

class ArenaLogItemRenderer : public ListItemRenderer<Ref<ArenaLogEntryVOProxy>> {
public:
    explicit ArenaLogItemRenderer(RsxGameAsset* asset) : _clip(asset->create<ArenaLogRowClip>("arena_item")) {
        // The handlers are attached once and name no entry, so the row can be given other data
        // without wiring them again. The buttons are optional in the clip class but used
        // unchecked, so arena_item must hold all three.
        _clip->button_camera->signal_click.add(this, [this] { dispatchDataEvent(EVENT_SELECT); });
        _clip->button_info->signal_click.add(this, [this] { dispatchDataEvent(EVENT_INFO); });
        _clip->button_chat->signal_click.add(this, [this] { dispatchDataEvent(EVENT_CHAT); });
        addChild(_clip->graphics());
    }

private:
    void commitData() override {
        const ArenaLogEntryVOProxy& entry = *data();
        _clip->show(entry.displayedUser(), entry.isDefensiveBattle(), entry.win(), entry.placeDirection(),
                    entry.place(), entry.source().endTime);
    }

    Ref<ArenaLogRowClip> _clip;
};

// The window common to both logs. Mediator must offer logData(), and the derived popup sets the
// renderer and the items in fill. Members of the base are reached through this->, because the base
// depends on a template parameter and plain names would not be found in it.
template <class Mediator>
class LogListPopup : public AssetPopup<ArenaLogPopupClip, Mediator> {
public:
    explicit LogListPopup(Mediator* owner)
        : AssetPopup<ArenaLogPopupClip, Mediator>(owner, "dialog_arena_logs.rsx",
                                                  "dialog_arena_battle_logs") {}

protected:
    void build() override {
        ArenaLogPopupClip& clip = *this->clip;
        clip.setTitle(translate("UI_DIALOG_ARENA_LOGS"));
        clip.tf_no_log->setText(translate("UI_DIALOG_ARENA_LOG_EMPTY"));
        clip.tf_no_log->setVisible(this->mediator->logData().empty());
        clip.list->list->setLayout(
            Layout::vertical(5).padded({.top = 20, .bottom = 20}).aligned(HAlign::Center));
        fill(*clip.list->list);
        if (this->mediator->logData().empty())
            this->fitEmptyList(clip, *clip.list, *clip.tf_no_log);
    }

    virtual void fill(GameScrolledList& list) = 0;
};

class ArenaLogPopup : public LogListPopup<ArenaLogPopupMediator>, public IEscClosable {
public:
    using LogListPopup::LogListPopup;

private:
    void fill(GameScrolledList& list) override {
        list.setItemRenderer<ArenaLogItemRenderer>(asset());
        using Entry = Ref<ArenaLogEntryVOProxy>;
        // The mediator's methods get the entry of the row whose button was pressed: the camera
        // button replays it, info opens its statistics, chat offers it for sending.
        list.onItemEvent<Entry>(ItemRenderer::EVENT_SELECT, mediator.get(),
                                &ArenaLogPopupMediator::action_replay);
        list.onItemEvent<Entry>(EVENT_INFO, mediator.get(), &ArenaLogPopupMediator::action_showInfo);
        list.onItemEvent<Entry>(EVENT_CHAT, mediator.get(), &ArenaLogPopupMediator::action_sendReplay);
        list.setItems(mediator->logData());
    }
};

class ArenaLogEntryPopupTeam : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_label_nickname{this, "tf_label_nickname"};
    Children<MiniHeroPortraitClipWithLevel> hero{this, "hero"};

    // The number of portraits is fixed by the clip, not by the team: with five portraits and three
    // units, slots 0 to 2 are filled and 3 and 4 are hidden. Units beyond the last portrait are
    // left out.
    void show(const std::string& caption, const UnitValueObjects& units) {
        tf_label_nickname->setText(caption);
        for (size_t slot = 0; slot < hero.size(); ++slot) {
            hero[slot]->graphics()->setVisible(slot < units.size());
            if (slot < units.size())
                hero[slot]->setData(units[slot]);
        }
    }
};

} // namespace

class ArenaLogEntryPopupClip : public PopupClipBase {
public:
    Child<ArenaLogEntryPopupTeam> player_1{this, "player_1"};
    Child<ArenaLogEntryPopupTeam> player_2{this, "player_2"};
};

Ref<ArenaLogEntryPopupClip> create_dialog_arena_log_info() {
    return popupTheme().create<ArenaLogEntryPopupClip>("popup_arena_log_info");
}

namespace {

/// Both teams of one logged battle.
class ArenaLogEntryPopup : public ThemePopup<ArenaLogEntryPopupClip>, public IEscClosable {
public:
    // Works without a mediator: all that it shows comes from _vo, and the reference keeps that
    // entry alive however long the popup stays open.
    explicit ArenaLogEntryPopup(Ref<ArenaLogEntryVOProxy> vo)
        : ThemePopup(nullptr, create_dialog_arena_log_info), _vo(std::move(vo)) {}

private:
    void build() override {
        const bool defence = _vo->isDefensiveBattle();
        clip->setTitle(_vo->getLabel());
        const std::string you = translate("UI_POPUP_ARENA_LOG_YOU");
        const std::string enemy = translate("UI_POPUP_ARENA_LOG_ENEMY");
        // player_1 is the attacker in either case, so the captions swap and not the teams: in a
        // defence player_1 is called the enemy.
        clip->player_1->show(defence ? enemy : you, _vo->attackers());
        clip->player_2->show(defence ? you : enemy, _vo->defenders());
    }

    Ref<ArenaLogEntryVOProxy> _vo;
};

/// One grand attack: the same facts as a classic row, and a button that opens its battles.
class GrandLogListItemRenderer : public ListItemRenderer<Ref<GrandLogListEntryValueObject>> {
public:
    explicit GrandLogListItemRenderer(RsxGameAsset* asset)
        : _clip(asset->create<ArenaLogRowClip>("grant_arena_item")) {
        // data() is read at the click, not when the button is set up, so the row opens the attack
        // it shows at that moment. The layout grant_arena_item must hold button_open, which is
        // used unchecked.
        _clip->button_open->initialize(translate("UI_DIALOG_GRAND_LOG_BATTLES"),
                                       {this, [this] { data()->action_select(); }});
        addChild(_clip->graphics());
    }

private:
    void commitData() override {
        const GrandBattleResult& entry = *data()->entry();
        _clip->show(entry.displayedUser(), entry.isDefensiveBattle(), entry.win(), entry.placeDirection(),
                    entry.place(), entry.endTime());
    }

    Ref<ArenaLogRowClip> _clip;
};

class GrandLogListPopup : public LogListPopup<GrandLogListPopupMediator>, public IEscClosable {
public:
    using LogListPopup::LogListPopup;

private:
    // No item events are needed here, since each entry carries its own way to the mediator.
    void fill(GameScrolledList& list) override {
        list.setItemRenderer<GrandLogListItemRenderer>(asset());
        list.setItems(mediator->logData());
    }
};

class GrandLogInfoBattleClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<GrandTeamBlockClip> block_attacker{this, "block_attacker"};
    Child<GrandTeamBlockClip> block_defender{this, "block_defender"};
    Child<ClipButton> button_replay{this, "button_replay"};
    Child<ClipButton> btn_chat{this, "btn_chat"};
};

} // namespace

class GrandLogInfoClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_attacker{this, "tf_attacker"};
    Child<ClipLabel> tf_defender{this, "tf_defender"};
    Children<GrandLogInfoBattleClip> battles{this, "battles"};
};

Ref<GrandLogInfoClip> create_dialog_grand_log_info() {
    return popupTheme().create<GrandLogInfoClip>("dialog_grand_log_info");
}

// The layout for attacks with two battles; GrandLogInfoPopup takes the general one for any other
// count.
Ref<GrandLogInfoClip> create_dialog_grand_log_info_2_elements() {
    return popupTheme().create<GrandLogInfoClip>("dialog_grand_log_info_2_elements");
}

namespace {

/// The battles of one grand attack, each with both teams, who won it and its replay.
class GrandLogInfoPopup : public ThemePopup<GrandLogInfoClip>, public IEscClosable {
public:
    // Bases are built before members, so the battles are counted while entry still holds the
    // attack, and only then is it moved into _entry.
    explicit GrandLogInfoPopup(Ref<GrandBattleResult> entry)
        : ThemePopup(nullptr, entry->battles().size() == 2 ? create_dialog_grand_log_info_2_elements
                                                           : create_dialog_grand_log_info),
          _entry(std::move(entry)) {}

private:
    void build() override {
        const std::string yours = translate("UI_DIALOG_GRAND_LOG_YOUR_TEAM");
        const std::string enemy = translate("UI_DIALOG_GRAND_LOG_ENEMY_TEAM");
        clip->setTitle(translate("UI_DIALOG_GRAND_LOG_TITLE"));
        clip->tf_attacker->setText(_entry->isDefensiveBattle() ? enemy : yours);
        clip->tf_defender->setText(_entry->isDefensiveBattle() ? yours : enemy);
        const auto& battles = _entry->battles();
        clip->battles.showFirst(battles.size(), [&](GrandLogInfoBattleClip& part, size_t index) {
            // A battle's win is the attacker's result, whoever the player is, so the defender's
            // block gets the opposite. A record without a result still fills its part, with two
            // empty teams.
            const ArenaBattleResultValueObject& battle = *battles[index];
            part.tf_header->setText(Translate::translateArgs("UI_DIALOG_GRAND_LOG_BATTLE", index + 1));
            // The two teams face each other across the middle, as in the attack's own result.
            part.block_attacker->show(battle.result ? battle.result->attackers : UnitValueObjects(),
                                      battle.win, true);
            part.block_defender->show(battle.result ? battle.result->defenders : UnitValueObjects(),
                                      !battle.win);
            // The replay and chat handlers hold only the number of the battle and look it up in
            // _entry when pressed; _entry belongs to the popup and keeps the list in place.
            part.button_replay->signal_click.add(this, [this, index] { replay(index); });
            part.btn_chat->graphics()->setVisible(GameModel::player().clan->clan() != nullptr);
            part.btn_chat->signal_click.add(this, [this, index] { sendReplay(index); });
        });
    }

    void replay(size_t index) {
        if (index < _entry->battles().size())
            core().battles->service().replay(_entry->battles()[index]->replayId);
    }

    void sendReplay(size_t index) {
        if (index < _entry->battles().size())
            make<SendReplayPopUpMediator>(GameModel::player(), _entry->battles()[index]->replayId)
                ->open(stashClick("grand_arena_log_send_replay"));
    }

    Ref<GrandBattleResult> _entry;
};

} // namespace

void GrandLogListEntryValueObject::action_select() {
    // With no mediator left to ask, the click does nothing.
    if (GrandLogListPopupMediator* mediator = _mediator.get())
        mediator->action_select(*this);
}

GrandLogListPopupMediator::GrandLogListPopupMediator(Player& player,
                                                     const std::vector<Ref<GrandBattleResult>>& results)
    : PopupMediator(player) {
    for (const Ref<GrandBattleResult>& entry : results)
        _logData.push_back(make<GrandLogListEntryValueObject>(*this, entry));
}

Ref<PopupBase> GrandLogListPopupMediator::createPopup() {
    return make<GrandLogListPopup>(this);
}

void GrandLogListPopupMediator::action_select(const GrandLogListEntryValueObject& vo) {
    // The battles are already in the entry, so opening them here sends no command.
    openPopup<GrandLogInfoPopup>(stashClick("entry"), vo.entry());
}

ArenaLogPopupMediator::ArenaLogPopupMediator(Player& player, std::vector<Ref<ArenaLogEntryVOProxy>> logData)
    : PopupMediator(player), _logData(std::move(logData)) {}

Ref<PopupBase> ArenaLogPopupMediator::createPopup() {
    return make<ArenaLogPopup>(this);
}

void ArenaLogPopupMediator::action_replay(const Ref<ArenaLogEntryVOProxy>& vo) {
    // One replay at a time; a refusal of any kind leaves the buttons free for the next.
    if (_replay && !_replay->isAnswered())
        return;
    // Kept in _replay because the check above reads it; otherwise a second press would send
    // another command while the first is still unanswered.
    _replay = core().commandManager->mission->battleGetReplay(vo->source().replayId, player.id());
    _replay->onComplete(this, [](CommandBattleGetReplay& answer) {
        const Json replay = answer.body()["replay"];
        if (!replay.hasValue())
            return;
        const auto users = readLogUsers(answer.body()["users"]);
        // Gives a null user for an id that the answer lists no user for.
        auto userOf = [&](const std::string& id) {
            const auto found = users.find(id);
            return found == users.end() ? Ref<UserInfo>() : found->second;
        };
        const auto expectant = make<BattleExpectant>(DataStorage::battleConfig().pvp());
        const auto thread = make<ReplayBattleThread>(expectant);
        // The listener has no owner and captures nothing, so closing the battle screen does not
        // depend on the log still being open.
        thread->onComplete.addOnce(nullptr, [] { closeBattleScreen(); });
        // In a replay userId is the attacker and typeId the defender, so the player watches as
        // defender when typeId is his own id.
        expectant->setAttacker(userOf(replay["userId"].asString()))
            ->setDefender(userOf(replay["typeId"].asString()))
            ->setIsDefensiveBattle(replay["typeId"].asString() == answer.playerId)
            ->setData(replay);
    });
}

void ArenaLogPopupMediator::action_showInfo(const Ref<ArenaLogEntryVOProxy>& vo) {
    showStatistics(vo, BattlePresetsFactory::arena());
}

// Runs the recorded battle again and listens for one of two outcomes: a valid run opens the
// statistics popup, a refused one falls back to showEntry.
void ArenaLogPopupMediator::showStatistics(const Ref<ArenaLogEntryVOProxy>& vo,
                                           const BattlePresets& presets) {
    const auto rerun = make<ArenaInstantReplay>(vo->source().source, presets, vo);
    rerun->attackerInfo = vo->source().attacker;
    rerun->defenderInfo = vo->source().defender;
    // The re-run is over within `start`, which then drops both listeners.
    rerun->signal_hasResult.add(nullptr, [](BattleInstantPlay& run) {
        PopupList::instance().dialog_battle_statistics(
            BattleStatisticsValueObject::createFromInstantReplay(run));
    });
    // vo is captured by value, so the entry lives as long as the listener. The teams open first;
    // the message follows only when incorrectVersionHigh holds, and other refusals add nothing to
    // the teams.
    rerun->signal_invalidReplay.add(nullptr, [vo](ArenaInstantReplay& run) {
        showEntry(vo);
        if (run.incorrectVersionHigh())
            PopupList::instance().message(translate("UI_ARENA_INCORRECT_VERSION_HIGH"));
    });
    // Must stay last: the result or the refusal is signalled inside this call, so both users and
    // both listeners have to be in place before it.
    rerun->start();
}

// Called from a listener that holds no mediator, so it has to stay static and cannot use the log's
// members.
void ArenaLogPopupMediator::showEntry(const Ref<ArenaLogEntryVOProxy>& vo) {
    openPopup<ArenaLogEntryPopup>({}, vo);
}

void ArenaLogPopupMediator::action_sendReplay(const Ref<ArenaLogEntryVOProxy>& vo) {
    make<SendReplayPopUpMediator>(player, vo->source().replayId)->open(stashClick("arena_log_send_replay"));
}

} // namespace velmora
