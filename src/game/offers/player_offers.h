#pragma once

#include "base/expectant.h"
#include "game/offers/hooks.h"

#include <functional>
#include <map>

namespace velmora {

class AutoPopupQueueEntry;
class OfferLibItem;
class PlayerSpecialOfferData;
class RPCCommandBase;
struct CommandResultSpecialOfferUpdateData;
class SpecialOfferIconDescription;
class SpecialOfferViewSlotEntry;
template <class Tag>
class InternedKey;
using OfferType = InternedKey<struct OfferTypeTag>;

/// One running offer, made from the server's record of it. The kinds of offers derive from it.
class PlayerSpecialOfferEntry : public Object {
public:
    /// The offer has ended; whatever was made for it goes.
    Signal<> signal_removed;

    explicit PlayerSpecialOfferEntry(const Json& record);

    int id() const { return _id; }
    const OfferType* type() const { return _type; }
    /// Null when the entry started before the library knew the offer.
    const OfferLibItem* libItem() const { return _libItem; }
    /// The asset name of a decoration for bundle buttons; empty without one.
    const std::string& decoration() const { return _decoration; }
    /// Set once the entry's data is complete: at its making, unless its kind waits for more.
    virtual IExpectant ready() const { return _ready; }
    virtual bool isActive() const { return true; }

    /// Fires when the entry's shown state changes; every kind of entry has its own.
    virtual const Signal<>& signal_updated() const;
    /// Drops what `owner` listens to of the entry: its removal and its updates.
    void unsubscribe(const Object* owner) const;

    /// Once, right after the entry joined the list.
    virtual void start(PlayerSpecialOfferData& data);
    /// Once, when the entry leaves the list, before `dispose`.
    virtual void stop(PlayerSpecialOfferData& data) {}
    /// A newer record of the same offer.
    virtual void updateExisting(const Json& record) { update(record); }
    void dispose() override;
    std::string toString() const;

protected:
    virtual void update(const Json& record);

    const Json& offerData() const { return _offerData; }
    const Json& clientData() const { return _clientData; }

private:
    int _id;
    const OfferType* _type;
    std::string _decoration;
    const OfferLibItem* _libItem = nullptr;
    Json _offerData;
    Json _clientData;
    Expectant _ready;
};

/// An offer that counts down to its end time and ends by itself then.
class PlayerSpecialOfferWithTimer : public PlayerSpecialOfferEntry {
public:
    explicit PlayerSpecialOfferWithTimer(const Json& record);
    ~PlayerSpecialOfferWithTimer() override;

    /// Server seconds; 0 for an offer without an end.
    int64_t endTime() const { return _endTime; }
    bool hasEndTime() const { return _endTime != 0; }
    int secondsLeft() const;
    std::string timerString() const;
    std::string timerStringDHorHMS() const;
    /// More than 30 hours, when the short text counts days.
    bool someDaysLeft() const { return secondsLeft() > 108000; }
    std::string timerStringConstrainedShort() const;
    std::string localeTitleKey() const { return clientData()["locale"]["title"].asString(); }

    /// The one-second tick.
    const Signal<>& signal_updated() const override;
    void start(PlayerSpecialOfferData& data) override;
    /// Takes the end alarm back, so that it cannot end a newer entry of the same offer.
    void stop(PlayerSpecialOfferData& data) override;

protected:
    void update(const Json& record) override;
    std::string daysLeftString() const;
    std::string daysLeftStringShort() const;
    std::string hmsLeftString() const;

private:
    void handler_endAlarm();
    void withdrawAlarm();

    int64_t _endTime = 0;
    bool _alarmSet = false;
};

/// Whether the answer that brings offers brought the billing list ("billingGetAll") too, and with it the
/// bundles of the offers that sell them.
enum class BillingList : bool { Apart, Beside };

/// The player's running offers: one entry per offer id, with the icons and decorations that they register.
class PlayerSpecialOfferData : public Object {
public:
    using EntryFactory = std::function<Ref<PlayerSpecialOfferEntry>(const Json&)>;

    /// The set of entries has changed.
    Signal<> signal_updated;
    /// Automatic popups that the entries hand to the popup queue.
    Signal<const Ref<AutoPopupQueueEntry>&> autoPopupStream;
    PlayerSpecialOfferHooks hooks;
    /// The opening costs as the running offers change them.
    Ref<class PlayerSpecialOfferCostReplaceData> costReplace;

    PlayerSpecialOfferData();

    /// A login's "offerGetAll", which comes with the billing list: everything is replaced, and
    /// `signal_updated` does not fire.
    void init(const Json& records);
    /// A fresh "offerGetAll": the entries it lacks go.
    void reset(const Json& records, BillingList billingList = BillingList::Apart);
    /// The "specialOffers" and "endSpecialOffers" that came with a command.
    void onRpc_update(const RPCCommandBase& command);
    void applyUpdates(const CommandResultSpecialOfferUpdateData& updates);

    PlayerSpecialOfferEntry* getSpecialOfferById(int id) const;
    /// The newest entry of the kind.
    PlayerSpecialOfferEntry* getSpecialOffer(const OfferType* type) const;
    template <class T>
    T* getSpecialOffer(const OfferType* type) const {
        return dynamic_cast<T*>(getSpecialOffer(type));
    }
    /// The icons of the running offers, in the order of registration, that pass the filter.
    std::vector<Ref<SpecialOfferIconDescription>>
    getIcons(const std::function<bool(const SpecialOfferIconDescription&)>& filter = {});
    const std::vector<Ref<PlayerSpecialOfferEntry>>& unsafeList() const { return _entries; }

    /// Says which entry a kind of offer makes: `registerType<PlayerSpecialOfferQuiz>("quiz")`. Kinds without
    /// one are ignored.
    template <class Entry>
    void registerType(const std::string& kind) {
        registerType(kind,
                     [](const Json& record) -> Ref<PlayerSpecialOfferEntry> { return make<Entry>(record); });
    }
    void registerType(const std::string& kind, EntryFactory factory);

    // For the entries.
    /// While records are applied: whether the answer that brought them brought the billing list too.
    bool billingListBeside() const { return _billingList == BillingList::Beside; }
    void specialOfferEnded(PlayerSpecialOfferEntry& entry);
    void invalidateBillings();
    void addIcon(const Ref<SpecialOfferIconDescription>& icon);
    void addAutoPopup(const Ref<AutoPopupQueueEntry>& entry);
    void addViewSlotEntry(const Ref<SpecialOfferViewSlotEntry>& entry);

private:
    /// Tells whether an entry was added.
    bool apply(const Json& records, BillingList billingList);
    bool removeOffer(int id);
    void removeAll();

    std::vector<Ref<PlayerSpecialOfferEntry>> _entries;
    std::vector<Ref<SpecialOfferIconDescription>> _icons;
    std::map<const OfferType*, EntryFactory> _types;
    BillingList _billingList = BillingList::Apart;
};

} // namespace velmora
