#pragma once

#include "base/json.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace velmora {

/// The static data holds something that the client cannot work with.
class LibParseError : public std::runtime_error {
public:
    explicit LibParseError(const std::string& message = {}, int errorId = 0)
        : std::runtime_error(message), id(errorId) {}

    static const LibParseError ERROR_NOT_IMPLEMENTED;

    int id;
};

/// The member `key` of `parent`; throws a `LibParseError` that names it when it is missing.
Json requiredSection(const Json& parent, std::string_view key);

/// The entries of a list or an object. Integer keys come first and in numeric order, wherever the
/// document has them, because many tables are addressed by position.
std::vector<JsonMember> tableEntries(const Json& table);
/// The values of `tableEntries`.
std::vector<Json> tableRows(const Json& table);
/// The entries of the table `name` of a section, which must be records under integer keys.
std::vector<JsonMember> numberedEntries(const Json& section, std::string_view name);

/// A record of the static data that a tutorial step can be about: a description, or a raid's stage. The
/// tutorial compares them by identity, since the static data holds one of each.
class TutorialSubject {
public:
    virtual ~TutorialSubject() = default;
};

/// One record of the static data. Descriptions never change and are passed around as `const T*`.
class DescriptionBase : public TutorialSubject {
public:
    DescriptionBase() = default;
    DescriptionBase(const DescriptionBase&) = delete;
    DescriptionBase& operator=(const DescriptionBase&) = delete;

    /// Both texts are empty until the locale has been applied.
    virtual std::string name() const { return _name; }
    virtual std::string descText() const { return _descText; }
    virtual void applyLocale() {}

    /// This description as a `T`, or null when it is of another class.
    template <class T>
    const T* as() const {
        return dynamic_cast<const T*>(this);
    }

    int id = 0;

protected:
    std::string _name;
    std::string _descText;
};

/// What all storages do, whatever they hold; derive from `DescriptionStorage<T>`.
class DescriptionStorageBase {
public:
    virtual ~DescriptionStorageBase() = default;

    /// Hands every row of the section to `parseItem`.
    virtual void init(const Json& data);
    virtual void applyLocale();

    const DescriptionBase* find(int id) const;

protected:
    virtual void parseItem(const Json& item);
    void own(std::unique_ptr<DescriptionBase> description);

private:
    std::vector<std::unique_ptr<DescriptionBase>> _owned;
    std::unordered_map<int, const DescriptionBase*> _byId;
};

/// The descriptions of one table of the static data. A `T` that can be built from its row needs no
/// `parseItem`.
template <class T>
class DescriptionStorage : public DescriptionStorageBase {
public:
    const T* getById(int id) const { return static_cast<const T*>(find(id)); }
    /// Every description, in reading order.
    const std::vector<const T*>& getList() const { return _list; }

    template <class Predicate>
    const T* findIf(Predicate matches) const {
        for (const T* description : _list)
            if (matches(*description))
                return description;
        return nullptr;
    }

    template <class Predicate>
    std::vector<const T*> filter(Predicate matches) const {
        std::vector<const T*> found;
        for (const T* description : _list)
            if (matches(*description))
                found.push_back(description);
        return found;
    }

protected:
    void parseItem(const Json& item) override {
        if constexpr (std::is_constructible_v<T, const Json&>)
            add(std::make_unique<T>(item));
        else
            DescriptionStorageBase::parseItem(item);
    }

    /// A later description with the same id is the one that `getById` finds.
    T& add(std::unique_ptr<T> description) {
        T& added = *description;
        own(std::move(description));
        _list.push_back(&added);
        return added;
    }

    /// For the passes that link descriptions while the static data is being built.
    static T& edit(const T& description) { return const_cast<T&>(description); }

private:
    std::vector<const T*> _list;
};

/// The entry at `index`, the last one past the end, `fallback` for an empty list.
template <class T>
T entryOrLast(const std::vector<T>& list, int index, T fallback = {}) {
    if (list.empty())
        return fallback;
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : list.back();
}

/// The entry at `index`, or null when there is none.
template <class T>
const T* entryAt(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

} // namespace velmora
