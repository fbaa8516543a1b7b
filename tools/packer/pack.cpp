/*
 * Turns a content folder into two trees below the output folder: app, and static with an index of
 * digests and sizes. Layout sources are read and joined into assets and pictures, these are built
 * on several threads, and the results are then written one after another. Packing the layouts
 * comes before the static data is dumped, because it fills that data's asset section. The index is
 * written after the last served file, and the final sweep deletes what the run did not write.
 */
#include "packer/pack.h"

#include "base/codecs.h"
#include "base/collections.h"
#include "base/strings.h"
#include "display/bitmap.h"
#include "packer/asset_builder.h"
#include "packer/expression.h"
#include "packer/parallel.h"
#include "packer/static_data.h"

#include <set>

namespace velmora::packer {
namespace {

constexpr const char* COMMON_ASSET = "dialog_basic";
constexpr const char* SERVED_ASSETS = "assets/me/gui/";
// A path below the output folder, whereas SERVED_ASSETS starts a key that serve puts below
// static/.
constexpr const char* PACKAGED_ASSETS = "app/assets/me/internal/gui/";

/// An asset's clip file and the descriptions of its fonts.
struct BuiltAsset {
    Bytes clips;
    std::vector<Bytes> fonts;
};

/// One run of the packer.
class Packer {
public:
    Packer(const Path& content, const Path& output, const Path& cacheFolder)
        : _content(content), _output(output), _cache(cacheFolder), _context{_cache} {}

    void run() {
        Json data = readStaticData(_content / "data");
        packLayouts(data.objectAt("asset"));
        // Goes through write rather than serve, so the index does not list it.
        write("static/asset_lib.json", data["asset"].dump());
        serve("lib.json.gz", gzip(data.dump()));
        packTexts();
        packPages();
        write("static/index.json.gz", gzip(_index.dump()));
        removeStaleFiles();
    }

private:
    void packLayouts(Json section) {
        std::vector<Path> files = filesBelow(_content / "art", ".xml");
        for (const Path& file : filesBelow(_content / "clips", ".xml"))
            files.push_back(file);

        std::map<std::string, AssetSource> assets;
        std::vector<Element> pictures;
        for (Element& element : readLayoutSources(files, readRecords(_content / "data"))) {
            if (element.tag == "asset")
                join(assets[element.required("file")].element, std::move(element));
            else if (element.tag == "picture")
                pictures.push_back(std::move(element));
            else if (element.tag == "defs")
                _context.sharedDefs += element.toXml();
            else
                element.fail("belongs inside an <asset>");
        }
        // Waits until every source is read, as a later file may still add children to an asset.
        for (auto& [name, asset] : assets)
            asset.indexClips();
        // Set before the first build, like the shared definitions, because builds on several
        // threads read the context.
        _context.common = findValue(assets, COMMON_ASSET);

        std::vector<const std::pair<const std::string, AssetSource>*> sources;
        for (const auto& named : assets)
            sources.push_back(&named);
        const std::vector<BuiltAsset> built =
            eachBuilt(sources, [&](const auto* named) { return build(named->second); });
        // Only the building is spread over threads: packAsset changes _index and _written, which
        // have no lock.
        for (size_t i = 0; i < sources.size(); ++i)
            packAsset(sources[i]->first, sources[i]->second, built[i], section);

        const std::vector<Bytes> drawn = eachBuilt(pictures, [&](const Element& picture) {
            Bytes bytes = buildPicture(picture, picture.number("scale", 1), _context);
            // The cache key is the digest of the PNG bytes, so an unchanged drawing is not encoded
            // again and a changed one gets a new key.
            if (picture.required("file").ends_with(".jpg"))
                return _context.cache.get("jpeg" + md5Hex(bytes), [&] { return toJpeg(bytes); });
            return bytes;
        });
        for (size_t i = 0; i < pictures.size(); ++i) {
            std::string file = pictures[i].required("file");
            // A packaged picture goes to app alone, unlike a packaged asset, which is served as
            // well.
            pictures[i].flag("packaged") ? write("app/" + file, drawn[i])
                                         : serve(SERVED_ASSETS + file, drawn[i]);
        }
    }

    BuiltAsset build(const AssetSource& asset) const {
        BuiltAsset built{.clips = buildAsset(asset, _context)};
        if (!asset.element.has("folder"))
            for (const Element& font : asset.element.children)
                if (font.tag == "font")
                    built.fonts.push_back(buildFontDescription(font, _context));
        return built;
    }

