#pragma once

#include <string>

namespace velmora::test {

/// The checkout.
std::string sourceDir();
/// The folder of this preset, which holds the programs.
std::string buildDir();
/// The packed content.
std::string contentDir();
/// Where tests leave their pictures; it exists.
std::string screensDir();

} // namespace velmora::test
