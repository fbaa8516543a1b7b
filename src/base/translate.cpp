/*
 * Forwards text lookups to one translator, held by a weak reference in a global slot that all
 * these functions share. While that reference is empty, has gives false and translating gives back
 * the key.
 */
#include "base/translate.h"

#include "base/global.h"

namespace velmora::Translate {
namespace {

WeakRef<ITranslator>& current() {
    return global<WeakRef<ITranslator>>();
}

} // namespace

void setTranslator(WeakRef<ITranslator> translator) {
    current() = translator;
}

ITranslator* translator() {
    return current();
}

bool has(std::string_view key) {
    return current() && current()->has(key);
}

std::string translate(std::string_view key) {
    return translateArgs(key, std::vector<std::string>());
}

std::string translateArgs(std::string_view key, const std::vector<std::string>& arguments) {
    return current() ? current()->translate(key, arguments) : std::string(key);
}

} // namespace velmora::Translate