    static Bytes toJpeg(const Bytes& png) {
        return Bitmap::decode({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()})->toJpeg(93);
    }

    // Any number of source files may add to one asset.
    static void join(Element& whole, Element part) {
        if (whole.tag.empty())
            whole = {.tag = part.tag, .location = part.location};
        whole.attributes.merge(part.attributes);
        std::ranges::move(part.children, std::back_inserter(whole.children));
    }

    void packAsset(const std::string& name, const AssetSource& asset, const BuiltAsset& built, Json section) {
        const Element& element = asset.element;
        std::string file = name + ".rsx";
        // Such an asset is neither served nor entered in the static data, and build makes no font
        // descriptions for it.
        if (element.has("folder"))
            return write(concat("app/", element.get("folder"), '/', file), built.clips);
        auto emit = [&](const std::string& path, const Bytes& bytes) {
            serve(SERVED_ASSETS + path, bytes);
            if (element.flag("packaged"))
                write(PACKAGED_ASSETS + path, bytes);
        };
        emit(file, built.clips);
        // Moves in step with the loop below, which must pick the same font children in the same
        // order as build does.
        auto font = built.fonts.begin();
        for (const Element& child : element.children)
            if (child.tag == "font")
                emit(concat("font/", child.get("name"), ".fnt"), *font++);

        if (!element.has("key"))
            return;
        // An asset named hud with the key main and no section becomes rsx.main, with ident main
        // and asset hud.rsx.
        Json entry = section.objectAt(element.get("section", "rsx")).objectAt(element.get("key"));
        entry.set("ident", element.get("key")).set("asset", file);
        for (const char* flag : {"mandatory", "permanent", "mirrored"})
            if (element.flag(flag))
                entry.set(flag, true);
        if (element.has("priority"))
            entry.set("mobile_priority", element.number("priority"));
    }

    void packTexts() {
        Json packagedTexts = Json::object();
        std::set<Path> languages;
        for (const Path& file : filesBelow(_content / "locale", ".txt"))
            languages.insert(file.parent_path());
        for (const Path& folder : languages) {
            std::string language = folder.filename();
            serve(concat("locale/", language, ".json.gz"),
                  gzip(readTexts(filesBelow(folder, ".txt")).dump()));
            // These texts are grouped by key and then by language, so that one file holds
            // loading.de beside loading.en.
            for (const auto& [key, text] : readTexts(filesBelow(folder, "preloader.txt")).members())
                packagedTexts.objectAt(key).set(language, text);
        }
        Path rules = _content / "packaged_rules.json";
        Json config = Json::object(
            {{"translate", packagedTexts}, {"rule", exists(rules) ? readDataFile(rules) : Json::object()}});
        write("app/preloader/staticConfig.json", config.dump(1));
    }

    // Pages for the web view go out as they are, under their own names.
    void packPages() {
        for (const Path& file : filesBelow(_content / "pages", ""))
            serve(concat("pages/", file.filename().string()), readFile(file));
    }

    void serve(const std::string& key, const Bytes& bytes) {
        std::string digest = md5Hex(bytes);
        // The digest in the path gives changed content a new address, while the key stays the
        // same.
        _index.set(
            key, Json::object({{"md5", digest}, {"path", concat(key, '?', digest)}, {"size", bytes.size()}}));
        write("static/" + key, bytes);
    }

    void write(const std::string& path, const Bytes& bytes) {
        writeFile(_output / path, bytes);
        // Built from _output just as removeStaleFiles builds its paths, since the two are
        // compared.
        _written.insert(_output / path);
    }

    void removeStaleFiles() const {
        // Only these two trees are swept, so the cache that main puts in output/cache is left
        // alone.
        for (const char* folder : {"app", "static"})
            for (const Path& file : filesBelow(_output / folder, ""))
                if (!_written.contains(file))
                    remove(file);
    }

    Path _content;
    Path _output;
    Cache _cache;
    // Members are initialised in the order declared, so this must follow _cache, from which it is
    // made.
    BuildContext _context;
    Json _index = Json::object();
    std::set<Path> _written;
};

} // namespace

void packContent(const Path& content, const Path& output, const Path& cacheFolder) {
    if (!is_directory(content))
        throw std::runtime_error(content.string() + " is not a folder");
    Packer(content, output, cacheFolder).run();
}

} // namespace velmora::packer
