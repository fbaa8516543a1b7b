#pragma once

#include "game/data/description.h"
#include "game/tutorial/nodes.h"

#include <optional>

namespace velmora {

class ConsumableDescription;
class GearItemDescription;
class MissionDescription;
class PlayableDescription;
class QuestDescription;
class RaidStageDesc;
class SkillDescription;
class UnitDescription;

/// What a tutorial step is about: any description (this hero, that mission), a raid's stage, a node, or
/// nothing.
struct TutorialKey {
    TutorialKey() = default;
    TutorialKey(const TutorialSubject* subject) : subject(subject) {}
    TutorialKey(TutorialNode subject) : node(subject) {}

    explicit operator bool() const { return subject || node; }
    bool operator==(const TutorialKey&) const = default;

    const TutorialSubject* subject = nullptr;
    TutorialNode node;
};

/// The objects that one task names. Until it is given a list, even an empty one, it accepts every key.
class TutorialTarget {
public:
    void setKeys(TutorialKey keyA, TutorialKey keyB = {}, TutorialKey keyC = {}, TutorialKey keyD = {}) {
        setKeysWithVector({keyA, keyB, keyC, keyD});
    }
    void setKeysWithVector(std::vector<TutorialKey> keys);
    bool resolves(const TutorialKey& key) const;

    /// The keys of a class, the last one first.
    template <class T>
    std::vector<const T*> getKeysByClass() const {
        std::vector<const T*> found;
        for (const TutorialKey& key : _validKeys.value_or(std::vector<TutorialKey>()))
            if (const T* match = dynamic_cast<const T*>(key.subject))
                found.insert(found.begin(), match);
        return found;
    }
    /// The last key of a class, or null: `target.get<PlayableDescription>()`.
    template <class T>
    const T* get() const {
        const std::vector<const T*> keys = getKeysByClass<T>();
        return keys.empty() ? nullptr : keys.front();
    }

    const UnitDescription* unit() const;
    const SkillDescription* skill() const;
    const QuestDescription* quest() const;
    const MissionDescription* mission() const;
    const PlayableDescription* playable() const;
    const RaidStageDesc* raidStage() const;
    const GearItemDescription* gear() const;
    const ConsumableDescription* consumable() const;

private:
    std::optional<std::vector<TutorialKey>> _validKeys;
};

/// Turns the configuration of a node in the static data into the key it names. A getter made for a node
/// answers for that node from then on, until another is made for it; a node without one names no key.
class TutorialTargetKeyGetter {
public:
    TutorialTargetKeyGetter() = default;
    explicit TutorialTargetKeyGetter(TutorialNode node);
    TutorialTargetKeyGetter(const TutorialTargetKeyGetter&) = delete;
    TutorialTargetKeyGetter& operator=(const TutorialTargetKeyGetter&) = delete;
    virtual ~TutorialTargetKeyGetter();

    /// The getter made last for the node, else one that never names a key.
    static const TutorialTargetKeyGetter& getGetterByNode(TutorialNode node);

    virtual TutorialKey getTargetByParams(const Json& data) const;

private:
    TutorialNode _node;
};

/// The mission that "missionId" names.
class TutorialTargetMissionKeyGetter : public TutorialTargetKeyGetter {
public:
    using TutorialTargetKeyGetter::TutorialTargetKeyGetter;
    TutorialKey getTargetByParams(const Json& data) const override;
};

/// The hero that "heroId" names.
class TutorialTargetHeroKeyGetter : public TutorialTargetKeyGetter {
public:
    using TutorialTargetKeyGetter::TutorialTargetKeyGetter;
    TutorialKey getTargetByParams(const Json& data) const override;
};

} // namespace velmora
