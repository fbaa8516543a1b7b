// Feeds the building of the typed storages from the static data, as the model reads it once the login has
// brought its split files: the input, a JSON object, is laid over the sample content's static data, so that
// a few bytes can change one row of one table. The storages must be built, or refused with `LibParseError`.

#include "game/data/data_storage.h"
#include "game/data/description.h"
#include "sandbox/content.h"
#include "support/environment.h"
#include "support/paths.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Json sample = [] {
        isolateProcess();
        resetProcess();
        return sandbox::Content(contentDir()).lib();
    }();
    const Json changes = jsonOf(textOf(data, size));
    if (!changes.isObject())
        return 0;
    Json lib = sample.clone();
    lib.mergeDeep(changes);
    resetGlobals();
    try {
        DataStorage::build(lib);
        DataStorage::applyLocale();
    } catch (const LibParseError&) {
    }
    return 0;
}
