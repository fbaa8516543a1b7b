#pragma once

#include "base/object.h"
#include "base/strings.h"

namespace velmora {

/// Where texts come from. The locale implements it.
class ITranslator {
public:
    virtual ~ITranslator() = default;
    virtual bool has(std::string_view key) const = 0;
    virtual std::string translate(std::string_view key, const std::vector<std::string>& arguments) = 0;
};

/// The short way to the locale's texts. A key without a text comes back as it is.
namespace Translate {

void setTranslator(WeakRef<ITranslator> translator);

ITranslator* translator();
bool has(std::string_view key);
std::string translate(std::string_view key);

/// Fills "%param1%", "%param2%" and so on.
std::string translateArgs(std::string_view key, const std::vector<std::string>& arguments);
template <class... Values>
std::string translateArgs(std::string_view key, const Values&... values) {
    return translateArgs(key, std::vector<std::string>{toText(values)...});
}

/// The argument that the locale's gender triggers take.
inline std::string genderTriggerString(bool male) {
    return male ? "m" : "f";
}

} // namespace Translate
} // namespace velmora
