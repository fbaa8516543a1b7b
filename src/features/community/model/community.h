#pragma once

#include "game/core/core_manager.h"
#include "game/data/image_data.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Json;
class PopupStashEventParams;

/// A page of the game's community outside the app. There is one instance per name, so pages compare by
/// address.
class CommunityPage {
public:
    static const CommunityPage* const HERO_GUIDE_PAGE;
    static const CommunityPage* const ARENA_SECRETS_PAGE;
    static const CommunityPage* const KELVARIS_PAGE;
    static const CommunityPage* const OUTLAND_SECRETS_PAGE;
    static const CommunityPage* const OUTLAND_PRECEPTOR_PAGE;
    static const CommunityPage* const SERVER_CHAT_PAGE;
    /// The chances of every chest and event, under the drop-chances window's text.
    static const CommunityPage* const DROP_CHANCES_PAGE;

    static const CommunityPage* valueOf(std::string_view alias);

    explicit CommunityPage(std::string alias) : alias(std::move(alias)) {}

    const std::string alias;
};

/// One button of a page: where it leads, and how it looks.
struct CommunityLink {
    const CommunityPage* page = nullptr;
    /// The address, with the substitutions of the rule "linkReplace" made.
    std::string id;
    /// Null when the link names no picture.
    ImageDataRef icon;
    /// A translation key.
    std::string title;
};

/// The community pages of the player's language, from the rule "communityLinks" and from letters, and the way
/// out to them.
class Community : public CoreManager {
public:
    static constexpr std::string_view MAIL_PREFIX = "mail_";

    Community();

    /// The page has links, and the player's team level has reached the rule's.
    bool getAvailable(const CommunityPage* page) const;
    /// Opens the address in the browser; with a source, the click is logged under the page's name.
    void navigateToLink(const CommunityLink& link, const PopupStashEventParams* source = nullptr) const;
    /// Takes link pages in the rule's form under their own names; gives back every name, linked or not.
    std::vector<std::string> addPages(const Json& links);
    /// The same, picking the links of another language than the player's.
    std::vector<std::string> addPages(const Json& links, const std::string& locale);
    /// The same for a letter's pages, named "mail_<letter id>_<key>".
    std::vector<std::string> addMailLink(const Json& links, int letterId);
    /// Empty for a page without links.
    const std::vector<CommunityLink>& getLinks(const CommunityPage* page) const;

protected:
    void init(const Json& libData) override;

private:
    std::vector<std::string> parsePages(const Json& links, const std::string& prefix,
                                        const std::string& locale);
    void addLink(const CommunityPage* page, const Json& record);
    std::string replaced(std::string address) const;

    /// Without the rule no page ever opens.
    int _unlockLevel = 0;
    bool _configured = false;
    std::map<const CommunityPage*, std::vector<CommunityLink>> _links;
};

} // namespace velmora
