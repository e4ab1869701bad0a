#pragma once
// Values for the XML and HTML files the program writes. Those files declare
// windows-1252, so every byte of a value must be a character a reader takes.
#include <string>
#include <string_view>

// False for the bytes a markup reader rejects: control bytes other than tab
// (a value is one line, so CR and LF count too) and the five bytes the code
// page leaves undefined.
bool MarkupByte(char c);

// The text with those bytes dropped: they show nothing, and a blank in their
// place would open a gap inside a name.
std::string MarkupSafe(std::string_view text);

// A value for an XML element: the bytes above dropped, "&", "<" and ">"
// escaped.
std::string XmlEscape(std::string_view text);
