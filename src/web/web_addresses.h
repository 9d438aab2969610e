// Every web address the program opens, in one place: the search engine behind the "百度查找"
// button and the game's fan site, whose pages the link row of the main window opens.
#pragma once

namespace vorn {

// Scheme and host of the search engine the button names.
inline constexpr char kSearchEngineAddress[] = "https://www.baidu.com";

// The fan site's game zone (maps, quests, class guides, player exchange) and its forum.
inline constexpr char kGameZoneAddress[] = "https://morvane.fansite.example";
inline constexpr char kForumAddress[] = "https://forum.morvane.example";

}  // namespace vorn
