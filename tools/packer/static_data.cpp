/*
 * Reads the JSON data files and KEY = text files of the content and merges each kind into one
 * object. JSON takes two passes: readRecords first gathers the records of the whole folder, then
 * readDataFile expands each file's rules with those records in scope. RuleExpander walks the
 * parsed value recursively and passes scopes down as a chain of pointers. mergeInto joins the
 * results in the sorted order of the files, so the first definition of a name stays and a later,
 * different one is reported.
 */
#include "packer/static_data.h"

#include "base/strings.h"
#include "packer/expression.h"

#include <map>

namespace velmora::packer {
namespace {

// The parser does not say where it failed. Closing what is open at the end of each line, and parsing that
// much, finds the first line that cannot be part of any JSON text.
int firstBadLine(std::string_view text) {
    // Holds the brackets still to be closed, innermost first: after {"a": [ it is ]}.
    std::string closers;
    bool inString = false;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString && c != '\n') {
            // Skips the character after a backslash, so that an escaped quote does not end the
            // string.
            i += c == '\\';
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            closers.insert(0, 1, c == '{' ? '}' : ']');
        } else if (c == '}' || c == ']') {
            closers.erase(0, 1);
        } else if (c == '\n') {
            // A line may end in the middle of a list or member, so a last comma is dropped and a
            // last colon gets a 0 as its value. Thus {"a": 1, is tried as {"a": 1} and {"a": as
            // {"a":0}. A string still open at the line break fails here.
            std::string head = trim(text.substr(0, i));
            if (head.ends_with(','))
                head.pop_back();
            try {
                if (!head.empty())
                    Json::parse(head + (head.ends_with(':') ? "0" : "") + closers);
            } catch (const JsonError&) {
                break;
            }
            ++line;
        }
    }
    // If no line failed on its own, the mistake is at the end and this is the last line.
    return line;
}

/// Expands the rules of one data file.
class RuleExpander {
public:
    RuleExpander(const Path& file, std::string_view text) : _file(file), _text(text) {}

    Json expand(const Json& value, const Scope& scope) const {
        if (value.isString())
            return expandText(value.asString(), scope);
        if (value.isArray())
            return expandList(value, scope);
        return value.isObject() ? expandObject(value, scope) : value;
    }

private:
    Json expandText(const std::string& text, const Scope& scope) const {
        try {
            // Text after an equals sign is an expression and may give a value of any type, while
            // other text has its placeholders filled in. The clone keeps later merging from
            // changing the value in the scope, such as a shared record.
            return text.starts_with('=') ? evaluate(text.substr(1), scope).clone() : interpolate(text, scope);
        } catch (const ExpressionError& error) {
            throw SourceError(Location::at(_file, _text, _text.find(text)), error.what());
        }
    }

    // An element with $for is replaced by its results, so one element may become several or none.
    Json expandList(const Json& list, const Scope& scope) const {
        Json result = Json::array();
        for (const Json& element : list.items()) {
            if (!element.has("$for"))
                result.push(expand(element, scope));
            else
                repeat(element, scope,
                       [&](const Scope& step) { result.push(expand(element["$each"], step)); });
        }
        return result;
    }

    // An object with $for is a rule as a whole and returns early. Otherwise its members are
    // expanded one by one, with the $let values in scope.
    Json expandObject(const Json& object, const Scope& scope) const {
        Json result = Json::object();
        if (object.has("$for")) {
            repeat(object, scope, [&](const Scope& step) {
                Json each = expand(object["$each"], step);
                Json item = step.find(object["$for"].asString());
                // The key is $key if given, else the id of the result when the item is an object,
                // else the item itself. Looping over "a" and "b" thus fills members a and b. A
                // result without a key is merged into the object instead.
                Json key = object.has("$key") ? expand(object["$key"], step)
                           : item.isObject()  ? each["id"]
                                              : item;
                key.hasValue() ? result.set(key.asString(), each) : result.mergeDeep(each);
            });
            return result;
        }
        // $let is expanded in the outer scope, so its entries cannot refer to one another.
        Scope inner{expand(object["$let"], scope), &scope};
        for (const auto& [key, value] : object.members()) {
            // A key starting with ${ is a placeholder to fill in, not a directive. Other $ keys
            // holding an object merge its contents into this one, so a rule can stand beside plain
            // members.
            if (!key.starts_with('$') || key.starts_with("${"))
                result.set(expandText(key, inner).asString(), expand(value, inner));
            else if (key != "$let" && value.isObject())
                result.mergeDeep(expand(value, inner));
            else if (key != "$let")
                // Such a key would be dropped unread, and what it meant to say would go unsaid.
                throw SourceError(Location::at(_file, _text, _text.find(concat('"', key, '"'))),
                                  concat('"', key, "\" is read only in a rule, which needs \"$for\""));
        }
        return result;
    }

