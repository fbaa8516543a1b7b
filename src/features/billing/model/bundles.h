#pragma once

#include "base/expectant.h"
#include "base/scheduler.h"
#include "game/data/description.h"
#include "game/data/reward.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {

class BundleHeroReward;
class BundleModel;
class BundlesManager;

/// Bundles and offers are told apart by their integer ids.
using BundleId = int;
using OfferId = int;

/// What the static data says of one bundle: what it gives, which window shows it, its texts.
class BundleDescription : public DescriptionBase {
public:
    explicit BundleDescription(const Json& record);

    /// The key under which the bundle manager's library holds it; 0 elsewhere.
    BundleId bundleId = 0;
    RewardData reward;
    /// A fresh copy on every read.
    InventoryItemList rewardList() const { return _rewardList; }
    const std::vector<const BundleHeroReward*>& bundleHeroReward() const { return reward.bundleHeroReward; }
    /// The mission that the bundle is tied to; 0 for none.
    int requirementMissionId = 0;
    int duration = 0;
    int groupId = 0;
    std::string descLocaleKey;
    std::string titleLocaleKey;
    std::optional<std::string> iconClipType;
    std::optional<std::string> iconClip;
    /// "bundle2", "bundle3", "hero" or "skin".
    std::optional<std::string> dialogType;
    std::optional<std::string> dialogClip;
    /// The window's asset file; empty for the default one.
    std::string assetIdent;

private:
    InventoryItemList _rewardList;
};

/// The static bundles and their hero rewards, as the static data storage holds them.
class BundleDescriptionStorage : public DescriptionStorage<BundleDescription> {
public:
    void initBundleReward(const Json& section);
    const BundleHeroReward* getBundleHeroReward(int id) const;

private:
    std::map<int, std::unique_ptr<BundleHeroReward>> _heroRewards;
};

/// The live state of one bundle that the server has announced.
class BundleModel : public Object {
public:
    Signal<BundleModel&> update;

    BundleModel(BundleId id, const BundleDescription* desc) : _id(id), _desc(desc) {}

    BundleId id() const { return _id; }
    /// Null when the static data lacks the bundle.
    const BundleDescription* desc() const { return _desc; }
    /// Server seconds; 0 for a bundle without end.
    int64_t endTime() const { return _endTime; }
    int bought() const { return _bought; }
    OfferId offerId() const { return _offerId; }
    int secondsLeft() const;
    bool available() const;

    /// Tells whether the end, the bought count or the availability changed.
    bool setup(int64_t endTime, int bought, bool available, OfferId offerId);
    void deactivate();
    std::string toString() const;

private:
    BundleId _id;
    const BundleDescription* _desc;
    int64_t _endTime = 0;
    int _bought = 0;
    bool _available = false;
    OfferId _offerId = 0;
};

/// The bundles of one offer, in the order in which they joined it. Rebuilt after every server update; a
/// list taken from an older group tells so by `isValid`.
class BundleGroup : public Object {
public:
    std::vector<Ref<BundleModel>> bundles;
    int selected = 0;
    /// Counts the changes, so that a list taken earlier can tell whether it is still the group's.
    int version = 0;
};

/// A walk over one offer's group, taken at one moment.
struct BundleGroupList {
    std::vector<Ref<BundleModel>> bundles;
    WeakRef<BundleGroup> group;
    int version = 0;

    bool isValid() const;
};

/// Every bundle that the server has announced, grouped by the offer that carries it.
class BundlesModel : public Object {
public:
    /// The manager's one change notice.
    Signal<> update;

    BundlesModel();

    IExpectant ready() const { return _ready; }
    BundleModel* byId(BundleId id) const;
    /// First-receipt order.
    const std::vector<Ref<BundleModel>>& all() const { return _order; }
    std::vector<BundleModel*> active() const;
    /// The whole group of the offer, available or not; empty without one.
    BundleGroupList activeByOffer(OfferId offerId) const;
    /// The remembered bundle while it is available, else the first available one, which is remembered then.
    BundleModel* getLastActive();
    /// The offer's selected bundle, or null.
    BundleModel* getLastByOffer(OfferId offerId) const;

private:
    friend class BundlesManager;
    friend class BundlesService;

    BundleModel& getOrInit(BundleId id, const BundleDescription* desc);
    /// A full list's bundles first, in its order, as a fresh login receives them; those that it lacks after
    /// them, as they were. False when the order stays.
    bool putFirst(const std::vector<BundleModel*>& listed);
    void addOffer(BundleModel& bundle);
    void resetOffers();
    void setActiveBundle(OfferId offerId, int index);
    void setReady() { _ready.setReady(); }
    void reset();

    std::map<BundleId, Ref<BundleModel>> _held;
    std::vector<Ref<BundleModel>> _order;
    std::map<OfferId, Ref<BundleGroup>> _groups;
    std::optional<BundleId> _lastActive;
    Expectant _ready;
};

/// The bundles of the static data, by the key they stand under.
class BundlesLib : public Object {
public:
    void init(const Json& section);
    const BundleDescription* get(BundleId id) const;

private:
    std::map<BundleId, std::unique_ptr<BundleDescription>> _bundles;
};

/// The one writer of a selection besides the server's updates.
class BundlesService : public Object {
public:
    explicit BundlesService(BundlesModel& model) : _model(&model) {}

    void switchToBundle(OfferId offerId, int index) { _model->setActiveBundle(offerId, index); }

private:
    WeakRef<BundlesModel> _model;
};

namespace BundlesUtils {
/// The description's display list, with a hero's fragments in place of each hero reward that the purchase
/// would pay as them: a hero owned already, or a star that is not his next one.
InventoryItemList getRewardList(const BundleDescription& desc);
/// Gems, then heroes, then other pseudo resources, then the rest.
bool sortReward(const Ref<InventoryItem>& a, const Ref<InventoryItem>& b);
/// The name on the bundle's side-bar button: its own short name ("LIB_BUNDLE_<id>_ICON", as an offer's icon
/// has), so that two packs on sale at once can be told apart, or the word for any pack.
std::string sideBarLabel(const BundleDescription& desc);
} // namespace BundlesUtils

/// `core().billing->bundle()`: joins the static bundles with what the server says of them, and announces
/// when the nearest one ends.
class BundlesManager : public Object {
public:
    static constexpr int DELAY_LIMIT = 3600;

    BundlesManager();

    BundlesLib& lib() const { return *_lib; }
    BundlesModel& model() const { return *_model; }
    BundlesService& service() const { return *_service; }

    void init(const Json& libData);
    /// The end timer: re-arms for the nearest end and fires the model's notice.
    void update();
    /// A "billingGetAll" answer, whose list is the whole of what the server sells, or a "bundleUpdate".
    void applyUpdate(const Json& data, bool fullList);

private:
    void onTimer();

    Ref<BundlesLib> _lib;
    Ref<BundlesModel> _model;
    Ref<BundlesService> _service;
    Timer _timer;
    bool _capped = false;
};

} // namespace velmora
