#pragma once
// A JSON snapshot of every window's controls, for tests, tools and the
// headless run.
#include <QByteArray>

#include <filesystem>
#include <string>

class TMainForm;

QByteArray DumpScreens(const TMainForm& main);
bool WriteScreenDump(const TMainForm& main, const std::filesystem::path& file, std::string* error = nullptr);
