#pragma once

#include "game/core/core_manager.h"

#include <map>
#include <string>

namespace velmora {

class Json;
class PlayerTowerData;

/// The id of a gold buff. There is one instance for each text, so instances compare by address.
class TowerGoldBuffId {
public:
    static const TowerGoldBuffId* valueOf(const std::string& text);

    const std::string alias;

private:
    explicit TowerGoldBuffId(std::string text) : alias(std::move(text)) {}
};

/// The kind of a gold buff; nothing in the client tells them apart.
class TowerGoldBuffType {
public:
    static const TowerGoldBuffType* valueOf(const std::string& text);

    const std::string alias;

private:
    explicit TowerGoldBuffType(std::string text) : alias(std::move(text)) {}
};

struct TowerGoldBuffData {
    const TowerGoldBuffId* id = nullptr;
    int typeCount = 0;
    const TowerGoldBuffType* type = nullptr;
    int buffId = 0;
};

/// The tower values of the static data that the model and the windows compare against.
class TowerLib {
public:
    void init(const Json& libData);

    const std::map<const TowerGoldBuffId*, TowerGoldBuffData>& goldBuffs() const { return _goldBuffs; }
    int goldBuffMinLevel = 0;
    /// From this team level on the full skip is offered.
    int minRaidLevel = 0;
    /// The crowns that the completion panel compares with.
    int completeForRaid = 0;

private:
    std::map<const TowerGoldBuffId*, TowerGoldBuffData> _goldBuffs;
};

class ITowerManager {
public:
    virtual ~ITowerManager() = default;
    virtual PlayerTowerData& model() const = 0;
    virtual const TowerLib& lib() const = 0;
};

/// `core().tower`. With the static data it registers "towerUpdate", through which any answer may bring the
/// day's buff effects up to date.
class TowerManager : public CoreManager, public ITowerManager {
public:
    PlayerTowerData& model() const override;
    const TowerLib& lib() const override { return _lib; }

protected:
    void init(const Json& libData) override;

private:
    TowerLib _lib;
    /// Owns the "towerUpdate" executor, which the command manager holds only weakly.
    Ref<Object> _updateExecutor;
};

} // namespace velmora
