#pragma once

#include <string>

namespace velmora::test {

/// The checkout.
std::string sourceDir();
/// The packed content.
std::string contentDir();
/// Where tests leave their pictures; it exists.
std::string screensDir();

} // namespace velmora::test
