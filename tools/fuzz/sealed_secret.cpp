// Feeds the reader of a sealed secret, as the stores on the disk keep the account's key, which anyone with
// the files can alter. It must open only what this user's key sealed, and what it seals it must open
// unchanged.

#include "platform/stores.h"
#include "support/base/temp_dir.h"

#include <cstdlib>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const test::TempDir folder;
    static SecretStore store{Directory(folder.path())};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (store.reveal(text) && !SecretStore::isProtected(text))
        std::abort();
    if (store.reveal(store.protect(text)) != text)
        std::abort();
    return 0;
}
