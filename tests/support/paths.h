// Where the tests find the sources, the built program and the shipped data.
#pragma once

#include <filesystem>

namespace dipole::testing {

std::filesystem::path SourceDir();
std::filesystem::path DataDir();     // the shipped data/ folder
std::filesystem::path FixtureDir();  // tests/fixtures
std::filesystem::path Executable();  // the built dipole
std::filesystem::path GaussTool();   // the built rule generator
// A fresh empty directory under the build tree (build/test-tmp/<pid>/<n>); all of them are
// removed when the test program ends normally.
std::filesystem::path FreshTempDir();

}  // namespace dipole::testing
