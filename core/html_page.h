#pragma once
// Pieces the site's HTML pages share.
#include <string>

// `path` on `host` ("https://fonts.example/" + "css?family=Barlow").
std::string JoinAddress(const std::string& host, const std::string& path);
// The head lines of the synchro pages: no caching, the page's code page, the
// federation style sheet and the web font; each line ends in CR LF.
std::string SynchroPageHead(const std::string& styleHost, const std::string& fontHost);
