#pragma once

#include "battle/core/recycled.h"

#include <any>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace velmora::battle {

/// One parameter of an effect: a number, a text, a pointer to a battle object, or a copy of a record.
class EffectParam {
public:
    EffectParam() = default;

    template <class T>
        requires(!std::is_same_v<T, EffectParam>)
    EffectParam(const T& value) {
        if constexpr (std::is_arithmetic_v<T>) {
            _value = static_cast<double>(value);
        } else if constexpr (std::is_null_pointer_v<T>) {
            return;
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            _value = std::string(value);
        } else {
            _value = value;
        }
    }

    bool isNone() const { return !_value.has_value(); }

    /// Null unless the parameter is exactly a `T`; numbers are `double` and texts `std::string`.
    template <class T>
    const T* as() const {
        return std::any_cast<T>(&_value);
    }

private:
    std::any _value;
};

/// The parameters of an effect, written `{damage, ticks}`.
///
/// Copies share one list, as do all the effects that one call applies. A battle makes such lists for most of
/// its effects, so they are recycled.
class EffectParams {
public:
    EffectParams() = default;
    EffectParams(std::initializer_list<EffectParam> values);

    void append(EffectParam value);
    std::size_t size() const { return _list ? _list->size() : 0; }
    /// None past the end.
    const EffectParam& operator[](std::size_t index) const;

private:
    RecycledVector<EffectParam>* _list = nullptr;
};

} // namespace velmora::battle
