/*
 * Turns link pages from the rule "communityLinks" and from letters into lists of links, kept by
 * page. Both sources go through parsePages, which picks one alternative per key by language and
 * hands its records to addLink, where the address gets its substitutions and repeats are dropped.
 * Readers then ask getAvailable or getLinks by page pointer and pass a chosen link to
 * navigateToLink. The config must be loaded before init or any add call, since the rules and the
 * player's locale are read from it on the spot.
 */
#include "features/community/model/community.h"

#include "base/interned.h"
#include "base/json.h"
#include "base/strings.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/config/locale.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "platform/application.h"

namespace velmora {

namespace {

constexpr std::string_view DEFAULT_LANGUAGE = "default";

// The first alternative that names the locale; else the last that names "default"; else none.
Json pickAlternative(const Json& alternatives, const std::string& locale) {
    Json candidate;
    for (const Json& alternative : alternatives.items())
        for (const Json& language : alternative["lang"].items()) {
            if (language.asString() == locale)
                return alternative;
            if (language.asString() == DEFAULT_LANGUAGE)
                candidate = alternative;
        }
    // With no match this is still the default-built value, which parsePages tells apart by its
    // isObject check.
    return candidate;
}

} // namespace

const CommunityPage* CommunityPage::valueOf(std::string_view alias) {
    return interned<CommunityPage>(alias);
}

// These pointers are filled during dynamic initialisation, so a static initialiser in another
// source file may still see them null.
const CommunityPage* const CommunityPage::HERO_GUIDE_PAGE = valueOf("heroGuidePageId");
const CommunityPage* const CommunityPage::ARENA_SECRETS_PAGE = valueOf("arenaSecretsPageId");
const CommunityPage* const CommunityPage::KELVARIS_PAGE = valueOf("kelvarisPageId");
const CommunityPage* const CommunityPage::OUTLAND_SECRETS_PAGE = valueOf("outlandSecretsPageId");
const CommunityPage* const CommunityPage::OUTLAND_PRECEPTOR_PAGE = valueOf("outlandPreceptorPageId");
const CommunityPage* const CommunityPage::SERVER_CHAT_PAGE = valueOf("serverChatPageId");
const CommunityPage* const CommunityPage::DROP_CHANCES_PAGE = valueOf("dropChancesPageId");

Community::Community() = default;

void Community::init(const Json&) {
    const Json rule = core().config->lib().getRule("communityLinks");
    // Without an object here getAvailable refuses every page, yet the links are still stored and
    // getLinks returns them.
    _configured = rule["unlockCondition"].isObject();
    _unlockLevel = rule["unlockCondition"]["amount"].asInt();
    addPages(rule["links"]);
}

bool Community::getAvailable(const CommunityPage* page) const {
    // With an amount of 30, a team at level 29 is refused and one at level 30 is let in.
    return _configured && !getLinks(page).empty() && GameModel::player().teamLevel() >= _unlockLevel;
}

// The browser is handed a plain address: it cannot be asked to post one.
void Community::navigateToLink(const CommunityLink& link, const PopupStashEventParams* source) const {
    Application::instance().openUrl(link.id);
    if (source)
        Stash::click(link.page->alias, *source, Json::object({{"url", link.id}}));
}

std::vector<std::string> Community::addPages(const Json& links) {
    return addPages(links, core().config->locale().localeId());
}

std::vector<std::string> Community::addPages(const Json& links, const std::string& locale) {
    return parsePages(links, "", locale);
}

std::vector<std::string> Community::addMailLink(const Json& links, int letterId) {
    // Letter 7 with the key "forum" gives the page "mail_7_forum", so equal keys in two letters
    // stay separate pages.
    return parsePages(links, concat(MAIL_PREFIX, letterId, "_"), core().config->locale().localeId());
}

const std::vector<CommunityLink>& Community::getLinks(const CommunityPage* page) const {
    // Static, because the function returns a reference that must outlive the call. A reference to
    // a stored list sees later additions, but iterators into it may not survive them.
    static const std::vector<CommunityLink> none;
    const auto found = _links.find(page);
    return found == _links.end() ? none : found->second;
}

std::vector<std::string> Community::parsePages(const Json& links, const std::string& prefix,
                                               const std::string& locale) {
    std::vector<std::string> names;
    if (!links.isObject())
        return names;
    for (const std::string& key : links.keys()) {
        // Recorded before the language is chosen, so the caller also gets names whose page ends up
        // with no link.
        names.push_back(prefix + key);
        const Json alternative = pickAlternative(links[key], locale);
        if (!alternative.isObject())
            continue;
        const CommunityPage* page = CommunityPage::valueOf(names.back());
        // An alternative either carries a list of records or is itself the single record.
        if (alternative["links"].hasValue())
            for (const Json& record : alternative["links"].items())
                addLink(page, record);
        else
            addLink(page, alternative);
    }
    return names;
}

void Community::addLink(const CommunityPage* page, const Json& record) {
    CommunityLink link{page, replaced(record["link"].asString()), ImageData::data(record["icon"]),
                       record["title"].asString()};
    std::vector<CommunityLink>& links = _links[page];
    // Addresses are compared after substitution, so two records that differ only before it count
    // as one. The first keeps its icon and title.
    for (const CommunityLink& known : links)
        if (known.id == link.id)
            return;
    links.push_back(std::move(link));
}

// Each key is replaced once, at its first occurrence, as the text it is.
std::string Community::replaced(std::string address) const {
    const Json rule = core().config->lib().getRule("linkReplace");
    if (!rule.isObject())
        return address;
    // Keys work in turn on the result so far, so a later key can match text that an earlier one
    // put in. An empty key would be found at position 0 and insert its value in front, hence the
    // check.
    for (const std::string& key : rule.keys())
        if (const size_t at = address.find(key); !key.empty() && at != std::string::npos)
            address.replace(at, key.size(), rule[key].asString());
    return address;
}

} // namespace velmora
