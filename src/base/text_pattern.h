#pragma once

#include <memory>
#include <string_view>

namespace velmora {

/// A pattern as the static data writes it, "/pattern/flags", where the flag "i" ignores case.
class TextPattern {
public:
    /// A pattern that cannot be read is logged, and finds nothing.
    explicit TextPattern(std::string_view literal);
    ~TextPattern();

    /// Whether it matches anywhere in the UTF-8 text.
    bool finds(std::string_view text) const;

private:
    // The regex library's templates stay in the one file that compiles a pattern.
    struct Compiled;
    std::unique_ptr<const Compiled> _pattern;
};

} // namespace velmora
