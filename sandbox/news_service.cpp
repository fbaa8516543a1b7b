/*
 * Answers the news feed's queries from a fixed table of posts compiled into the program. The query
 * is split into fields, its method picks the data, and the result is wrapped with a status.
 * Nothing is stored between queries.
 */
#include "sandbox/news_service.h"

#include "base/codecs.h"
#include "base/strings.h"

#include <map>

namespace velmora::sandbox {
namespace {

// The texts point to literals, so the table can be `constexpr` and owns nothing.
struct Post {
    double ts;
    const char* title;
    const char* text;
};

// Newest first; only the times are compared, so these are plain seconds of the season.
constexpr Post POSTS[] = {
    {1798700400, "The Sunken Archive opens", "Expeditions now reach the drowned library below Stone Hollow."},
    // The sandbox's codes (handlers/promo_codes.cpp), where a player looks for them.
    {1798570800, "Gifts for the holidays",
     "Redeem these under Settings, Redeem a code, each once: heroesfair for the heroes' fair, "
     "eveningpass for an evening's pack, quiznight for a round of the quiz, and dealsweek to bring the "
     "week's deals back."},
    {1798441200, "Balance notes", "Healers of the Star Court mend a little more in long battles."},
    {1798182000, "Tower season", "The Tower's rewards were renewed for the winter season."},
    {1797922800, "The Clan War returns",
     "Name your champions and place their teams before the war's hour: each day your clan meets a rival of "
     "its league."},
    {1797663600, "Welcome, heroes",
     "Thank you for playing Velmora! Codes for gifts are posted here now and then; the first is "
     "welcome2027."},
};

/// The values as text: the answer names some of them, and JSON holds nothing else.
std::map<std::string, std::string> fieldsOf(std::string_view query) {
    std::map<std::string, std::string> fields = formFields(query);
    for (auto& [name, value] : fields)
        value = encodeUtf8(decodeUtf8(value));
    return fields;
}

} // namespace

Json NewsService::answer(std::string_view query) {
    // Not const, since `operator[]` adds an empty string for a field that the query lacks. A query
    // without a method thus ends in the error answer.
    std::map<std::string, std::string> fields = fieldsOf(query);
    // A missing and an empty language both become "en". The language is echoed in the answer, but
    // the posts are the same for each.
    const std::string language = fields["language"].empty() ? "en" : fields["language"];
    Json data;
    if (fields["method"] == "getLastPostTs") {
        // Relies on the table's order: a new post must go to the front, or this time stays behind
        // and the feed's newest post is not announced.
        data = Json::object({{"ts", POSTS[0].ts}});
    } else if (fields["method"] == "getLastPosts") {
        data = Json::array();
        for (const Post& post : POSTS)
            data.push(Json::object({{"ts", post.ts}, {"title", post.title}, {"text", post.text}}));
    } else {
        return Json::object({{"status", "error"}, {"message", "unknown method " + fields["method"]}});
    }
    return Json::object({{"status", "success"}, {"language", language}, {"data", data}});
}

} // namespace velmora::sandbox
