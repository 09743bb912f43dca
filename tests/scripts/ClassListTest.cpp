// Data and scripts reach classes by their dotted names, so a class described for the runtime but
// never registered answers "no such class" at run time. The process entry registers the classes
// with scripts::registerAllClasses(); this test reads every class description in the sources and
// checks that each one resolves afterwards, in a process where nothing else has touched them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "rt/Runtime.h"
#include "scripts/ClassList.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMacro = "RT_DEFINE_CLASS";

struct Described {
    std::string dottedName;
    std::string where;  // file:line
};

// The text of a source file with its line comments blanked out (the line breaks stay, so
// offsets still give line numbers), so that examples in comments are not taken for uses.
std::string codeOf(const fs::path& file) {
    std::ifstream in(file);
    std::string text, line;
    while (std::getline(in, line)) {
        if (auto c = line.find("//"); c != std::string::npos) line.erase(c);
        text += line;
        text += '\n';
    }
    return text;
}

int lineAt(const std::string& text, size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

// Every use of the class macro under dir. A use the pattern cannot read (a name that is not a
// string literal, say) is reported as unreadable rather than silently passed over.
void scan(const fs::path& dir, std::vector<Described>& found,
          std::vector<std::string>& unreadable) {
    static const std::regex use(R"(RT_DEFINE_CLASS\s*\(\s*\w+\s*,\s*"([^"]*)\"\s*,)");
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h"))
            continue;
        std::string code = codeOf(p);
        std::string where = fs::relative(p, dir.parent_path()).string();
        for (size_t at = code.find(kMacro); at != std::string::npos;
             at = code.find(kMacro, at + 1)) {
            // The macro's own definition.
            size_t lineStart = code.rfind('\n', at);
            lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
            if (code.compare(lineStart, 7, "#define") == 0) continue;
            std::smatch m;
            auto from = code.cbegin() + static_cast<std::ptrdiff_t>(at);
            std::string location = where + ":" + std::to_string(lineAt(code, at));
            if (std::regex_search(from, code.cend(), m, use,
                                  std::regex_constants::match_continuous))
                found.push_back({m[1].str(), location});
            else
                unreadable.push_back(location);
        }
    }
}

TEST(ClassList, EveryDescribedClassResolvesByItsDottedName) {
    std::vector<Described> described;
    std::vector<std::string> unreadable;
    scan(fs::path(CLATTER_SOURCE_DIR) / "src", described, unreadable);
    EXPECT_TRUE(unreadable.empty()) << "class macro uses the scan cannot read, first at "
                                    << (unreadable.empty() ? "" : unreadable.front());
    ASSERT_FALSE(described.empty())
        << "no class description found under " << CLATTER_SOURCE_DIR << "/src";

    scripts::registerAllClasses();

    std::map<std::string, std::string> seen;
    for (const auto& d : described) {
        auto [it, fresh] = seen.emplace(d.dottedName, d.where);
        EXPECT_TRUE(fresh) << d.dottedName << " is described twice: " << it->second << " and "
                           << d.where;
        const rt::ClassInfo* cls = rt::resolveClass(d.dottedName);
        EXPECT_NE(cls, nullptr) << d.dottedName << " (" << d.where << ") does not resolve";
        if (cls) {
            EXPECT_EQ(cls->name(), d.dottedName);
        }
    }
}

}  // namespace
