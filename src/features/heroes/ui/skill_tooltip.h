#pragma once

#include "clip/gui/gui_elements.h"
#include "features/heroes/model/hero_entry.h"
#include "features/heroes/model/skill_description.h"
#include "game/ui/tooltips/tooltip.h"

namespace velmora {

/// Writes the texts that describe a skill, with the values that it has for its owner. They carry markup.
class SkillTooltipMessageFactory {
public:
    static constexpr uint32_t colorTitle = 0xE4FF4C;
    static constexpr uint32_t colorDesc = 0xEDC29A;
    static constexpr uint32_t colorParam = 0xFFFFFF;
    static constexpr uint32_t colorValue = 0x55DD55;
    static constexpr uint32_t colorBasePA = 0xDD5555;
    static constexpr uint32_t colorBaseMP = 0xAA55DD;

    /// How a placeholder wants its value written.
    struct Format {
        bool asInteger = false;
        bool asPercent = false;
    };

    /// Without an owner, values lack the part that grows with a stat.
    SkillTooltipMessageFactory(UnitEntry* owner, const SkillDescription* skill);
    static SkillTooltipMessageFactory createByStats(int unitId, const battle::BattleStats& stats,
                                                    const SkillDescription* skill);

    static std::string colorTagByAction(std::string_view type);
    /// Three significant digits, or a whole number from 100 on; below 0.1, two.
    static std::string smartRound(double value, int precision = 3, int smallPrecision = 2);

    const SkillDescription* skill() const { return _skill; }
    void setSkill(const SkillDescription* skill) { _skill = skill; }

    std::string title(std::string_view text) const;
    std::string description(int level) const;
    /// Empty for a skill without value lines.
    std::string params(int level) const;
    std::string nextLevel(int level) const;
    /// Empty for a skill without tags.
    std::string tags() const;
    /// What one level adds, without colours.
    std::string upgrade() const;

    /// A value, and in brackets what it depends on.
    std::string getParamText(const SkillActionDescription& action, int level, bool withStatDependency,
                             Format format) const;
    std::string getParamValueText(const SkillActionDescription& action, int level, Format format) const;

private:
    std::string replaceParams(uint32_t defaultColor, std::string text, int level,
                              bool withStatDependency) const;
    std::string actionDetails(const SkillActionDescription& action, int level) const;
    std::string statText(std::string_view keyPrefix, const SkillActionDescription& action) const;

    const SkillDescription* _skill;
    Ref<UnitEntry> _owner;
    std::optional<battle::BattleStats> _stats;
    bool _isTitan = false;
    bool _showDetails;
};

/// The texts of one skill's hint, as of the last `setup`.
class SkillTooltipValueObject : public Object {
public:
    Signal<> signal_update;

    SkillTooltipValueObject(UnitEntry* owner, const SkillDescription* skill) : _factory(owner, skill) {}
    explicit SkillTooltipValueObject(SkillTooltipMessageFactory factory) : _factory(std::move(factory)) {}
    static Ref<SkillTooltipValueObject> createByStats(int unitId, const SkillDescription* skill,
                                                      const battle::BattleStats& stats);

    /// Level 0, a skill that is not open yet, is described as it will be when it opens.
    void setup(int level, bool showNextLevel, bool showName);
    /// `TooltipHelper::setTooltip(icon, texts->tooltip())`; the hint follows later calls of `setup`.
    TooltipVO tooltip();

    // Each is empty where the hint leaves it out.
    const std::string& name() const { return _name; }
    const std::string& description() const { return _description; }
    const std::string& tags() const { return _tags; }
    const std::string& param() const { return _param; }
    const std::string& nextLevel() const { return _nextLevel; }

    std::string getUpgradeMessage() const { return _factory.upgrade(); }

private:
    SkillTooltipMessageFactory _factory;
    std::string _name;
    std::string _description;
    std::string _tags;
    std::string _param;
    std::string _nextLevel;
};

/// A skill's picture in the frame of its tier: `<skill_icon>`.
class SkillIconClip : public GuiClipNestedContainer {
public:
    SkillIconClip();

    Child<GuiClipImage> frame_image{this, "frame_image"};
    Child<GuiClipImage> icon_image{this, "icon_image"};

    void setData(const SkillDescription& skill);
};

} // namespace velmora
