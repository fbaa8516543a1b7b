/*
 * Counts the references behind the owning pointers and tells weak pointers when their object has
 * gone. Dropping the last reference only queues an object; a later pass over the queue deletes
 * those that are still unreferenced. Weak pointers watch a small shared record that can outlast
 * the object. Builds with assertions also count the live objects by type.
 */
#include "base/object.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace velmora {
namespace {

// Never destroyed, so that a static's destructor can still let go of an object at exit.
std::vector<const Object*>& unreferenced() {
    static auto* objects = new std::vector<const Object*>;
    return *objects;
}

std::unordered_map<std::type_index, int>& liveCounts() {
    static auto* counts = new std::unordered_map<std::type_index, int>;
    return *counts;
}

std::string readableName(const char* mangled) {
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                std::free);
    std::string name = text ? text.get() : mangled;
    // The search starts at the first angle bracket, so scopes inside template arguments do not
    // count: "a::Box<b::C>" becomes "Box<b::C>".
    size_t scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

} // namespace

namespace detail {

Lifeline* holdLifeline(const Object* object) {
    if (!object)
        return nullptr;
    // The record starts with one holder, the object itself, and the caller is added below. It is
    // therefore deleted only after the object and the last weak holder have both let go.
    if (!object->_lifeline)
        object->_lifeline = new Lifeline{const_cast<Object*>(object), 1};
    ++object->_lifeline->holders;
    return object->_lifeline;
}

void dropLifeline(Lifeline* lifeline) noexcept {
    if (lifeline && --lifeline->holders == 0)
        delete lifeline;
}

void retain(const Object* object) noexcept {
    if (object)
        ++object->_references;
}

void release(const Object* object) noexcept {
    // The count goes down even when the object is already queued. The flag keeps it from being
    // queued, and so deleted, twice.
    if (!object || --object->_references > 0 || object->_awaitsFreeing)
        return;
    object->_awaitsFreeing = true;
    unreferenced().push_back(object);
}

void finishConstruction(Object& object) {
    // An object is born with one reference, so that its constructor can hand out and drop others.
    --object._references;
#ifndef NDEBUG
    // Map entries stay in place as the map grows, so the object can keep this pointer for its
    // destructor. The constructors have finished, so typeid sees the final type.
    object._liveCount = &liveCounts()[typeid(object)];
    ++*object._liveCount;
#endif
    object.construct();
}

} // namespace detail

Object::~Object() {
    if (_liveCount)
        --*_liveCount;
    // Weak holders may still read the record after this, so it is cleared before the object gives
    // up its own hold.
    if (_lifeline)
        _lifeline->object = nullptr;
    detail::dropLifeline(_lifeline);
}

std::string Object::typeName() const {
    return readableName(typeid(*this).name());
}

void Object::freeUnreferenced() {
    // Destructors add to the list while it is walked.
    auto& objects = unreferenced();
    for (size_t i = 0; i < objects.size(); ++i) {
        // The pointer is copied out first, because a destructor that queues more objects can move
        // the list's storage.
        const Object* object = std::exchange(objects[i], nullptr);
        // An object that gained a new reference while queued survives, and its flag is cleared so
        // that its next last release queues it again. One being deleted keeps the flag, so
        // references taken and dropped in its destructor do not requeue it.
        if (object && object->_references == 0)
            delete object;
        else if (object)
            object->_awaitsFreeing = false;
    }
    objects.clear();
}

std::map<std::string, int> Object::liveObjects() {
    std::map<std::string, int> counts;
    for (const auto& [type, count] : liveCounts())
        if (count > 0)
            counts[readableName(type.name())] += count;
    return counts;
}

WeakLink::WeakLink(const WeakLink& other) noexcept : _lifeline(other._lifeline) {
    if (_lifeline)
        ++_lifeline->holders;
}

WeakLink& WeakLink::operator=(const WeakLink& other) noexcept {
    // The swap leaves the old record in the copy, whose destructor drops it; assigning a link to
    // itself therefore changes nothing.
    WeakLink copy(other);
    std::swap(_lifeline, copy._lifeline);
    return *this;
}

} // namespace velmora
