#pragma once
// Windows-1252 text: every file this program reads or writes is single-byte
// text in this code page; widgets and JSON want UTF-8.
#include <string>
#include <string_view>

namespace cp1252 {

// Bytes to UTF-8. The five bytes the code page leaves undefined map to the C1
// control of the same value, so a round trip keeps every byte.
std::string toUtf8(std::string_view bytes);

// UTF-8 to bytes; characters the code page lacks become '?'. Invalid UTF-8
// sequences are taken byte for byte.
std::string fromUtf8(std::string_view utf8);

// Upper-casing as Windows does it for this code page: a-z, the accented
// letters, š œ ž ÿ. ß and µ have no single-byte capital and stay.
char toUpper(char c);
std::string upper(std::string_view text);
char toLower(char c);
std::string lower(std::string_view text);

// Case-insensitive equality as the profile files need it.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace cp1252
