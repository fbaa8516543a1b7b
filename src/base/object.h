#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

namespace velmora {

class Object;
template <class T>
class Ref;

namespace detail {

/// Outlives its object, so that weak holders can tell that the object has gone.
struct Lifeline {
    Object* object;
    int holders;
};

Lifeline* holdLifeline(const Object* object);
void dropLifeline(Lifeline* lifeline) noexcept;
void retain(const Object* object) noexcept;
void release(const Object* object) noexcept;
void finishConstruction(Object& object);

/// The counted object behind a pointer, which may be a pointer to one of its interfaces.
template <class T>
const Object* objectOf(T* pointer) {
    if constexpr (std::is_base_of_v<Object, T>)
        return pointer;
    else
        return pointer ? &dynamic_cast<const Object&>(*pointer) : nullptr;
}

} // namespace detail

/// The counted base of models, commands, display objects, mediators and popups.
///
/// An object whose last `Ref` goes is freed at the end of the turn, so raw pointers in parameters and locals
/// are always safe. An object may also be a plain member or a local: it can then own listeners and be held
/// weakly, but no `Ref` to it may outlive it.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Ends the object's activity. It may be called twice and does not destroy.
    virtual void dispose() {}

    /// The class's name without its namespace, for logs and statistics.
    std::string typeName() const;

    /// Frees the objects that nobody holds any more. The scheduler calls it between turns.
    static void freeUnreferenced();

    /// How many objects from `make` are alive, by type. Empty in optimised builds.
    static std::map<std::string, int> liveObjects();

protected:
    Object() = default;

    /// The second step of `make`, in which virtual calls reach the overrides.
    virtual void construct() {}

private:
    friend detail::Lifeline* detail::holdLifeline(const Object*);
    friend void detail::retain(const Object*) noexcept;
    friend void detail::release(const Object*) noexcept;
    friend void detail::finishConstruction(Object&);
    friend class WeakLink;

    mutable int _references = 1;
    mutable bool _awaitsFreeing = false;
    mutable detail::Lifeline* _lifeline = nullptr;
    int* _liveCount = nullptr;
};

/// An owning pointer to an `Object` or to one of its interfaces. `T` may be forward-declared.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U* pointer) : _pointer(pointer), _object(detail::objectOf(pointer)) {
        detail::retain(_object);
    }
    Ref(const Ref& other) : _pointer(other._pointer), _object(other._object) { detail::retain(_object); }
    Ref(Ref&& other) noexcept : _pointer(other._pointer), _object(other._object) {
        other._pointer = nullptr;
        other._object = nullptr;
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _pointer(other._pointer), _object(other._object) {
        detail::retain(_object);
    }
    ~Ref() { detail::release(_object); }

    Ref& operator=(Ref other) noexcept {
        const Object* previous = _object;
        _pointer = other._pointer;
        _object = other._object;
        other._object = previous;
        return *this;
    }

    T* get() const { return _pointer; }
    T* operator->() const { return _pointer; }
    T& operator*() const { return *_pointer; }
    operator T*() const { return _pointer; }
    void reset() { *this = nullptr; }

private:
    template <class>
    friend class Ref;
    template <class>
    friend class WeakRef;

    T* _pointer = nullptr;
    const Object* _object = nullptr;
};

/// The untyped part of a weak pointer.
class WeakLink {
public:
    WeakLink() = default;
    explicit WeakLink(const Object* object) : _lifeline(detail::holdLifeline(object)) {}
    WeakLink(const WeakLink& other) noexcept;
    WeakLink& operator=(const WeakLink& other) noexcept;
    ~WeakLink() { detail::dropLifeline(_lifeline); }

    bool isSet() const { return _lifeline; }
    /// False from the moment that the last `Ref` goes, although the memory lasts to the end of the turn.
    bool isAlive() const { return _lifeline && _lifeline->object && _lifeline->object->_references > 0; }
    bool isFreed() const { return _lifeline && !_lifeline->object; }
    bool pointsTo(const Object* object) const { return _lifeline && object && _lifeline->object == object; }
    bool operator==(const WeakLink&) const = default;

private:
    detail::Lifeline* _lifeline = nullptr;
};

/// A pointer back to an owner or a peer, which reads as null once that object has gone.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    WeakRef(U* pointer) : _pointer(pointer), _link(detail::objectOf(pointer)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    WeakRef(const Ref<U>& ref) : _pointer(ref._pointer), _link(ref._object) {}

    T* get() const { return _link.isAlive() ? _pointer : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    void reset() { *this = nullptr; }

private:
    T* _pointer = nullptr;
    WeakLink _link;
};

/// Creates an object and runs its `construct` step.
template <class T, class... Args>
Ref<T> make(Args&&... args) {
    T* object = new T(static_cast<Args&&>(args)...);
    Ref<T> ref(object);
    detail::finishConstruction(*object);
    return ref;
}

/// A checked downcast: null when the object is not a `T`.
template <class T, class U>
T* as(U* object) {
    return dynamic_cast<T*>(object);
}
template <class T, class U>
T* as(const Ref<U>& object) {
    return dynamic_cast<T*>(object.get());
}

} // namespace velmora

template <class T>
struct std::hash<velmora::Ref<T>> {
    size_t operator()(const velmora::Ref<T>& ref) const noexcept { return std::hash<T*>()(ref.get()); }
};
