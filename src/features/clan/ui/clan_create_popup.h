#pragma once

#include "base/property.h"
#include "features/clan/model/clan_value_object.h"
#include "game/data/inventory.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class CommandClanCreate;
class RPCCommandBase;

/// Founds a clan: its title, description, entry level and flag, for the price of the first clan level.
class ClanCreatePopupMediator : public PopupMediator {
public:
    Signal<> signal_minLevelUpdate;
    Signal<> signal_iconUpdated;
    /// After each check of the title.
    Signal<> signal_validation;

    explicit ClanCreatePopupMediator(Player& player, Delegate<> launchAfterJoin = {});

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    const InventoryItem* clanCreationCost() const { return _clanCreationCost; }
    int minLevel() const { return _minLevel; }
    bool minLevelCanDecrease() const { return _minLevel > _minLevelCapFrom; }
    bool minLevelCanIncrease() const { return _minLevel < _minLevelCapTo; }
    const ClanIconValueObject& icon() const { return _icon; }
    bool isValidInput() const { return _isValidInput; }
    const std::string& validationResultMessage() const { return _validationResultMessage; }

    void action_checkInput(const std::string& value);
    void action_checkName(const std::string& title);
    void action_levelMinus();
    void action_levelPlus();
    void action_editBanner();
    void action_create(const std::string& title, const std::string& description);

private:
    void setMinLevel(int level);

    int _minLevelCapFrom;
    int _minLevelCapTo;
    static constexpr int MIN_LEVEL_CAP_STEP = 10;
    Delegate<> _launchAfterJoin;
    Ref<InventoryItem> _clanCreationCost;
    int _minLevel;
    ClanIconValueObject _icon;
    ClanTitleValidator _titleCheck;
    bool _isValidInput = false;
    /// The founding on its way, until its answer.
    Ref<CommandClanCreate> _creating;
    std::string _validationResultMessage;
};

/// Edits a flag. For a clan it charges and saves the change; for a clan being founded it only hands the
/// flag back.
class ClanEditIconPopupMediator : public PopupMediator {
public:
    enum class Part { Pattern, Color1, Color2, Symbol, SymbolColor };
    static constexpr Part PARTS[] = {Part::Pattern, Part::Color1, Part::Color2, Part::Symbol,
                                     Part::SymbolColor};

    Signal<> signal_iconUpdated;
    /// With the edited flag, once.
    Signal<const ClanIconValueObject&> signal_complete;

    ClanEditIconPopupMediator(Player& player, const ClanIconValueObject& icon, bool saveToClan);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    const ClanIconValueObject& icon() const { return _icon; }
    bool savesToClan() const { return _saveToClan; }
    /// What saving costs; null when it is free.
    const InventoryItem* cost() const { return _cost; }
    /// Where the part's id stands among those offered, from 1, and how many there are.
    std::pair<int, int> position(Part part) const;

    /// One step through the ids that the part may take, either way round.
    void action_step(Part part, int step);
    void action_apply();

private:
    template <class Icon>
    static auto& field(Icon& icon, Part part);
    static const std::vector<int>& idsOf(Part part);

    ClanIconValueObject _icon;
    bool _saveToClan;
    Ref<InventoryItem> _cost;
    /// The purchase on its way, which a second tap does not send again.
    Ref<RPCCommandBase> _purchase;
};

class ClanEditIconPopupClip;
/// The flag editor's window.
Ref<ClanEditIconPopupClip> create_dialog_clan_edit_icon();

} // namespace velmora
