/*
 * Builds the path of a heroine's epilogue and reads the heroine back out of such a name, both from
 * one key, so the two directions stay in step.
 */
#include "game/shell/epilogue_names.h"

#include <cctype>

namespace {

constexpr const char* kEpilogueKey = "kaitui";
constexpr int kHeroines = 4;

}  // namespace

std::string EpilogueScenario(int heroine) {
    return std::string("./scenario/") + kEpilogueKey + std::to_string(heroine) + ".html";
}

int EpilogueHeroine(const std::string& scenario) {
    const std::size_t key = scenario.find(kEpilogueKey);
    if (key == std::string::npos) return 0;
    const std::size_t digit = key + std::char_traits<char>::length(kEpilogueKey);
    if (digit >= scenario.size()) return 0;
    // One digit and no more: "kaitui12" is nobody's.
    if (digit + 1 < scenario.size() && std::isdigit(static_cast<unsigned char>(scenario[digit + 1]))) return 0;
    // A character that is no digit falls outside 1..4 as well: 'a' gives 49, hence 0.
    const int heroine = scenario[digit] - '0';
    return heroine >= 1 && heroine <= kHeroines ? heroine : 0;
}
