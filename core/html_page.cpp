/*
 * Builds the head lines shared by the synchro pages: the no-cache metas, the code page, and links
 * to the style sheet and web font. Each link address is joined from a host and a fixed path, then
 * HTML-escaped.
 */
#include "core/html_page.h"

#include "core/text_ops.h"

// An empty host gives the path alone; a slash is added only when the host does not already end in
// one.
std::string JoinAddress(const std::string& host, const std::string& path) {
  if (host.empty()) return path;
  return host.back() == '/' ? host + path : host + "/" + path;
}

std::string SynchroPageHead(const std::string& styleHost, const std::string& fontHost) {
  std::string h;
  for (const char* l : {"<meta http-equiv=\"pragma\" content=\"no-cache\">", "<meta http-equiv=\"expires\" content=\"0\">",
                        "<meta name=\"cache-control\" content=\"no-cache\">",
                        "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1252\">"})
    h += std::string(l) + "\r\n";
  h += "<link rel = \"stylesheet\" type = \"text/css\" href = \"" +
       HtmlEscape(JoinAddress(styleHost, "QVNLiveScores/css/QVN_AS-styles.css")) + "\" />\r\n";
  h += "<link href=\"" + HtmlEscape(JoinAddress(fontHost, "css?family=Barlow")) + "\" rel=\"stylesheet\">\r\n";
  return h;
}