    // Calls step once for each item that passes $if. The scopes live on this stack frame, so step
    // must not keep a reference to them.
    void repeat(const Json& rule, const Scope& scope, const std::function<void(const Scope&)>& step) const {
        std::string name = rule["$for"].asString();
        if (!rule.has("$each") || !(rule.has("$in") || rule.has("$to")))
            throw SourceError(Location::at(_file, _text, _text.find("$for")),
                              concat("the rule over '", name, "' needs \"$each\", and \"$in\" or \"$to\""));
        std::vector<Json> items = expand(rule["$in"], scope).items();
        // Both ends count and $from defaults to 1: a $to of 3 adds 1, 2 and 3, and a $to of 0 adds
        // nothing. Numbers follow the items of $in if both are given.
        if (rule.has("$to"))
            for (int n = expand(rule["$from"], scope).asInt(1); n <= expand(rule["$to"], scope).asInt(); ++n)
                items.emplace_back(n);
        for (size_t index = 0; index < items.size(); ++index) {
            // The order matters: $let can use the item and its index, which starts at 0, and $if
            // can use what $let defines.
            Scope own{Json::object({{name, items[index]}, {name + "_index", index}}), &scope};
            Scope inner{expand(rule["$let"], own), &own};
            if (expand(rule["$if"], inner).asBool(!rule.has("$if")))
                step(inner);
        }
    }

    // Both refer to the caller's data, which must outlive the expander.
    const Path& _file;
    std::string_view _text;
};

// The target is passed by value, yet changes reach the caller because copies of a Json share their
// content. Lists [1] and [2] become [1, 2]. Equal plain values pass silently, while 1 followed by
// 2 stays 1 and is reported.
void mergeInto(Json target, const Json& source, const Path& file, const std::string& path) {
    for (const auto& [key, value] : source.members()) {
        Json present = target[key];
        if (present.isObject() && value.isObject()) {
            mergeInto(present, value, file, concat(path, key, '.'));
        } else if (present.isArray() && value.isArray()) {
            for (const Json& element : value.items())
                present.push(element);
        } else if (present.isAbsent()) {
            target.set(key, value);
        } else if (present != value) {
            std::string text = readFile(file);
            reportDuplicate(Location::at(file, text, text.find(concat('"', key, '"'))), path + key,
                            {"an earlier data file"});
        }
    }
}

constexpr std::string_view RECORDS = "$records";

Json parseFile(const Path& file, std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const JsonError& error) {
        throw SourceError({file, firstBadLine(text)}, error.what());
    }
}

} // namespace

Json readRecords(const Path& folder) {
    Json records = Json::object();
    for (const Path& file : filesBelow(folder, ".json")) {
        std::string text = readFile(file);
        // The scope is empty here, so rules inside $records cannot look up other records.
        mergeInto(records, RuleExpander(file, text).expand(parseFile(file, text)[RECORDS], {}), file,
                  "records.");
    }
    return records;
}

Json readDataFile(const Path& file, const Json& records) {
    std::string text = readFile(file);
    Json data = parseFile(file, text);
    // This must come before expanding, or the $records object would be merged into the data like
    // any other $ key.
    data.remove(RECORDS);
    return RuleExpander(file, text).expand(data, {Json::object({{"records", records}})});
}

Json readStaticData(const Path& folder) {
    // Reading the records of the whole folder first lets a rule use those of a file that sorts
    // later.
    const Json records = readRecords(folder);
    Json data = Json::object();
    for (const Path& file : filesBelow(folder, ".json"))
        mergeInto(data, readDataFile(file, records), file, "");
    return data;
}

Json readTexts(const std::vector<Path>& files) {
    Json texts = Json::object();
    std::map<std::string, Location> origins;
    for (const Path& file : files) {
        Location where{file};
        for (const std::string& rawLine : split(readFile(file), "\n")) {
            ++where.line;
            std::string line = trim(rawLine);
            if (line.empty() || line.starts_with('#'))
                continue;
            // The first equals sign divides the line, so A = b=c gives the text b=c.
            size_t equals = line.find('=');
            std::string key = trim(line.substr(0, equals));
            if (equals == line.npos || key.empty() || key.find(' ') != key.npos)
                throw SourceError(where, "expected KEY = text");
            // Trimming comes before the replacements, so \s can put a space at either end of a
            // text.
            std::string text = replaceAll(replaceAll(trim(line.substr(equals + 1)), "\\n", "\n"), "\\s", " ");
            // emplace leaves an existing entry alone, so the first text stays and origin names its
            // line.
            if (auto [origin, isNew] = origins.emplace(key, where); isNew)
                texts.set(key, text);
            else
                reportDuplicate(where, key, origin->second);
        }
    }
    return texts;
}

} // namespace velmora::packer
